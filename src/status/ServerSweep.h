// SPDX-License-Identifier: GPL-2.0-or-later
// Asking many servers at once from one socket, as a pure state machine: which request goes to
// whom and when (paced, within a window, sent again on a timer derived from the round trips
// seen), which datagrams answer whom, and what each server's outcome was. No sockets and no clock
// of its own: every call is given the time. One thread at a time.
#pragma once

#include "status/ReplyCollector.h"
#include "status/RoundTripEstimator.h"
#include "status/ServerEndpoint.h"
#include "status/SweepResult.h"
#include "status/SweepSettings.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SweepSend
{
    ServerEndpoint to;
    std::string_view bytes; // the sweep's request; valid for the program's life
};

class ServerSweep
{
public:
    using Clock = std::chrono::steady_clock;

    // The servers in the order they are asked; one listed twice is asked once, its result where
    // it came first.
    explicit ServerSweep(const std::vector<ServerEndpoint>& servers,
                         ServerSweepSettings settings = {});

    // The sweep's clock starts; nothing is sent before.
    void Start(Clock::time_point now);

    // When DueSends next has work: a send's turn, a timeout, the time limit. Nothing when done or
    // not started. After OnDatagram it may be earlier (a freed window place): call DueSends then.
    std::optional<Clock::time_point> NextWake() const;

    // Brings the sweep to `now` (timeouts, the time limit) and returns the requests to send now,
    // which count as sent at `now`. The caller sends them in this order.
    std::vector<SweepSend> DueSends(Clock::time_point now);

    // A datagram from `from`, received at `now`. Any length: a longer one than a status reply
    // may hold is judged here.
    void OnDatagram(const ServerEndpoint& from, std::string_view datagram, Clock::time_point now);

    // The network refused the request just returned for `to` (errno `error`, such as
    // ENETUNREACH): its outcome is Unreachable, unless an earlier request to it may still be
    // answered, when this one merely counts as lost.
    void OnSendRefused(const ServerEndpoint& to, int error);

    bool Done() const { return finished == results.size(); }
    // One per distinct server, in the order given; outcomes fill in as they are known.
    const std::vector<SweepResult>& Results() const { return results; }
    SweepProgress Progress() const;
    const IgnoredDatagrams& Ignored() const { return ignored; }
    const RoundTripEstimator& RoundTrips() const { return roundTrips; }

private:
    enum class Phase
    {
        Queued,     // not asked yet
        Waiting,    // a request awaits its reply within its timeout (counts in the window)
        RetryDue,   // its timeout passed; the next request awaits its turn
        Collecting, // the reply began; more datagrams of it may come
        Finished,
    };

    struct ServerState
    {
        Phase phase = Phase::Queued;
        Clock::time_point firstSentAt;
        Clock::time_point lastSentAt;
        Clock::time_point timerAt; // Waiting: the timeout; Collecting: the end of the wait
        std::uint32_t timerGeneration = 0;
        std::optional<ReplyCollector> collector;
    };

    struct Timer
    {
        Clock::time_point at;
        std::size_t server;
        std::uint32_t generation; // stale once the server's own has moved on
        std::uint64_t order;      // timers due at once run in the order they were set

        bool operator>(const Timer& other) const
        {
            return at != other.at ? at > other.at : order > other.order;
        }
    };

    bool HasRequestToSend() const;
    std::optional<std::size_t> TakeNextToAsk();
    void Send(std::size_t server, Clock::time_point now, std::vector<SweepSend>& sends);
    void RunTimers(Clock::time_point now);
    void OnTimeout(std::size_t server);
    void EndSweep();
    void SetTimer(std::size_t server, Clock::time_point at);
    void BeginReply(std::size_t server, Clock::time_point now);
    void TakeStatusDatagram(std::size_t server, std::string_view datagram, Clock::time_point now,
                            bool first);
    void Finish(std::size_t server, SweepOutcome outcome);
    void ShortenFirstTimeouts();
    void DropText(std::size_t server);

    ServerSweepSettings settings;
    std::string_view request;
    std::vector<SweepResult> results;
    std::vector<ServerState> states;
    std::unordered_map<std::uint64_t, std::size_t> indexOf; // by EndpointKey

    std::optional<Clock::time_point> startedAt;
    std::optional<Clock::time_point> endsAt; // the time limit
    Clock::time_point nextSendAt;
    std::size_t nextNew = 0; // the first server never asked
    std::deque<std::size_t> retries;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers;
    std::uint64_t timersSet = 0;

    RoundTripEstimator roundTrips;
    std::size_t inWindow = 0;
    std::size_t asked = 0;
    std::size_t answered = 0;
    std::size_t finished = 0;
    std::size_t textBytes = 0; // kept and collecting replies together
    IgnoredDatagrams ignored;
};
