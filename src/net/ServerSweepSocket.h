// SPDX-License-Identifier: GPL-2.0-or-later
// One nonblocking IPv4 UDP socket that carries a ServerSweep (status/ServerSweep.h): it sends
// what the sweep asks, hands it every datagram with its source, and tells it the network's
// refusals. What to wait for (the handle readable, or NextWake) is kept apart from the waiting,
// so that a window's event loop can drive it as well as RunSweep's poll() loop
// (net/ServerSweepRun.h). POSIX only, no Qt. One thread at a time.
#pragma once

#include "report/DescriptorHandle.h"
#include "status/Result.h"
#include "status/ServerSweep.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <vector>

// An IPv4 address from the resolver (net/HostLookup.h) and a port, as the sweep takes them.
ServerEndpoint Ipv4Endpoint(const in_addr& address, std::uint16_t port);

class ServerSweepSocket
{
public:
    using Clock = std::chrono::steady_clock;

    // Opens the socket on an ephemeral local port (never kQueryLocalPort, the window's) and
    // starts the sweep on the steady clock; its first requests are due at once. Failure: the
    // errno of socket() or bind().
    static Result<ServerSweepSocket, int> Open(ServerSweep sweep);

    // Wait for it to be readable (POLLIN; the network's refusals wake it as well).
    int Handle() const { return socket->Get(); }
    std::uint16_t LocalPort() const { return localPort; }

    // When OnTimer is next due; nothing once the sweep is done.
    std::optional<Clock::time_point> NextWake() const { return sweep.NextWake(); }

    // The handle is readable: takes what is waiting (a bounded number of datagrams, so that a
    // flood cannot hold the sends back; the rest wake the caller again), then sends what is due.
    // Both return 0, or the errno of a failure of the socket itself, after which the sweep can
    // go no further.
    int OnReadable();
    // NextWake has come: sends what is due, gives up what has timed out.
    int OnTimer();

    bool Done() const { return sweep.Done(); }
    const ServerSweep& Sweep() const { return sweep; }
    // The sweep with its results, once done; the socket is spent.
    ServerSweep TakeSweep() { return std::move(sweep); }

private:
    ServerSweepSocket(std::unique_ptr<DescriptorHandle> socket, std::uint16_t localPort,
                      ServerSweep sweep);

    int ReceiveWaiting();
    void TakeRefusals();
    int SendDue();
    int SendOne(const SweepSend& send);

    std::unique_ptr<DescriptorHandle> socket;
    std::uint16_t localPort;
    ServerSweep sweep;
    std::vector<char> buffer;
};
