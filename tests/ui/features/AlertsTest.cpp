// SPDX-License-Identifier: GPL-2.0-or-later
// Alerts on a real D-Bus session bus (the test runs under dbus-run-session): a small notification
// service of the test's own records the Notify calls the window makes, with their texts and the
// replacing of the previous notification; without a service the window asks for attention
// instead, also while the box of a failed query is open. Also the Alerts dialog and the kept
// choice.
#include "DialogDriver.h"
#include "EventLoopWait.h"
#include "MonitorDlgSeam.h"
#include "ScopedTimeZone.h"
#include "ScriptedUdpPeer.h"
#include "ShownDialogFixture.h"
#include "framework/Menu.h"
#include "res/ResourceIds.h"
#include "status/StatusWireFormat.h"
#include "tests/ui/features/NotificationService.h"
#include "ui/MonitorDlg.h"
#include "ui/features/AlertSettings.h"
#include "ui/features/AlertsDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

// A failure shows the text, not its code units.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

std::string Reply(const std::string& status, const std::vector<std::string>& players)
{
    // The header line carries the given status as its only varying field; called with no players,
    // the reply is this line alone, which ScoredReply extends with lines of its own.
    std::string text =
        "\xff\xff\xff\xffn\\hostname\\Pickup \x90one\x91\\maxclients\\4\\status\\" + status + "\n";
    // User ids count up from 101 in the order given, so a later reply that lists the same players
    // first gives them the same ids. For example, {"alpha", "bravo"} yields lines beginning "101 0
    // 5 40 \"alpha\"" and "102 0 5 40 \"bravo\"", each with 0 frags and skin "base".
    int userId = 101;
    for (const std::string& name : players)
        text += std::to_string(userId++) + " 0 5 40 \"" + name + "\" \"base\" 4 4\n";
    return text;
}

// The shown monitor dialog, with its alerts sent through a notifier whose attention fallback is
// counted here, so a test can tell a Notify call on the bus from the fallback.
class Alerts : public ShownDialogFixture<CMonitorDlg>
{
protected:
    void SetUp() override
    {
        ShownDialogFixture<CMonitorDlg>::SetUp();
        // The notification services these tests register live on the session bus; without a
        // connection every Registered() check below would fail, so this stops early with the
        // reason.
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
            << "run under dbus-run-session (CTest does)";
        // Replaced before any reply is parsed, so every test builds its baseline from its own
        // first reply. The lambda captures the fixture, which outlives the dialog's use of it
        // within a test.
        Seam(dialog).alerts = std::make_unique<WatchAlerts>(
            std::make_unique<DesktopNotifier>([this] { ++attentionAsked; }));
    }

    // Each name must be accepted by EventSelection::Add, so a misspelled event fails the test here
    // instead of quietly choosing fewer events. A new choice also starts a new comparison, which
    // the looping tests rely on between cases.
    void Choose(std::initializer_list<const char*> names)
    {
        EventSelection chosen;
        for (const char* name : names)
            ASSERT_TRUE(chosen.Add(name));
        dialog.ChooseAlerts(chosen);
    }

    // A tick of the refresh timer, without waiting for its period.
    void Tick() { dialog.SendMessage(WM_TIMER, Seam(dialog).timerId, 0); }

    // Counts the notifier's attention requests; it stays 0 whenever a notification service
    // answered the call.
    int attentionAsked = 0;
};

// The second reply adds a third player, which meets both "players=3" and "join" and still yields a
// single notification. The unchanged reply yields none, and the status change to "20 min left"
// yields the match start.
TEST_F(Alerts, NotificationsNameTheServerAndPlayersAndReplaceEachOther)
{
    NotificationService service(/*bodyMarkup=*/true);
    ASSERT_TRUE(service.Registered());
    Choose({"players=3", "join", "match-start"});
    const std::string caption = dialog.GetWindowText();

    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo"})); // the baseline
    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo", "<b>c&d</b>"}));
    // Notify calls arrive asynchronously over the bus, so the count is awaited rather than read at
    // once.
    ASSERT_TRUE(RunUntil([&] { return service.Calls().size() == 1; }));
    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo", "<b>c&d</b>"})); // nothing new
    dialog.ParseStatusReply(Reply("20 min left", {"alpha", "bravo", "<b>c&d</b>"}));
    ASSERT_TRUE(RunUntil([&] { return service.Calls().size() == 2; }));
    // RunUntil returns as soon as two calls are seen; the fixed pause gives a stray third call
    // time to arrive before the exact count is checked.
    RunFor(std::chrono::milliseconds(100));
    ASSERT_EQ(service.Calls().size(), 2u);

    const NotifyCall& first = service.Calls()[0];
    EXPECT_EQ(first.appName, "Tallyhawk");
    EXPECT_EQ(first.icon, "tallyhawk");
    // The first notification has nothing of its own to replace.
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.summary, "3 players on Pickup [one]");
    // Server text is plain text: where the service reads markup, it is escaped.
    EXPECT_EQ(first.body, "Joined: &lt;b&gt;c&amp;d&lt;/b&gt;\n"
                          "Players: alpha, bravo, &lt;b&gt;c&amp;d&lt;/b&gt;");
    EXPECT_EQ(first.hints.value("desktop-entry").toString(), "org.tallyhawk.Tallyhawk");

    const NotifyCall& second = service.Calls()[1];
    EXPECT_EQ(second.replacesId, 41u); // the id the service gave the first
    EXPECT_EQ(second.summary, "Match started (20 min left) on Pickup [one]");

    // An alert never opens a box nor touches the caption, and the service answered.
    EXPECT_TRUE(boxes.Records().empty());
    // Compared with the caption read before any reply was parsed.
    EXPECT_EQ(dialog.GetWindowText(), caption);
    EXPECT_EQ(attentionAsked, 0);
}

// The failed query between two good replies is neither reported as everyone leaving nor used as a
// baseline: the third reply is compared with the first.
TEST_F(Alerts, AFailedQueryIsComparedWithNothing)
{
    NotificationService service(/*bodyMarkup=*/false);
    ASSERT_TRUE(service.Registered());
    Choose({"join", "leave"});
    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo"}));
    dialog.ParseStatusReply(""); // no reply: a box, and no standings to compare
    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo", "charlie"}));
    ASSERT_TRUE(RunUntil([&] { return service.Calls().size() == 1; }));
    RunFor(std::chrono::milliseconds(100));
    // Exactly one call shows the failure produced neither "alpha, bravo left" nor their joining
    // back.
    ASSERT_EQ(service.Calls().size(), 1u);
    EXPECT_EQ(service.Calls()[0].summary, "charlie joined on Pickup [one]");
    EXPECT_EQ(service.Calls()[0].body, "Joined: charlie"); // no markup: the text as it is
}

// The match start that once came late: the box of a failed query stays open while the watch
// goes on behind it, and the alert of the first reply after the failure comes while it is open.
TEST_F(Alerts, TheWatchBehindAFailuresBoxStillAlerts)
{
    NotificationService service(/*bodyMarkup=*/false);
    ASSERT_TRUE(service.Registered());
    Choose({"match-start"});
    // Port 0 lets the query socket take any free local port.
    dialog.SetQueryLocalPort(0);
    ScriptedUdpPeer server;
    // The first reply, with two players in Standby, becomes the baseline.
    server.ReplyWith({Reply("Standby", {"alpha", "bravo"})});
    SetControlText(dialog, kHostEditId, "127.0.0.1");
    SetControlText(dialog, kPortComboId, std::to_string(server.Port()));
    PressButton(dialog, kWatchButtonId);
    // Waits until the first reply has been parsed, so the baseline exists before the failure.
    ASSERT_TRUE(RunUntil([this] { return Seam(dialog).status.playerCount == 2; }));

    std::size_t alertsWhileOpen = 0;
    boxes.KeepOpenFor(std::chrono::seconds(20)); // a guard: closed once the alert has come
    // When the failure's box opens, a zero-delay timer runs the rest inside the box's own loop. It
    // scripts the match-start reply, ticks to send the next query, waits for the notification and
    // records the count, then closes the box. A count of 1 shows the alert is not held back until
    // the box closes.
    boxes.OnOpen([&](const MessageBoxRecord&) {
        QTimer::singleShot(0, [&] {
            server.ReplyWith({Reply("20 min left", {"alpha", "bravo"})});
            Tick();
            EXPECT_TRUE(RunUntil([&] { return !service.Calls().empty(); }));
            alertsWhileOpen = service.Calls().size();
            MessageBoxRecorder::CloseOpenBoxes();
        });
    });
    // A datagram longer than kMaxDatagramBytes cannot be read, so this tick's query fails and
    // opens the box.
    server.ReplyWith({std::string(kMaxDatagramBytes + 1, 'x')}); // unreadable
    Tick();
    // Three queries reach the peer: the one sent on pressing Watch, the failing tick's, and the
    // tick run inside the box.
    ASSERT_TRUE(RunUntil([&] { return server.Received().size() == 3; }));
    RunFor(std::chrono::milliseconds(100));
    // Only one box: the good reply after the failure opened none.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Server Did Not Respond"});
    EXPECT_EQ(alertsWhileOpen, 1u);
    ASSERT_EQ(service.Calls().size(), 1u);
    EXPECT_EQ(service.Calls()[0].summary, "Match started (20 min left) on Pickup [one]");
    // Ends the watch while the peer and the service are still in scope.
    PressButton(dialog, kStopButtonId);
}

TEST_F(Alerts, SeveralPlayersOfOneReplyAreCountedInTheSummaryAndNamedInTheBody)
{
    NotificationService service(/*bodyMarkup=*/false);
    ASSERT_TRUE(service.Registered());
    struct Case
    {
        const char* name;
        const char* event;
        std::vector<std::string> before;
        std::vector<std::string> after; // user ids follow the order: keep the stayers first
        std::string summary;
        std::string body;
    };
    // Join and leave mirrored for one, two and three players. A single player is named in the
    // summary while more are counted, and the body lists every name in reply order, including an
    // odd name such as "/".
    const Case cases[] = {
        {"one joins",
         "join",
         {"alpha"},
         {"alpha", "tincan"},
         "tincan joined on Pickup [one]",
         "Joined: tincan"},
        {"two join",
         "join",
         {"alpha"},
         {"alpha", "/", "tincan"},
         "2 players joined on Pickup [one]",
         "Joined: /, tincan"},
        {"three join",
         "join",
         {"alpha"},
         {"alpha", "/", "tincan", "bravo"},
         "3 players joined on Pickup [one]",
         "Joined: /, tincan, bravo"},
        {"one leaves",
         "leave",
         {"alpha", "tincan"},
         {"alpha"},
         "tincan left on Pickup [one]",
         "Left: tincan"},
        {"two leave",
         "leave",
         {"alpha", "/", "tincan"},
         {"alpha"},
         "2 players left on Pickup [one]",
         "Left: /, tincan"},
        {"three leave",
         "leave",
         {"alpha", "/", "tincan", "bravo"},
         {"alpha"},
         "3 players left on Pickup [one]",
         "Left: /, tincan, bravo"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Choose({testCase.event}); // a new comparison
        // The service keeps the calls of earlier cases, so each case waits for one more than it
        // found.
        const std::size_t sent = service.Calls().size();
        dialog.ParseStatusReply(Reply("Standby", testCase.before));
        dialog.ParseStatusReply(Reply("Standby", testCase.after));
        ASSERT_TRUE(RunUntil([&] { return service.Calls().size() == sent + 1; }));
        EXPECT_EQ(service.Calls().back().summary.toStdString(), testCase.summary);
        EXPECT_EQ(service.Calls().back().body.toStdString(), testCase.body);
    }
}

// One player line's name, frags and skin; under TeamMode::Skin the skin decides the team.
struct ScoredPlayer
{
    const char* name;
    int frags;
    const char* skin;
};

// A reply whose players have frags and skins, for a match's end.
std::string ScoredReply(const std::string& status, const std::vector<ScoredPlayer>& players)
{
    // Reply with no players gives the header alone, onto which scored lines are added. For
    // example, {"Ann", 31, "red"} as the first player gives "101 31 5 40 \"Ann\" \"red\" 4 4".
    std::string text = Reply(status, {});
    int userId = 101;
    for (const ScoredPlayer& player : players)
        text += std::to_string(userId++) + " " + std::to_string(player.frags) + " 5 40 \"" +
                player.name + "\" \"" + player.skin + "\" 4 4\n";
    return text;
}

// A KTX server shows the final frags for about ten seconds after a match, then sets them all to
// 0 and drops its bots: the match end's notification gives the score the match ended with.
TEST_F(Alerts, MatchEndTellsTheScoreTheMatchEndedWith)
{
    NotificationService service(/*bodyMarkup=*/false);
    ASSERT_TRUE(service.Registered());
    // A fixed zone makes the "last seen" time in the summaries the same on every machine.
    const ScopedTimeZone zone("UTC0");
    const auto start =
        std::chrono::system_clock::time_point(std::chrono::seconds(1'797'012'000)); // 18:00:00
    // Team totals under skins: red is Ann 31 + Cid 22 = 53 and blue is Bob 27 + Dan 9 = 36, which
    // gives "red 53 : 36 blue".
    const std::vector<ScoredPlayer> playing{
        {"Ann", 31, "red"}, {"Bob", 27, "blue"}, {"Cid", 22, "red"}, {"Dan", 9, "blue"}};
    // The same players with every frag set to 0, as the server shows after its score screen.
    const std::vector<ScoredPlayer> reset{
        {"Ann", 0, "red"}, {"Bob", 0, "blue"}, {"Cid", 0, "red"}, {"Dan", 0, "blue"}};
    struct Case
    {
        const char* name;
        TeamTexts teams;
        std::vector<std::pair<const char*, std::vector<ScoredPlayer>>> replies; // a minute apart
        std::string summary;
        std::string body;
    };
    // With a Standby reply that still shows the scores, the end is told plainly. When the scores
    // go straight to zero, the summary adds when they were last seen: reply 1 is start plus one
    // minute, 18:01:00. Without teams the summary names the top three. Ten players give a body of
    // eight names "and 2 more". In the three-team case, Cid 3, Bob 4 and Ann 5 make red 3, blue 4
    // and gold 5.
    const Case cases[] = {
        {"score screen then reset",
         {"red", "blue", ""},
         {{"Standby", reset}, {"1 min left", playing}, {"Standby", playing}, {"Standby", reset}},
         "Match ended (Standby) on Pickup [one]: red 53 : 36 blue",
         "Players: Ann 31, Bob 27, Cid 22, Dan 9"},
        {"end without a score screen",
         {"red", "blue", ""},
         {{"Standby", reset}, {"1 min left", playing}, {"Standby", reset}},
         "Match ended (Standby) on Pickup [one]: red 53 : 36 blue, last seen 18:01:00",
         "Players: Ann 31, Bob 27, Cid 22, Dan 9"},
        {"a match without teams",
         {"", "", ""},
         {{"Standby", reset}, {"1 min left", playing}, {"Standby", playing}, {"Standby", reset}},
         "Match ended (Standby) on Pickup [one]: Ann 31, Bob 27, Cid 22",
         "Players: Ann 31, Bob 27, Cid 22, Dan 9"},
        {"more players than the body lists",
         {"", "", ""},
         {{"Standby", reset},
          {"1 min left",
           {{"P1", 10, ""},
            {"P2", 9, ""},
            {"P3", 8, ""},
            {"P4", 7, ""},
            {"P5", 6, ""},
            {"P6", 5, ""},
            {"P7", 4, ""},
            {"P8", 3, ""},
            {"P9", 2, ""},
            {"P10", 1, ""}}},
          {"Standby", reset}},
         "Match ended (Standby) on Pickup [one]: P1 10, P2 9, P3 8, last seen 18:01:00",
         "Players: P1 10, P2 9, P3 8, P4 7, P5 6, P6 5, P7 4, P8 3 and 2 more"},
        {"three teams, the bots gone with the reset",
         {"red", "blue", "gold"},
         {{"Standby", reset},
          {"1 min left", {{"Ann", 5, "gold"}, {"Bob", 4, "blue"}, {"Cid", 3, "red"}}},
          {"Standby", {{"Ann", 5, "gold"}, {"Bob", 4, "blue"}, {"Cid", 3, "red"}}},
          {"Standby", {}}},
         "Match ended (Standby) on Pickup [one]: red 3 : 4 blue : 5 gold",
         "Players: Ann 5, Bob 4, Cid 3"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Choose({"match-end"}); // a new comparison
        const std::size_t sent = service.Calls().size();
        // Standings go straight to the alerts, bypassing the dialog, and each reply is stamped one
        // minute after the previous one.
        for (std::size_t reply = 0; reply < testCase.replies.size(); ++reply)
            Seam(dialog).alerts->OnStandings(ReadAnsweredReply(
                ScoredReply(testCase.replies[reply].first, testCase.replies[reply].second),
                {TeamMode::Skin, testCase.teams, StatusLayout::Plain}, "h:1",
                start + std::chrono::minutes(reply)));
        ASSERT_TRUE(RunUntil([&] { return service.Calls().size() == sent + 1; }));
        EXPECT_EQ(service.Calls().back().summary.toStdString(), testCase.summary);
        EXPECT_EQ(service.Calls().back().body.toStdString(), testCase.body);
    }
    RunFor(std::chrono::milliseconds(100));
    EXPECT_EQ(service.Calls().size(), std::size(cases)); // one each; the reset tells nothing
}

TEST_F(Alerts, AReplacedServiceIsAskedAgainWhetherItReadsMarkup)
{
    // Held in an optional so the first service can be destroyed mid-test, freeing its name for the
    // next.
    std::optional<NotificationService> plain(std::in_place, /*bodyMarkup=*/false);
    ASSERT_TRUE(plain->Registered());
    Choose({"join"});
    dialog.ParseStatusReply(Reply("Standby", {"alpha"}));
    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo"}));
    ASSERT_TRUE(RunUntil([&] { return plain->Calls().size() == 1; }));
    EXPECT_EQ(plain->Calls()[0].body, "Joined: bravo");

    // Another daemon takes the name while the window runs, and this one reads markup.
    plain.reset();
    NotificationService markup(/*bodyMarkup=*/true);
    ASSERT_TRUE(markup.Registered());
    // The name holds a literal "&amp;", which becomes "&amp;amp;": the text is escaped once and
    // never read as markup.
    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo", "<b>x</b>&amp;"}));
    ASSERT_TRUE(RunUntil([&] { return markup.Calls().size() == 1; }));
    EXPECT_EQ(markup.Calls()[0].body.toStdString(), "Joined: &lt;b&gt;x&lt;/b&gt;&amp;amp;");
    // The new daemon never gave out the old one's id: nothing of its own to replace.
    EXPECT_EQ(markup.Calls()[0].replacesId, 0u);
    EXPECT_EQ(attentionAsked, 0);
}

TEST_F(Alerts, ANewWatchStartsFromItsFirstReply)
{
    NotificationService service(/*bodyMarkup=*/false);
    ASSERT_TRUE(service.Registered());
    Choose({"join"});
    dialog.ParseStatusReply(Reply("Standby", {"alpha"}));
    Item(kStopButtonId)->setEnabled(true); // as while watching
    // Stopping ends the watch, so the next reply becomes a fresh baseline rather than being
    // compared with "alpha" alone.
    PressButton(dialog, kStopButtonId);
    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo"})); // the next watch's baseline
    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo", "charlie"}));
    ASSERT_TRUE(RunUntil([&] { return service.Calls().size() == 1; }));
    RunFor(std::chrono::milliseconds(100));
    // Exactly one call shows that bravo, who was in the new baseline, is not reported.
    ASSERT_EQ(service.Calls().size(), 1u);
    EXPECT_EQ(service.Calls()[0].summary, "charlie joined on Pickup [one]");
}

// With no Choose, no event is selected, so even a match start with four new players sends nothing
// and asks for no attention.
TEST_F(Alerts, NothingChosenSendsNothing)
{
    NotificationService service(/*bodyMarkup=*/false);
    ASSERT_TRUE(service.Registered());
    dialog.ParseStatusReply(Reply("Standby", {}));
    dialog.ParseStatusReply(Reply("20 min left", {"alpha", "bravo", "charlie", "delta"}));
    RunFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(service.Calls().empty());
    EXPECT_EQ(attentionAsked, 0);
}

TEST_F(Alerts, WithoutANotificationServiceTheWindowAsksForAttention)
{
    // The services of the earlier tests are locals already destroyed, so the name must be free
    // here or the fallback cannot be seen.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kServiceName));
    Choose({"join"});
    dialog.ParseStatusReply(Reply("Standby", {"alpha"}));
    dialog.ParseStatusReply(Reply("Standby", {"alpha", "bravo"}));
    // With no service on the bus, one join yields exactly one attention request and no box.
    EXPECT_TRUE(RunUntil([&] { return attentionAsked == 1; }));
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(Alerts, WindowMenuOpensTheDialogWhoseChoiceIsToldAndKept)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Redirects the user settings into the temporary folder, so the kept choice is written there
    // and not to the real configuration.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    CMenu* windowMenu = dialog.GetSystemMenu(false);
    // Alt+Space opens the window menu, as a person would open it.
    QTest::keyClick(dialog.GetSafeHwnd(), Qt::Key_Space, Qt::AltModifier);
    ASSERT_TRUE(RunUntil([windowMenu] { return windowMenu->GetQMenu()->isVisible(); }));
    QAction* entry = nullptr;
    // The text includes the ampersand of its mnemonic, so it is matched exactly as written.
    for (QAction* action : windowMenu->GetQMenu()->actions())
        if (action->text() == "A&lerts...")
            entry = action;
    ASSERT_NE(entry, nullptr);

    // The person ticks "A player joins" and presses OK, inside the dialog's loop.
    bool answered = false;
    // Triggering the entry runs the Alerts dialog modally; this zero-delay timer runs inside that
    // loop, waits for the modal widget, ticks the join box with Space and presses OK.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(RunUntil([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget* alerts = QApplication::activeModalWidget();
        EXPECT_EQ(alerts->windowTitle(), "Alerts");
        for (QCheckBox* check : alerts->findChildren<QCheckBox*>())
            if (check->text() == "A player &joins")
                QTest::keyClick(check, Qt::Key_Space);
        for (QPushButton* button : alerts->findChildren<QPushButton*>())
            if (button->text() == "OK")
                button->click();
        answered = true;
    });
    windowMenu->GetQMenu()->close();
    entry->trigger();
    // The flag is set only after OK was pressed inside the dialog's loop.
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_EQ(Seam(dialog).alerts->Chosen().Names(), std::vector<std::string>{"join"});
    // The choice is applied to the running alerts and saved to the settings as well.
    EXPECT_EQ(LoadAlertChoice().Names(), std::vector<std::string>{"join"});
}

// The Alerts dialog, closed by a timer inside its loop as a person would close it.
class AlertsDialog : public testing::Test
{
protected:
    // Runs the dialog over `chosen`; `act` runs inside its loop, then OK is pressed.
    std::optional<EventSelection> Run(const EventSelection& chosen,
                                      const std::function<void(CAlertsDlg&)>& act)
    {
        CAlertsDlg alerts(chosen);
        // Runs inside DoModal's loop, after the dialog has been shown.
        QTimer::singleShot(0, [&] {
            act(alerts);
            alerts.SendMessage(WM_COMMAND, IDOK, 0);
            if (!alerts.Result()) // a refused value: the box is answered, Cancel ends it
                alerts.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        // Any ending other than OK, such as the Cancel sent after a refused value, yields no
        // selection.
        if (alerts.DoModal() != IDOK)
            return std::nullopt;
        return alerts.Chosen();
    }

    // qobject_cast yields null if the item with that id is not a check box.
    static QCheckBox* Check(CAlertsDlg& alerts, int id)
    {
        return qobject_cast<QCheckBox*>(alerts.GetDlgItemWidget(id));
    }
    static QLineEdit* Players(CAlertsDlg& alerts)
    {
        return qobject_cast<QLineEdit*>(alerts.GetDlgItemWidget(kAlertPlayersEditId));
    }

    MessageBoxRecorder boxes;
};

TEST_F(AlertsDialog, ShowsTheChoiceAndGivesTheNewOne)
{
    EventSelection chosen;
    ASSERT_TRUE(chosen.Add("leave"));
    ASSERT_TRUE(chosen.Add("players=6"));
    const auto result = Run(chosen, [](CAlertsDlg& alerts) {
        EXPECT_FALSE(Check(alerts, kAlertJoinCheckId)->isChecked());
        EXPECT_TRUE(Check(alerts, kAlertLeaveCheckId)->isChecked());
        EXPECT_TRUE(Check(alerts, kAlertPlayersCheckId)->isChecked());
        EXPECT_EQ(Players(alerts)->text(), "6");
        EXPECT_EQ(Players(alerts)->accessibleName(), "Number of players to wait for");
        EXPECT_EQ(Check(alerts, kAlertFullCheckId)->text(), "The server is &full");
        Check(alerts, kAlertLeaveCheckId)->click();
        Check(alerts, kAlertMatchEndCheckId)->click();
        Players(alerts)->setText("12");
    });
    ASSERT_TRUE(result);
    // Players comes before match-end although match-end was clicked first, so the order does not
    // follow the order of the actions.
    EXPECT_EQ(result->Names(), (std::vector<std::string>{"players=12", "match-end"}));
}

TEST_F(AlertsDialog, NumberOutsideOneToSixtyFourIsRefused)
{
    // 65 is one above the allowed range, so OK is refused with a box and Cancel ends the dialog.
    const auto result = Run({}, [](CAlertsDlg& alerts) { Players(alerts)->setText("65"); });
    EXPECT_FALSE(result);
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "Please enter an integer between 1 and 64.");
}

TEST(AlertSettingsTest, ChoiceIsKeptBetweenRuns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    // The folder is fresh, so there is nothing saved yet.
    EXPECT_TRUE(LoadAlertChoice().Empty());
    EventSelection chosen;
    ASSERT_TRUE(chosen.Add("join"));
    ASSERT_TRUE(chosen.Add("players=8"));
    SaveAlertChoice(chosen);
    EXPECT_EQ(LoadAlertChoice(), chosen);
    {
        // Opened in its own block so the settings are written when it closes, before
        // LoadAlertChoice reads the file again.
        QSettings file(folder.path() + "/tallyhawk/tallyhawk.conf", QSettings::NativeFormat);
        EXPECT_EQ(file.value("alerts/events").toStringList(), (QStringList{"join", "players=8"}));
        // Of these, an unknown name and a player count above 64 are dropped on load, leaving only
        // "full".
        file.setValue("alerts/events", QStringList{"full", "bogus", "players=99"});
    }
    EXPECT_EQ(LoadAlertChoice().Names(), std::vector<std::string>{"full"});
}

} // namespace
