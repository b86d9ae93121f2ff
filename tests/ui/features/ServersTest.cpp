// SPDX-License-Identifier: GPL-2.0-or-later
// The Servers dialog, driven as a person drives it from the window menu: a server opened in the
// forms players write (a name longer than the host field through a stand-in resolver, a qw://
// link), failures told in the dialog, the switch from one watched server to another with each
// server's team setup, the recent list's keys, and two windows watching two servers at once.
#include "DialogDriver.h"
#include "EventLoopWait.h"
#include "net/HostLookup.h"
#include "res/ResourceIds.h"
#include "tests/ui/WatchCycleFixture.h"
#include "ui/features/ServerBook.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr const char* kLongName = "a-name-longer-than-fifteen.example";

// The Servers dialog's widgets, found as a screen reader finds them.
struct ServersWindow
{
    QWidget* window = nullptr;
    QLineEdit* address = nullptr;
    QTreeWidget* list = nullptr;
    QLabel* status = nullptr;
};

ServersWindow FindServersWindow()
{
    ServersWindow found;
    found.window = QApplication::activeModalWidget();
    if (found.window == nullptr || found.window->windowTitle() != "Servers")
        return {};
    for (QLineEdit* edit : found.window->findChildren<QLineEdit*>())
        if (edit->accessibleName() == "Server to open")
            found.address = edit;
    for (QTreeWidget* list : found.window->findChildren<QTreeWidget*>())
        if (list->accessibleName() == "Recent and favourite servers")
            found.list = list;
    for (QLabel* label : found.window->findChildren<QLabel*>())
        if (label->accessibleName() == "Status")
            found.status = label;
    return found;
}

class Servers : public WatchCycle
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        WatchCycle::SetUp();
        // The long name is this machine; every other name is unknown.
        dialog.SetOpenLookUp([](const std::string& host) {
            HostLookupAnswer answer;
            if (host == kLongName) {
                answer.address.emplace();
                inet_pton(AF_INET, "127.0.0.1", &*answer.address);
            } else {
                answer.failure = "Name or service not known";
            }
            return answer;
        });
    }

    // Opens the Servers dialog from the window menu and runs `act` inside its loop; `act` ends
    // it or the dialog is closed with Escape after it.
    void InServersDialog(const std::function<void(ServersWindow&)>& act)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(RunUntil([] { return FindServersWindow().window != nullptr; }));
            ServersWindow servers = FindServersWindow();
            ASSERT_NE(servers.address, nullptr);
            ASSERT_NE(servers.list, nullptr);
            ASSERT_NE(servers.status, nullptr);
            act(servers);
            ran = true;
            if (QApplication::activeModalWidget() == servers.window)
                QTest::keyClick(servers.window, Qt::Key_Escape);
        });
        ChooseWindowMenuEntry(dialog, kServersCommand);
        EXPECT_TRUE(ran);
    }

    // Types `text` into the address box and presses Enter.
    static void Type(ServersWindow& servers, const std::string& text)
    {
        servers.address->setFocus();
        servers.address->setText(QString::fromStdString(text));
        QTest::keyClick(servers.address, Qt::Key_Return);
    }
    // The same; true once the dialog has ended.
    static bool OpenTyped(ServersWindow& servers, const std::string& text)
    {
        Type(servers, text);
        return RunUntil([&] { return QApplication::activeModalWidget() != servers.window; });
    }

    QTemporaryDir settings;
};

TEST_F(Servers, ANameLongerThanTheHostFieldIsLookedUpAndWatched)
{
    DemoServerRunner server({});
    ASSERT_NE(server.Port(), 0u);
    InServersDialog([&](ServersWindow& servers) {
        EXPECT_TRUE(OpenTyped(servers, "  qw://A-Name-Longer-Than-Fifteen.example:" +
                                           std::to_string(server.Port()) + "/observe "));
    });
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(ControlText(dialog, kHostEditId), "127.0.0.1");
    EXPECT_EQ(ControlText(dialog, kPortComboId), std::to_string(server.Port()));
    EXPECT_EQ(Controls(), kWatchingLook);
    EXPECT_TRUE(boxes.Records().empty());

    // The name is the server's identity in the list, with what the server said.
    const std::string name = std::string(kLongName) + ":" + std::to_string(server.Port());
    const std::optional<ServerBookEntry> entry = ServerBook().Find(name);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->address, "127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_EQ(entry->hostname, "Tallyhawk demo server");
    EXPECT_TRUE(entry->players.has_value());
}

// The typed name stays the server's identity: a new watch looks the name up again, not the
// address the field shows, and the field follows a server that has moved.
TEST_F(Servers, TheWatchLooksTheOpenedNameUpAgainAndFollowsItsAddress)
{
    DemoServerRunner server({});
    ASSERT_NE(server.Port(), 0u);
    StandInResolver& resolver = UseStandInResolver();
    in_addr elsewhere{};
    inet_pton(AF_INET, "127.0.0.2", &elsewhere);
    dialog.OpenServer(ServerToOpen{kLongName, static_cast<std::uint16_t>(server.Port())}, true,
                      elsewhere);
    // The open's own look-up serves its first query.
    EXPECT_TRUE(resolver.asked.empty());
    EXPECT_EQ(ControlText(dialog, kHostEditId), "127.0.0.2");
    PressButton(dialog, kStopButtonId);

    PressButton(dialog, kWatchButtonId);
    ASSERT_EQ(resolver.asked, std::vector<std::string>{kLongName});
    HostLookupAnswer moved;
    moved.address.emplace();
    inet_pton(AF_INET, "127.0.0.1", &*moved.address);
    resolver.Answer(moved);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(ControlText(dialog, kHostEditId), "127.0.0.1");
    EXPECT_EQ(dialog.ServerNameInFields(),
              std::string(kLongName) + ":" + std::to_string(server.Port()));
    EXPECT_TRUE(boxes.Records().empty());
}

// The command line's long name is looked up by the window; a failure is told as the watch's
// failed look-up is, and a server with IPv6 addresses alone is named as such.
TEST_F(Servers, ANameOpenedByTheCommandLineThatCannotBeWatchedIsToldInABox)
{
    dialog.SetOpenLookUp([](const std::string& host) {
        HostLookupAnswer answer;
        if (host == "only-ipv6.example")
            answer.addresses.emplace_back();
        else
            answer.failure = "Name or service not known";
        return answer;
    });
    dialog.OpenServer(ServerToOpen{"no-such-server.example", 27500}, true);
    ASSERT_TRUE(RunUntil([&] { return boxes.Records().size() == 1; }));
    EXPECT_EQ(boxes.Records()[0].text, "Failed on Connection Phase");
    dialog.OpenServer(ServerToOpen{"only-ipv6.example", 27500}, true);
    ASSERT_TRUE(RunUntil([&] { return boxes.Records().size() == 2; }));
    EXPECT_EQ(boxes.Records()[1].text, "Tallyhawk watches IPv4 servers; only-ipv6.example has "
                                       "IPv6 addresses only. tallyhawk-query asks IPv6 servers.");
    EXPECT_EQ(Controls(), kStartLook);
    EXPECT_EQ(ControlText(dialog, kHostEditId), "127.0.0.1");
}

TEST_F(Servers, WhatCannotBeOpenedIsToldInTheDialogWhichStaysOpen)
{
    const std::pair<std::string, std::string> cases[] = {
        {"no-such-server.example", "Could not look up no-such-server.example: Name or service "
                                   "not known."},
        {"[::1]:27500", "Tallyhawk watches IPv4 servers; [::1]:27500 is an IPv6 address. "
                        "tallyhawk-query asks IPv6 servers."},
        {"host:0", "The port is not a number from 1 to 65535: 0"},
        {"two words", "\"two words\" is not a server's name or address: use letters, digits, "
                      "dots and hyphens."},
    };
    InServersDialog([&](ServersWindow& servers) {
        for (const auto& test : cases) {
            const std::string& typed = test.first;
            const std::string& told = test.second;
            SCOPED_TRACE(typed);
            Type(servers, typed);
            EXPECT_TRUE(RunUntil([&] { return servers.status->text().toStdString() == told; }))
                << servers.status->text().toStdString();
            EXPECT_EQ(QApplication::activeModalWidget(), servers.window);
        }
    });
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_EQ(Controls(), kStartLook);
}

TEST_F(Servers, OpeningAnotherServerSwitchesTheWatchAndGivesBackItsTeams)
{
    DemoServerRunner first({});
    DemoServerRunner second({});
    ASSERT_NE(first.Port(), 0u);
    ASSERT_NE(second.Port(), 0u);

    // The first server, watched with skins red and blue typed in, then the second with colours 4
    // and 13.
    InServersDialog([&](ServersWindow& servers) { OpenTyped(servers, first.Address()); });
    TypeText(dialog, kTeam1EditId, "red");
    TypeText(dialog, kTeam2EditId, "blue");
    ASSERT_TRUE(WaitForReplies(1));
    InServersDialog([&](ServersWindow& servers) { OpenTyped(servers, second.Address()); });
    EXPECT_EQ(ControlText(dialog, kHostEditId), "127.0.0.1");
    EXPECT_EQ(ControlText(dialog, kPortComboId), std::to_string(second.Port()));
    PressButton(dialog, kColorRadioId);
    TypeText(dialog, kTeam1EditId, "4");
    TypeText(dialog, kTeam2EditId, "13");
    ASSERT_TRUE(WaitForReplies(2));

    // Back to the first from the recent list, newest first: Down, Enter.
    InServersDialog([&](ServersWindow& servers) {
        ASSERT_EQ(servers.list->topLevelItemCount(), 2);
        EXPECT_EQ(servers.list->topLevelItem(0)->text(0).toStdString(),
                  "127.0.0.1:" + std::to_string(second.Port()));
        servers.list->setFocus();
        QTest::keyClick(servers.list, Qt::Key_Down);
        QTest::keyClick(servers.list, Qt::Key_Return);
        EXPECT_TRUE(RunUntil([&] { return QApplication::activeModalWidget() != servers.window; }));
    });
    EXPECT_EQ(ControlText(dialog, kPortComboId), std::to_string(first.Port()));
    EXPECT_EQ(dialog.GetCheckedRadioButton(kColorRadioId, kTeamRadioId), kSkinRadioId);
    EXPECT_EQ(ControlText(dialog, kTeam1EditId), "red");
    EXPECT_EQ(ControlText(dialog, kTeam2EditId), "blue");
    EXPECT_EQ(Controls(), kWatchingLook);
    // The other modes' entries came back too: the second server's colours are its own.
    EXPECT_EQ(dialog.CurrentTeamSetup().colors, (std::array<std::int32_t, 3>{0, 0, 0}));
    const std::optional<ServerBookEntry> second_entry =
        ServerBook().Find("127.0.0.1:" + std::to_string(second.Port()));
    ASSERT_TRUE(second_entry && second_entry->teamSetup);
    EXPECT_EQ(second_entry->teamSetup->mode, TeamMode::Color);
    EXPECT_EQ(second_entry->teamSetup->colors, (std::array<std::int32_t, 3>{4, 13, 0}));
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(Servers, FavouritesStayOnTopAndDeleteForgetsAServer)
{
    ServerBook book;
    const auto now = std::chrono::system_clock::now();
    book.NoteWatched("old.example:27500", "10.0.0.1:27500", now - std::chrono::hours(2));
    book.NoteWatched("new.example:27500", "10.0.0.2:27500", now);
    InServersDialog([&](ServersWindow& servers) {
        ASSERT_EQ(servers.list->topLevelItemCount(), 2);
        EXPECT_EQ(servers.list->topLevelItem(0)->text(0), "new.example:27500");
        // The older one made a favourite comes first, starred.
        servers.list->setFocus();
        QTest::keyClick(servers.list, Qt::Key_Down);
        for (QPushButton* button : servers.window->findChildren<QPushButton*>())
            if (button->text() == "&Favourite")
                button->click();
        EXPECT_EQ(servers.list->topLevelItem(0)->text(0), "* old.example:27500");
        // Delete on the other row forgets it.
        servers.list->setFocus();
        QTest::keyClick(servers.list, Qt::Key_Down);
        QTest::keyClick(servers.list, Qt::Key_Delete);
        EXPECT_EQ(servers.list->topLevelItemCount(), 1);
    });
    EXPECT_FALSE(ServerBook().Find("new.example:27500"));
    ASSERT_TRUE(ServerBook().Find("old.example:27500"));
    EXPECT_TRUE(ServerBook().Find("old.example:27500")->favourite);
}

// Two windows with "Query From Port 27000" unchecked, each querying from a free local port,
// watch two servers at once.
TEST(TwoWindows, WatchTwoServersAtOnceFromFreeLocalPorts)
{
    MessageBoxRecorder boxes;
    DemoServerRunner first({});
    DemoServerRunner second({});
    ASSERT_NE(first.Port(), 0u);
    ASSERT_NE(second.Port(), 0u);
    CMonitorDlg one;
    CMonitorDlg two;
    ASSERT_TRUE(one.Create());
    ASSERT_TRUE(two.Create());
    for (CMonitorDlg* window : {&one, &two}) {
        ChooseWindowMenuEntry(*window, kQueryPortCommand);
        ASSERT_EQ(window->Options().queryLocalPort, 0u);
    }
    one.OpenServer(ServerToOpen{"127.0.0.1", static_cast<std::uint16_t>(first.Port())}, true);
    two.OpenServer(ServerToOpen{"127.0.0.1", static_cast<std::uint16_t>(second.Port())}, true);
    EXPECT_TRUE(RunUntil(
        [&] { return !Seam(one).serverNameText.empty() && !Seam(two).serverNameText.empty(); }));
    EXPECT_EQ(Seam(one).standingsServer->port, first.Port());
    EXPECT_EQ(Seam(two).standingsServer->port, second.Port());
    EXPECT_TRUE(boxes.Records().empty());
}

} // namespace
