// SPDX-License-Identifier: GPL-2.0-or-later
// The match bar and the kept final result, from the window: the bar's words per phase, the
// dialog's size with the bar off (the described size) and on, the choice kept, the extended
// request while it shows, and Copy Final Result through a KTX server's score screen and reset.
#include "DialogDriver.h"
#include "EventLoopWait.h"
#include "MonitorDlgSeam.h"
#include "ScopedTimeZone.h"
#include "ShownDialogFixture.h"
#include "res/ResourceIds.h"
#include "status/StatusWireFormat.h"
#include "ui/MonitorDlg.h"
#include "ui/features/MatchBarText.h"
#include "ui/features/WindowChoices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A KTX-like reply: serverinfo with this status (none for ""), two red players and a blue one
// with these frags, in the extended layout with a spectator.
std::string TeamReply(const std::string& status, int red, int blue)
{
    std::string info = "\\map\\dm2\\maxclients\\8\\maxspectators\\4";
    if (!status.empty())
        info += "\\status\\" + status;
    return std::string(kPrintHeader) + info + "\n" + "1 " + std::to_string(red) +
           " 5 40 \"Ann\" \"base\" 4 4 \"red\"\n" + "2 0 5 40 \"Bob\" \"base\" 4 4 \"red\"\n" +
           "3 " + std::to_string(blue) + " 5 40 \"Cid\" \"base\" 13 13 \"blue\"\n" +
           "4 -9999 5 -40 \"\\s\\Eve\" \"base\" 0 0 \"\"\n";
}

AnsweredReply Answered(const std::string& text, StatusLayout layout)
{
    const auto time = std::chrono::system_clock::time_point(1'797'000'000'000ms);
    return ReadAnsweredReply(text, {TeamMode::Team, {"red", "blue", ""}, layout}, "127.0.0.1:27500",
                             time);
}

} // namespace

TEST(MatchBarTextTest, SaysTheMapPhasePlayersAndSpectatorsAndTheResult)
{
    const ScopedTimeZone zone("UTC0");
    struct Case
    {
        const char* name;
        std::string reply;
        StatusLayout layout;
        bool withResult;
        const char* shown;
        const char* spoken;
    };
    const Case cases[] = {
        {"running", TeamReply("3 min left", 5, 2), StatusLayout::Extended, false,
         "Map dm2 \u00b7 3 min left \u00b7 Players 3/8 \u00b7 Spectators 1/4",
         "map dm2, 3 min left, players 3 of 8, spectators 1 of 4"},
        {"no status published", TeamReply("", 0, 0), StatusLayout::Extended, false,
         "Map dm2 \u00b7 Players 3/8 \u00b7 Spectators 1/4",
         "map dm2, players 3 of 8, spectators 1 of 4"},
        {"a plain reply counts no spectators",
         std::string(kPrintHeader) + "\\map\\e1m2\\status\\Countdown\n1 0 1 9 \"a\" \"b\" 0 0\n",
         StatusLayout::Plain, false, "Map e1m2 \u00b7 Countdown \u00b7 Players 1",
         "map e1m2, Countdown, players 1"},
        {"after a match", TeamReply("Standby", 0, 0), StatusLayout::Extended, true,
         "Final 14:40 \u2014 red 9 : 4 blue \u00b7 Map dm2 \u00b7 Standby \u00b7 Players 3/8 "
         "\u00b7 Spectators 1/4",
         "Final 14:40 \u2014 red 9 : 4 blue, map dm2, Standby, players 3 of 8, spectators 1 of 4"},
    };
    const AnsweredReply scoreScreen = Answered(TeamReply("Standby", 9, 4), StatusLayout::Extended);
    const MatchResult<AnsweredReply> result{scoreScreen, MatchResultKind::Final, scoreScreen.time};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const MatchBarText text = MakeMatchBarText(Answered(test.reply, test.layout),
                                                   test.withResult ? &result : nullptr);
        EXPECT_EQ(text.shown, test.shown);
        EXPECT_EQ(text.spoken, test.spoken);
    }
    const MatchResult<AnsweredReply> lastSeen{scoreScreen, MatchResultKind::LastSeen,
                                              scoreScreen.time + 5s};
    EXPECT_EQ(MatchResultLine(lastSeen), "Last seen 14:40:05 \u2014 red 9 : 4 blue");
}

class MatchBar : public ShownMainWindowFixture<CMonitorDlg>
{
protected:
    // The choice is kept in a settings file of the test's own.
    static void SetUpTestSuite()
    {
        settingsFolder = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder->path());
    }
    static void TearDownTestSuite() { delete settingsFolder; }

    QLabel* Bar() { return dialog.GetSafeHwnd()->findChild<QLabel*>(QStringLiteral("matchBar")); }

    // A reply shown as the watch cycle shows it, in Team mode from 127.0.0.1:27500.
    void Show(const std::string& status, int red, int blue)
    {
        Seam(dialog).standingsServer = WatchedServer{"127.0.0.1", 27500};
        Seam(dialog).queryLayout = StatusLayout::Extended;
        dialog.ParseStatusReply(TeamReply(status, red, blue));
    }

    static inline QTemporaryDir* settingsFolder = nullptr;
};

TEST_F(MatchBar, OffTheDialogKeepsTheDescribedSizeOnItGrowsByTheBar)
{
    const QSize described = dialog.GetSafeHwnd()->size();
    const QRect aboutButton = Item(kAboutButtonId)->geometry();
    EXPECT_TRUE(Bar() == nullptr || !Bar()->isVisible());
    EXPECT_FALSE(WindowMenuEntryChecked(dialog, kMatchBarCommand));

    ChooseWindowMenuEntry(dialog, kMatchBarCommand);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_TRUE(WindowMenuEntryChecked(dialog, kMatchBarCommand));
    EXPECT_TRUE(LoadMatchBarChoice()) << "the choice is kept";
    const QSize grown = dialog.GetSafeHwnd()->size();
    EXPECT_EQ(grown.width(), described.width());
    EXPECT_GE(grown.height(), described.height() + Bar()->height());
    // The described layout does not move: the bar starts below it.
    EXPECT_GE(Bar()->y(), Item(kAboutButtonId)->geometry().bottom());
    EXPECT_EQ(Item(kAboutButtonId)->geometry(), aboutButton);

    // A person who makes the window larger moves nothing; the bar keeps its place.
    const QPoint barAt = Bar()->pos();
    dialog.GetSafeHwnd()->resize(grown + QSize(80, 60));
    EXPECT_EQ(Bar()->pos(), barAt);

    dialog.GetSafeHwnd()->resize(grown);
    ChooseWindowMenuEntry(dialog, kMatchBarCommand);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_EQ(dialog.GetSafeHwnd()->size(), described);
    EXPECT_FALSE(LoadMatchBarChoice());
}

TEST_F(MatchBar, ShowsEveryReplyAndTheFinalResultUntilTheNextMatch)
{
    PressButton(dialog, kTeamRadioId);
    ChooseWindowMenuEntry(dialog, kMatchBarCommand);
    Show("Countdown", 0, 0);
    EXPECT_NE(Bar()->text().toStdString().find("Countdown"), std::string::npos);
    Show("3 min left", 5, 2);
    EXPECT_EQ(Bar()->text().toStdString().find("Final"), std::string::npos);
    Show("Standby", 9, 4); // the score screen
    Show("Standby", 0, 0); // the reset
    const std::string afterReset = Bar()->text().toStdString();
    EXPECT_NE(afterReset.find("red 9 : 4 blue"), std::string::npos) << afterReset;
    EXPECT_NE(Bar()->accessibleName().toStdString().find("red 9 : 4 blue"), std::string::npos);
    // The bar never touches the described totals: they show the reset.
    EXPECT_EQ(ControlText(dialog, kTeam1TotalId), "0");

    ChooseWindowMenuEntry(dialog, kCopyFinalResultCommand);
    const QString copied = QGuiApplication::clipboard()->mimeData()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("Team 1        9  (red)"))) << copied.toStdString();

    Show("Countdown", 0, 0);
    Show("3 min left", 1, 0); // the next match forgets the last one's result
    EXPECT_EQ(Bar()->text().toStdString().find("Final"), std::string::npos);
    ChooseWindowMenuEntry(dialog, kMatchBarCommand); // off again, for the next test
}
