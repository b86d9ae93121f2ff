// SPDX-License-Identifier: GPL-2.0-or-later
// The parse's dialog side: a reply text becomes the ordered players and the totals of the team
// mode the radio buttons show; an empty text only tells the user; the countdown that paces the
// serverinfo list.
#include "DialogDriver.h"
#include "MonitorDlgSeam.h"
#include "ShownDialogFixture.h"
#include "res/ResourceIds.h"
#include "ui/MonitorDlg.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Four players: frags 5, 9, 5, 12 in reply order. Player 1 wears red but has bottom colour 13,
// so the two team modes give different totals.
const std::string kReply = "\xff\xff\xff\xffn\\hostname\\Test server\\maxclients\\8\n"
                           "1 5 10 50 \"alpha\" \"red\" 4 13\n"
                           "2 9 20 60 \"bravo\" \"blue\" 13 13\n"
                           "3 5 30 70 \"charlie\" \"red\" 4 4\n"
                           "4 12 5 80 \"delta\" \"gold\" 12 12\n";

class Parse : public ShownDialogFixture<CMonitorDlg>
{
protected:
    // CheckRadioButton checks radioId and clears the other buttons in the id range from
    // kColorRadioId to kSkinRadioId. The parse reads its team mode from whichever of these is
    // checked.
    void SelectMode(int radioId) { dialog.CheckRadioButton(kColorRadioId, kSkinRadioId, radioId); }

    // Writes the three team names straight into the dialog's members through the seam, so the
    // parse sees them without a save from the edit controls.
    void SetTeams(const char* team1, const char* team2, const char* team3)
    {
        Seam(dialog).team1Text = team1;
        Seam(dialog).team2Text = team2;
        Seam(dialog).team3Text = team3;
    }

    // Reads the parsed player table in stored order, up to playerCount. The sort order can then be
    // checked by user id alone.
    std::vector<int> UserIdsInOrder()
    {
        std::vector<int> ids;
        for (int row = 0; row < Seam(dialog).status.playerCount; ++row)
            ids.push_back(Seam(dialog).status.players[row].userId);
        return ids;
    }
};

} // namespace

TEST_F(Parse, ReplyIsOrderedByFragsAndTotalledInTheModeTheRadioButtonsShow)
{
    struct Case
    {
        const char* name;
        int radio;
        const char* teams[3];
        std::array<std::int32_t, 3> expected;
    };
    // Skin mode sums frags by skin text: red = alpha 5 + charlie 5 = 10, blue = 9, gold = 12.
    // Color mode matches the last number: "4" = charlie 5, "13" = alpha 5 + bravo 9 = 14, "12" =
    // 12. Skin names never equal a colour number, so the third case totals 0.
    const Case cases[] = {
        {"skin", kSkinRadioId, {"red", "blue", "gold"}, {10, 9, 12}},
        {"color", kColorRadioId, {"4", "13", "12"}, {5, 14, 12}},
        {"skin texts read in color mode", kColorRadioId, {"red", "blue", "gold"}, {0, 0, 0}},
    };
    // All three cases parse on one dialog. Totals of 31 each round therefore show that a parse
    // replaces the previous standings rather than adding to them.
    for (const Case& mode : cases) {
        SCOPED_TRACE(mode.name);
        SelectMode(mode.radio);
        SetTeams(mode.teams[0], mode.teams[1], mode.teams[2]);
        dialog.ParseStatusReply(kReply);
        // Sorted by frags descending, 12, 9, 5, 5. Alpha (1) stays ahead of charlie (3) because
        // both have 5.
        EXPECT_EQ(UserIdsInOrder(), (std::vector<int>{4, 2, 1, 3})); // equal frags keep order
        EXPECT_EQ(Seam(dialog).status.serverInfo.infoCount, 2);
        EXPECT_FALSE(Seam(dialog).status.serverEmpty);
        EXPECT_EQ(Seam(dialog).totals.totalFrags, 31);
        // The largest third field of the player lines: 10, 20, 30 and 5 give 30.
        EXPECT_EQ(Seam(dialog).totals.longestMinutes, 30);
        EXPECT_EQ(Seam(dialog).totals.teamTotal, mode.expected);
    }
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(Parse, EmptyTextOnlyTellsTheServerDidNotRespond)
{
    SelectMode(kSkinRadioId);
    SetTeams("red", "blue", "gold");
    dialog.ParseStatusReply(kReply);
    // Kept from a good parse so the last check can show that the empty reply leaves the totals
    // alone.
    const StandingsTotals before = Seam(dialog).totals;

    dialog.ParseStatusReply("");
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "Server Did Not Respond");
    EXPECT_EQ(boxes.Records()[0].icon, MessageBoxIcon::Exclamation);
    EXPECT_EQ(boxes.Records()[0].caption, AfxGetAppName());
    // The player and info counts are cleared and serverEmpty is set, yet the totals stay as they
    // were.
    EXPECT_EQ(Seam(dialog).status.playerCount, 0);
    EXPECT_EQ(Seam(dialog).status.serverInfo.infoCount, 0);
    EXPECT_TRUE(Seam(dialog).status.serverEmpty);
    EXPECT_EQ(Seam(dialog).totals, before);
    EXPECT_EQ(Seam(dialog).infoRefreshCountdown, 11); // not stepped
}

TEST_F(Parse, CountdownRebuildsTheServerInfoEveryTwelfthReplyAndRestartsOnReset)
{
    std::vector<int> afterEachReply;
    // The countdown starts at 0, so the first reply rebuilds the info list and sets it to 11. Each
    // later reply steps it down by one until the twelfth reply reaches 0 again.
    for (int reply = 1; reply <= 13; ++reply) {
        dialog.ParseStatusReply(kReply);
        afterEachReply.push_back(Seam(dialog).infoRefreshCountdown);
    }
    // The display sees the value before the step: 0 on the 1st and the 13th reply.
    EXPECT_EQ(afterEachReply, (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11}));

    struct Reset
    {
        const char* name;
        std::function<void()> act;
    };
    const Reset resets[] = {
        {"STOP", [this] { PressButton(dialog, kStopButtonId); }},
        {"host typed", [this] { TypeText(dialog, kHostEditId, "10.0.0.2"); }},
        {"paste field focused", [this] { Item(kPasteEditId)->setFocus(); }},
    };
    for (const Reset& reset : resets) {
        SCOPED_TRACE(reset.name);
        // Focus starts elsewhere, so focusing the paste field in the third reset is a real change
        // of focus.
        Item(kTeam1EditId)->setFocus();
        dialog.ParseStatusReply(kReply);
        // The countdown must be non-zero here, or the check after the reset would prove nothing.
        ASSERT_NE(Seam(dialog).infoRefreshCountdown, 0);
        reset.act();
        EXPECT_EQ(Seam(dialog).infoRefreshCountdown, 0);
        dialog.ParseStatusReply(kReply);
        // After a reset, the next reply rebuilds the info list at once and restarts the count at
        // 11.
        EXPECT_EQ(Seam(dialog).infoRefreshCountdown, 11);
    }
}
