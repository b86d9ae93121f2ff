// SPDX-License-Identifier: GPL-2.0-or-later
// The demo server's loop: answer status requests (and pings) on one UDP socket, IPv4 or IPv6,
// while the match advances; SIGINT and SIGTERM are taken only inside ppoll, so a stop is never
// missed.
#include "qw-demo-server/DemoServer.h"

#include "qw-demo-server/LoopbackSocket.h"
#include "qw-demo-server/PickupMatch.h"
#include "qw-demo-server/PrintableBytes.h"
#include "qw-demo-server/StatusReplyWriter.h"
#include "qw-demo-server/StatusRequest.h"
#include "qw-demo-server/StopSignals.h"
#include "qw-demo-server/TeamMatch.h"
#include "status/StatusWireFormat.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Returns -1 once the reason is on standard error: LoopbackAddress prints its own, and a failed
// bind is printed here with errno. On success, bound receives the address the socket really has,
// so port 0 shows the system's pick in the ready line.
int OpenSocket(const DemoServerOptions& options, sockaddr_storage& bound)
{
    sockaddr_storage address{};
    const std::optional<socklen_t> addressLength =
        LoopbackAddress(options.bindAddress, options.port, address);
    if (!addressLength)
        return -1;
    const int udp = BindUdpSocket(address, *addressLength);
    if (udp < 0) {
        std::cerr << "qw-demo-server: cannot listen on " << DescribeAddress(address) << ": "
                  << std::strerror(errno) << "\n";
        return -1;
    }
    socklen_t length = sizeof bound;
    getsockname(udp, reinterpret_cast<sockaddr*>(&bound), &length);
    return udp;
}

} // namespace

int RunDemoServer(const DemoServerOptions& options)
{
    // Installed before the socket opens, so a stop signal that arrives during setup stays held
    // until the first ppoll instead of being lost.
    const sigset_t waitMask = InstallStopSignals();
    sockaddr_storage bound{};
    const int udp = OpenSocket(options, bound);
    if (udp < 0)
        return 1;
    std::cerr << "listening on " << DescribeAddress(bound) << std::endl;

    // All three matches are built, but only the one for the chosen scenario advances.
    // garbageRandom starts from the scenario's seed, so the same seed gives the same draws in
    // every run.
    const MatchSettings settings = SettingsForScenario(options.scenario, options.match);
    SimulatedMatch match(settings);
    PickupMatch pickup(options.match);
    TeamMatch teamMatch(options.match);
    std::mt19937 garbageRandom(settings.seed);
    const Clock::time_point start = Clock::now();
    // The double seconds become a steady_clock deadline. Without maxSeconds there is no deadline,
    // waitLimit stays null and ppoll waits for as long as it takes.
    const std::optional<Clock::time_point> stopAt =
        options.maxSeconds
            ? std::optional(start + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(*options.maxSeconds)))
            : std::nullopt;

    std::array<char, kMaxDatagramBytes> buffer;
    while (!StopRequested()) {
        timespec wait{};
        timespec* waitLimit = nullptr;
        if (stopAt) {
            // Clamped at zero so a passed deadline ends the loop before another wait. For example,
            // 2.5 s left gives tv_sec 2 and tv_nsec 500000000.
            const auto left = std::max(Clock::duration::zero(), *stopAt - Clock::now());
            if (left == Clock::duration::zero())
                break;
            const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
            wait.tv_sec = static_cast<time_t>(nanoseconds.count() / 1'000'000'000);
            wait.tv_nsec = static_cast<long>(nanoseconds.count() % 1'000'000'000);
            waitLimit = &wait;
        }
        pollfd readable{udp, POLLIN, 0};
        // A timeout returns 0 and a caught signal returns -1 (EINTR). In both cases the loop goes
        // back to the top, where StopRequested or the deadline check ends it.
        if (ppoll(&readable, 1, waitLimit, &waitMask) <= 0)
            continue; // timed out, or a signal: the loop condition decides

        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        // MSG_DONTWAIT makes a readiness that finds no datagram return at once, so the loop
        // returns to ppoll and can still see a stop.
        const ssize_t length = recvfrom(udp, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (length < 0)
            continue;
        const std::string_view datagram(buffer.data(), static_cast<std::size_t>(length));
        // Pings are checked before status requests. The scenario alone decides whether the
        // one-byte acknowledgement goes back.
        if (IsPingRequest(datagram)) {
            const bool answered = ScenarioAcknowledgesPing(options.scenario);
            if (options.verbose)
                std::cerr << (answered ? "ping" : "ignored ping") << " from "
                          << DescribeAddress(peer) << std::endl;
            if (answered)
                sendto(udp, &kAcknowledgement, 1, 0, reinterpret_cast<const sockaddr*>(&peer),
                       peerLength);
            continue;
        }
        // Anything that is neither a ping nor a status request gives no flags. It is logged in
        // verbose mode and then dropped without a reply.
        const std::optional<int> flags = ReadStatusRequest(datagram);
        if (options.verbose)
            std::cerr << (flags ? "status request" : "ignored datagram") << " from "
                      << DescribeAddress(peer) << ": " << PrintableBytes(datagram) << std::endl;
        if (!flags)
            continue;

        // The pickup scenario jumps to step elapsed / stepSeconds, so 12 s with a 5 s step is step
        // 2. The others use elapsed * speed as match seconds, so a speed of 0 keeps them at time
        // 0.
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        std::vector<std::string> replies;
        if (options.scenario == Scenario::Pickup) {
            pickup.GoToStep(static_cast<std::int64_t>(elapsed.count() / options.stepSeconds));
            replies =
                PackReplyDatagrams(StatusReplyPieces(pickup.ServerInfo(), pickup.Clients(), *flags),
                                   kServerPrintBufferBytes);
        } else if (options.scenario == Scenario::TeamMatch) {
            teamMatch.GoToTime(elapsed.count() * options.speed);
            replies = PackReplyDatagrams(
                StatusReplyPieces(teamMatch.ServerInfo(), teamMatch.Clients(), *flags),
                kServerPrintBufferBytes);
        } else {
            match.AdvanceTo(elapsed.count() * options.speed);
            replies = ScenarioReply(options.scenario, match, *flags, garbageRandom);
        }
        // Each datagram goes to the requester in the order produced. A failed sendto is not
        // retried.
        for (const std::string& reply : replies)
            sendto(udp, reply.data(), reply.size(), 0, reinterpret_cast<const sockaddr*>(&peer),
                   peerLength);
    }
    // Reached on a signal or the deadline; both count as a clean stop with exit code 0.
    close(udp);
    if (options.verbose)
        std::cerr << "stopped" << std::endl;
    return 0;
}
