// SPDX-License-Identifier: GPL-2.0-or-later
// Find a Game, driven as a person drives it from the window menu against qw-demo-server's
// network on loopback: every answering server listed and counted, sorted by players as numbers,
// filtered by name, map or player, a round cancelled, a row watched in the monitor dialog, and
// the round that tells of a game forming once per server.
#include "DemoNetworkRunner.h"
#include "DialogDriver.h"
#include "EventLoopWait.h"
#include "res/ResourceIds.h"
#include "tests/ui/WatchCycleFixture.h"
#include "tests/ui/features/NotificationService.h"
#include "ui/features/FindGameWindow.h"
#include "ui/features/GameTableModel.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

using std::chrono::seconds;

template <typename Widget> Widget* Named(QWidget* window, const QString& name)
{
    for (Widget* widget : window->findChildren<Widget*>())
        if (widget->accessibleName() == name)
            return widget;
    return nullptr;
}

class FindGame : public WatchCycle
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        WatchCycle::SetUp();
    }

    // Opens Find a Game from the window menu against `network`'s master; its first round starts.
    void Open(const DemoNetworkRunner& network)
    {
        ASSERT_NE(network.MasterPort(), 0u);
        Seam(dialog).findGameMasters = {network.MasterAddress()};
        ChooseWindowMenuEntry(dialog, kFindGameCommand);
        window = Seam(dialog).findGameWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isModal());
        table = Named<QTableView>(window, "Servers found");
        filter = Named<QLineEdit>(window, "Filter");
        withPlayers = Named<QCheckBox>(window, "With players");
        status = Named<QLabel>(window, "Status");
        progress = Named<QProgressBar>(window, "Servers answered");
        ASSERT_TRUE(table && filter && withPlayers && status && progress);
    }
    bool RoundEnds()
    {
        return RunUntil([&] { return !window->Searching(); }, seconds(20));
    }

    int Rows() const { return table->model()->rowCount(); }
    QString Cell(int row, int column) const
    {
        return table->model()->index(row, column).data().toString();
    }
    // The players of each row as shown, in the table's order.
    std::vector<int> PlayersShown() const
    {
        std::vector<int> players;
        for (int row = 0; row < Rows(); ++row)
            players.push_back(Cell(row, GameTableModel::Players).section('/', 0, 0).toInt());
        return players;
    }
    std::set<std::string> AddressesShown() const
    {
        std::set<std::string> addresses;
        for (int row = 0; row < Rows(); ++row)
            addresses.insert(Cell(row, GameTableModel::Address).toStdString());
        return addresses;
    }
    static std::string Loopback(unsigned port) { return "127.0.0.1:" + std::to_string(port); }

    QTemporaryDir settings;
    FindGameWindow* window = nullptr;
    QTableView* table = nullptr;
    QLineEdit* filter = nullptr;
    QCheckBox* withPlayers = nullptr;
    QLabel* status = nullptr;
    QProgressBar* progress = nullptr;
};

TEST_F(FindGame, ListsEveryServerThatAnsweredAndCountsThemAll)
{
    // Servers 3 and 6 never answer.
    DemoNetworkRunner network(6, {"--silent-every", "3"});
    Open(network);
    ASSERT_TRUE(RoundEnds());
    const unsigned first = network.FirstServerPort();
    EXPECT_EQ(AddressesShown(), (std::set<std::string>{Loopback(first), Loopback(first + 1),
                                                       Loopback(first + 3), Loopback(first + 4)}));
    EXPECT_EQ(status->text(), "4 of 6 answered");
    EXPECT_EQ(progress->maximum(), 6);
    EXPECT_EQ(progress->value(), 4);
    EXPECT_FALSE(Cell(0, GameTableModel::Hostname).isEmpty());
    EXPECT_FALSE(Cell(0, GameTableModel::Map).isEmpty());
}

TEST_F(FindGame, SortsByPlayersAsNumbersEitherWay)
{
    // Every second server is busy with 24 players; the others have any number up to their
    // maxclients.
    DemoNetworkRunner network(8, {"--split-every", "2"});
    Open(network);
    ASSERT_TRUE(RoundEnds());
    ASSERT_EQ(Rows(), 8);
    table->sortByColumn(GameTableModel::Players, Qt::AscendingOrder);
    std::vector<int> players = PlayersShown();
    EXPECT_TRUE(std::ranges::is_sorted(players)) << testing::PrintToString(players);
    // Both one and two digits, where text order would differ from the numbers' order.
    EXPECT_LT(players.front(), 10) << testing::PrintToString(players);
    EXPECT_GE(players.back(), 24) << testing::PrintToString(players);
    table->sortByColumn(GameTableModel::Players, Qt::DescendingOrder);
    players = PlayersShown();
    EXPECT_TRUE(std::ranges::is_sorted(players, std::greater<>()))
        << testing::PrintToString(players);
}

TEST_F(FindGame, FiltersByServerNameMapOrPlayerInAnyCase)
{
    DemoNetworkRunner network(8, {"--split-every", "4"});
    Open(network);
    ASSERT_TRUE(RoundEnds());
    ASSERT_EQ(Rows(), 8);

    const QString map = Cell(0, GameTableModel::Map);
    filter->setText(map.toUpper());
    ASSERT_GT(Rows(), 0);
    for (int row = 0; row < Rows(); ++row)
        EXPECT_EQ(Cell(row, GameTableModel::Map), map);

    // A hostname is unique: "... #N".
    const QString hostname = Cell(Rows() - 1, GameTableModel::Hostname);
    filter->setText(hostname.toLower());
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(0, GameTableModel::Hostname), hostname);

    filter->setText("no server, map or player holds this");
    EXPECT_EQ(Rows(), 0);
    filter->clear();
    EXPECT_EQ(Rows(), 8);

    QTest::mouseClick(withPlayers, Qt::LeftButton, {}, withPlayers->rect().center());
    ASSERT_TRUE(withPlayers->isChecked());
    for (int player : PlayersShown())
        EXPECT_GT(player, 0);
}

TEST_F(FindGame, FindsAServerByAPlayersName)
{
    DemoNetworkRunner network(4, {"--split-every", "4"});
    Open(network);
    ASSERT_TRUE(RoundEnds());
    // The busy server (the fourth) is the one with 24 players; take one of their names from its
    // reply as the window read it.
    const std::string busy = Loopback(network.FirstServerPort() + 3);
    ASSERT_TRUE(window->SelectServer(busy));
    const ServerSummary* server = window->SelectedServer();
    ASSERT_NE(server, nullptr);
    ASSERT_FALSE(server->playerNames.empty());
    const QString name = QString::fromLatin1(server->playerNames.back().c_str()).left(6);
    filter->setText(name.toUpper());
    EXPECT_TRUE(AddressesShown().contains(busy)) << name.toStdString();
}

TEST_F(FindGame, CancelStopsTheRoundAndShowsNothingOfIt)
{
    DemoNetworkRunner network(4, {"--delay-ms", "1500"});
    Open(network);
    ASSERT_TRUE(window->Searching());
    QPushButton* cancel = Named<QPushButton>(window, "Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(window->Searching());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(status->text(), "Cancelled");
    RunFor(std::chrono::milliseconds(2500));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(status->text(), "Cancelled");

    // Refresh asks again to the end.
    QTest::mouseClick(Named<QPushButton>(window, "Refresh"), Qt::LeftButton);
    ASSERT_TRUE(RoundEnds());
    EXPECT_EQ(Rows(), 4);
}

TEST_F(FindGame, EnterOnARowWatchesThatServerInTheWindow)
{
    DemoNetworkRunner network(3, {});
    Open(network);
    ASSERT_TRUE(RoundEnds());
    ASSERT_EQ(Rows(), 3);
    table->setFocus();
    table->selectRow(1);
    const std::string address = Cell(1, GameTableModel::Address).toStdString();
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(ControlText(dialog, kHostEditId), "127.0.0.1");
    EXPECT_EQ(ControlText(dialog, kPortComboId), address.substr(address.find(':') + 1));
    EXPECT_TRUE(WaitForReplies(1));
    EXPECT_EQ(Controls(), kWatchingLook);
    // The window stays open beside the dialog.
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FindGame, TellsOfEachGameFormingOnceAndAsksAgainEveryMinute)
{
    // Two busy servers of 24 players among four; the threshold is above the others' most.
    DemoNetworkRunner network(4, {"--split-every", "2"});
    Open(network);
    ASSERT_TRUE(RoundEnds());
    std::vector<std::pair<QString, QString>> told;
    window->SetNotify(
        [&](const QString& summary, const QString& body) { told.emplace_back(summary, body); });
    QSpinBox* threshold = Named<QSpinBox>(window, "At least this many players");
    QCheckBox* alert = Named<QCheckBox>(window, "Tell me when a game forms");
    ASSERT_TRUE(threshold && alert);
    EXPECT_EQ(threshold->value(), 4);
    threshold->setValue(24);

    alert->setChecked(true); // asks at once
    EXPECT_TRUE(window->AlertTimerActive());
    ASSERT_TRUE(RunUntil([&] { return !told.empty(); }, seconds(20)));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, "2 games are forming");
    EXPECT_EQ(told[0].second.count("A game is forming on "), 2);
    EXPECT_EQ(told[0].second.count(": 24 players"), 2);
    // The window offers the first of them, selected, for Enter to watch.
    ASSERT_NE(window->SelectedServer(), nullptr);
    EXPECT_EQ(window->SelectedServer()->players, 24);
    EXPECT_TRUE(
        told[0].second.endsWith("Find a Game has the first selected: Enter there watches it."));

    // The same games the next round: nothing new to tell.
    ASSERT_TRUE(RoundEnds());
    window->Refresh();
    ASSERT_TRUE(RoundEnds());
    EXPECT_EQ(told.size(), 1u);

    // Off and on again: the games that stand are told of afresh.
    alert->setChecked(false);
    EXPECT_FALSE(window->AlertTimerActive());
    alert->setChecked(true);
    ASSERT_TRUE(RunUntil([&] { return told.size() == 2; }, seconds(20)));
}

// Through the desktop's notification service (a stand-in on the test's private bus): one
// notification that names the servers and what matched.
TEST_F(FindGame, AGameFormingIsToldThroughTheDesktopsNotificationService)
{
    NotificationService service(false);
    ASSERT_TRUE(service.Registered());
    DemoNetworkRunner network(4, {"--split-every", "2"});
    Open(network);
    ASSERT_TRUE(RoundEnds());
    Named<QSpinBox>(window, "At least this many players")->setValue(24);
    Named<QCheckBox>(window, "Tell me when a game forms")->setChecked(true);
    ASSERT_TRUE(RunUntil([&] { return !service.Calls().empty(); }, seconds(20)));
    EXPECT_EQ(service.Calls()[0].summary, "2 games are forming");
    EXPECT_EQ(service.Calls()[0].body.count(": 24 players"), 2);
    EXPECT_EQ(service.Calls()[0].appName, "Tallyhawk");
}

} // namespace
