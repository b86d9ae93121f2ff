// SPDX-License-Identifier: GPL-2.0-or-later
// qw-demo-server --network as a process: the master's list, which listed servers answer and how
// late, a block of free ports, the open-file limit, and what it refuses.

#include "DemoNetworkRunner.h"
#include "PortHolder.h"

#include <arpa/inet.h>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The length is given explicitly so that the trailing NUL byte is kept; a plain C-string
// constructor would stop at the \0, giving two bytes instead of three.
const std::string kListRequest("c\n\0", 3);
// The literal is split because 'c' is a hex digit. Written as one literal, \xffc would be read as
// a single longer hex escape. The split gives 4 prefix bytes plus "c\n\0", 7 bytes in all.
const std::string kMarkedListRequest("\xff\xff\xff\xff"
                                     "c\n\0",
                                     7);
// No split is needed here, since 's' is not a hex digit and cannot extend the escape.
const std::string kStatusRequest("\xff\xff\xff\xffstatus 23\n");
const std::string kPing("\xff\xff\xff\xffping\n");

// One received datagram, with the port it came from and the time the test read it.
struct Received
{
    unsigned port; // where it came from
    std::string bytes;
    // This time is read after recvfrom, so it can only be later than the real arrival. That keeps
    // the "no sooner than" delay checks from failing because of the test's own reading.
    Clock::time_point at;
};

// One UDP socket on an ephemeral loopback port that talks to every port of the network, as a
// program that asks many servers from one socket does.
class NetworkClient
{
public:
    // The socket is never bound explicitly; the first sendto gives it an ephemeral port, and every
    // reply comes back to that port. SOCK_CLOEXEC keeps child processes from inheriting it.
    NetworkClient() : udp(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        // 4 << 20 is 4 MiB.
        const int bytes = 4 << 20; // the kernel caps it; enough that a burst of answers fits
        setsockopt(udp, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }
    ~NetworkClient() { close(udp); }
    // Copying is deleted because the destructor closes the descriptor, and a copy would close it a
    // second time.
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    // The time it went.
    Clock::time_point SendTo(unsigned port, const std::string& datagram)
    {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The send time is read before sendto, so any measured delay includes the send itself.
        const Clock::time_point at = Clock::now();
        sendto(udp, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&server),
               sizeof server);
        return at;
    }

    // Hands each datagram that comes to take until take returns true (then true) or the wait
    // ends (then false).
    template <typename Take> bool ReceiveUntil(Take take, milliseconds wait = milliseconds(10000))
    {
        // The deadline is fixed once, so a steady stream of datagrams that take refuses still
        // cannot extend the total wait.
        const Clock::time_point end = Clock::now() + wait;
        while (true) {
            const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
            pollfd readable{udp, POLLIN, 0};
            // The extra millisecond covers the time lost when duration_cast truncates to whole
            // milliseconds, so poll does not wake just before the deadline. A timeout or a poll
            // error both return false.
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count()) + 1) != 1)
                return false;
            // 65536 bytes holds any UDP datagram.
            std::array<char, 65536> buffer;
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t length = recvfrom(udp, buffer.data(), buffer.size(), 0,
                                            reinterpret_cast<sockaddr*>(&from), &fromLength);
            // A failed recvfrom (a negative length) is skipped and the loop keeps waiting.
            if (length >= 0 &&
                take(Received{ntohs(from.sin_port),
                              std::string(buffer.data(), static_cast<std::size_t>(length)),
                              Clock::now()}))
                return true;
        }
    }

    // The ports the master lists, from its one reply datagram; nothing if it does not answer
    // with exactly one.
    std::optional<std::vector<unsigned>> AskMaster(unsigned masterPort, const std::string& request)
    {
        SendTo(masterPort, request);
        std::vector<Received> reply;
        // take always returns false, so every datagram that arrives within 500 ms is collected.
        // This makes a second reply or a stray one visible.
        ReceiveUntil(
            [&](Received datagram) {
                reply.push_back(std::move(datagram));
                return false;
            },
            milliseconds(500));
        // Exactly one datagram must have come, and it must have come from the master's port.
        if (reply.size() != 1 || reply[0].port != masterPort)
            return std::nullopt;
        const std::string& bytes = reply[0].bytes;
        // The six-byte header is split like the requests because 'd' is a hex digit. The rest must
        // divide into whole 6-byte entries.
        if (!bytes.starts_with(std::string("\xff\xff\xff\xff"
                                           "d\n",
                                           6)) ||
            (bytes.size() - 6) % 6 != 0)
            return std::nullopt;
        std::vector<unsigned> ports;
        for (std::size_t offset = 6; offset < bytes.size(); offset += 6) {
            const auto byte = [&](std::size_t at) {
                return static_cast<unsigned char>(bytes[offset + at]);
            };
            if (byte(0) != 127 || byte(1) != 0 || byte(2) != 0 || byte(3) != 1)
                return std::nullopt;
            ports.push_back(byte(4) * 256u + byte(5));
        }
        return ports;
    }

private:
    int udp;
};

bool IsStatusReply(const std::string& bytes)
{
    // Status replies are told apart from the one-byte acknowledgement by this five-byte prefix.
    return bytes.starts_with("\xff\xff\xff\xffn");
}

// What each server sent: its reply's datagrams, then the acknowledgement of the ping sent after
// the request, never before the reply nor followed by more of it.
class AnswerLog
{
public:
    // The order rules are checked as each datagram is added. A status datagram may not follow its
    // server's acknowledgement. Any other datagram must be exactly "l", must come after a reply
    // from the same port, and must come only once.
    void Add(const Received& datagram)
    {
        if (IsStatusReply(datagram.bytes)) {
            EXPECT_FALSE(acknowledged.contains(datagram.port))
                << "reply after the acknowledgement from " << datagram.port;
            ++replyDatagrams[datagram.port];
            return;
        }
        EXPECT_EQ(datagram.bytes, "l") << datagram.port;
        EXPECT_TRUE(replyDatagrams.contains(datagram.port))
            << "acknowledgement before the reply from " << datagram.port;
        // set::insert reports false in .second when the port is already present, which catches a
        // second acknowledgement.
        EXPECT_TRUE(acknowledged.insert(datagram.port).second)
            << "two acknowledgements from " << datagram.port;
    }

    const std::set<unsigned>& Acknowledged() const { return acknowledged; }
    std::set<unsigned> Replied() const
    {
        std::set<unsigned> ports;
        for (const auto& entry : replyDatagrams)
            ports.insert(entry.first);
        return ports;
    }
    std::size_t ReplyDatagrams(unsigned port) const
    {
        const auto found = replyDatagrams.find(port);
        // A port that never replied counts as 0 datagrams.
        return found == replyDatagrams.end() ? 0 : found->second;
    }

private:
    std::map<unsigned, std::size_t> replyDatagrams;
    std::set<unsigned> acknowledged;
};

std::vector<unsigned> PortRange(unsigned first, unsigned last)
{
    std::vector<unsigned> ports;
    // Both ends are included, so PortRange(5, 7) gives 5, 6, 7; a first port greater than the last
    // gives an empty list.
    for (unsigned port = first; port <= last; ++port)
        ports.push_back(port);
    return ports;
}

rlim_t HardOpenFileLimit()
{
    // The struct is zero-initialised, so if getrlimit fails the limit reads as 0, and the test
    // that uses it skips.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_max;
}

TEST(DemoNetworkProcessTest, TheMasterListsEveryServerOnThePortsAfterIt)
{
    constexpr unsigned kServers = 3000;
    // Each server needs its own socket, so the test is skipped rather than failed when the hard
    // limit cannot reach 3100 descriptors.
    if (HardOpenFileLimit() < kServers + 100)
        GTEST_SKIP() << "the hard limit of open files is below " << kServers + 100;
    DemoNetworkRunner network(kServers, {});
    ASSERT_NE(network.MasterPort(), 0u) << network.Process().ErrorText();
    // The server ports form one block right after the master's, from master + 1 to master + 3000.
    EXPECT_EQ(network.FirstServerPort(), network.MasterPort() + 1);
    EXPECT_EQ(network.LastServerPort(), network.MasterPort() + kServers);

    NetworkClient client;
    const std::vector<unsigned> expected =
        PortRange(network.FirstServerPort(), network.LastServerPort());
    // Both request forms, plain and marked, must return the same full list.
    for (const std::string& request : {kListRequest, kMarkedListRequest}) {
        SCOPED_TRACE(testing::PrintToString(request));
        EXPECT_EQ(client.AskMaster(network.MasterPort(), request), expected);
    }
    // The master answers nothing else; the first and the last server answer status.
    client.SendTo(network.MasterPort(), kStatusRequest);
    client.SendTo(network.FirstServerPort(), kStatusRequest);
    client.SendTo(network.LastServerPort(), kStatusRequest);
    std::set<unsigned> answered;
    client.ReceiveUntil(
        [&](const Received& datagram) {
            EXPECT_TRUE(IsStatusReply(datagram.bytes));
            answered.insert(datagram.port);
            return false;
        },
        milliseconds(500));
    // Only the two servers answered, so the master's port is missing from the set: it ignores a
    // status request.
    EXPECT_EQ(answered, (std::set<unsigned>{network.FirstServerPort(), network.LastServerPort()}));
    // Stop returns the process's exit status, and a clean shutdown gives 0.
    EXPECT_EQ(network.Process().Stop(), 0);
}

TEST(DemoNetworkProcessTest, EveryListedServerAnswersButTheSilentOnes)
{
    DemoNetworkRunner network(60, {"--silent-every", "7", "--split-every", "5"});
    ASSERT_NE(network.MasterPort(), 0u) << network.Process().ErrorText();
    NetworkClient client;
    const std::optional<std::vector<unsigned>> listed =
        client.AskMaster(network.MasterPort(), kListRequest);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 60u);

    std::set<unsigned> answering, split;
    for (std::size_t index = 0; index < listed->size(); ++index) {
        // Servers are numbered from 1. Every 7th is silent (7 to 56, which is 8 servers), leaving
        // 52 that answer. Every 5th that is not silent splits its reply: 5 to 60 except 35, which
        // is 11 servers.
        const std::size_t number = index + 1;
        if (number % 7 != 0)
            answering.insert((*listed)[index]);
        if (number % 7 != 0 && number % 5 == 0)
            split.insert((*listed)[index]);
        // The ping goes after the request, so each answering server's acknowledgement marks the
        // end of its reply.
        client.SendTo((*listed)[index], kStatusRequest);
        client.SendTo((*listed)[index], kPing);
    }
    AnswerLog log;
    client.ReceiveUntil([&](const Received& datagram) {
        log.Add(datagram);
        // The first wait ends as soon as every answering server has acknowledged.
        return log.Acknowledged() == answering;
    });
    // A further 300 ms of listening gives any stray datagram from a silent server time to reach
    // the log, where it would appear in Replied.
    client.ReceiveUntil( // the silent ones stay silent
        [&](const Received& datagram) {
            log.Add(datagram);
            return false;
        },
        milliseconds(300));
    EXPECT_EQ(log.Acknowledged(), answering);
    EXPECT_EQ(log.Replied(), answering);
    for (const unsigned port : split)
        EXPECT_EQ(log.ReplyDatagrams(port), 2u) << port;
    EXPECT_EQ(network.Process().Stop(), 0);
}

TEST(DemoNetworkProcessTest, LateAnswersComeNoSoonerThanTheirDelayNorWaitBehindFarOnes)
{
    // Near servers answer 80 to 120 ms late, every fourth 320 to 480 ms.
    DemoNetworkRunner network(
        12, {"--delay-ms", "100", "--jitter", "0.2", "--far-every", "4", "--far-delay-ms", "400"});
    ASSERT_NE(network.MasterPort(), 0u) << network.Process().ErrorText();
    NetworkClient client;
    std::map<unsigned, Clock::time_point> sent;
    for (const unsigned port : PortRange(network.FirstServerPort(), network.LastServerPort())) {
        // Each request's send time is kept, so delays are measured per port.
        sent[port] = client.SendTo(port, kStatusRequest);
        client.SendTo(port, kPing);
    }
    // The requests went out well within the 200 ms between the latest near answer and the
    // earliest far one, unless this machine held the test back; then the order proves nothing.
    const bool sentTogether = sent.rbegin()->second - sent.begin()->second < milliseconds(100);
    AnswerLog log;
    bool farAnswered = false;
    client.ReceiveUntil([&](const Received& datagram) {
        // A server's port minus the master's port is its number from 1, so servers 4, 8 and 12 are
        // the far ones.
        const bool far = (datagram.port - network.MasterPort()) % 4 == 0;
        const milliseconds least = far ? milliseconds(320) : milliseconds(80);
        EXPECT_GE(datagram.at - sent[datagram.port], least) << datagram.port;
        // Once a far answer has arrived, a near answer may not follow, as long as the requests
        // went out close together.
        EXPECT_FALSE(sentTogether && !far && farAnswered)
            << "a near server's answer waited behind a far one's";
        farAnswered = farAnswered || far;
        log.Add(datagram);
        // The wait ends once all 12 servers have acknowledged.
        return log.Acknowledged().size() == 12;
    });
    EXPECT_EQ(log.Acknowledged().size(), 12u);
    EXPECT_TRUE(farAnswered);
}

TEST(DemoNetworkProcessTest, RaisesTheOpenFileLimitOrSaysItIsTooLow)
{
    const std::string server = TALLYHAWK_DEMO_SERVER_PATH;
    // The 200 servers plus the master make 201 sockets, and --max-seconds ends the run after half
    // a second.
    const std::string network = " --port 0 --network 200 --max-seconds 0.5";
    // Soft limit 64, hard limit as it is: raised, the 201 sockets open.
    const ProcessResult raised =
        RunProcess({"/bin/sh", "-c", "ulimit -S -n 64 && exec " + server + network});
    EXPECT_EQ(raised.exitCode, 0) << raised.err;
    EXPECT_NE(raised.err.find("servers on 127.0.0.1:"), std::string::npos) << raised.err;

    const ProcessResult tooLow = RunProcess(
        {"/bin/sh", "-c", "ulimit -S -n 64 && ulimit -H -n 64 && exec " + server + network});
    EXPECT_EQ(tooLow.exitCode, 1) << tooLow.err;
    EXPECT_NE(tooLow.err.find("201 sockets need 217 open files, but the limit is 64"),
              std::string::npos)
        << tooLow.err;
    EXPECT_EQ(tooLow.err.find("listening on"), std::string::npos);
}

TEST(DemoNetworkProcessTest, RefusesWhatItCannotServe)
{
    // PortHolder keeps one port in use for the whole test.
    const PortHolder taken;
    ASSERT_TRUE(taken.bound);
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    // Exit code 1 is for a setup that cannot be served (ports, addresses). Exit code 2 is for
    // arguments that do not fit together. A block of 10 servers from taken.port - 3 covers 11
    // ports up to taken.port + 7, so it includes the taken one. 65530 plus 10 would reach 65540.
    const Case cases[] = {
        // A port of the block is taken where the block was asked for.
        {{"--network", "10", "--port", std::to_string(taken.port - 3)},
         1,
         "cannot listen on 127.0.0.1:"},
        {{"--network", "10", "--port", "65530"}, 1, "11 ports from 65530 pass 65535"},
        {{"--network", "10", "--port", "0", "--bind", "::1"}, 1, "needs an IPv4 loopback --bind"},
        {{"--network", "10", "--port", "0", "--bind", "192.0.2.1"}, 1, "not a loopback address"},
        {{"--network", "0"}, 2, "--network"},
        {{"--network", "10", "--players", "4"}, 2, "--players goes with a single server"},
        {{"--network", "10", "--scenario", "split"}, 2, "--scenario goes with a single server"},
        {{"--network", "10", "--jitter", "1.5"}, 2, "--jitter"},
        {{"--network", "10", "--delay-ms", "nan"}, 2, "--delay-ms"},
        {{"--delay-ms", "40"}, 2, "--delay-ms goes with --network"},
        {{"--silent-every", "3"}, 2, "--silent-every goes with --network"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.arguments));
        // --max-seconds 5 bounds the run if a case starts serving instead of refusing.
        std::vector<std::string> command{TALLYHAWK_DEMO_SERVER_PATH, "--max-seconds", "5"};
        command.insert(command.end(), test.arguments.begin(), test.arguments.end());
        const ProcessResult result = RunProcess(command);
        EXPECT_EQ(result.exitCode, test.exitCode) << result.err;
        EXPECT_NE(result.err.find(test.message), std::string::npos) << result.err;
    }
}

} // namespace
