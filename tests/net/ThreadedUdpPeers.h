// SPDX-License-Identifier: GPL-2.0-or-later
// UDP peers on 127.0.0.1 that answer from a thread of their own, for tests of code that blocks
// in its own poll() loop (the sweep). Each peer answers every datagram with its script, after
// its delay, and records what it got. No Qt. Binary-safe.
#pragma once

#include "status/ServerEndpoint.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct PeerScript
{
    std::vector<std::string> reply{}; // sent back in order to each datagram; none: silent
    std::chrono::milliseconds delay{0};
};

class ThreadedUdpPeers
{
public:
    struct Datagram
    {
        std::string bytes;
        std::uint16_t fromPort = 0;
    };

    // Binds an unused loopback port per script and starts answering.
    explicit ThreadedUdpPeers(std::vector<PeerScript> scripts);
    // Stops the thread and closes the ports.
    ~ThreadedUdpPeers();

    ThreadedUdpPeers(const ThreadedUdpPeers&) = delete;
    ThreadedUdpPeers& operator=(const ThreadedUdpPeers&) = delete;

    ServerEndpoint Endpoint(std::size_t peer) const;
    std::vector<Datagram> Received(std::size_t peer) const;

private:
    struct Peer;
    void Serve();

    std::vector<std::unique_ptr<Peer>> peers;
    int stopPipe[2] = {-1, -1};
    mutable std::mutex lock;
    std::thread thread;
};

// A loopback port on which nobody listens: bound for a moment, then released. A datagram sent
// there is refused by the network (ICMP port unreachable).
std::uint16_t ClosedLoopbackPort();

// Sends `count` datagrams of `bytes` to 127.0.0.1:toPort from a port of its own.
void FloodLoopbackPort(std::uint16_t toPort, const std::string& bytes, int count);
