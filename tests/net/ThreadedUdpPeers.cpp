// SPDX-License-Identifier: GPL-2.0-or-later
// One thread polls every peer's socket and a pipe that tells it to stop; delayed answers wait in
// a list ordered by when they are due.
#include "ThreadedUdpPeers.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Port 0 here means the kernel picks a free port when the socket is bound; htonl and htons put
// address and port in network byte order.
sockaddr_in Loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// The socket is non-blocking because Serve drains each one with recvfrom until it fails.
// getsockname reads back the port the kernel chose and writes it to `port` for the caller.
int BindLoopback(std::uint16_t& port)
{
    const int handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (handle < 0 || ::bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a loopback UDP socket");
    port = ntohs(address.sin_port);
    return handle;
}

// Each call sends exactly one datagram, so each string in a script's reply reaches the peer as one
// datagram of its own.
void SendTo(int handle, std::uint16_t toPort, const std::string& bytes)
{
    const sockaddr_in to = Loopback(toPort);
    ::sendto(handle, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
}

} // namespace

// script, handle and port are set once in the constructor before the thread starts. received is
// appended to by the serving thread and copied out by Received, both under lock.
struct ThreadedUdpPeers::Peer
{
    PeerScript script;
    int handle = -1;
    std::uint16_t port = 0;
    std::vector<Datagram> received;
};

// Every peer is bound before the thread is started, so Endpoint is usable as soon as construction
// returns, and peers never changes while Serve walks it.
ThreadedUdpPeers::ThreadedUdpPeers(std::vector<PeerScript> scripts)
{
    for (PeerScript& script : scripts) {
        auto peer = std::make_unique<Peer>();
        peer->script = std::move(script);
        peer->handle = BindLoopback(peer->port);
        peers.push_back(std::move(peer));
    }
    // The pipe must exist before Serve runs, because Serve polls its read end from the first pass.
    if (::pipe2(stopPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");
    thread = std::thread([this] { Serve(); });
}

ThreadedUdpPeers::~ThreadedUdpPeers()
{
    // One byte on the pipe wakes poll in Serve, which then returns. The join comes before any
    // close, so the thread never touches a closed descriptor.
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &stop, 1);
    thread.join();
    for (const auto& peer : peers)
        ::close(peer->handle);
    ::close(stopPipe[0]);
    ::close(stopPipe[1]);
}

ServerEndpoint ThreadedUdpPeers::Endpoint(std::size_t peer) const
{
    return {INADDR_LOOPBACK, peers.at(peer)->port};
}

std::vector<ThreadedUdpPeers::Datagram> ThreadedUdpPeers::Received(std::size_t peer) const
{
    const std::lock_guard<std::mutex> guard(lock);
    return peers.at(peer)->received;
}

void ThreadedUdpPeers::Serve()
{
    // Answer holds the peer that must reply and the port the triggering datagram came from, so the
    // reply goes back to that sender.
    struct Answer
    {
        std::size_t peer;
        std::uint16_t toPort;
    };
    // The multimap is keyed by due time, so begin() is always the earliest answer. Two datagrams
    // that arrive in the same instant both keep their entry.
    std::multimap<Clock::time_point, Answer> due;
    // At 65536 bytes the buffer holds any UDP datagram whole, so recvfrom never truncates one.
    std::string buffer(65536, '\0');
    while (true) {
        std::vector<pollfd> waiting{{stopPipe[0], POLLIN, 0}};
        for (const auto& peer : peers)
            waiting.push_back({peer->handle, POLLIN, 0});
        // The timeout is -1 (wait until a datagram or stop) when nothing is due. Otherwise it is
        // the time left, rounded up to whole milliseconds: 2.3 ms left waits 3 ms rather than
        // waking early. A deadline already past clamps to 0.
        int timeout = -1;
        if (!due.empty()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(due.begin()->first - Clock::now());
            timeout = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
        }
        ::poll(waiting.data(), waiting.size(), timeout);
        // Stop wins over everything else; answers still pending in due are dropped.
        if (waiting[0].revents != 0)
            return;
        // Every socket is read, not only those poll flagged. recvfrom on an empty non-blocking
        // socket returns -1, which ends that peer's inner loop.
        for (std::size_t index = 0; index < peers.size(); ++index) {
            Peer& peer = *peers[index];
            while (true) {
                sockaddr_in from{};
                socklen_t fromLength = sizeof from;
                const ssize_t length = ::recvfrom(peer.handle, buffer.data(), buffer.size(), 0,
                                                  reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (length < 0)
                    break;
                const std::uint16_t fromPort = ntohs(from.sin_port);
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    peer.received.push_back(
                        {buffer.substr(0, static_cast<std::size_t>(length)), fromPort});
                }
                // Each datagram schedules one answer, even for a silent script, whose empty reply
                // then sends nothing.
                due.emplace(Clock::now() + peer.script.delay, Answer{index, fromPort});
            }
        }
        // Every answer whose time has come is sent in due order. Later ones stay in due and set
        // the next poll timeout.
        while (!due.empty() && due.begin()->first <= Clock::now()) {
            const Answer answer = due.begin()->second;
            due.erase(due.begin());
            for (const std::string& datagram : peers[answer.peer]->script.reply)
                SendTo(peers[answer.peer]->handle, answer.toPort, datagram);
        }
    }
}

// The socket is closed before the port is returned, so nothing listens there until something else
// happens to bind it.
std::uint16_t ClosedLoopbackPort()
{
    std::uint16_t port = 0;
    ::close(BindLoopback(port));
    return port;
}

// A single socket sends all `count` datagrams, so they all arrive from the same source port.
void FloodLoopbackPort(std::uint16_t toPort, const std::string& bytes, int count)
{
    std::uint16_t port = 0;
    const int handle = BindLoopback(port);
    for (int sent = 0; sent < count; ++sent)
        SendTo(handle, toPort, bytes);
    ::close(handle);
}
