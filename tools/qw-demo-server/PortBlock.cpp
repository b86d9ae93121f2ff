// SPDX-License-Identifier: GPL-2.0-or-later
// Binding a block of consecutive ports, trying again elsewhere when one is taken.
#include "qw-demo-server/PortBlock.h"

#include "qw-demo-server/LoopbackSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// The highest port a 16-bit port field holds. Both the requested range and the system's pick are
// checked against it.
constexpr unsigned kLastPort = 65535;

// address is taken by value, so setting the port here leaves the caller's address untouched.
int BindPort(sockaddr_in address, unsigned port)
{
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    sockaddr_storage storage{};
    std::memcpy(&storage, &address, sizeof address);
    return BindUdpSocket(storage, sizeof address);
}

std::string Where(const sockaddr_in& address, unsigned port)
{
    sockaddr_storage storage{};
    std::memcpy(&storage, &address, sizeof address);
    reinterpret_cast<sockaddr_in&>(storage).sin_port = htons(static_cast<std::uint16_t>(port));
    return DescribeAddress(storage);
}

} // namespace

// With firstPort 0, the system picks the first port and a taken neighbour means another try, up to
// kAttempts times. With a given port, there is one try and any failure ends it. The check at the
// top guarantees a given range ends at or below 65535; for example, 10 ports from 65530 are
// refused.
Result<PortBlock> PortBlock::Bind(const sockaddr_in& address, unsigned firstPort, unsigned count)
{
    if (count == 0)
        return Fail(std::string("no ports to bind"));
    if (firstPort != 0 && firstPort + count - 1 > kLastPort)
        return Fail(std::to_string(count) + " ports from " + std::to_string(firstPort) + " pass " +
                    std::to_string(kLastPort));
    const int attempts = firstPort == 0 ? kAttempts : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        PortBlock block;
        const int first = BindPort(address, firstPort);
        if (first < 0)
            return Fail("cannot listen on " + Where(address, firstPort) + ": " +
                        std::strerror(errno));
        block.sockets.push_back(first);
        block.firstPort = BoundPort(first);
        // Only reachable for a system pick. The local block closes its one socket at the end of
        // the iteration, before the next try.
        if (block.firstPort + count - 1 > kLastPort)
            continue; // the system's pick sits too near the end: pick again
        bool taken = false;
        for (unsigned port = block.firstPort + 1; port < block.firstPort + count && !taken;
             ++port) {
            const int udp = BindPort(address, port);
            // Only EADDRINUSE on a system-picked block counts as taken and leads to another try.
            // Every other error, and any error on a given port, fails at once. The sockets bound
            // so far close with block.
            taken = udp < 0 && firstPort == 0 && errno == EADDRINUSE;
            if (udp < 0 && !taken)
                return Fail("cannot listen on " + Where(address, port) + ": " +
                            std::strerror(errno));
            if (udp >= 0)
                block.sockets.push_back(udp);
        }
        if (!taken)
            return block;
    }
    char host[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, host, sizeof host);
    return Fail("found no " + std::to_string(count) + " free consecutive ports on " +
                std::string(host) + " in " + std::to_string(kAttempts) + " tries; give --port");
}

// Exchanging in an empty list leaves other owning no sockets, so its destructor closes nothing
// that this block now holds.
PortBlock::PortBlock(PortBlock&& other) noexcept
    : firstPort(other.firstPort), sockets(std::exchange(other.sockets, {}))
{}

PortBlock& PortBlock::operator=(PortBlock&& other) noexcept
{
    if (this != &other) {
        // The sockets this block held are closed before it takes other's, so none of them is
        // leaked.
        Close();
        firstPort = other.firstPort;
        sockets = std::exchange(other.sockets, {});
    }
    return *this;
}

PortBlock::~PortBlock()
{
    Close();
}

void PortBlock::Close()
{
    for (const int udp : sockets)
        close(udp);
    sockets.clear();
}

// Raises the soft open-file limit to the hard one and returns the soft limit now in force. If the
// raise fails, it returns the unchanged soft limit, and it returns 0 when the limit cannot be
// read.
rlim_t RaiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            return raised.rlim_cur;
    }
    return limit.rlim_cur;
}
