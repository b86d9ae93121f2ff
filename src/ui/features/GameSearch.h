// SPDX-License-Identifier: GPL-2.0-or-later
// GameSearch: the Find a Game window's round of asking, driven by the window's event loop and
// never blocking it: the masters' names looked up one after another through a HostResolver, one
// ServerSweepSocket asking every master for its list, then another asking every listed server
// for its status (a QSocketNotifier on its handle and a single-shot timer to its next wake).
// Callbacks run from the event loop, never inside Start or Cancel. GUI thread only.
#pragma once

#include "net/HostResolver.h"
#include "net/ServerSweepSocket.h"
#include "report/ServerSummary.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

struct GameSearchProgress
{
    bool askingMasters = true; // the masters' lists; then the servers
    SweepProgress counts;      // of the step under way
};

struct GameSearchOutcome
{
    std::vector<ServerSummary> answered; // one row per server that answered, in the list's order
    std::size_t listed = 0;              // servers asked
    std::string failure; // empty, or why there are no servers to show (no master answered, ...)
};

class GameSearch
{
public:
    using Progressed = std::function<void(const GameSearchProgress&)>;
    using Finished = std::function<void(const GameSearchOutcome&)>;

    GameSearch(std::function<std::unique_ptr<HostResolver>()> makeResolver, Progressed progressed,
               Finished finished);
    ~GameSearch();
    GameSearch(const GameSearch&) = delete;
    GameSearch& operator=(const GameSearch&) = delete;

    // Starts a round over `masters` ("host[:port]", kDefaultMasterPort when none); a round under
    // way is dropped first, its callbacks never come.
    void Start(const std::vector<std::string>& masters);
    // Drops the round under way: no callback comes for it.
    void Cancel();
    bool Running() const { return running; }

private:
    enum class Step
    {
        Masters,
        Servers,
    };

    void LookUpNext();
    void AskMasters();
    void Drive(ServerSweep sweep, Step step);
    void OnReadable();
    void OnTimer();
    void AfterEvent(int error);
    void StepDone();
    void Finish(GameSearchOutcome outcome);
    void DropSocket();

    std::function<std::unique_ptr<HostResolver>()> makeResolver;
    Progressed progressed;
    Finished finished;

    bool running = false;
    std::vector<std::string> masterTexts;
    std::size_t nextLookUp = 0;
    std::vector<ServerEndpoint> masters;
    std::unique_ptr<HostResolver> resolver;

    Step step = Step::Masters;
    std::unique_ptr<ServerSweepSocket> socket;
    QSocketNotifier* notifier = nullptr; // deleted later: it may be signalling when dropped
    QTimer wake;
    SweepProgress reported;
};
