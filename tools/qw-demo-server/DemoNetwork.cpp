// SPDX-License-Identifier: GPL-2.0-or-later
// The demo network's loop: epoll over the master's and every server's socket and a timerfd armed
// for the earliest queued answer; SIGINT and SIGTERM are taken only inside epoll_pwait, so a
// stop is never missed.
#include "qw-demo-server/DemoNetwork.h"

#include "qw-demo-server/LoopbackSocket.h"
#include "qw-demo-server/MasterList.h"
#include "qw-demo-server/PortBlock.h"
#include "qw-demo-server/PrintableBytes.h"
#include "qw-demo-server/ReplyQueue.h"
#include "qw-demo-server/StatusRequest.h"
#include "qw-demo-server/StopSignals.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

using Clock = NetworkClock;

// The reply queue is built with this capacity; answer datagrams it refuses are counted in dropped.
constexpr std::size_t kQueueCapacity = 1 << 16;
// Ready handles beyond this count stay ready and are returned by the next wait.
constexpr int kEventsPerWait = 256;
// Per socket and wakeup, so that one flooded socket cannot starve the others.
constexpr int kDatagramsPerWakeup = 64;
// Epoll tag of the timer; sockets are tagged with their index in the socket list, which never
// reaches this value.
constexpr std::uint64_t kTimerTag = UINT64_MAX;
// The standard streams, the epoll and timer handles, and some slack.
constexpr rlim_t kSpareOpenFiles = 16;

// Closes a handle when the loop ends.
class Handle
{
public:
    // Keeps a negative value from a failed create, so the caller can test Get() and the destructor
    // skips close.
    explicit Handle(int handle) : handle(handle) {}
    ~Handle()
    {
        if (handle >= 0)
            close(handle);
    }
    // Not copyable, so one handle is never closed twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int Get() const { return handle; }

private:
    int handle;
};

class Network
{
public:
    // Server index i gets profile i and answers on socket i + 1; the generator seeded from the
    // match seed supplies the jitter draws for due times.
    Network(const DemoServerOptions& options, PortBlock ports, int epoll, int timer)
        : options(options), ports(std::move(ports)), epoll(epoll), timer(timer),
          random(options.match.seed), queue(kQueueCapacity), start(Clock::now())
    {
        servers.reserve(options.network.servers);
        for (unsigned index = 0; index < options.network.servers; ++index)
            servers.emplace_back(ProfileOfServer(options.network, options.match, index),
                                 options.network.jitter);
    }

    // Watches every socket and the timer; false when epoll refuses one (errno set).
    bool Watch()
    {
        // The socket's index is its epoll tag, which ReadSocket gets back to find the socket.
        const std::vector<int>& sockets = ports.Sockets();
        for (std::size_t index = 0; index < sockets.size(); ++index)
            if (!Add(sockets[index], index))
                return false;
        return Add(timer, kTimerTag);
    }

    void Run(const sigset_t& waitMask);

private:
    // EPOLLIN without EPOLLET is level-triggered, so a handle with unread data is reported again
    // on the next wait.
    bool Add(int handle, std::uint64_t tag)
    {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = tag;
        return epoll_ctl(epoll, EPOLL_CTL_ADD, handle, &event) == 0;
    }

    void ReadSocket(std::size_t index);
    void OnMasterDatagram(int udp, const sockaddr_storage& peer, socklen_t peerLength,
                          std::string_view datagram);
    void OnServerDatagram(std::size_t server, int udp, const sockaddr_storage& peer,
                          socklen_t peerLength, std::string_view datagram);
    void SendDue();
    void ArmTimer();
    int WaitMilliseconds() const;

    // Held by reference, so the options must outlive the Network, as they do in RunDemoNetwork.
    const DemoServerOptions& options;
    PortBlock ports;
    // Both handles are borrowed; the Handle objects in RunDemoNetwork close them.
    int epoll;
    int timer;
    std::vector<NetworkServer> servers;
    std::mt19937 random;
    ReplyQueue queue;
    // Origin of the match time sent in status replies and of the stop time.
    Clock::time_point start;
    // Answer datagrams the queue refused; reported at stop when verbose.
    std::uint64_t dropped = 0;
};

void Network::Run(const sigset_t& waitMask)
{
    std::array<epoll_event, kEventsPerWait> events;
    // stopAt is only used when timed; value_or(0) just keeps the expression valid when there is no
    // stop time.
    const bool timed = options.maxSeconds.has_value();
    const Clock::time_point stopAt =
        start + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(options.maxSeconds.value_or(0)));
    // A stop signal during the wait makes epoll_pwait return -1, so ready is negative, no event is
    // handled, and this condition then sees the stop.
    while (!StopRequested() && (!timed || Clock::now() < stopAt)) {
        const int ready =
            epoll_pwait(epoll, events.data(), kEventsPerWait, WaitMilliseconds(), &waitMask);
        for (int index = 0; index < ready; ++index) {
            if (events[index].data.u64 == kTimerTag) {
                // Reading the expiration count clears the timerfd's readiness, or the
                // level-triggered timer would end every later wait at once; the count itself is
                // unused because SendDue checks the clock.
                std::uint64_t expirations = 0;
                [[maybe_unused]] const ssize_t read =
                    ::read(timer, &expirations, sizeof expirations);
            } else {
                ReadSocket(events[index].data.u64);
            }
        }
        // Sending and re-arming run on every turn, not only on timer events, because a socket
        // event may have queued an answer that is already due or due before the armed time.
        SendDue();
        ArmTimer();
    }
    if (options.verbose)
        std::cerr << "stopped"
                  << (dropped ? ", " + std::to_string(dropped) + " answers dropped" : "")
                  << std::endl;
}

// Until the stop time (the timer wakes the loop for queued answers); -1: no stop time.
int Network::WaitMilliseconds() const
{
    // With no stop time the wait has no timeout; queued answers still end it through the timer.
    if (!options.maxSeconds)
        return -1;
    const std::chrono::duration<double, std::milli> left =
        start + std::chrono::duration<double>(*options.maxSeconds) - Clock::now();
    // Rounded up so the loop does not wake just short of the stop time and spin: 2.3 ms left waits
    // 3 ms, a passed stop gives 0, and very long times cap at INT_MAX.
    return static_cast<int>(std::clamp(std::ceil(left.count()), 0.0, double(INT_MAX)));
}

void Network::ReadSocket(std::size_t index)
{
    const int udp = ports.Sockets()[index];
    // recvfrom truncates a longer datagram to this buffer's size.
    std::array<char, kMaxDatagramBytes> buffer;
    for (int count = 0; count < kDatagramsPerWakeup; ++count) {
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        // Non-blocking, so the first error ends the turn, normally EAGAIN once the socket is
        // drained; anything left beyond the cap is reported again by the level-triggered wait.
        const ssize_t length = recvfrom(udp, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (length < 0)
            return;
        const std::string_view datagram(buffer.data(), static_cast<std::size_t>(length));
        // Socket 0 is the master; socket i + 1 belongs to server i.
        if (index == 0)
            OnMasterDatagram(udp, peer, peerLength, datagram);
        else
            OnServerDatagram(index - 1, udp, peer, peerLength, datagram);
    }
}

void Network::OnMasterDatagram(int udp, const sockaddr_storage& peer, socklen_t peerLength,
                               std::string_view datagram)
{
    const bool request = IsMasterListRequest(datagram);
    if (options.verbose)
        std::cerr << (request ? "list request" : "ignored datagram") << " to the master from "
                  << DescribeAddress(peer) << ": " << PrintableBytes(datagram) << std::endl;
    if (!request)
        return;
    std::vector<std::uint16_t> listed;
    listed.reserve(servers.size());
    // Servers are listed as the ports after the master's: with a first port of 5000 and three
    // servers, 5001, 5002 and 5003.
    for (unsigned port = ports.FirstPort() + 1; port <= ports.FirstPort() + servers.size(); ++port)
        listed.push_back(static_cast<std::uint16_t>(port));
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    // The list carries the address the master socket is bound to, in host order; RunDemoNetwork
    // only allows IPv4, so reading it as sockaddr_in holds.
    getsockname(udp, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    const auto address = ntohl(reinterpret_cast<const sockaddr_in&>(bound).sin_addr.s_addr);
    // List replies go out at once, with no queue or delay; a failed sendto is ignored.
    for (const std::string& reply : MasterListDatagrams(address, listed))
        sendto(udp, reply.data(), reply.size(), MSG_DONTWAIT,
               reinterpret_cast<const sockaddr*>(&peer), peerLength);
}

void Network::OnServerDatagram(std::size_t index, int udp, const sockaddr_storage& peer,
                               socklen_t peerLength, std::string_view datagram)
{
    NetworkServer& server = servers[index];
    std::vector<std::string> answer;
    std::optional<int> flags;
    // A silent server still logs what it got, but its answer stays empty, so nothing is queued.
    if (server.Silent()) {
        // never answers
    } else if (IsPingRequest(datagram)) {
        answer.emplace_back(1, kAcknowledgement);
    } else if ((flags = ReadStatusRequest(datagram))) {
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        // Match time is scaled by the speed option: 10 s elapsed at speed 2 is passed as 20.
        answer = server.StatusReply(*flags, elapsed.count() * options.speed);
    }
    if (options.verbose)
        std::cerr << (server.Silent()  ? "unanswered datagram"
                      : answer.empty() ? "ignored datagram"
                      : flags          ? "status request"
                                       : "ping")
                  << " to port " << ports.FirstPort() + 1 + index << " from "
                  << DescribeAddress(peer) << ": " << PrintableBytes(datagram) << std::endl;
    if (answer.empty())
        return;
    // One due time for the whole answer: its datagrams leave together, in order.
    const Clock::time_point due = server.DueTime(Clock::now(), random);
    // Each datagram is scheduled on its own, so a full queue may keep the first ones and drop the
    // rest; every refusal adds to dropped.
    for (std::string& bytes : answer)
        if (!queue.Schedule({due, udp, peer, peerLength, std::move(bytes)}))
            ++dropped;
}

void Network::SendDue()
{
    // Sent datagrams leave the queue; a failed sendto is neither retried nor counted.
    for (const ScheduledDatagram& datagram : queue.TakeDue(Clock::now()))
        sendto(datagram.socket, datagram.bytes.data(), datagram.bytes.size(), MSG_DONTWAIT,
               reinterpret_cast<const sockaddr*>(&datagram.peer), datagram.peerLength);
}

void Network::ArmTimer()
{
    // Left zero when nothing is queued, which disarms the timer.
    itimerspec wake{};
    if (const std::optional<Clock::time_point> due = queue.NextDue()) {
        // Relative, so that no clock but the steady one is assumed; at least 1 ns, as 0 disarms.
        const auto left =
            std::max<std::chrono::nanoseconds>(std::chrono::nanoseconds(1), *due - Clock::now());
        // Splits the wait into seconds and nanoseconds: 1.5 s left gives tv_sec 1 and tv_nsec
        // 500000000.
        wake.it_value.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
        wake.it_value.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
    }
    // Flag 0 makes it_value relative; it_interval stays zero, so the timer fires once per arming.
    timerfd_settime(timer, 0, &wake, nullptr);
}

} // namespace

int RunDemoNetwork(const DemoServerOptions& options)
{
    // Installed before any socket exists; the returned mask is the one epoll_pwait waits with.
    const sigset_t waitMask = InstallStopSignals();
    sockaddr_storage address{};
    if (!LoopbackAddress(options.bindAddress, options.port, address))
        return 1;
    if (address.ss_family != AF_INET) {
        std::cerr << "qw-demo-server: a master lists IPv4 addresses; --network needs an IPv4 "
                     "loopback --bind\n";
        return 1;
    }
    // One socket for the master plus one for each server.
    const std::size_t sockets = std::size_t{options.network.servers} + 1;
    const rlim_t openFiles = RaiseOpenFileLimit();
    // With 100 servers, 101 sockets need a limit of at least 117 open files.
    if (openFiles < sockets + kSpareOpenFiles) {
        std::cerr << "qw-demo-server: " << sockets << " sockets need " << sockets + kSpareOpenFiles
                  << " open files, but the limit is " << openFiles
                  << " (raise the hard limit, ulimit -Hn, or run fewer servers)\n";
        return 1;
    }
    Result<PortBlock> ports = PortBlock::Bind(reinterpret_cast<const sockaddr_in&>(address),
                                              options.port, static_cast<unsigned>(sockets));
    if (!ports) {
        std::cerr << "qw-demo-server: " << ports.Error() << "\n";
        return 1;
    }
    // Declared before network, so these handles outlive it and stay open for as long as Run uses
    // them.
    const Handle epoll(epoll_create1(EPOLL_CLOEXEC));
    const Handle timer(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
    if (epoll.Get() < 0 || timer.Get() < 0) {
        std::cerr << "qw-demo-server: cannot set up the wait: " << std::strerror(errno) << "\n";
        return 1;
    }
    // Read before ports is moved into the Network, which leaves it empty.
    const unsigned master = ports->FirstPort();
    char host[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, host, sizeof host);
    Network network(options, std::move(*ports), epoll.Get(), timer.Get());
    if (!network.Watch()) {
        std::cerr << "qw-demo-server: cannot watch the sockets: " << std::strerror(errno) << "\n";
        return 1;
    }
    std::cerr << "listening on " << host << ":" << master << "\n"
              << "servers on " << host << ":" << master + 1 << "-"
              << master + options.network.servers << std::endl;
    // Returns only on a stop signal or at the stop time; both end with status 0.
    network.Run(waitMask);
    return 0;
}
