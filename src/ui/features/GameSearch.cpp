// SPDX-License-Identifier: GPL-2.0-or-later
// The two steps of a round, masters then servers, each one sweep over one socket, woken by the
// event loop.
#include "ui/features/GameSearch.h"

#include "status/MasterList.h"
#include "status/ReplyDatagram.h"
#include "status/ServerAddressText.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cstring>

namespace {

// A failed outcome: no rows, listed 0, and the reason in failure.
GameSearchOutcome Failed(std::string why)
{
    GameSearchOutcome outcome;
    outcome.failure = std::move(why);
    return outcome;
}

} // namespace

GameSearch::GameSearch(std::function<std::unique_ptr<HostResolver>()> makeResolver,
                       Progressed progressed, Finished finished)
    : makeResolver(std::move(makeResolver)), progressed(std::move(progressed)),
      finished(std::move(finished))
{
    // Single shot: AfterEvent starts it again after each event, aimed at the socket's next wake.
    wake.setSingleShot(true);
    // The sweep paces its requests a millisecond apart: a coarse timer would stretch the pace.
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, [this] { OnTimer(); });
}

GameSearch::~GameSearch()
{
    // Cancel abandons any lookup and drops the socket, so no callback comes during or after
    // destruction.
    Cancel();
}

void GameSearch::Start(const std::vector<std::string>& masterList)
{
    // Dropping the previous round first keeps its lookups and its socket from feeding this one.
    Cancel();
    running = true;
    masterTexts = masterList;
    masters.clear();
    nextLookUp = 0;
    // The resolver is made once and reused by later rounds.
    if (!resolver)
        resolver = makeResolver();
    // Through the event loop even when every name is numeric: callbacks never come inside Start.
    QTimer::singleShot(0, &wake, [this] {
        if (running && !socket)
            LookUpNext();
    });
}

void GameSearch::Cancel()
{
    running = false;
    if (resolver)
        resolver->Abandon();
    DropSocket();
}

void GameSearch::DropSocket()
{
    wake.stop();
    if (notifier != nullptr) {
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
    socket.reset();
}

void GameSearch::LookUpNext()
{
    // Entries are handled one at a time. A numeric address is added at once; a name waits for the
    // resolver, whose answer resumes this loop. Entries that do not parse and names that do not
    // resolve are skipped.
    while (nextLookUp < masterTexts.size()) {
        const std::string& text = masterTexts[nextLookUp++];
        const auto split = SplitServerAddress(ServerAddressInText(text));
        if (!split)
            continue;
        // When the text has no port, kDefaultMasterPort is used.
        const std::uint16_t port = split->port.value_or(kDefaultMasterPort);
        if (const std::optional<in_addr> numeric = NumericIpv4(split->host)) {
            masters.push_back(Ipv4Endpoint(*numeric, port));
            continue;
        }
        resolver->Start(split->host, [this, port](const HostLookupAnswer& answer) {
            // A cancelled round ignores a late answer.
            if (!running)
                return;
            if (answer.address)
                masters.push_back(Ipv4Endpoint(*answer.address, port));
            LookUpNext();
        });
        return;
    }
    // Reached only after every entry has been handled.
    AskMasters();
}

void GameSearch::AskMasters()
{
    // Every entry was skipped or failed to resolve.
    if (masters.empty()) {
        Finish(Failed("No master server could be found"));
        return;
    }
    Drive(ServerSweep(masters, {.query = SweepQuery::MasterList}), Step::Masters);
}

void GameSearch::Drive(ServerSweep sweep, Step next)
{
    // The masters' socket is dropped before the servers' socket opens, and reported restarts at
    // zero so that the new step's first progress is reported.
    DropSocket();
    step = next;
    reported = {};
    Result<ServerSweepSocket, int> opened = ServerSweepSocket::Open(std::move(sweep));
    if (!opened) {
        Finish(
            Failed(std::string("The network refused a socket: ") + std::strerror(opened.Error())));
        return;
    }
    socket = std::make_unique<ServerSweepSocket>(std::move(*opened));
    notifier = new QSocketNotifier(socket->Handle(), QSocketNotifier::Read);
    // Connected with the notifier as context, so no more reads arrive once it is deleted.
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { OnReadable(); });
    // The first timer event starts the sweep's sending instead of waiting for a read.
    AfterEvent(socket->OnTimer());
}

void GameSearch::OnReadable()
{
    if (socket)
        AfterEvent(socket->OnReadable());
}

void GameSearch::OnTimer()
{
    if (socket)
        AfterEvent(socket->OnTimer());
}

void GameSearch::AfterEvent(int error)
{
    if (error != 0) {
        Finish(Failed(std::string("The network failed: ") + std::strerror(error)));
        return;
    }
    // Progress is reported only when it changes.
    if (socket->Sweep().Progress() != reported) {
        reported = socket->Sweep().Progress();
        if (progressed)
            progressed({step == Step::Masters, reported});
        // A progress callback may cancel the round, which drops the socket.
        if (!socket) // the callback cancelled the round
            return;
    }
    if (socket->Done()) {
        StepDone();
        return;
    }
    // Waits until the socket's next deadline, rounded up to whole milliseconds and never below
    // zero: 0.3 ms ahead gives 1 ms, and a deadline already passed gives 0.
    if (const std::optional<ServerSweepSocket::Clock::time_point> at = socket->NextWake()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*at - ServerSweepSocket::Clock::now());
        wake.start(std::max<std::chrono::milliseconds>(left, std::chrono::milliseconds(0)));
    }
}

void GameSearch::StepDone()
{
    // The sweep is taken out before the socket that holds it is dropped.
    const ServerSweep done = socket->TakeSweep();
    DropSocket();
    if (step == Step::Masters) {
        MasterList list;
        for (const SweepResult& master : done.Results())
            if (master.outcome == SweepOutcome::Answered)
                list.AddReply(master.server, master.reply);
        // No replies at all and replies that list nothing get different messages.
        if (list.Servers().empty()) {
            Finish(Failed(list.Counts().replies == 0 ? "No master server answered"
                                                     : "The masters listed no servers"));
            return;
        }
        Drive(ServerSweep(list.Servers(), {.query = SweepQuery::ExtendedStatus}), Step::Servers);
        return;
    }
    GameSearchOutcome outcome;
    // listed counts every server asked; a server that did not answer, or sent empty reply text,
    // gets no row.
    outcome.listed = done.Results().size();
    for (const SweepResult& result : done.Results())
        if (result.outcome == SweepOutcome::Answered && !IsEmptyReplyText(result.reply))
            outcome.answered.push_back(SummariseReply(EndpointText(result.server), result.reply,
                                                      StatusLayout::Extended, result.ping));
    Finish(std::move(outcome));
}

void GameSearch::Finish(GameSearchOutcome outcome)
{
    // running is false before the callback, so the callback may start another round.
    DropSocket();
    running = false;
    if (finished)
        finished(outcome);
}
