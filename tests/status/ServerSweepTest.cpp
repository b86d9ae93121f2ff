// SPDX-License-Identifier: GPL-2.0-or-later
// The sweep on a scripted clock against simulated servers: the pace and the window, the retry
// timeout derived from the round trips (and Karn's rule), far servers among near ones, silent
// ones given up, replies matched by source and joined by the collection rule, and the limits on
// time and on what servers send.

#include "status/ServerSweep.h"

#include "EndpointTestSupport.h"
#include "SweepNetwork.h"
#include "status/MasterList.h"
#include "status/ReplyDatagram.h"
#include "status/StatusWireFormat.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = ServerSweep::Clock;
using std::chrono::microseconds;
constexpr Clock::time_point kStart = SweepNetwork::kStart;

std::string Datagram(const std::string& text)
{
    return std::string(kPrintHeader) + text + std::string(1, '\0');
}

// A whole reply in one datagram, naming its server.
std::string ShortReply(const ServerEndpoint& server)
{
    return Datagram("\\hostname\\" + EndpointText(server) + "\n1 2 3 4 \"a\" \"red\" 4 4\n");
}

// A reply in three datagrams: the first two fill the server's print buffer, so more may follow.
std::vector<std::string> SplitReply(const ServerEndpoint& server)
{
    const std::string filler(kContinuationThreshold, 'x');
    return {Datagram("\\hostname\\" + EndpointText(server) + "\n1 2 3 4 \"" + filler + "\"\n"),
            Datagram("5 6 7 8 \"" + filler + "\"\n"),
            Datagram("9 10 11 12 \"" + EndpointText(server) + "\" \"blue\" 13 13\n")};
}

// The text the datagrams make: each up to its zero byte, the later ones without their header.
std::string Joined(const std::vector<std::string>& datagrams)
{
    std::string text;
    for (const std::string& datagram : datagrams) {
        const std::string piece = datagram.substr(0, datagram.find('\0'));
        text += text.empty() ? piece : piece.substr(kPrintHeader.size());
    }
    return text;
}

ServerEndpoint Server(std::size_t index)
{
    return Endpoint(198, 51, static_cast<std::uint8_t>(100 + index / 250),
                    static_cast<std::uint8_t>(1 + index % 250), 27500);
}

SimulatedServer Answering(const ServerEndpoint& server, microseconds roundTrip)
{
    return {.roundTrip = roundTrip, .reply = {ShortReply(server)}};
}

SimulatedServer Silent()
{
    return {.silent = true};
}

const SweepResult& ResultOf(const ServerSweep& sweep, const ServerEndpoint& server)
{
    for (const SweepResult& result : sweep.Results())
        if (result.server == server)
            return result;
    throw std::logic_error("no result for " + EndpointText(server));
}

std::vector<microseconds> SinceStart(const std::vector<Clock::time_point>& times)
{
    std::vector<microseconds> offsets;
    for (const Clock::time_point time : times)
        offsets.push_back(std::chrono::duration_cast<microseconds>(time - kStart));
    return offsets;
}

TEST(RoundTripEstimatorTest, DerivesTheTimeoutAsRfc6298Does)
{
    const struct
    {
        const char* name;
        std::vector<microseconds> samples;
        std::optional<microseconds> smoothed;
        microseconds timeout;
    } cases[] = {
        {"nothing seen: the initial timeout", {}, std::nullopt, kInitialRetryTimeout},
        // SRTT = R, RTTVAR = R/2, RTO = SRTT + 4 RTTVAR.
        {"first sample", {80ms}, 80ms, 240ms},
        // RTTVAR = 3/4 40 + 1/4 |80 - 160| = 50, SRTT = 7/8 80 + 1/8 160 = 90.
        {"second sample", {80ms, 160ms}, 90ms, 290ms},
        // RTTVAR 150, 112.5, 84.375: the variation decays while the round trips agree.
        {"steady round trips", {300ms, 300ms, 300ms}, 300ms, 637'500us},
        {"near servers: the floor", {10ms, 12ms, 9ms}, std::nullopt, kRetryTimeoutFloor},
        {"a far first sample: the ceiling", {400ms}, 400ms, kRetryTimeoutCeiling},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RoundTripEstimator estimator;
        for (const microseconds sample : test.samples)
            estimator.AddSample(sample);
        EXPECT_EQ(estimator.RetryTimeout(), test.timeout);
        EXPECT_EQ(estimator.Samples(), test.samples.size());
        if (test.smoothed || test.samples.empty()) {
            EXPECT_EQ(estimator.SmoothedRoundTrip(), test.smoothed);
        }
    }
}

TEST(ServerSweepTest, PacesRequestsAndCatchesUpOnlyByABurst)
{
    const struct
    {
        const char* name;
        microseconds interval;
        microseconds lateBy; // how late the caller wakes
    } cases[] = {
        {"5 ms, woken on time", 5ms, 0us},
        {"1 ms, woken 7 ms late", 1ms, 7ms},
        {"5 ms, woken 30 ms late", 5ms, 30ms},
    };
    constexpr std::size_t kServers = 300;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<ServerEndpoint> servers;
        SweepNetwork network;
        for (std::size_t index = 0; index < kServers; ++index) {
            servers.push_back(Server(index));
            network.Add(servers.back(), Answering(servers.back(), 10ms));
        }
        ServerSweep sweep(servers, {.sendInterval = test.interval});
        network.Run(sweep, test.lateBy);
        ASSERT_TRUE(sweep.Done());

        const std::vector<SweepNetwork::Request>& requests = network.Requests();
        ASSERT_EQ(requests.size(), kServers); // every one answered its first request
        // Within any span, no more requests than the span's turns and one burst.
        for (std::size_t first = 0; first < requests.size(); ++first) {
            for (std::size_t count = kSweepBurst; count < 50 && first + count < requests.size();
                 ++count) {
                const auto span = requests[first + count].at - requests[first].at;
                ASSERT_GE(span, test.interval * static_cast<int>(count - kSweepBurst + 1))
                    << count + 1 << " requests from request " << first;
            }
        }
        if (test.lateBy == 0us) {
            for (std::size_t index = 1; index < requests.size(); ++index)
                ASSERT_EQ(requests[index].at - requests[index - 1].at, test.interval);
        }
        for (const SweepResult& result : sweep.Results())
            EXPECT_EQ(result.outcome, SweepOutcome::Answered) << EndpointText(result.server);
    }
}

// The window counts the requests that await their reply within their timeout: a reply frees a
// place at once, a timeout only when it comes, and requests sent again go before new servers.
TEST(ServerSweepTest, WindowHoldsNewServersBackUntilPlacesFree)
{
    const struct
    {
        const char* name;
        bool silent;
        std::vector<microseconds> turns;      // when the requests went out, in turns of 4
        std::vector<std::size_t> askedInTurn; // the first server of each turn
    } cases[] = {
        {"answers free places", false, {0us, 10ms, 20ms}, {0, 4, 8}},
        // The initial timeout is a second; two requests a server.
        {"timeouts free places, and retries go first", true, {0us, 1s, 2s}, {0, 0, 4}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<ServerEndpoint> servers;
        SweepNetwork network;
        for (std::size_t index = 0; index < 12; ++index) {
            servers.push_back(Server(index));
            network.Add(servers.back(), test.silent ? Silent() : Answering(servers.back(), 10ms));
        }
        ServerSweep sweep(servers, {.sendInterval = 0us, .window = 4, .attempts = 2});
        network.Run(sweep);
        ASSERT_TRUE(sweep.Done());

        const std::vector<SweepNetwork::Request>& requests = network.Requests();
        ASSERT_GE(requests.size(), test.turns.size() * 4);
        for (std::size_t turn = 0; turn < test.turns.size(); ++turn) {
            for (std::size_t place = 0; place < 4; ++place) {
                const SweepNetwork::Request& request = requests[turn * 4 + place];
                EXPECT_EQ(request.at - kStart, test.turns[turn]) << "turn " << turn;
                EXPECT_EQ(request.to, servers[test.askedInTurn[turn] + place]) << "turn " << turn;
            }
        }
    }
}

// One silent server asked after others have answered: its requests go out a timeout apart, the
// timeout derived from the round trips seen, and it is given up a timeout after its last.
TEST(ServerSweepTest, RetriesAtTheDerivedTimeoutAndGivesUp)
{
    const struct
    {
        const char* name;
        std::vector<microseconds> answeredBefore; // round trips of the servers asked first
        std::vector<microseconds> silentAsked;    // since the start
        microseconds givenUp;
    } cases[] = {
        {"nothing seen yet: the initial timeout", {}, {0us, 1s, 2s}, 3s},
        {"one round trip of 80 ms", {80ms}, {200ms, 440ms, 680ms}, 920ms},
        {"80 then 160 ms", {80ms, 160ms}, {400ms, 690ms, 980ms}, 1270ms},
        {"near servers: the floor", {10ms, 12ms}, {400ms, 600ms, 800ms}, 1000ms},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<ServerEndpoint> servers;
        SweepNetwork network;
        for (std::size_t index = 0; index < test.answeredBefore.size(); ++index) {
            servers.push_back(Server(index));
            network.Add(servers.back(), Answering(servers.back(), test.answeredBefore[index]));
        }
        const ServerEndpoint silent = Server(99);
        servers.push_back(silent);
        network.Add(silent, Silent());
        // Turns far apart, so that each answer is in before the next server is asked.
        ServerSweep sweep(servers, {.sendInterval = 200ms});
        network.Run(sweep);
        ASSERT_TRUE(sweep.Done());

        EXPECT_EQ(SinceStart(network.RequestsTo(silent)), test.silentAsked);
        EXPECT_EQ(network.FinishedAt(silent), kStart + test.givenUp);
        EXPECT_EQ(ResultOf(sweep, silent).outcome, SweepOutcome::Silent);
        EXPECT_EQ(ResultOf(sweep, silent).requests, kSweepAttempts);
    }
}

// Karn's rule: a reply after a second request may answer either, so it teaches the timeout
// nothing; its ping is counted from the first request.
TEST(ServerSweepTest, ReplyAfterASecondRequestGivesNoRoundTrip)
{
    const struct
    {
        const char* name;
        SimulatedServer late;
        microseconds ping;
    } cases[] = {
        // Asked at 150 ms, after the near ones set the timeout to its floor: asked again at
        // 350 ms, the first request's reply comes at 450 ms.
        {"a far server's first reply, merely late", {.roundTrip = 300ms}, 300ms},
        // Its second request goes at 350 ms and is answered at 400 ms: the ping from the first
        // request is the upper bound.
        {"a near server whose first request was lost", {.roundTrip = 50ms, .lost = {1}}, 250ms},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<ServerEndpoint> servers;
        SweepNetwork network;
        for (std::size_t index = 0; index < 3; ++index) {
            servers.push_back(Server(index));
            network.Add(servers.back(), Answering(servers.back(), 10ms));
        }
        const ServerEndpoint late = Server(99);
        servers.push_back(late);
        SimulatedServer behaviour = test.late;
        behaviour.reply = {ShortReply(late)};
        network.Add(late, behaviour);

        RoundTripEstimator nearOnly;
        for (int index = 0; index < 3; ++index)
            nearOnly.AddSample(10ms);

        ServerSweep sweep(servers, {.sendInterval = 50ms});
        network.Run(sweep);
        ASSERT_TRUE(sweep.Done());

        const SweepResult& result = ResultOf(sweep, late);
        EXPECT_EQ(result.outcome, SweepOutcome::Answered);
        EXPECT_EQ(result.reply, Joined({ShortReply(late)}));
        EXPECT_EQ(result.requests, 2);
        EXPECT_EQ(result.pingBasis, PingBasis::FirstOfSeveral);
        EXPECT_EQ(result.ping, test.ping);
        EXPECT_EQ(sweep.RoundTrips().Samples(), 3u);
        EXPECT_EQ(sweep.RoundTrips().SmoothedRoundTrip(), nearOnly.SmoothedRoundTrip());
        EXPECT_EQ(sweep.RoundTrips().RetryTimeout(), nearOnly.RetryTimeout());
        EXPECT_EQ(ResultOf(sweep, servers[0]).pingBasis, PingBasis::OnlyRequest);
        EXPECT_EQ(ResultOf(sweep, servers[0]).ping, 10ms);
    }
}

// A request that timed out but has not been sent again yet (its turn had not come) is the only
// one out: its reply, however late, is a true round trip.
TEST(ServerSweepTest, LateReplyToTheOnlyRequestStillTeachesTheTimeout)
{
    const ServerEndpoint first = Server(0);
    const ServerEndpoint slow = Server(1);
    SweepNetwork network;
    network.Add(first, Answering(first, 10ms));
    network.Add(slow, Answering(slow, 1200ms));
    // The window of one holds the slow server's second request back until the first server's
    // turn is over; with 1.3 s between turns nothing is sent again before the reply.
    ServerSweep sweep({slow, first}, {.sendInterval = 1300ms, .window = 1});
    network.Run(sweep);
    ASSERT_TRUE(sweep.Done());

    const SweepResult& result = ResultOf(sweep, slow);
    EXPECT_EQ(result.outcome, SweepOutcome::Answered);
    EXPECT_EQ(result.requests, 1);
    EXPECT_EQ(result.pingBasis, PingBasis::OnlyRequest);
    EXPECT_EQ(result.ping, 1200ms);
    EXPECT_EQ(sweep.RoundTrips().Samples(), 2u);
}

TEST(ServerSweepTest, DatagramsThatAnswerNoRequestAreCountedAndLeftOut)
{
    const ServerEndpoint first = Server(0);
    const ServerEndpoint second = Server(1);
    SweepNetwork network;
    network.Add(first, Answering(first, 10ms));
    network.Add(second, Answering(second, 10ms));
    network.Inject(Endpoint(192, 0, 2, 99, 27500), Datagram("\\hostname\\stranger\n"),
                   kStart + 5ms);
    network.Inject({first.address, 27501}, Datagram("\\hostname\\next door\n"), kStart + 6ms);
    network.Inject(second, Datagram("\\hostname\\too early\n"), kStart + 50ms);
    network.Inject(first, Datagram("\\hostname\\duplicate\n"), kStart + 60ms);
    ServerSweep sweep({first, second}, {.sendInterval = 100ms});
    network.Run(sweep);
    ASSERT_TRUE(sweep.Done());

    EXPECT_EQ(ResultOf(sweep, first).reply, Joined({ShortReply(first)}));
    EXPECT_EQ(ResultOf(sweep, second).reply, Joined({ShortReply(second)}));
    EXPECT_EQ(sweep.Ignored().fromUnasked, 3u);
    EXPECT_EQ(sweep.Ignored().afterOutcome, 1u);
    EXPECT_EQ(sweep.Ignored().notAReply, 0u);
}

// Every server's datagrams arrive mixed with the others'; each reply is whole and its own. Some
// servers space their datagrams by most of the quiet period (20 ms after a 10 ms round trip),
// so each wait must run from the latest datagram. One server's last datagram never comes: the
// quiet period ends its reply with what came.
TEST(ServerSweepTest, JoinsSplitRepliesOfManyServersInterleaved)
{
    std::vector<ServerEndpoint> servers;
    std::vector<std::vector<std::string>> replies;
    SweepNetwork network;
    for (std::size_t index = 0; index < 30; ++index) {
        servers.push_back(Server(index));
        replies.push_back(SplitReply(servers.back()));
        if (index == 17)
            replies.back().pop_back();
        network.Add(servers.back(), {.roundTrip = 10ms + 300us * static_cast<int>(index % 7),
                                     .reply = replies.back(),
                                     .spacing = index % 3 == 0 ? 16ms : 1ms});
    }
    ServerSweep sweep(servers, {.sendInterval = 100us});
    network.Run(sweep);
    ASSERT_TRUE(sweep.Done());

    for (std::size_t index = 0; index < servers.size(); ++index) {
        SCOPED_TRACE(EndpointText(servers[index]));
        const SweepResult& result = ResultOf(sweep, servers[index]);
        EXPECT_EQ(result.outcome, SweepOutcome::Answered);
        EXPECT_EQ(result.reply, Joined(replies[index]));
        EXPECT_EQ(result.requests, 1);
    }
    EXPECT_GT(network.FinishedAt(servers[17]), network.FinishedAt(servers[16]));
}

// A fixed short timer would drop the far servers, a long one would keep the silent ones for
// seconds each: the derived timeout, with late replies to a first request still counted, lists
// every far server and gives the silent ones up soon after the near ones' pace.
TEST(ServerSweepTest, ListsFarServersAmongNearOnesAndGivesUpSilentOnes)
{
    std::vector<ServerEndpoint> near, far, silent, servers;
    SweepNetwork network;
    for (std::size_t index = 0; index < 120; ++index) {
        const ServerEndpoint server = Server(index);
        servers.push_back(server);
        if (index >= 110) {
            silent.push_back(server);
            network.Add(server, Silent());
        } else if (index % 11 == 5) {
            far.push_back(server);
            network.Add(server, Answering(server, 300ms));
        } else {
            near.push_back(server);
            network.Add(server, Answering(server, 10ms + 100us * static_cast<int>(index % 50)));
        }
    }
    ServerSweep sweep(servers);
    network.Run(sweep);
    ASSERT_TRUE(sweep.Done());

    for (const ServerEndpoint& server : near)
        EXPECT_EQ(ResultOf(sweep, server).outcome, SweepOutcome::Answered) << EndpointText(server);
    for (const ServerEndpoint& server : far) {
        SCOPED_TRACE(EndpointText(server));
        const SweepResult& result = ResultOf(sweep, server);
        EXPECT_EQ(result.outcome, SweepOutcome::Answered);
        EXPECT_EQ(result.ping, 300ms); // every far reply answers its first request
    }
    for (const ServerEndpoint& server : silent) {
        SCOPED_TRACE(EndpointText(server));
        const SweepResult& result = ResultOf(sweep, server);
        EXPECT_EQ(result.outcome, SweepOutcome::Silent);
        EXPECT_EQ(result.requests, kSweepAttempts);
        const Clock::time_point firstAsked = network.RequestsTo(server).front();
        // Three requests a floor apart: the near servers set the timeout.
        EXPECT_EQ(*network.FinishedAt(server) - firstAsked, kRetryTimeoutFloor * kSweepAttempts);
    }
    EXPECT_EQ(sweep.Progress(), (SweepProgress{120, 120, 110, 120}));
    EXPECT_EQ(sweep.Ignored().fromUnasked, 0u);
}

TEST(ServerSweepTest, StopsAtItsTimeLimit)
{
    std::vector<ServerEndpoint> servers;
    SweepNetwork network;
    for (std::size_t index = 0; index < 1000; ++index) {
        servers.push_back(Server(index));
        network.Add(servers.back(), Answering(servers.back(), 10ms));
    }
    // Asked at 5 ms, silent: asked again at 205 and 405 ms, two turns taken from the others.
    network.Add(servers[1], Silent());
    // Asked at 990 ms, its reply begun at 995 ms but its last datagram due after the limit.
    const std::vector<std::string> cut = SplitReply(servers[196]);
    network.Add(servers[196], {.roundTrip = 5ms, .reply = cut, .spacing = 4ms});

    ServerSweep sweep(servers, {.sendInterval = 5ms, .timeLimit = 1s});
    network.Run(sweep);
    ASSERT_TRUE(sweep.Done());

    EXPECT_EQ(network.EndedAt(), kStart + 1s);
    EXPECT_EQ(network.Requests().size(), 200u);
    EXPECT_EQ(sweep.Results()[0].outcome, SweepOutcome::Answered);
    EXPECT_EQ(sweep.Results()[1].outcome, SweepOutcome::Silent);
    EXPECT_EQ(sweep.Results()[196].outcome, SweepOutcome::Answered);
    EXPECT_EQ(sweep.Results()[196].reply, Joined({cut[0], cut[1]}));
    // Asked at 995 ms: its reply would have come at 1005 ms.
    EXPECT_EQ(sweep.Results()[197].outcome, SweepOutcome::Silent);
    for (std::size_t index = 198; index < servers.size(); ++index)
        ASSERT_EQ(sweep.Results()[index].outcome, SweepOutcome::NotAsked) << index;
    EXPECT_FALSE(sweep.NextWake());
}

TEST(ServerSweepTest, RefusesOversizeDatagramsAndRepliesBeyondTheBudget)
{
    const std::string full =
        Datagram(std::string(kMaxDatagramBytes - kPrintHeader.size() - 2, 'x') + "\n");
    ASSERT_EQ(full.size(), kMaxDatagramBytes);
    const std::string oversize = full.substr(0, full.size() - 1) + "x" + std::string(1, '\0');
    const std::string sized1200 = Datagram(std::string(1200 - kPrintHeader.size() - 2, 'y') + "\n");
    const std::string small = Datagram("\\hostname\\small\n");
    const struct
    {
        const char* name;
        std::size_t budget;
        std::vector<std::vector<std::string>> replies; // one per server, asked in this order
        std::vector<SweepOutcome> outcomes;
    } cases[] = {
        {"a datagram of the largest size is taken",
         kSweepTextBudget,
         {{full}},
         {SweepOutcome::Answered}},
        {"one byte more is refused, not cut",
         kSweepTextBudget,
         {{oversize}, {small}},
         {SweepOutcome::Oversize, SweepOutcome::Answered}},
        {"an oversize datagram after a first part drops the part",
         kSweepTextBudget,
         {{SplitReply(Server(0))[0], oversize}},
         {SweepOutcome::Oversize}},
        {"replies beyond the budget are refused, smaller ones still fit",
         3000,
         {{sized1200}, {sized1200}, {sized1200}, {small}},
         {SweepOutcome::Answered, SweepOutcome::Answered, SweepOutcome::OverBudget,
          SweepOutcome::Answered}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<ServerEndpoint> servers;
        SweepNetwork network;
        for (std::size_t index = 0; index < test.replies.size(); ++index) {
            servers.push_back(Server(index));
            network.Add(servers.back(), {.roundTrip = 10ms, .reply = test.replies[index]});
        }
        ServerSweep sweep(servers, {.sendInterval = 20ms, .textBudget = test.budget});
        network.Run(sweep);
        ASSERT_TRUE(sweep.Done());
        for (std::size_t index = 0; index < servers.size(); ++index) {
            const SweepResult& result = sweep.Results()[index];
            EXPECT_EQ(result.outcome, test.outcomes[index]) << index;
            if (result.outcome == SweepOutcome::Answered)
                EXPECT_EQ(result.reply, Joined(test.replies[index])) << index;
            else
                EXPECT_EQ(result.reply, "") << index;
        }
    }
}

TEST(ServerSweepTest, RefusedSendMakesTheServerUnreachableUnlessAnEarlierRequestIsOut)
{
    const ServerEndpoint refused = Server(0);
    const ServerEndpoint retried = Server(1);
    ServerSweep sweep({refused, retried}, {.sendInterval = 0us});
    sweep.Start(kStart);
    ASSERT_EQ(sweep.DueSends(kStart).size(), 2u);
    sweep.OnSendRefused(refused, ENETUNREACH);

    EXPECT_EQ(sweep.Results()[0].outcome, SweepOutcome::Unreachable);
    EXPECT_EQ(sweep.Results()[0].sendError, ENETUNREACH);
    EXPECT_EQ(sweep.Progress().finished, 1u);

    // The second request to the other one is refused: its first may still be answered.
    ASSERT_EQ(sweep.DueSends(kStart + kInitialRetryTimeout).size(), 1u);
    sweep.OnSendRefused(retried, EHOSTUNREACH);
    EXPECT_EQ(sweep.Results()[1].outcome, SweepOutcome::Pending);
    sweep.OnDatagram(retried, ShortReply(retried), kStart + kInitialRetryTimeout + 5ms);
    EXPECT_EQ(sweep.Results()[1].outcome, SweepOutcome::Answered);
    EXPECT_EQ(sweep.Results()[1].sendError, 0);
    EXPECT_TRUE(sweep.Done());
}

TEST(ServerSweepTest, AsksEachQueryItsOwnWay)
{
    const ServerEndpoint master = Endpoint(192, 0, 2, 1, kDefaultMasterPort);
    const std::string list = std::string("\xff\xff\xff\xff"
                                         "d\n"
                                         "\xc6\x33\x64\x01\x6b\x6c",
                                         12);
    const struct
    {
        const char* name;
        SweepQuery query;
        std::string_view request;
        std::vector<std::string> datagrams; // what the server sends back
        std::string reply;
        IgnoredDatagrams ignored;
    } cases[] = {
        {"status",
         SweepQuery::Status,
         kStatusRequest,
         {ShortReply(master)},
         Joined({ShortReply(master)}),
         {}},
        {"extended status",
         SweepQuery::ExtendedStatus,
         kExtendedStatusRequest,
         {ShortReply(master)},
         Joined({ShortReply(master)}),
         {}},
        // Zero bytes and all, the list as it came; what is no list is passed over.
        {"master list",
         SweepQuery::MasterList,
         kMasterListRequest,
         {ShortReply(master), list, list},
         list,
         {.afterOutcome = 1, .notAReply = 1}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ServerSweep sweep({master}, {.query = test.query});
        sweep.Start(kStart);
        const std::vector<SweepSend> sends = sweep.DueSends(kStart);
        ASSERT_EQ(sends.size(), 1u);
        EXPECT_EQ(sends[0].to, master);
        EXPECT_EQ(sends[0].bytes, test.request);
        for (const std::string& datagram : test.datagrams)
            sweep.OnDatagram(master, datagram, kStart + 20ms);
        EXPECT_TRUE(sweep.Done());
        EXPECT_EQ(sweep.Results()[0].reply, test.reply);
        EXPECT_EQ(sweep.Ignored().afterOutcome, test.ignored.afterOutcome);
        EXPECT_EQ(sweep.Ignored().notAReply, test.ignored.notAReply);
    }
}

TEST(ServerSweepTest, AsksAServerListedTwiceOnceAndAnEmptySweepIsDoneAtOnce)
{
    const ServerEndpoint first = Server(0);
    const ServerEndpoint second = Server(1);
    ServerSweep sweep({first, second, first}, {.sendInterval = 0us});
    sweep.Start(kStart);
    const std::vector<SweepSend> sends = sweep.DueSends(kStart);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].to, first);
    EXPECT_EQ(sends[1].to, second);
    EXPECT_EQ(sweep.Results().size(), 2u);

    ServerSweep empty({});
    EXPECT_TRUE(empty.Done());
    EXPECT_FALSE(empty.NextWake());
    empty.Start(kStart);
    EXPECT_TRUE(empty.DueSends(kStart).empty());
    EXPECT_FALSE(empty.NextWake());

    ServerSweep notStarted({first});
    EXPECT_FALSE(notStarted.NextWake());
    EXPECT_TRUE(notStarted.DueSends(kStart).empty());
}

} // namespace
