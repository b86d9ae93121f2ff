// SPDX-License-Identifier: GPL-2.0-or-later
// A team match, red against blue, as a KTX server plays it, on a clock: "Standby" while players
// join and ready up, "Countdown", a match counting its minutes (then its last seconds) down, the
// score screen holding the final frags; then the frags reset, the bots leave and a new round
// begins. Each moment is computed from its time alone, so the server can jump to any time.
#pragma once

#include "qw-demo-server/SimulatedClient.h"
#include "qw-demo-server/SimulatedMatch.h"

#include <cstdint>
#include <string>
#include <vector>

class TeamMatch
{
public:
    // settings.players play (clamped to 2 to kMaxPlayers), the last settings.bots of them bots,
    // the first (red) in blue's bottom colour; settings.seed picks the names, the pings and the
    // frags. settings.teams is not read: the match is always red against blue.
    explicit TeamMatch(const MatchSettings& settings);

    // The server as it stands this many seconds after it started. What is below 0 or not a
    // number reads as 0.
    void GoToTime(double seconds);

    const std::vector<SimulatedClient>& Clients() const { return clients; }
    std::vector<ServerInfoPair> ServerInfo() const;

    static constexpr int kStandbySeconds = 20;
    static constexpr int kCountdownSeconds = 10;
    static constexpr int kMatchSeconds = 3 * 60;
    static constexpr int kScoreSeconds = 10;
    static constexpr int kRoundSeconds =
        kStandbySeconds + kCountdownSeconds + kMatchSeconds + kScoreSeconds;
    static constexpr int kSpectators = 2;
    static constexpr int kMaxPlayers = kMaxClients - kSpectators;

private:
    SimulatedClient Player(int index, std::int64_t round) const;
    void PlayMatchSeconds(int seconds, std::int64_t round);

    int players;
    int bots;
    unsigned seed;
    std::vector<std::string> names; // by player index; the bots' last
    std::vector<int> basePings;     // by player index, then the spectators
    std::vector<SimulatedClient> clients;
    std::string status = "Standby";
    bool running = false; // the hostname names the teams while the match runs
};
