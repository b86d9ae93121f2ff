// SPDX-License-Identifier: GPL-2.0-or-later
// FindGameWindow: "Find a Game", the servers the masters list in a window of its own beside the
// monitor dialog (not modal): a sortable table with a filter, the progress of the round, Refresh,
// Cancel and Observe; Enter or a double click on a row watches that server. "Tell me when a game
// forms" asks again once a minute and tells the desktop of each server that newly matches
// (report/GameForming.h). GUI thread only; what it does with a chosen server is its owner's.
#pragma once

#include "report/GameForming.h"
#include "ui/features/GameSearch.h"

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

class GameFilterModel;
class GameTableModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

// How often the window asks again while it waits for a game to form: the masters and servers
// are the community's, and once a minute is what a person waiting needs.
inline constexpr std::chrono::seconds kGameAlertInterval{60};

struct FindGameActions
{
    std::function<void(const ServerSummary&)> watch;   // Enter, a double click
    std::function<void(const ServerSummary&)> observe; // the Observe button
    // A game formed: the notification's summary and body.
    std::function<void(const QString&, const QString&)> notify;
    std::function<std::unique_ptr<HostResolver>()> makeResolver;
};

class FindGameWindow : public QWidget
{
public:
    // A top-level window owned by `parent` (null: by nobody).
    FindGameWindow(FindGameActions actions, QWidget* parent = nullptr);
    ~FindGameWindow() override;

    // The masters asked ("host[:port]"); kCommunityMasters unless set.
    void SetMasters(std::vector<std::string> masterList) { masters = std::move(masterList); }
    // Asks the masters and their servers again; a round under way is dropped first.
    void Refresh();
    void Cancel();
    bool Searching() const { return search.Running(); }
    // The row selected in the table, if any.
    const ServerSummary* SelectedServer() const;
    // Selects the server of `address` in the table and shows the window; false if not shown.
    bool SelectServer(const std::string& address);
    bool AlertTimerActive() const { return alertTimer.isActive(); }
    void SetNotify(std::function<void(const QString&, const QString&)> notify)
    {
        actions.notify = std::move(notify);
    }

private:
    void OnProgress(const GameSearchProgress& progress);
    void OnFinished(const GameSearchOutcome& outcome);
    void OnAlertToggled(bool on);
    void TellFormingGames(const std::vector<ServerSummary>& rows);
    void UpdateButtons();
    GameWanted Wanted() const;

    FindGameActions actions;
    std::vector<std::string> masters;
    GameSearch search;
    GameTableModel* rows;
    GameFilterModel* shown;
    QLineEdit* filter;
    QCheckBox* withPlayers;
    QTableView* table;
    QProgressBar* progress;
    QLabel* status;
    QPushButton* refreshButton;
    QPushButton* cancelButton;
    QPushButton* observeButton;
    QCheckBox* alertCheck;
    QSpinBox* alertPlayers;
    QLineEdit* alertPlayer;
    QTimer alertTimer;
    std::set<std::string> matching; // addresses that matched at the last complete round
};
