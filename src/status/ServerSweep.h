// SPDX-License-Identifier: GPL-2.0-or-later
// Asking many servers at once from one socket, as a pure state machine: which request goes to
// whom and when (paced, within a window, sent again on a timer derived from the round trips
// seen), which datagrams answer whom, and what each server's outcome was. No sockets and no clock
// of its own: every call is given the time. One thread at a time.
#pragma once

#include "status/ReplyCollector.h"
#include "status/RoundTripEstimator.h"
#include "status/ServerEndpoint.h"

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

// What a sweep asks, and so how a server's datagrams make its reply.
enum class SweepQuery
{
    Status,         // kStatusRequest; the datagrams joined by ReplyCollector
    ExtendedStatus, // kExtendedStatusRequest; the same
    MasterList,     // kMasterListRequest; the first list reply, one datagram, as it came
};

// The pace: one request every 5 ms, 200 a second, as qstat spaces its own. Replies come back at
// about the pace of the requests; at 1 to 2 KiB a reply that is 2 to 3 Mbit/s, which a modest
// link takes without dropping any (and a dropped reply costs a second request). A thousand
// servers are asked within five seconds.
inline constexpr std::chrono::microseconds kSweepSendInterval{5000};
// A caller that wakes late may send this many at once to catch up, and never more.
inline constexpr std::size_t kSweepBurst = 4;
// At most this many requests await their reply within their retry timeout. The replies they may
// bring, a datagram or two each, fit the socket's receive buffer even if the reader stalls.
inline constexpr std::size_t kSweepWindow = 128;
// Requests per server: the first and two more.
inline constexpr int kSweepAttempts = 3;
// All reply text kept at once: a typical reply is 1 to 3 KiB, so this holds some twenty thousand
// servers' replies, while servers that each send the full 64 KiB cannot take more.
inline constexpr std::size_t kSweepTextBudget = std::size_t{64} << 20;

struct ServerSweepSettings
{
    SweepQuery query = SweepQuery::Status;
    std::chrono::microseconds sendInterval = kSweepSendInterval; // zero: no pacing
    std::size_t window = kSweepWindow;                           // at least 1
    int attempts = kSweepAttempts;                               // at least 1
    std::optional<std::chrono::milliseconds> timeLimit{};        // the whole sweep, from Start
    std::size_t textBudget = kSweepTextBudget;
};

enum class SweepOutcome
{
    Pending,     // still being asked
    Answered,    // a reply came (its text may still be empty: IsEmptyReplyText)
    Silent,      // nothing came from it within its last request's timeout
    Unreachable, // the network refused to send to it (sendError)
    Oversize,    // it sent a datagram longer than kMaxDatagramBytes: refused, never cut
    OverBudget,  // its reply would have passed the sweep's text budget
    NotAsked,    // the sweep's time limit came before its turn
};

// Which request the ping is counted from.
enum class PingBasis
{
    OnlyRequest,    // one request was sent: the ping is its round trip
    FirstOfSeveral, // the reply came after a request was sent again and may answer either; the
                    // ping is counted from the first, an upper bound (exact for a far server
                    // whose first reply was merely late, which is why the request went again)
};

struct SweepResult
{
    ServerEndpoint server;
    SweepOutcome outcome = SweepOutcome::Pending;
    // Answered: the status text (ReplyCollector's rules), or a master's list datagram as it came.
    std::string reply{};
    std::chrono::microseconds ping{}; // Answered: the request to the first datagram
    PingBasis pingBasis = PingBasis::OnlyRequest;
    int requests = 0;  // requests sent to it
    int sendError = 0; // Unreachable: the errno of the refused send
};

struct SweepSend
{
    ServerEndpoint to;
    std::string_view bytes; // the sweep's request; valid for the program's life
};

struct SweepProgress
{
    std::size_t servers = 0;  // distinct servers in the sweep
    std::size_t asked = 0;    // sent at least one request
    std::size_t answered = 0; // a reply began
    std::size_t finished = 0; // an outcome is known

    friend bool operator==(const SweepProgress&, const SweepProgress&) = default;
};

// Datagrams that answered no request; none of them costs more than a look-up.
struct IgnoredDatagrams
{
    std::size_t fromUnasked = 0;  // from an address not (yet) asked
    std::size_t afterOutcome = 0; // from a server whose outcome was known: a duplicate, a late
                                  // reply to a request sent again
    std::size_t notAReply = 0;    // MasterList: from a master, but no list reply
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
