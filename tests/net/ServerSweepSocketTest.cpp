// SPDX-License-Identifier: GPL-2.0-or-later
// The sweep over one real socket on loopback, against peers that answer from a thread of their
// own: servers answering, split, silent and refused; masters whose lists are merged and then
// asked; a flood from an address never asked; and the socket driven from a loop of the caller's.

#include "net/ServerSweepSocket.h"

#include "EndpointTestSupport.h"
#include "ThreadedUdpPeers.h"
#include "net/ServerSweepRun.h"
#include "status/MasterList.h"
#include "status/ReplyDatagram.h"
#include "status/StatusWireFormat.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::string Datagram(const std::string& text)
{
    return std::string(kPrintHeader) + text + std::string(1, '\0');
}

std::string ShortReply(const std::string& name)
{
    return Datagram("\\hostname\\" + name + "\n1 2 3 4 \"a\" \"red\" 4 4\n");
}

// The first datagram fills the server's print buffer, so the reply goes on in the second.
const std::vector<std::string> kSplitReply = {
    Datagram("\\hostname\\split\n1 2 3 4 \"" + std::string(kContinuationThreshold, 'x') + "\"\n"),
    Datagram("5 6 7 8 \"last\" \"blue\" 13 13\n"),
};

// A master's list, FF FF FF FF 'd' 0A, then 6 bytes a server: 127.0.0.1 and the port.
std::string ListOf(const std::vector<ServerEndpoint>& servers)
{
    std::string bytes("\xff\xff\xff\xff"
                      "d\n",
                      6);
    for (const ServerEndpoint& server : servers) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((server.address >> shift) & 0xFF);
        bytes += static_cast<char>(server.port >> 8);
        bytes += static_cast<char>(server.port & 0xFF);
    }
    return bytes;
}

std::string Joined(const std::vector<std::string>& datagrams)
{
    std::string text;
    for (const std::string& datagram : datagrams) {
        const std::string piece = datagram.substr(0, datagram.find('\0'));
        text += text.empty() ? piece : piece.substr(kPrintHeader.size());
    }
    return text;
}

const ServerEndpoint kRefused = Endpoint(127, 0, 0, 1, ClosedLoopbackPort());

TEST(ServerSweepSocketTest, SweepsServersFromOneSocket)
{
    ThreadedUdpPeers peers(
        {{{ShortReply("first")}}, {{ShortReply("second")}, 20ms}, {kSplitReply}, {/* silent */}});
    const std::vector<ServerEndpoint> servers = {peers.Endpoint(0), peers.Endpoint(1),
                                                 peers.Endpoint(2), peers.Endpoint(3), kRefused};
    std::vector<SweepProgress> progress;
    const auto sweep = SweepServers(servers, {.attempts = 2},
                                    [&](const SweepProgress& now) { progress.push_back(now); });
    ASSERT_TRUE(sweep) << std::strerror(sweep.Error());

    const std::vector<SweepResult>& results = sweep->Results();
    ASSERT_EQ(results.size(), servers.size());
    EXPECT_EQ(results[0].outcome, SweepOutcome::Answered);
    EXPECT_EQ(results[0].reply, Joined({ShortReply("first")}));
    EXPECT_EQ(results[1].outcome, SweepOutcome::Answered);
    EXPECT_EQ(results[1].reply, Joined({ShortReply("second")}));
    EXPECT_GE(results[1].ping, 20ms);
    EXPECT_EQ(results[2].outcome, SweepOutcome::Answered);
    EXPECT_EQ(results[2].reply, Joined(kSplitReply));
    EXPECT_EQ(results[3].outcome, SweepOutcome::Silent);
    EXPECT_EQ(results[3].requests, 2);
    EXPECT_EQ(results[4].outcome, SweepOutcome::Unreachable);
    EXPECT_EQ(results[4].sendError, ECONNREFUSED);

    // One socket, from a port the kernel chose, the status request as it stands.
    const std::uint16_t from = peers.Received(0).at(0).fromPort;
    EXPECT_NE(from, kQueryLocalPort);
    for (std::size_t peer = 0; peer < 4; ++peer) {
        for (const ThreadedUdpPeers::Datagram& request : peers.Received(peer)) {
            EXPECT_EQ(request.fromPort, from) << "peer " << peer;
            EXPECT_EQ(request.bytes, kStatusRequest) << "peer " << peer;
        }
    }
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), (SweepProgress{5, 5, 3, 5}));
    for (std::size_t index = 1; index < progress.size(); ++index) {
        EXPECT_GE(progress[index].asked, progress[index - 1].asked);
        EXPECT_GE(progress[index].answered, progress[index - 1].answered);
        EXPECT_GE(progress[index].finished, progress[index - 1].finished);
    }
}

// The socket holds a refusal as its pending error too, and the next send reports it: sent back
// to back, the requests after a refused one must not be taken for refused themselves.
TEST(ServerSweepSocketTest, RefusalOfOneRequestIsNotTakenForTheNext)
{
    ThreadedUdpPeers peers({{{ShortReply("first")}}, {{ShortReply("second")}}});
    const auto sweep =
        SweepServers({kRefused, peers.Endpoint(0), peers.Endpoint(1)}, {.sendInterval = 0us});
    ASSERT_TRUE(sweep) << std::strerror(sweep.Error());

    EXPECT_EQ(sweep->Results()[0].outcome, SweepOutcome::Unreachable);
    EXPECT_EQ(sweep->Results()[0].sendError, ECONNREFUSED);
    EXPECT_EQ(sweep->Results()[1].outcome, SweepOutcome::Answered);
    EXPECT_EQ(sweep->Results()[1].requests, 1);
    EXPECT_EQ(sweep->Results()[2].outcome, SweepOutcome::Answered);
    EXPECT_EQ(sweep->Results()[2].requests, 1);
}

TEST(ServerSweepSocketTest, AsksTheMastersThenEveryServerTheyList)
{
    ThreadedUdpPeers servers({{{ShortReply("one")}}, {{ShortReply("two")}}, {kSplitReply}});
    const ServerEndpoint one = servers.Endpoint(0);
    const ServerEndpoint two = servers.Endpoint(1);
    const ServerEndpoint split = servers.Endpoint(2);
    // The second master lists a server the first listed too, ends in a piece of an entry and
    // leaves the marker out.
    ThreadedUdpPeers masters(
        {{{ListOf({one, two})}}, {{ListOf({two, split}).substr(4) + "\x7f\x00"}}, {/* silent */}});
    const auto answer = AskMasters({masters.Endpoint(0), masters.Endpoint(1), masters.Endpoint(2)});
    ASSERT_TRUE(answer) << std::strerror(answer.Error());

    EXPECT_EQ(answer->list.Servers(), (std::vector<ServerEndpoint>{one, two, split}));
    EXPECT_EQ(answer->list.Counts().duplicates, 1u);
    EXPECT_EQ(answer->list.Counts().partialEntries, 1u);
    ASSERT_EQ(answer->masters.size(), 3u);
    EXPECT_EQ(answer->masters[0].outcome, SweepOutcome::Answered);
    EXPECT_EQ(answer->masters[1].outcome, SweepOutcome::Answered);
    EXPECT_EQ(answer->masters[2].outcome, SweepOutcome::Silent);
    EXPECT_EQ(masters.Received(2).size(), static_cast<std::size_t>(kSweepAttempts));
    EXPECT_EQ(masters.Received(0).at(0).bytes, kMasterListRequest);

    const auto sweep = SweepServers(answer->list.Servers());
    ASSERT_TRUE(sweep) << std::strerror(sweep.Error());
    EXPECT_EQ(sweep->Results()[0].reply, Joined({ShortReply("one")}));
    EXPECT_EQ(sweep->Results()[1].reply, Joined({ShortReply("two")}));
    EXPECT_EQ(sweep->Results()[2].reply, Joined(kSplitReply));
}

// The caller's own loop, as a window's would be: wait for the handle or the next wake. A flood
// from an address never asked, waiting before the first request goes out, is read in bounded
// rounds and passed over; the servers are still heard (if the flood filled the receive buffer
// and their first replies were lost, on their second request).
TEST(ServerSweepSocketTest, DrivenFromTheCallersLoopThroughAFlood)
{
    ThreadedUdpPeers peers({{{ShortReply("first")}}, {{ShortReply("second")}}});
    auto socket = ServerSweepSocket::Open(ServerSweep({peers.Endpoint(0), peers.Endpoint(1)}));
    ASSERT_TRUE(socket) << std::strerror(socket.Error());
    ASSERT_NE(socket->LocalPort(), 0);
    ASSERT_NE(socket->LocalPort(), kQueryLocalPort);
    FloodLoopbackPort(socket->LocalPort(), ShortReply("flood"), 5000);

    int rounds = 0;
    while (!socket->Done() && rounds < 10'000) {
        ++rounds;
        const auto wake = socket->NextWake();
        ASSERT_TRUE(wake);
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*wake - ServerSweepSocket::Clock::now());
        pollfd waiting{socket->Handle(), POLLIN, 0};
        const int ready =
            ::poll(&waiting, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        ASSERT_GE(ready, 0);
        ASSERT_EQ(ready > 0 ? socket->OnReadable() : socket->OnTimer(), 0);
    }
    ASSERT_TRUE(socket->Done());
    EXPECT_EQ(socket->Sweep().Results()[0].reply, Joined({ShortReply("first")}));
    EXPECT_EQ(socket->Sweep().Results()[1].reply, Joined({ShortReply("second")}));
    EXPECT_GT(socket->Sweep().Ignored().fromUnasked, 0u);
}

} // namespace
