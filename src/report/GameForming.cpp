// SPDX-License-Identifier: GPL-2.0-or-later
// The servers where a wanted game has newly formed, and the words for each.
#include "report/GameForming.h"

#include "status/ReadableText.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lowered(std::string text)
{
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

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
    if (!wanted.player.empty()) {
        const std::string sought = Lowered(wanted.player);
        for (const std::string& name : server.playerNames) {
            const std::string readable = ReadableServerText(name);
            if (Lowered(readable).find(sought) != std::string::npos)
                return readable + " is on " + hostname;
        }
    }
    return "A game is forming on " + hostname + ": " + std::to_string(server.players) +
           (server.players == 1 ? " player" : " players");
}
