// SPDX-License-Identifier: GPL-2.0-or-later
// UDP sockets bound to consecutive ports of one IPv4 loopback address, for the demo network's
// master and servers; they close with the block. Also the open-file limit that so many sockets
// need.
#pragma once

#include "status/Result.h"

#include <cstddef>
#include <netinet/in.h>
#include <sys/resource.h>
#include <vector>

class PortBlock
{
public:
    // Binds count ports from firstPort. With firstPort 0, the block starts where the system puts
    // a socket given port 0, and starts elsewhere again, a bounded number of times, while a
    // port of the block is taken or the block would pass 65535. The failure says why.
    static Result<PortBlock> Bind(const sockaddr_in& address, unsigned firstPort, unsigned count);

    PortBlock(PortBlock&& other) noexcept;
    PortBlock& operator=(PortBlock&& other) noexcept;
    PortBlock(const PortBlock&) = delete;
    PortBlock& operator=(const PortBlock&) = delete;
    ~PortBlock();

    unsigned FirstPort() const { return firstPort; }
    // One socket per port, in port order.
    const std::vector<int>& Sockets() const { return sockets; }

    static constexpr int kAttempts = 64;

private:
    PortBlock() = default;
    void Close();

    unsigned firstPort = 0;
    std::vector<int> sockets;
};

// Raises the soft limit of open files to the hard limit; returns the soft limit now in force.
rlim_t RaiseOpenFileLimit();
