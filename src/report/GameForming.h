// SPDX-License-Identifier: GPL-2.0-or-later
// "Tell me when a game forms": which servers of a fresh round of rows newly match what the person
// waits for (at least N players, or a player by name), given those that matched the round before,
// and the sentence that tells it. A server is told of once until it stops matching (fewer
// players, the player gone, no answer, no longer listed). Pure: no Qt, no clock.
#pragma once

#include "report/ServerSummary.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct GameWanted
{
    std::optional<std::int32_t> minPlayers; // at least this many players
    std::string player; // a player whose readable name holds this text, any case; empty: any
    // Nothing is wanted when neither is set: no server matches then.
    bool Any() const { return minPlayers.has_value() || !player.empty(); }
};

// Whether `server` is what is wanted: it answered and passes every part that is set.
bool MatchesWanted(const ServerSummary& server, const GameWanted& wanted);

struct FormingRound
{
    std::set<std::string> matching;    // addresses of every row that matches now
    std::vector<ServerSummary> formed; // rows that match now and did not before, in row order
};

// `before`: the addresses that matched the round before (FormingRound::matching).
FormingRound NewlyFormingGames(const std::set<std::string>& before,
                               const std::vector<ServerSummary>& rows, const GameWanted& wanted);

// "PLAYER is on HOSTNAME" when a player is wanted (the first matching player's readable name),
// else "A game is forming on HOSTNAME: 6 players"; the address stands in for an empty hostname.
// Readable text (ReadableServerText), one byte a character.
std::string FormingGameText(const ServerSummary& server, const GameWanted& wanted);
