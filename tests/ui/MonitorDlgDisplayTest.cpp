// SPDX-License-Identifier: GPL-2.0-or-later
// The standings display as the person at the window sees it: the rows with their swatches, the
// serverinfo list and its pace, the totals and their colours, and the team-mode switch.
#include "DialogDriver.h"
#include "EventLoopWait.h"
#include "MonitorDlgSeam.h"
#include "ShownDialogFixture.h"
#include "framework/ImageList.h"
#include "framework/ListViewWidget.h"
#include "framework/TabStopListWidget.h"
#include "res/ResourceIds.h"
#include "status/StatusWireFormat.h"
#include "ui/MonitorDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every reply built here starts with the wire format's print header, as a real status reply does.
const std::string kHeader(kPrintHeader);

// A status reply: serverinfo pairs ("\\" for none), then player lines
// "userId frags minutes ping "name" "skin" top bottom". A reply of 25 characters or fewer has no
// serverinfo section, so the replies here are longer.
std::string Reply(const std::string& serverInfo, const std::vector<std::string>& players = {})
{
    // The serverinfo text and each player line end in a newline, so the parser sees one line per
    // player.
    std::string text = kHeader + serverInfo + "\n";
    for (const std::string& player : players)
        text += player + "\n";
    return text;
}

// One player row as the list shows it, with both swatch indexes, so a whole row compares in one
// EXPECT_EQ and prints readably on failure.
struct Row
{
    std::string name;
    std::string frags;
    std::string ping;
    std::string skin;
    int image;      // the bottom colour's swatch
    int stateImage; // the top colour's swatch + 1, 0 for none
    bool operator==(const Row&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& row)
    {
        return out << row.name << "|" << row.frags << "|" << row.ping << "|" << row.skin << "|"
                   << row.image << "|" << row.stateImage;
    }
};

class StandingsDisplay : public ShownDialogFixture<CMonitorDlg>
{
protected:
    // Reads every row back from the list control; the state image index sits in the bits of
    // LVIS_STATEIMAGEMASK, so shifting them right by 12 gives it as a plain number.
    std::vector<Row> Rows()
    {
        std::vector<Row> rows;
        CListCtrl& list = Seam(dialog).playerList;
        for (int item = 0; item < list.GetItemCount(); ++item) {
            rows.push_back({list.GetItemText(item, 0), list.GetItemText(item, 1),
                            list.GetItemText(item, 2), list.GetItemText(item, 3),
                            list.GetItemImage(item),
                            static_cast<int>(list.GetItemState(item, LVIS_STATEIMAGEMASK) >> 12)});
        }
        return rows;
    }

    std::vector<std::string> InfoLines()
    {
        std::vector<std::string> lines;
        for (int index = 0; index < Seam(dialog).infoList.GetCount(); ++index)
            lines.push_back(Seam(dialog).infoList.GetText(index));
        return lines;
    }

    // The three team edits in order, read as text so that Color mode shows its numbers as typed or
    // as converted.
    std::vector<std::string> TeamFields()
    {
        return {ControlText(dialog, kTeam1EditId), ControlText(dialog, kTeam2EditId),
                ControlText(dialog, kTeam3EditId)};
    }

    std::vector<std::string> TeamLabels()
    {
        return {ControlText(dialog, kTeam1LabelId), ControlText(dialog, kTeam2LabelId),
                ControlText(dialog, kTeam3LabelId)};
    }

    void TypeTeams(const std::string& one, const std::string& two, const std::string& three)
    {
        TypeText(dialog, kTeam1EditId, one);
        TypeText(dialog, kTeam2EditId, two);
        TypeText(dialog, kTeam3EditId, three);
    }
};

} // namespace

// A fresh dialog has Skin checked, empty team fields and a savedColor of zeros; those zeros are
// what the fields show on the first switch to Color.
TEST_F(StandingsDisplay, StartsInSkinModeWithColumnsSwatchesAndBlankTotals)
{
    EXPECT_EQ(dialog.GetCheckedRadioButton(kColorRadioId, kSkinRadioId), kSkinRadioId);
    EXPECT_EQ(TeamLabels(), (std::vector<std::string>{"Skin 1", "Skin 2", "Skin 3"}));
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Seam(dialog).savedColor, (std::array<std::int32_t, 3>{0, 0, 0}));

    const std::pair<const char*, int> columns[] = {
        {"Player", 100}, {"Frags", 50}, {"Ping", 50}, {"Skin", 50}};
    ASSERT_EQ(Seam(dialog).playerList.GetColumnCount(), 4);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(Seam(dialog).playerList.GetColumnHeading(column), columns[column].first);
        EXPECT_EQ(Seam(dialog).playerList.GetColumnWidth(column), columns[column].second);
    }
    // Fourteen 16x16 swatches serve both as the small image and as the state image of each row, so
    // one list drives both colours of a player.
    EXPECT_EQ(Seam(dialog).colorImages.GetImageCount(), 14);
    EXPECT_EQ(Seam(dialog).colorImages.ImageSize(), QSize(16, 16));
    EXPECT_EQ(Seam(dialog).playerList.GetImageList(LVSIL_SMALL), &Seam(dialog).colorImages);
    EXPECT_EQ(Seam(dialog).playerList.GetImageList(LVSIL_STATE), &Seam(dialog).colorImages);
    EXPECT_EQ(Seam(dialog).playerList.GetItemCount(), 0);
    for (int id :
         {kServerNameId, kTotalFragsId, kTeam1TotalId, kTeam2TotalId, kTeam3TotalId, kTimeId})
        EXPECT_EQ(ControlText(dialog, id), "") << id;
}

// Rows are sorted by frags, highest first, whatever order the reply gives. Swatch indexes traced
// from the expected rows: bottom 13 gives image 12 and top 4 gives state 4, colour 0 gives swatch
// 13 (state 14), top 14 is read as colour 0, and negative colours give image -1 with no state
// image.
TEST_F(StandingsDisplay, RowsShowPlayersByFragsWithTopThenBottomSwatchAndReadableText)
{
    dialog.ParseStatusReply(
        Reply("\\hostname\\x", {
                                   R"(1 3 10 40 "lowest" "base" 0 0)",
                                   "2 20 12 55 \"\xCC\x61\x62 \xD2\xE5\xE4\" \"\xF2\xE5\xE4\" 4 13",
                                   R"(3 7 5 70 "past strip" "blue" 14 1)",
                                   R"(4 -2 1 999 "negative" "" -1 -5)",
                               }));
    const std::vector<Row> expected = {
        {"Lab Red", "20", "55", "red", 12, 4},    // bottom 13, top 4
        {"past strip", "7", "70", "blue", 0, 14}, // bottom 1, top 14 reads as 0
        {"lowest", "3", "40", "base", 13, 14},    // colour 0 is the last swatch
        {"negative", "-2", "999", "", -1, 0},     // no swatch at all
    };
    EXPECT_EQ(Rows(), expected);
}

// A reply with no player lines leaves a single placeholder row named "Empty", not an empty list,
// and the totals drop to "0" and "0 Min." rather than keeping the earlier reply's numbers.
TEST_F(StandingsDisplay, ReplyWithoutPlayersShowsOneEmptyRowAndZeroTotals)
{
    dialog.ParseStatusReply(Reply("\\hostname\\Quake", {R"(1 3 10 40 "one" "base" 0 0)"}));
    dialog.ParseStatusReply(Reply("\\hostname\\Quake server"));
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Empty", "", "", "", 15, 0}}));
    EXPECT_EQ(ControlText(dialog, kTotalFragsId), "0");
    EXPECT_EQ(ControlText(dialog, kTimeId), "0 Min.");
}

// Worked totals: all frags 12 + 5 - 3 = 14; team 1 (red) 12 - 3 = 9; team 2 (blue) 5; team 3
// (base) has no players, so 0; time shows the longest minutes, 30.
TEST_F(StandingsDisplay, TotalsShowFragsTeamsAndLongestTime)
{
    // The team names must be saved from the edits before the reply is parsed, or the totals are
    // counted against the old names.
    TypeTeams("red", "blue", "base");
    dialog.UpdateData(Direction::Save); // as a query cycle does before its reply
    dialog.ParseStatusReply(Reply("\\hostname\\x", {
                                                       R"(1 12 30 40 "a" "red" 4 4)",
                                                       R"(2 5 12 40 "b" "blue" 13 13)",
                                                       R"(3 -3 7 40 "c" "red" 4 4)",
                                                   }));
    const std::pair<int, const char*> shown[] = {{kTotalFragsId, "14"},
                                                 {kTeam1TotalId, "9"},
                                                 {kTeam2TotalId, "5"},
                                                 {kTeam3TotalId, "0"},
                                                 {kTimeId, "30 Min."}};
    for (auto [id, text] : shown)
        EXPECT_EQ(ControlText(dialog, id), text) << id;
}

// Reply 1 rebuilds the serverinfo list and server name; replies 2 to 12 leave them as they were,
// and reply 13 rebuilds them again, while the frag total follows every reply.
TEST_F(StandingsDisplay, ServerInfoIsRebuiltOnTheFirstAndEveryTwelfthReplyOnly)
{
    const auto reply = [](int number) {
        return Reply("\\hostname\\Server " + std::to_string(number) + "\\map\\dm" +
                         std::to_string(number),
                     {R"(1 )" + std::to_string(number) + R"( 1 40 "p" "base" 0 0)"});
    };
    for (int number = 1; number <= 13; ++number) {
        SCOPED_TRACE(number);
        dialog.ParseStatusReply(reply(number));
        // For example reply 7 still shows "Server 1" and "dm1", and reply 13 shows "Server 13".
        const int shown = number < 13 ? 1 : 13; // the reply the list was last rebuilt from
        EXPECT_EQ(InfoLines(),
                  (std::vector<std::string>{"hostname\tServer " + std::to_string(shown),
                                            "map\tdm" + std::to_string(shown)}));
        EXPECT_EQ(ControlText(dialog, kServerNameId), "Server " + std::to_string(shown));
        // Rows and totals follow every reply.
        EXPECT_EQ(ControlText(dialog, kTotalFragsId), std::to_string(number));
    }
}

// The key must be exactly "hostname": a different letter case or a trailing blank does not match,
// and an earlier match is replaced by a later one.
TEST_F(StandingsDisplay, ServerNameComesFromTheExactHostnameKeyAndTheLastOneWins)
{
    struct Case
    {
        const char* name;
        std::string serverInfo;
        std::string shown; // after a first rebuild that showed "Before"
    };
    const std::string kPlayer = R"(1 3 10 40 "one" "base" 0 0)";
    const Case cases[] = {
        {"two keys: the later", "\\hostname\\First\\hostname\\Second", "Second"},
        {"letter case differs", "\\Hostname\\Other", "Before"},
        {"trailing blank", "\\hostname \\Other", "Before"},
        {"no serverinfo pairs", "\\", "Before"},
        {"readable, high-bit bytes", "\\hostname\\\xD1\xD7 \xF3\xE5\xF2\xF6\xE5\xF2", "QW server"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A zero countdown makes the next reply rebuild the list and name, so each case starts
        // from a freshly shown "Before" and its own reply is also a rebuild.
        Seam(dialog).infoRefreshCountdown = 0;
        dialog.ParseStatusReply(Reply("\\hostname\\Before", {kPlayer}));
        Seam(dialog).infoRefreshCountdown = 0;
        dialog.ParseStatusReply(Reply(testCase.serverInfo, {kPlayer}));
        EXPECT_EQ(ControlText(dialog, kServerNameId), testCase.shown);
        // A reply with no pairs still rebuilds: the list is emptied while the server name keeps
        // its old text.
        if (testCase.serverInfo == "\\") {
            EXPECT_TRUE(InfoLines().empty()) << "a rebuild without pairs empties the list";
        }
    }
}

// Each serverinfo line is key, tab, value, and the list's tab stop is 60 dialog units converted
// with the dialog's own base units, so the values line up in one column.
TEST_F(StandingsDisplay, ServerInfoLinesAlignValuesToATabStopEverySixtyDialogUnits)
{
    dialog.ParseStatusReply(Reply("\\maxclients\\16\\deathmatch\\1"));
    auto* list = qobject_cast<TabStopListWidget*>(Item(kInfoListId));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->TabStopPixels(), DialogUnitsToPixelsX(60, dialog.BaseUnits()));
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"maxclients\t16", "deathmatch\t1"}));
}

// Keys come from the server as much as values do: control bytes in them never reach the list (or
// a screen reader), and high-bit letters read as letters.
TEST_F(StandingsDisplay, ServerInfoKeysAreShownReadableLikeTheirValues)
{
    // ESC [2J CR BEL DEL CSI, then "hostname" and "host" in high-bit letters.
    dialog.ParseStatusReply(Reply("\\\x1b[2J\r\x07\x7f\x9b\\v"
                                  "\\\xE8\xEF\xF3\xF4\xEE\xE1\xED\xE5\\\xE8\xEF\xF3\xF4"));
    // Each key is shown as its readable form, as the expected lines give it, with no control byte
    // left in the list.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"9[2J___9\tv", "hostname\thost"}));
    EXPECT_EQ(ControlText(dialog, kServerNameId), "") << "matched on the bytes, not as shown";
}

// Skin and Color entries are kept apart. Entering Color shows the saved numbers, zeros at first.
// Typed text is turned into numbers when leaving Color: "05" becomes 5, "3x" becomes 3 and "none"
// becomes 0, which is what the third press shows.
TEST_F(StandingsDisplay, ModeSwitchesKeepEachModesEntries)
{
    TypeTeams("red", "blue", "");
    PressButton(dialog, kColorRadioId);
    EXPECT_EQ(TeamLabels(), (std::vector<std::string>{"Color1", "Color2", "Color3"}));
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"0", "0", "0"}));

    TypeTeams("05", "3x", "none");
    PressButton(dialog, kSkinRadioId);
    EXPECT_EQ(TeamLabels(), (std::vector<std::string>{"Skin 1", "Skin 2", "Skin 3"}));
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"red", "blue", ""}));

    PressButton(dialog, kColorRadioId);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"5", "3", "0"}));
}

// Pressing the radio that is already checked must not save or reload anything, so typed entries
// survive the press and the other mode's entries stay as they were.
TEST_F(StandingsDisplay, PressOnTheModeInForceLosesNoEntries)
{
    TypeTeams("red", "blue", "gold");
    PressButton(dialog, kSkinRadioId);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"red", "blue", "gold"}));

    PressButton(dialog, kColorRadioId);
    TypeTeams("4", "13", "12");
    PressButton(dialog, kColorRadioId);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"4", "13", "12"}));

    PressButton(dialog, kSkinRadioId);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"red", "blue", "gold"}));
    // The numbers typed in Color mode are kept in savedColor after the switch back to Skin.
    EXPECT_EQ(Seam(dialog).savedColor, (std::array<std::int32_t, 3>{4, 13, 12}));
}

// Switching mode only changes the team fields and labels: the totals and rows stay as the last
// reply left them until the next reply is counted.
TEST_F(StandingsDisplay, ModeSwitchLeavesRowsAndTotalsUntilTheNextReply)
{
    TypeTeams("red", "", "");
    dialog.UpdateData(Direction::Save);
    dialog.ParseStatusReply(Reply("\\", {R"(1 8 1 40 "a" "red" 4 0)"}));
    PressButton(dialog, kColorRadioId);
    EXPECT_EQ(ControlText(dialog, kTeam1TotalId), "8");
    EXPECT_EQ(Seam(dialog).playerList.GetItemCount(), 1);
}

// Up and Down move focus and the check together inside the Color/Skin pair, and each move also
// switches the team labels; Left and Right reach the Team radio, which belongs to the same group.
TEST_F(StandingsDisplay, ArrowKeysMoveAndSelectWithinTheRadioGroup)
{
    auto* color = qobject_cast<QRadioButton*>(Item(kColorRadioId));
    auto* skin = qobject_cast<QRadioButton*>(Item(kSkinRadioId));
    // Tab reaches the group at its selected button.
    EXPECT_TRUE(skin->focusPolicy() & Qt::TabFocus);
    skin->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(RunUntil([&] { return skin->hasFocus(); }));

    PressKey(dialog, kSkinRadioId, Qt::Key_Up);
    EXPECT_TRUE(color->hasFocus());
    EXPECT_EQ(dialog.GetCheckedRadioButton(kColorRadioId, kSkinRadioId), kColorRadioId);
    EXPECT_EQ(TeamLabels(), (std::vector<std::string>{"Color1", "Color2", "Color3"}));

    PressKey(dialog, kColorRadioId, Qt::Key_Down);
    EXPECT_TRUE(skin->hasFocus()) << "Down stays within the group";
    EXPECT_EQ(dialog.GetCheckedRadioButton(kColorRadioId, kSkinRadioId), kSkinRadioId);
    EXPECT_EQ(TeamLabels(), (std::vector<std::string>{"Skin 1", "Skin 2", "Skin 3"}));

    // The Team button beside them is in the same group: Left from Skin reaches and chooses it.
    auto* team = qobject_cast<QRadioButton*>(Item(kTeamRadioId));
    PressKey(dialog, kSkinRadioId, Qt::Key_Left);
    EXPECT_TRUE(team->hasFocus());
    EXPECT_EQ(dialog.GetCheckedRadioButton(kColorRadioId, kTeamRadioId), kTeamRadioId);
    EXPECT_EQ(TeamLabels(), (std::vector<std::string>{"Team 1", "Team 2", "Team 3"}));
    PressKey(dialog, kTeamRadioId, Qt::Key_Right);
    EXPECT_TRUE(skin->hasFocus());
    EXPECT_EQ(dialog.GetCheckedRadioButton(kColorRadioId, kTeamRadioId), kSkinRadioId);

    // All three buttons must report the radio button role so that a screen reader announces the
    // group and its checked state.
    for (QRadioButton* radio : {color, skin, team}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(radio);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::RadioButton);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(team)->text(QAccessible::Name), "Team");
}

// The player list must expose a table interface whose cells hold the same texts as the row: name,
// frags, ping and skin.
TEST_F(StandingsDisplay, RowsCellsAndTotalsAreReadableByAScreenReader)
{
    dialog.ParseStatusReply(Reply("\\", {R"(1 8 1 40 "Alpha" "red" 4 0)"}));
    QApplication::processEvents(); // the view lays its rows out
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(Item(kPlayerListId));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->tableInterface(), nullptr);
    const char* cells[] = {"Alpha", "8", "40", "red"};
    for (int column = 0; column < 4; ++column) {
        QAccessibleInterface* cell = view->tableInterface()->cellAt(0, column);
        ASSERT_NE(cell, nullptr) << column;
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), cells[column]);
    }
    QAccessibleInterface* total = QAccessible::queryAccessibleInterface(Item(kTotalFragsId));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(QAccessible::Name).toStdString(), "Total Frags: 8");
}

// Three players, one per team, give each team total a value to paint, and the 888 frags and 88
// minutes give the value fields enough digits to colour.
TEST_F(StandingsDisplay, ValueFieldsAndServerInfoPaintColouredTextOnBlack)
{
    TypeTeams("red", "blue", "base");
    dialog.UpdateData(Direction::Save);
    dialog.ParseStatusReply(
        Reply("\\hostname\\Coloured\\map\\dm3",
              {R"(1 888 88 40 "Alpha" "red" 4 0)", R"(2 888 88 40 "Beta" "blue" 4 0)",
               R"(3 888 88 40 "Gamma" "base" 4 0)"}));
    // The repaint comes before grab so the picture shows the colours set by the parse, not an
    // older frame.
    dialog.GetSafeHwnd()->repaint();
    const QImage picture = dialog.GetSafeHwnd()->grab().toImage();

    // What a control paints inside its frame: how much is black, how much near a colour (the
    // text's edges are smoothed into the background).
    struct Paint
    {
        int black = 0;
        int near = 0;
        int total = 0;
    };
    // Samples the control's rectangle inset by 2 pixels so its frame is left out; a pixel counts
    // as near when each channel lies within 48 of the wanted colour, which lets the smoothed edges
    // of the text count.
    const auto paintOf = [&](int id, QColor wanted) {
        Paint paint;
        const QRect area = Item(id)->geometry().adjusted(2, 2, -2, -2);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                paint.black += pixel.rgb() == qRgb(0, 0, 0);
                paint.near += std::abs(pixel.red() - wanted.red()) < 48 &&
                              std::abs(pixel.green() - wanted.green()) < 48 &&
                              std::abs(pixel.blue() - wanted.blue()) < 48;
                ++paint.total;
            }
        }
        return paint;
    };
    const std::pair<int, QColor> colored[] = {
        {kTotalFragsId, QColor(0, 255, 0)},   {kTeam1TotalId, QColor(255, 255, 0)},
        {kTeam2TotalId, QColor(255, 255, 0)}, {kTeam3TotalId, QColor(255, 255, 0)},
        {kTimeId, QColor(255, 96, 96)},       {kInfoListId, QColor(255, 255, 0)},
    };
    for (auto [id, text] : colored) {
        SCOPED_TRACE(id);
        const Paint paint = paintOf(id, text);
        // The background is black in more than half the samples, and more than three pixels near
        // the colour show that text is drawn in it.
        EXPECT_GT(paint.black, paint.total / 2) << "black background";
        EXPECT_GT(paint.near, 3) << "text in its colour";
    }
    // Controls outside the six keep the theme's colours.
    for (int id : {kTeam1LabelId, kPlayerListId, kTeam1EditId}) {
        SCOPED_TRACE(id);
        // Labels, the player list and the edits stay mostly non-black, which shows the black
        // background is given only to the six value controls.
        EXPECT_LT(paintOf(id, Qt::black).black, paintOf(id, Qt::black).total / 2);
    }
}

// Team mode keeps a third set of entries, savedTeam, beside the Skin and Color pair. Its fields
// start empty, and switching among the three modes brings back each mode's own entries.
TEST_F(StandingsDisplay, TeamModeKeepsEntriesOfItsOwnBesideTheDescribedPair)
{
    TypeTeams("red", "blue", "");
    PressButton(dialog, kColorRadioId);
    TypeTeams("4", "13", "12");
    PressButton(dialog, kTeamRadioId);
    EXPECT_EQ(TeamLabels(), (std::vector<std::string>{"Team 1", "Team 2", "Team 3"}));
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(dialog.GetCheckedRadioButton(kColorRadioId, kTeamRadioId), kTeamRadioId);

    TypeTeams("alpha", "beta", "");
    PressButton(dialog, kSkinRadioId);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"red", "blue", ""}));
    PressButton(dialog, kTeamRadioId);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"alpha", "beta", ""}));
    PressButton(dialog, kColorRadioId);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"4", "13", "12"}));
    // The described pair switches as it always did, the Team entries untouched.
    PressButton(dialog, kSkinRadioId);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"red", "blue", ""}));
    EXPECT_EQ(Seam(dialog).savedColor, (std::array<std::int32_t, 3>{4, 13, 12}));
    EXPECT_EQ(Seam(dialog).savedTeam, (TeamTexts{"alpha", "beta", ""}));
}

namespace {

// A KTX-like 2on2 with a bot, read as an extended reply: team red has three players, one of them
// in blue's bottom colour (13), blue two; two spectators watch.
const std::vector<std::string> kTeamMatch = {
    R"(11 20 9 30 "Ann" "base" 4 4 "red")",        R"(12 15 9 31 "Bob" "base" 4 13 "red")",
    R"(13 9 9 10 "Frogbot" "base" 4 4 "red" "b")", R"(14 25 9 32 "Cid" "base" 13 13 "blue")",
    R"(15 3 9 33 "Dee" "base" 13 13 "blue")",      R"(16 -9999 9 -40 "\s\Eve" "base" 0 0 "")",
    R"(17 -9999 9 -41 "\s\Fay" "base" 0 0 "red")",
};

// Starts every test in Team mode with the extended layout, so replies carry a team name on each
// player line.
class TeamModeDisplay : public StandingsDisplay
{
protected:
    void SetUp() override
    {
        StandingsDisplay::SetUp();
        PressButton(dialog, kTeamRadioId);
        Seam(dialog).queryLayout = StatusLayout::Extended; // as a query sent in Team mode
    }

    void Parse(const std::vector<std::string>& lines)
    {
        // Saving first lets the parse see what is in the team fields now, including any entry
        // typed since the last reply.
        dialog.UpdateData(Direction::Save);
        dialog.ParseStatusReply(Reply("\\status\\5 min left", lines));
    }
};

} // namespace

// Empty fields are filled from the teams in the reply. Worked totals: red is Ann 20 + Bob 15 +
// Frogbot 9 = 44, blue is Cid 25 + Dee 3 = 28, and all frags are 72. The spectators' -9999 are
// left out, even Fay's, whose team is red.
TEST_F(TeamModeDisplay, EmptyFieldsTakeTheServersTeamsAndTotalByThem)
{
    Parse(kTeamMatch);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"red", "blue", ""}));
    EXPECT_EQ(ControlText(dialog, kTeam1TotalId), "44");
    EXPECT_EQ(ControlText(dialog, kTeam2TotalId), "28");
    EXPECT_EQ(ControlText(dialog, kTeam3TotalId), "0");
    EXPECT_EQ(ControlText(dialog, kTotalFragsId), "72");

    // Players by frags, the bot marked; the spectators after them, greyed, with no frags.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Cid", "25"}, {"Ann", "20"},     {"Bob", "15"},    {"Frogbot (bot)", "9"},
        {"Dee", "3"},  {"Eve", "Spect."}, {"Fay", "Spect."}};
    CListCtrl& list = Seam(dialog).playerList;
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < list.GetItemCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list.GetItemText(row, 0), expected[static_cast<std::size_t>(row)].first);
        EXPECT_EQ(list.GetItemText(row, 1), expected[static_cast<std::size_t>(row)].second);
        // The first five rows are players and look normal; the two spectators come last and are
        // dimmed.
        EXPECT_EQ(list.GetItemLook(row), row < 5 ? RowLook::Normal : RowLook::Dimmed);
    }
}

// Fields filled from a reply are refilled when another reply brings other teams, but never over a
// typed entry. With Gil alone in gold and Hal and Ida in green, the fields become green and gold.
TEST_F(TeamModeDisplay, FieldsAreRefilledForOtherTeamsUntilThePersonTypes)
{
    Parse(kTeamMatch);
    const std::vector<std::string> nextMatch = {R"(21 0 1 30 "Gil" "base" 4 4 "gold")",
                                                R"(22 0 1 30 "Hal" "base" 4 4 "green")",
                                                R"(23 0 1 30 "Ida" "base" 4 4 "green")"};
    Parse(nextMatch);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"green", "gold", ""}));

    // The same teams again fill nothing; a person's entry is never overwritten.
    TypeText(dialog, kTeam3EditId, "blue");
    Parse(nextMatch);
    Parse(kTeamMatch);
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"green", "gold", "blue"}));
    // The typed "blue" stays in the third field and counts blue's 25 + 3 = 28 once the first match
    // is parsed again.
    EXPECT_EQ(ControlText(dialog, kTeam3TotalId), "28");
}

// With the extended layout expected, a reply whose lines carry no team fills no field and gives
// team 1 nothing, yet both players are listed and the frag total is still 8 + 5 = 13.
TEST_F(TeamModeDisplay, AnExtendedRequestAnsweredPlainlyLeavesTheFieldsAndCountsNoTeam)
{
    Parse({R"(1 8 1 40 "Alpha" "red" 4 0)", R"(2 5 1 40 "Beta" "blue" 4 13)"});
    EXPECT_EQ(TeamFields(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(ControlText(dialog, kTeam1TotalId), "0");
    EXPECT_EQ(ControlText(dialog, kTotalFragsId), "13");
    EXPECT_EQ(Seam(dialog).playerList.GetItemCount(), 2);
}
