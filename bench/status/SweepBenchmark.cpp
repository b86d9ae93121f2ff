// SPDX-License-Identifier: GPL-2.0-or-later
// The sweep's bookkeeping for 3,000 servers on a scripted clock, no sockets: what one listing of
// a large network costs the processor beyond the network itself (the send turns, the timers, the
// matching of replies and their joining). The simulated servers' own cost is included; it is a
// map insertion per datagram.

#include "SweepNetwork.h"
#include "status/ServerSweep.h"
#include "status/StatusWireFormat.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kServers = 3000;

std::string Datagram(const std::string& text)
{
    return std::string(kPrintHeader) + text + std::string(1, '\0');
}

// A fixed network: round trips from 10 to 300 ms, one server in ten silent, one in twenty
// answering in two datagrams, one in fifty losing its first request.
std::vector<ServerEndpoint> BuildNetwork(SweepNetwork& network)
{
    const std::string player = "1 20 30 40 \"player\" \"base\" 4 11\n";
    std::string body = "\\hostname\\bench\\map\\dm3\n";
    for (int count = 0; count < 8; ++count)
        body += player;
    const std::vector<std::string> whole = {Datagram(body)};
    const std::vector<std::string> split = {
        Datagram(body + std::string(kServerPrintBufferBytes - body.size() - 1, 'x') + "\n"),
        Datagram(player)};

    std::vector<ServerEndpoint> servers;
    for (std::size_t index = 0; index < kServers; ++index) {
        const ServerEndpoint server{0x0A000000u + static_cast<std::uint32_t>(index), 27500};
        servers.push_back(server);
        SimulatedServer behaviour{.roundTrip = 10ms + 97us * static_cast<int>(index % 3000),
                                  .reply = index % 20 == 7 ? split : whole};
        behaviour.silent = index % 10 == 3;
        if (index % 50 == 11)
            behaviour.lost = {1};
        network.Add(server, std::move(behaviour));
    }
    return servers;
}

void BM_SweepThreeThousandServers(benchmark::State& state)
{
    const ServerSweepSettings settings{.sendInterval = std::chrono::microseconds(state.range(0)),
                                       .window = static_cast<std::size_t>(state.range(1))};
    std::size_t answered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SweepNetwork network(SweepNetwork::FinishTimes::Ignored);
        const std::vector<ServerEndpoint> servers = BuildNetwork(network);
        state.ResumeTiming();

        ServerSweep sweep(servers, settings);
        network.Run(sweep);
        answered = sweep.Progress().answered;
        benchmark::DoNotOptimize(sweep.Results().data());
    }
    state.counters["answered"] = static_cast<double>(answered);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kServers));
}
// Arguments: the send interval in microseconds, the window.
BENCHMARK(BM_SweepThreeThousandServers)
    ->Args({5000, 128})
    ->Args({1000, 128})
    ->Args({0, 3000})
    ->Unit(benchmark::kMillisecond);

} // namespace
