// SPDX-License-Identifier: GPL-2.0-or-later
// The watch cycle as the person at the window sees it: captions, boxes, the enabled controls and
// the timer, against qw-demo-server and a scripted UDP peer on loopback; and the watch that goes
// on behind the box of a failure, recorded with its gap.
#include "ScriptedUdpPeer.h"
#include "StatusTestSupport.h" // PrintTo(PlayerEntry)
#include "WatchCycleFixture.h"
#include "report/LocalTime.h"
#include "report/MatchRecord.h"
#include "status/StatusWireFormat.h"
#include "ui/features/WindowChoices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <utility>

using namespace std::chrono_literals;
using std::chrono::system_clock;
using testing::ElementsAre;

namespace {

// Watches a demo server started with these arguments until its reply has come, then stops.
class WatchDemoServer : public WatchCycle
{
protected:
    std::vector<PlayerEntry> PlayersFrom(const std::vector<std::string>& serverArguments)
    {
        DemoServerRunner server(serverArguments);
        EXPECT_NE(server.Port(), 0u);
        const auto replies = std::ranges::count(captions, kWaiting);
        WatchServer("127.0.0.1", server.Port());
        EXPECT_TRUE(WaitForReplies(static_cast<int>(replies) + 1));
        PressButton(dialog, kStopButtonId);
        const StatusModel& status = Seam(dialog).status;
        return {status.players.begin(), status.players.begin() + status.playerCount};
    }
};

// An answer with three players, and a datagram too large to read: nothing is collected and the
// parse says "Server Did Not Respond".
const std::string kAnswer = std::string(kPrintHeader) + "\\hostname\\Behind a box\\map\\dm3\n" +
                            "1 5 1 30 \"Ann\" \"red\" 4 4\n" + "2 3 1 30 \"Bob\" \"blue\" 13 13\n" +
                            "3 1 1 30 \"Cid\" \"red\" 4 4\n";
const std::string kUnreadable(kMaxDatagramBytes + 1, 'x');

// `head`, the local clock time of one of two instants, then `tail`: a text made between them.
testing::Matcher<const std::string&> SaysTimeOf(const std::string& head,
                                                system_clock::time_point before,
                                                system_clock::time_point after,
                                                const std::string& tail)
{
    return testing::AnyOf(head + FormatLocalClockTime(before) + tail,
                          head + FormatLocalClockTime(after) + tail);
}

// The watch of a scripted peer, with the steps of a test run in the loop of the boxes that open,
// as the ticks of an unattended window run while its box waits for the person.
class WatchBehindABox : public WatchCycle
{
protected:
    void SetUp() override
    {
        WatchCycle::SetUp();
        peer.ReplyWith({kAnswer});
    }

    // From now on, runs `steps` in the loop of each box that opens, then closes it with OK. A box
    // that opens while the steps run is closed at once: no test waits on a pile of boxes.
    void WhileABoxIsOpen(std::function<void(const MessageBoxRecord&)> steps)
    {
        boxes.KeepOpenFor(20s); // a guard: the box is closed once its steps are done
        boxes.OnOpen([this, steps = std::move(steps)](const MessageBoxRecord& box) {
            if (stepsRunning) {
                QTimer::singleShot(0, [] {
                    if (auto* top = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        top->done(QMessageBox::Ok);
                });
                return;
            }
            QTimer::singleShot(0, [this, steps, box] {
                stepsRunning = true;
                steps(box);
                stepsRunning = false;
                MessageBoxRecorder::CloseOpenBoxes();
            });
        });
    }

    // A tick, and the end of its cycle: its reply read, or its failure before the query left.
    void TickAndWaitForTheCycle()
    {
        Tick();
        EXPECT_TRUE(RunUntil([this] {
            const std::unique_ptr<CClientSocket>& socket = Seam(dialog).querySocket;
            return socket == nullptr || socket->ReplyEnded();
        }));
    }

    // A tick whose query the silent peer receives and leaves unanswered.
    void TickUnanswered()
    {
        const std::size_t asked = peer.Received().size();
        Tick();
        EXPECT_TRUE(RunUntil([&] { return peer.Received().size() == asked + 1; }));
    }

    ScriptedUdpPeer peer;
    bool stepsRunning = false;
};

} // namespace

TEST_F(WatchCycle, ReplyIsReadIntoStandingsInBothTeamModes)
{
    DemoServerRunner server({"--speed", "0", "--players", "6", "--teams", "3"});
    ASSERT_NE(server.Port(), 0u);
    TypeText(dialog, kTeam1EditId, "red");
    TypeText(dialog, kTeam2EditId, "blue");
    TypeText(dialog, kTeam3EditId, "gold");
    WatchServer("127.0.0.1", server.Port());
    ASSERT_THAT(boxes.Texts(), testing::IsEmpty()); // another program may hold port 27000

    // The connect and the send complete within the press.
    EXPECT_THAT(captions, ElementsAre(kConnecting, kConnected, kSending));
    EXPECT_EQ(Controls(), kWatchingLook);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_THAT(std::vector(captions.end() - 2, captions.end()), ElementsAre(kReceiving, kWaiting));
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_EQ(Seam(dialog).replyText, Seam(dialog).querySocket->receivedText);

    const StatusModel& status = Seam(dialog).status;
    ASSERT_EQ(status.playerCount, 6);
    EXPECT_FALSE(status.serverEmpty);
    EXPECT_GT(status.serverInfo.infoCount, 0);
    std::int32_t frags = 0;
    for (int row = 0; row < status.playerCount; ++row) {
        frags += status.players[row].frags;
        EXPECT_NE(status.players[row].userId, 0);
        if (row > 0) {
            EXPECT_GE(status.players[row - 1].frags, status.players[row].frags);
        }
    }
    // Every demo player is on one team, told apart alike by skin and by bottom colour.
    const StandingsTotals bySkin = Seam(dialog).totals;
    EXPECT_EQ(bySkin.totalFrags, frags);
    EXPECT_EQ(bySkin.teamTotal[0] + bySkin.teamTotal[1] + bySkin.teamTotal[2], frags);
    EXPECT_GT(bySkin.longestMinutes, 0);

    dialog.CheckRadioButton(kColorRadioId, kSkinRadioId, kColorRadioId);
    TypeText(dialog, kTeam1EditId, "4");
    TypeText(dialog, kTeam2EditId, "13");
    TypeText(dialog, kTeam3EditId, "12");
    Tick();
    ASSERT_TRUE(WaitForReplies(2));
    EXPECT_EQ(Seam(dialog).totals, bySkin);
    EXPECT_TRUE(TimerWasRunning());
}

TEST_F(WatchCycle, RequestLeavesLocalPort27000ByDefaultForTheLow16BitsOfThePort)
{
    CMonitorDlg asStarted;
    ASSERT_EQ(asStarted.Options().queryLocalPort, kQueryLocalPort);
    dialog.SetQueryLocalPort(kQueryLocalPort);
    ScriptedUdpPeer peer;
    WatchServer("127.0.0.1", 65536 + peer.Port());
    if (boxes.Texts() == std::vector<std::string>{"THIS IS VERY WEIRD. CREATE SOCKET FAILED"})
        GTEST_SKIP() << "another program holds UDP port " << kQueryLocalPort;
    ASSERT_THAT(boxes.Texts(), testing::IsEmpty());
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 1; }));
    EXPECT_EQ(peer.Received()[0].bytes, kStatusRequest);
    EXPECT_EQ(peer.Received()[0].fromPort, kQueryLocalPort);
}

// Team mode asks the extended status for the players' teams, from the same socket; the next
// cycle in a described mode asks the described status again.
TEST_F(WatchCycle, TeamModeAsksTheExtendedStatus)
{
    ScriptedUdpPeer peer;
    PressButton(dialog, kTeamRadioId);
    WatchServer("127.0.0.1", peer.Port());
    ASSERT_THAT(boxes.Texts(), testing::IsEmpty());
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 1; }));
    EXPECT_EQ(peer.Received()[0].bytes, kExtendedStatusRequest);

    PressButton(dialog, kSkinRadioId);
    Tick();
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 2; }));
    EXPECT_EQ(peer.Received()[1].bytes, kStatusRequest);
}

// The match bar counts the spectators, so it asks the extended status in the described modes
// too; their list stays the players' alone.
TEST_F(WatchCycle, TheMatchBarAsksTheExtendedStatusInEveryMode)
{
    ScriptedUdpPeer peer;
    peer.ReplyWith({std::string(kPrintHeader) + "\\map\\dm2\n" +
                    "1 5 1 30 \"Ann\" \"red\" 4 4 \"red\"\n" +
                    "2 -9999 1 -30 \"\\s\\Eve\" \"base\" 0 0 \"\"\n"});
    // Choosing the bar keeps the choice: in a settings file of the test's own.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    ChooseWindowMenuEntry(dialog, kMatchBarCommand);
    WatchServer("127.0.0.1", peer.Port());
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 1; }));
    EXPECT_EQ(peer.Received()[0].bytes, kExtendedStatusRequest);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(Seam(dialog).playerList.GetItemCount(), 1) << "no spectator row in Skin mode";
    ChooseWindowMenuEntry(dialog, kMatchBarCommand);
}

// Unchecked, "Query From Port 27000" has each query leave a free port, so a watch goes on while
// another program holds 27000; checked again, the queries leave 27000.
TEST_F(WatchCycle, QueryFromPort27000UncheckedLeavesAFreePort)
{
    QTemporaryDir settings; // the choice is kept: in a settings file of the test's own
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    dialog.SetQueryLocalPort(kQueryLocalPort);
    EXPECT_TRUE(WindowMenuEntryChecked(dialog, kQueryPortCommand));
    ChooseWindowMenuEntry(dialog, kQueryPortCommand);
    EXPECT_FALSE(WindowMenuEntryChecked(dialog, kQueryPortCommand));
    EXPECT_EQ(dialog.Options().queryLocalPort, 0u);
    EXPECT_FALSE(LoadQueryFromPort27000Choice());

    const PortHolder otherProgram(kQueryLocalPort); // held if it was free
    ScriptedUdpPeer peer;
    WatchServer("127.0.0.1", peer.Port());
    ASSERT_THAT(boxes.Texts(), testing::IsEmpty());
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 1; }));
    EXPECT_NE(peer.Received()[0].fromPort, kQueryLocalPort);

    ChooseWindowMenuEntry(dialog, kQueryPortCommand);
    EXPECT_EQ(dialog.Options().queryLocalPort, kQueryLocalPort);
    EXPECT_TRUE(LoadQueryFromPort27000Choice());
}

TEST_F(WatchCycle, RefreshBelowFiveChangesNothing)
{
    ScriptedUdpPeer peer;
    TypeText(dialog, kRefreshEditId, "4");
    WatchServer("127.0.0.1", peer.Port());
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter an integer between 5 and 1200."});
    EXPECT_EQ(Controls(), kStartLook);
    EXPECT_EQ(Seam(dialog).querySocket, nullptr);
    EXPECT_TRUE(captions.empty());
    EXPECT_FALSE(TimerWasRunning());
}

// A refused value above 1200 stands and the press goes on with it. Its period in milliseconds
// must not wrap round: 4294968 s would come out as a tick every 704 ms.
TEST_F(WatchCycle, RefreshAboveTheRangeStillRunsTheCycleWithoutWrappingItsPeriod)
{
    ScriptedUdpPeer peer;
    EnterServer("127.0.0.1", peer.Port());
    ASSERT_TRUE(dialog.UpdateData(Direction::Save));
    TypeText(dialog, kRefreshEditId, "4294968");
    PressButton(dialog, kWatchButtonId);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter an integer between 5 and 1200."});
    EXPECT_EQ(Seam(dialog).refreshSeconds, 4294968);
    EXPECT_EQ(Controls(), kWatchingLook);
    RunFor(1500ms);
    EXPECT_EQ(peer.Received().size(), 1u);
    EXPECT_TRUE(TimerWasRunning());
}

TEST_F(WatchCycle, EmptyHostAsksForOneOnEveryTickUntilOneIsEntered)
{
    ScriptedUdpPeer peer;
    WatchServer("", peer.Port());
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "I Can't Go There! Enter somewhere!");
    EXPECT_EQ(boxes.Records()[0].icon, MessageBoxIcon::None);
    EXPECT_EQ(boxes.Records()[0].caption, AfxGetAppName());
    EXPECT_EQ(Controls(), kStoppedLook);
    EXPECT_EQ(Seam(dialog).querySocket, nullptr);

    Tick();
    EXPECT_EQ(boxes.Records().size(), 2u);
    SetControlText(dialog, kHostEditId, "127.0.0.1");
    Tick();
    EXPECT_EQ(Controls(), kWatchingLook);
    EXPECT_TRUE(RunUntil([&] { return peer.Received().size() == 1; }));
    EXPECT_EQ(boxes.Records().size(), 2u);
    EXPECT_TRUE(TimerWasRunning());
}

TEST_F(WatchCycle, SocketThatCannotBeMadeOrConnectedIsReportedAndTheTimerRetries)
{
    StandInResolver& resolver = UseStandInResolver();
    struct Case
    {
        const char* name;
        const char* host;
        bool holdLocalPort;
    };
    for (const Case& failure : {Case{"local port taken", "127.0.0.1", true},
                                Case{"host does not resolve", "nohost.invalid", false}}) {
        SCOPED_TRACE(failure.name);
        const std::size_t boxesBefore = boxes.Records().size();
        captions.clear();
        PortHolder holder;
        ASSERT_TRUE(holder.bound);
        dialog.SetQueryLocalPort(failure.holdLocalPort ? holder.port : 0);
        WatchServer(failure.host, kDefaultServerPort);
        if (!failure.holdLocalPort)
            resolver.Answer(HostLookupAnswer{std::nullopt, "Name or service not known"});
        ASSERT_EQ(boxes.Records().size(), boxesBefore + 1);
        EXPECT_EQ(boxes.Records().back().text, failure.holdLocalPort
                                                   ? "THIS IS VERY WEIRD. CREATE SOCKET FAILED"
                                                   : "Failed on Connection Phase");
        EXPECT_EQ(boxes.Records().back().icon, MessageBoxIcon::Exclamation);
        EXPECT_TRUE(captions.empty());
        EXPECT_EQ(Seam(dialog).querySocket, nullptr);
        EXPECT_EQ(Controls(), kWatchingLook);
        EXPECT_TRUE(TimerWasRunning());
        PressButton(dialog, kStopButtonId);
    }
}

// The resolver is an option changeable between watches: a look-up under way on the one replaced
// ends with its cycle, and the next tick asks the new one.
TEST_F(WatchCycle, ReplacedResolverEndsTheLookUpUnderWayAndServesTheNextTick)
{
    StandInResolver& first = UseStandInResolver();
    WatchServer("server.invalid", kDefaultServerPort);
    ASSERT_TRUE(first.Waiting());
    StandInResolver& second = UseStandInResolver(); // the first one goes
    EXPECT_EQ(Seam(dialog).querySocket, nullptr);
    Tick();
    EXPECT_EQ(second.asked, std::vector<std::string>{"server.invalid"});
    EXPECT_TRUE(second.Waiting());
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(WatchCycle, SilentServerLeavesSendingUntilTheNextTickReplacesTheSocket)
{
    ASSERT_NO_FATAL_FAILURE(WatchSilentServer());
    const LPARAM first = SocketIdentity();
    RunFor(200ms);
    EXPECT_EQ(dialog.GetWindowText(), kSending);
    Tick();
    EXPECT_NE(SocketIdentity(), 0);
    EXPECT_NE(SocketIdentity(), first);
    EXPECT_EQ(dialog.GetWindowText(), kSending);
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(WatchCycle, ReportNamingAReplacedSocketIsIgnored)
{
    ASSERT_NO_FATAL_FAILURE(WatchSilentServer());
    const LPARAM replaced = SocketIdentity();
    Tick();
    const LPARAM current = SocketIdentity();
    for (UINT code : {SE_CLOSED, SE_RECEIVED, SE_WAITING})
        dialog.SendMessage(WM_SOCKET_EVENT, MAKELONG(code, 0), replaced);
    EXPECT_EQ(SocketIdentity(), current);
    EXPECT_EQ(dialog.GetWindowText(), kSending);
    EXPECT_TRUE(boxes.Records().empty());
}

// A datagram connect completes at once, so the failed-connect report is sent by hand here, as
// the socket sends it for a connect that failed under way.
TEST_F(WatchCycle, FailedConnectReportDestroysOnlyTheSocketThatReported)
{
    ASSERT_NO_FATAL_FAILURE(WatchSilentServer());
    const auto reportConnectFailed = [this](LPARAM identity) {
        dialog.SendMessage(WM_SOCKET_EVENT, MAKELONG(SE_CONNECTED, WSAECONNREFUSED), identity);
    };

    // A cycle started while the box is open replaces the socket: that one stays.
    boxes.KeepOpenFor(50ms);
    bool pressed = false;
    boxes.OnOpen([this, &pressed](const MessageBoxRecord&) {
        if (!std::exchange(pressed, true)) {
            QTimer::singleShot(0, [this] {
                dialog.SendMessage(WM_COMMAND, MAKELONG(kWatchButtonId, BN_CLICKED), 0);
            });
        }
    });
    const LPARAM failed = SocketIdentity();
    reportConnectFailed(failed);
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "No Connection to 127.0.0.1");
    EXPECT_EQ(boxes.Records()[0].icon, MessageBoxIcon::Exclamation);
    const LPARAM replacement = SocketIdentity();
    EXPECT_NE(replacement, 0);
    EXPECT_NE(replacement, failed);
    EXPECT_EQ(dialog.GetWindowText(), kSending);

    reportConnectFailed(replacement);
    EXPECT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(Seam(dialog).querySocket, nullptr);
    EXPECT_EQ(dialog.GetWindowText(), "Tallyhawk");
    EXPECT_EQ(Controls(), kWatchingLook);
    EXPECT_TRUE(TimerWasRunning());
}

TEST_F(WatchCycle, EmptyDatagramDisconnectsAndDestroysTheSocket)
{
    DemoServerRunner server({"--scenario", "empty-datagram"});
    ASSERT_NE(server.Port(), 0u);
    WatchServer("127.0.0.1", server.Port());
    ASSERT_TRUE(RunUntil([&] { return dialog.GetWindowText() == kDisconnected; }));
    EXPECT_EQ(Seam(dialog).querySocket, nullptr);
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_EQ(Controls(), kWatchingLook);
}

TEST_F(WatchCycle, ReadErrorTellsTheServerDidNotRespondAndKeepsTheSocket)
{
    DemoServerRunner server({"--scenario", "oversize"});
    ASSERT_NE(server.Port(), 0u);
    WatchServer("127.0.0.1", server.Port());
    ASSERT_TRUE(WaitForReplies(1));
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "Server Did Not Respond");
    EXPECT_EQ(boxes.Records()[0].icon, MessageBoxIcon::Exclamation);
    EXPECT_EQ(dialog.GetWindowText(), kWaiting);
    EXPECT_NE(Seam(dialog).querySocket, nullptr);
    EXPECT_TRUE(Seam(dialog).status.serverEmpty);
}

TEST_F(WatchCycle, StopLeavesAReplyOnItsWayToBeShown)
{
    DemoServerRunner server({"--speed", "0", "--players", "5"});
    ASSERT_NE(server.Port(), 0u);
    WatchServer("127.0.0.1", server.Port());
    Seam(dialog).infoRefreshCountdown = 7;
    PressButton(dialog, kStopButtonId);
    EXPECT_EQ(Controls(), kStoppedLook);
    EXPECT_EQ(Seam(dialog).infoRefreshCountdown, 0);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(Seam(dialog).status.playerCount, 5);
    EXPECT_EQ(Seam(dialog).infoRefreshCountdown, 11);
    EXPECT_FALSE(TimerWasRunning());
}

// While a box of the watch is open, its loop still delivers ticks: each runs its cycle, so an
// unattended watch goes on, but no failure opens a second box. A tick's own validation message
// is a box of the watch too; another box, here the test's own, is not.
TEST_F(WatchBehindABox, TicksDuringABoxOfTheWatchQueryOnButOpenNoSecondBox)
{
    peer.ReplyWith({kUnreadable});
    WhileABoxIsOpen([this](const MessageBoxRecord&) {
        TickAndWaitForTheCycle();
        TickAndWaitForTheCycle();
    });
    WatchServer("127.0.0.1", peer.Port());
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 3; }));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Server Did Not Respond"});

    // The ticks in the validation box's loop go on with the refresh time saved last; the cycle
    // of the tick that validated goes on after its box, and its failure has a box of its own.
    TypeText(dialog, kRefreshEditId, "abc");
    Tick();
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 8; }));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Server Did Not Respond", "Please enter an integer.",
                                        "Server Did Not Respond"}));
    EXPECT_EQ(Seam(dialog).refreshSeconds, 15);
    EXPECT_EQ(boxes.MaxOpenAtOnce(), 1);

    TypeText(dialog, kRefreshEditId, "15");
    WhileABoxIsOpen([this](const MessageBoxRecord& box) {
        if (box.text == "not a box of the watch")
            TickAndWaitForTheCycle(); // its failure's box opens inside this one
    });
    AfxMessageBox("not a box of the watch");
    EXPECT_EQ(boxes.Texts().back(), "Server Did Not Respond");
    EXPECT_EQ(boxes.MaxOpenAtOnce(), 2);
    EXPECT_TRUE(TimerWasRunning());
}

// A cycle started from inside the parse's box destroys the socket whose report is being handled;
// nothing may touch it afterwards (ASan), and the new socket carries on. Its failure, while the
// box is open, shows no second box.
TEST_F(WatchBehindABox, CycleStartedDuringTheParsesBoxReplacesTheReportingSocket)
{
    peer.ReplyWith({kUnreadable});
    WhileABoxIsOpen([this](const MessageBoxRecord&) {
        dialog.SendMessage(WM_COMMAND, MAKELONG(kWatchButtonId, BN_CLICKED), 0);
        EXPECT_TRUE(RunUntil([this] { return Seam(dialog).querySocket->ReplyEnded(); }));
    });
    WatchServer("127.0.0.1", peer.Port());
    const LPARAM first = SocketIdentity();
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 2; }));
    RunFor(100ms);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Server Did Not Respond"});
    // The new socket has had its own reply (and closed, done with it).
    EXPECT_NE(SocketIdentity(), first);
    ASSERT_NE(Seam(dialog).querySocket, nullptr);
    EXPECT_TRUE(Seam(dialog).querySocket->ReplyEnded());
    EXPECT_EQ(dialog.GetWindowText(), kWaiting); // the new socket's; the old one's was dropped
}

// The box of a failure stays open while the watch goes on behind it; its text says when the
// watch answered again, and when it failed again after that.
TEST_F(WatchBehindABox, TheBoxSaysWhenTheWatchResumedAndWhenItFailedAgain)
{
    peer.ReplyWith({kUnreadable});
    std::vector<testing::Matcher<const std::string&>> changes;
    long playersShownWhileOpen = 0;
    WhileABoxIsOpen([&](const MessageBoxRecord&) {
        TickAndWaitForTheCycle(); // fails again: the box says it failed already
        peer.ReplyWith({});
        TickUnanswered();
        peer.ReplyWith({kAnswer});
        auto before = system_clock::now();
        TickAndWaitForTheCycle();
        changes.push_back(SaysTimeOf("Server Did Not Respond\n\nThe watch resumed at ", before,
                                     system_clock::now(), "."));
        playersShownWhileOpen = Seam(dialog).status.playerCount;
        TickAndWaitForTheCycle(); // a later reply leaves the line
        peer.ReplyWith({kUnreadable});
        before = system_clock::now();
        TickAndWaitForTheCycle();
        changes.push_back(SaysTimeOf("Server Did Not Respond\n\nThe watch failed again at ", before,
                                     system_clock::now(), ": Server Did Not Respond"));
        peer.ReplyWith({kAnswer});
        before = system_clock::now();
        TickAndWaitForTheCycle();
        changes.push_back(SaysTimeOf("Server Did Not Respond\n\nThe watch resumed at ", before,
                                     system_clock::now(), "."));
    });
    WatchServer("127.0.0.1", peer.Port());
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 7; }));
    RunFor(100ms);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Server Did Not Respond"});
    EXPECT_EQ(boxes.MaxOpenAtOnce(), 1);
    EXPECT_EQ(playersShownWhileOpen, 3);
    EXPECT_THAT(boxes.ChangedTexts(), testing::ElementsAreArray(changes));
    EXPECT_EQ(Controls(), kWatchingLook);
    EXPECT_TRUE(TimerWasRunning());
}

// Whatever failed, its box is the only one while the failure repeats, and says when the watch
// resumed once the cause has gone.
TEST_F(WatchBehindABox, EachFailureKeepsOneBoxUntilTheWatchResumes)
{
    struct FailureCase
    {
        const char* name;
        std::string box;
        std::function<void()> fail;
        std::function<void()> cure;
    };
    std::optional<PortHolder> otherProgram;
    const FailureCase cases[] = {
        {"unreadable reply", "Server Did Not Respond", [&] { peer.ReplyWith({kUnreadable}); },
         [&] { peer.ReplyWith({kAnswer}); }},
        {"local port taken", "THIS IS VERY WEIRD. CREATE SOCKET FAILED",
         [&] {
             otherProgram.emplace();
             dialog.SetQueryLocalPort(otherProgram->port);
         },
         [&] { dialog.SetQueryLocalPort(0); }},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        Seam(dialog).status.playerCount = 0;
        const std::size_t boxesBefore = boxes.Records().size();
        const std::size_t changesBefore = boxes.ChangedTexts().size();
        failure.fail();
        bool resumedWhileOpen = false;
        WhileABoxIsOpen([&](const MessageBoxRecord&) {
            TickAndWaitForTheCycle();
            TickAndWaitForTheCycle();
            failure.cure();
            TickAndWaitForTheCycle();
            resumedWhileOpen = Seam(dialog).status.playerCount == 3;
        });
        WatchServer("127.0.0.1", peer.Port());
        ASSERT_TRUE(RunUntil([&] { return boxes.Records().size() > boxesBefore; }));
        RunFor(100ms);
        ASSERT_EQ(boxes.Records().size(), boxesBefore + 1);
        EXPECT_EQ(boxes.Records().back().text, failure.box);
        EXPECT_TRUE(resumedWhileOpen);
        ASSERT_EQ(boxes.ChangedTexts().size(), changesBefore + 1);
        EXPECT_TRUE(
            boxes.ChangedTexts().back().starts_with(failure.box + "\n\nThe watch resumed at "))
            << boxes.ChangedTexts().back();
        PressButton(dialog, kStopButtonId);
    }
}

// While recording, the first reply after failed queries is preceded by one line that marks the
// gap: since the last recorded reply, how many queries failed and what they said. Replies without
// a failure between them have none.
TEST_F(WatchBehindABox, TheRecordMarksTheGapBeforeTheFirstReplyAfterFailures)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("m.jsonl")).toStdString();
    Seam(dialog).chooseRecordFile = [path] { return std::optional<std::string>(path); };
    ChooseWindowMenuEntry(dialog, kRecordMatchCommand);
    WatchServer("127.0.0.1", peer.Port());
    ASSERT_TRUE(WaitForReplies(1));
    TickAndWaitForTheCycle();

    peer.ReplyWith({kUnreadable});
    WhileABoxIsOpen([this](const MessageBoxRecord&) {
        peer.ReplyWith({});
        TickUnanswered();
        TickUnanswered();
        peer.ReplyWith({kAnswer});
        TickAndWaitForTheCycle();
    });
    Tick();
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 6; }));
    RunFor(100ms);
    TickAndWaitForTheCycle();
    ChooseWindowMenuEntry(dialog, kRecordMatchCommand);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Server Did Not Respond"});

    std::vector<nlohmann::json> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t line : {0u, 1u, 3u, 4u})
        EXPECT_FALSE(lines[line].contains("kind")) << line;
    const nlohmann::json& gap = lines[2];
    EXPECT_EQ(gap["version"], 2);
    EXPECT_EQ(gap["kind"], "gap");
    EXPECT_EQ(gap["time"], lines[3]["time"]);
    EXPECT_EQ(gap["since"], lines[1]["time"]);
    EXPECT_EQ(gap["server"], lines[3]["server"]);
    EXPECT_EQ(gap["recordingStarted"], lines[3]["recordingStarted"]);
    EXPECT_EQ(gap["failedQueries"], 3);
    EXPECT_EQ(gap["missed"], nlohmann::json::array({"Server Did Not Respond", "No reply in time"}));

    const Result<RecordContents> record = ReadRecordFile(path);
    ASSERT_TRUE(record) << record.Error();
    EXPECT_EQ(record->entries.size(), 4u);
    EXPECT_EQ(record->notice, "");
}

TEST_F(WatchDemoServer, RepliesThatTakeSeveralDatagramsGiveEveryPlayer)
{
    // The same frozen match in one datagram, and cut in two inside a player line.
    const std::vector<PlayerEntry> whole = PlayersFrom({"--speed", "0"});
    ASSERT_EQ(whole.size(), 8u);
    EXPECT_EQ(PlayersFrom({"--speed", "0", "--scenario", "split"}), whole);

    // 32 players with long names: two datagrams, split where a current server splits them.
    const std::vector<PlayerEntry> full = PlayersFrom({"--speed", "0", "--scenario", "full"});
    ASSERT_EQ(full.size(), 32u);
    for (const PlayerEntry& player : full) {
        EXPECT_GE(player.userId, 1) << player.name;
        EXPECT_THAT(player.skin, testing::AnyOf("red", "blue")) << player.name;
    }
}

TEST_F(WatchCycle, TimerRunsTheNextCycleAfterTheRefreshTime)
{
    ScriptedUdpPeer peer;
    TypeText(dialog, kRefreshEditId, "5");
    QElapsedTimer elapsed;
    elapsed.start();
    WatchServer("127.0.0.1", peer.Port());
    ASSERT_TRUE(RunUntil([&] { return peer.Received().size() == 2; }, 8s));
    EXPECT_GE(elapsed.elapsed(), 4500);
}

TEST_F(WatchCycle, PasteWhileWatchingChangesTheServerOfTheNextTick)
{
    ScriptedUdpPeer first;
    ScriptedUdpPeer second;
    WatchServer("127.0.0.1", first.Port());
    Item(kPasteEditId)->setFocus();
    TypeText(dialog, kPasteEditId, "srv  ab127.0.0.1 " + std::to_string(second.Port()) + " x");
    Item(kRefreshEditId)->setFocus();
    EXPECT_EQ(ControlText(dialog, kPortComboId), std::to_string(second.Port()));
    Tick();
    EXPECT_TRUE(RunUntil([&] { return second.Received().size() == 1; }));
    EXPECT_EQ(first.Received().size(), 1u);
}
