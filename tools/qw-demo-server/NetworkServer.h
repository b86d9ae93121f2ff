// SPDX-License-Identifier: GPL-2.0-or-later
// One server of the demo network: its look (hostname, map, slots, players) drawn from the seed and
// its place in the network, its match, and how late and in what order its datagrams leave.
// Deterministic for a given seed; single-threaded.
#pragma once

#include "qw-demo-server/SimulatedMatch.h"

#include <chrono>
#include <random>
#include <string>
#include <vector>

using NetworkClock = std::chrono::steady_clock;

// What the options make of the network. "Every K-th" counts from 1: with K = 10 the 10th, 20th,
// ... server; 0 picks none. A server both silent and far or split is silent.
struct NetworkShape
{
    unsigned servers = 0;
    unsigned silentEvery = 0;     // never answers, not even a ping
    double delayMilliseconds = 0; // every answer this late
    double jitter = 0;            // each answer's delay varies by up to this fraction either way
    unsigned farEvery = 0;        // these answer farDelayMilliseconds late instead
    double farDelayMilliseconds = 300;
    unsigned splitEvery = 0; // busy: long player names, the reply in two datagrams
};

struct ServerProfile
{
    std::string hostname; // unique in the network: it ends in the server's number
    std::string map;
    int maxClients = 16;
    MatchSettings match;
    bool silent = false;
    double delayMilliseconds = 0; // before jitter
};

// The profile of the server at index (0 for the first) in the network; match gives the teams,
// bots and seed every server starts from.
ServerProfile ProfileOfServer(const NetworkShape& shape, const MatchSettings& match,
                              unsigned index);

class NetworkServer
{
public:
    NetworkServer(const ServerProfile& profile, double jitter);

    bool Silent() const { return profile.silent; }

    // The datagrams that answer a status request with these flags, the match played on to
    // matchSeconds.
    std::vector<std::string> StatusReply(int flags, double matchSeconds);

    // When a datagram that this server sends at now arrives: its delay with jitter, but never
    // before one it sent earlier, as a server answers requests in the order they come and a path
    // keeps that order (the acknowledgement of a ping sent after a status request must follow
    // the reply).
    NetworkClock::time_point DueTime(NetworkClock::time_point now, std::mt19937& random);

private:
    ServerProfile profile;
    double jitter;
    SimulatedMatch match;
    NetworkClock::time_point lastDue;
};
