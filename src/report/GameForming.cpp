// SPDX-License-Identifier: GPL-2.0-or-later
// The servers where a wanted game has newly formed, and the words for each.
#include "report/GameForming.h"

#include "status/ReadableText.h"

#include <algorithm>

bool MatchesWanted(const ServerSummary& server, const GameWanted& wanted)
{
    // Passes keeps a silent server while no filter is set; a silent server is no game.
    return wanted.Any() && server.answered &&
           Passes(server, SummaryFilter{wanted.minPlayers, wanted.player});
}

FormingRound NewlyFormingGames(const std::set<std::string>& before,
                               const std::vector<ServerSummary>& rows, const GameWanted& wanted)
{
    FormingRound round;
    for (const ServerSummary& server : rows) {
        if (!MatchesWanted(server, wanted))
            continue;
        // A server listed twice is told of once.
        if (round.matching.insert(server.address).second && !before.contains(server.address))
            round.formed.push_back(server);
    }
    return round;
}

std::string FormingGameText(const ServerSummary& server, const GameWanted& wanted)
{
    const std::string hostname =
        server.hostname.empty() ? server.address : ReadableServerText(server.hostname);
    if (!wanted.player.empty())
        if (const std::optional<std::string> player = FindPlayer(server, wanted.player))
            return *player + " is on " + hostname;
    return "A game is forming on " + hostname + ": " + std::to_string(server.players) +
           (server.players == 1 ? " player" : " players");
}
