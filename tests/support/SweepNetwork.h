// SPDX-License-Identifier: GPL-2.0-or-later
// A simulated network for the sweep's tests and benchmark: servers that answer each request
// after their round trip (or lose it), on a scripted clock that jumps to the sweep's next wake
// or the next arrival, whichever is first. No sockets, no real time. Header only, status core
// only.
#pragma once

#include "status/ServerSweep.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// How one simulated server treats the requests it gets.
struct SimulatedServer
{
    std::chrono::microseconds roundTrip{10'000};
    // Its reply, datagrams sent back to back: the first after the round trip, each further one
    // `spacing` after the one before.
    std::vector<std::string> reply{};
    std::chrono::microseconds spacing{200};
    // Requests (1 the first) lost on the way, there or back; every one when silent.
    std::set<int> lost{};
    bool silent = false;
};

class SweepNetwork
{
public:
    using Clock = ServerSweep::Clock;

    enum class FinishTimes
    {
        Recorded, // FinishedAt answers; each outcome costs a look over every result
        Ignored,  // for the benchmark, which measures the sweep and not the fixture
    };
    explicit SweepNetwork(FinishTimes finishTimes = FinishTimes::Recorded)
        : finishTimes(finishTimes)
    {}

    // The scripted clock's start: far from the clock's epoch, so that nothing is near zero.
    static constexpr Clock::time_point kStart = Clock::time_point{} + std::chrono::hours{1};

    void Add(const ServerEndpoint& server, SimulatedServer behaviour)
    {
        servers[EndpointKey(server)] = std::move(behaviour);
    }
    // A datagram that arrives at `at` whether asked or not.
    void Inject(const ServerEndpoint& from, std::string datagram, Clock::time_point at)
    {
        arrivals.emplace(at, Arrival{from, std::move(datagram)});
    }

    struct Request
    {
        Clock::time_point at;
        ServerEndpoint to;
    };

    // Runs the sweep from kStart to its end, the caller waking `lateBy` after each wake the sweep
    // asks for (arrivals are taken when they come). Stops after maxSteps steps, lest a sweep that
    // never ends hang the test.
    void Run(ServerSweep& sweep, std::chrono::microseconds lateBy = {},
             std::size_t maxSteps = 10'000'000)
    {
        sweep.Start(kStart);
        Clock::time_point now = kStart;
        for (std::size_t step = 0; step < maxSteps && !sweep.Done(); ++step) {
            while (!arrivals.empty() && arrivals.begin()->first <= now) {
                const auto first = arrivals.begin();
                sweep.OnDatagram(first->second.from, first->second.datagram, first->first);
                arrivals.erase(first);
            }
            for (const SweepSend& send : sweep.DueSends(now))
                Deliver(send, now);
            NoteFinished(sweep, now);
            if (sweep.Done())
                break;
            const std::optional<Clock::time_point> wake = sweep.NextWake();
            std::optional<Clock::time_point> next;
            if (wake)
                next = std::max(now, *wake + lateBy);
            if (!arrivals.empty() && (!next || arrivals.begin()->first < *next))
                next = arrivals.begin()->first;
            if (!next)
                break;
            now = *next;
        }
        endedAt = now;
    }

    const std::vector<Request>& Requests() const { return requests; }
    std::vector<Clock::time_point> RequestsTo(const ServerEndpoint& server) const
    {
        std::vector<Clock::time_point> times;
        for (const Request& request : requests)
            if (request.to == server)
                times.push_back(request.at);
        return times;
    }
    // When each server's outcome became known, by EndpointKey.
    std::optional<Clock::time_point> FinishedAt(const ServerEndpoint& server) const
    {
        const auto found = finishedAt.find(EndpointKey(server));
        if (found == finishedAt.end())
            return std::nullopt;
        return found->second;
    }
    Clock::time_point EndedAt() const { return endedAt; }

private:
    struct Arrival
    {
        ServerEndpoint from;
        std::string datagram;
    };

    void Deliver(const SweepSend& send, Clock::time_point now)
    {
        requests.push_back({now, send.to});
        const int number = ++requestsSent[EndpointKey(send.to)];
        const auto found = servers.find(EndpointKey(send.to));
        if (found == servers.end())
            return;
        const SimulatedServer& server = found->second;
        if (server.silent || server.lost.contains(number))
            return;
        Clock::time_point at = now + server.roundTrip;
        for (const std::string& datagram : server.reply) {
            arrivals.emplace(at, Arrival{send.to, datagram});
            at += server.spacing;
        }
    }

    void NoteFinished(const ServerSweep& sweep, Clock::time_point now)
    {
        if (finishTimes == FinishTimes::Ignored || sweep.Progress().finished == finishedAt.size())
            return;
        for (const SweepResult& result : sweep.Results())
            if (result.outcome != SweepOutcome::Pending)
                finishedAt.try_emplace(EndpointKey(result.server), now);
    }

    FinishTimes finishTimes;
    std::map<std::uint64_t, SimulatedServer> servers;
    std::multimap<Clock::time_point, Arrival> arrivals; // equal times in the order sent
    std::vector<Request> requests;
    std::map<std::uint64_t, int> requestsSent;
    std::map<std::uint64_t, Clock::time_point> finishedAt;
    Clock::time_point endedAt = kStart;
};
