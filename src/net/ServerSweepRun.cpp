// SPDX-License-Identifier: GPL-2.0-or-later
// The blocking loop: ppoll until the socket is readable or its next wake, whichever comes first.
// ppoll, not poll: the pace is a few milliseconds, and whole milliseconds would stretch it.
#include "net/ServerSweepRun.h"

#include <cerrno>
#include <poll.h>
#include <utility>

namespace {

using Clock = ServerSweepSocket::Clock;

// Turns a wake time into ppoll's relative timeout. A wake already past gives zero, so ppoll only
// checks the socket and returns at once. For example, 2.5 ms left becomes {0, 2500000}.
timespec TimeUntil(Clock::time_point wake)
{
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - Clock::now());
    if (left.count() <= 0)
        return {0, 0};
    return {static_cast<time_t>(left.count() / 1'000'000'000),
            static_cast<long>(left.count() % 1'000'000'000)};
}

} // namespace

int RunSweep(ServerSweepSocket& socket, const SweepProgressCallback& progress)
{
    SweepProgress reported;
    // Calls progress only when the counts differ from the last ones reported, so a wake that
    // changed nothing prints nothing.
    const auto report = [&] {
        if (progress && socket.Sweep().Progress() != reported) {
            reported = socket.Sweep().Progress();
            progress(reported);
        }
    };
    report();
    while (!socket.Done()) {
        const std::optional<Clock::time_point> wake = socket.NextWake();
        if (!wake)
            break;
        pollfd waiting{socket.Handle(), POLLIN, 0};
        const timespec timeout = TimeUntil(*wake);
        const int ready = ::ppoll(&waiting, 1, &timeout, nullptr);
        // EINTR leaves ready at -1 and falls through to OnTimer, which only sends what is due, so
        // the loop then waits again.
        if (ready < 0 && errno != EINTR)
            return errno;
        // A readable socket takes datagrams and refusals, then sends; a timeout takes refusals,
        // sends what is due and gives up what timed out.
        const int error = ready > 0 ? socket.OnReadable() : socket.OnTimer();
        if (error != 0)
            return error;
        report();
    }
    return 0;
}

Result<ServerSweep, int> SweepServers(const std::vector<ServerEndpoint>& servers,
                                      ServerSweepSettings settings,
                                      const SweepProgressCallback& progress)
{
    // Open has already started the sweep, so the first NextWake is now and the first ppoll does
    // not sleep.
    auto socket = ServerSweepSocket::Open(ServerSweep(servers, settings));
    if (!socket)
        return Fail(socket.Error());
    if (const int error = RunSweep(*socket, progress); error != 0)
        return Fail(error);
    return socket->TakeSweep();
}

Result<MastersAnswer, int> AskMasters(const std::vector<ServerEndpoint>& masters,
                                      std::optional<std::chrono::milliseconds> timeLimit)
{
    auto sweep = SweepServers(masters, {.query = SweepQuery::MasterList, .timeLimit = timeLimit});
    if (!sweep)
        return Fail(sweep.Error());
    MastersAnswer answer;
    answer.masters = sweep->Results();
    // Only masters with an Answered outcome add their list; the others stay in `masters` with
    // their reasons.
    for (const SweepResult& master : answer.masters)
        if (master.outcome == SweepOutcome::Answered)
            answer.list.AddReply(master.server, master.reply);
    return answer;
}
