// SPDX-License-Identifier: GPL-2.0-or-later
// The server's teams from the players' team fields, and the filling rule of the team texts.
#include "status/ServerTeams.h"

#include <algorithm>
#include <map>
#include <utility>

std::vector<std::string> ServerTeams(const StatusModel& model)
{
    // A map keeps the teams in byte order (std::string compares its chars as unsigned), which a
    // stable sort by count then keeps among equal counts.
    std::map<std::string, int> players;
    const int rows = std::clamp(model.playerCount, 0, kMaxPlayers);
    for (int row = 0; row < rows; ++row) {
        const std::string& team = model.players[static_cast<std::size_t>(row)].team;
        if (!team.empty())
            ++players[team];
    }
    std::vector<std::pair<std::string, int>> counted(players.begin(), players.end());
    std::stable_sort(counted.begin(), counted.end(), [](const auto& left, const auto& right) {
        return left.second > right.second;
    });
    std::vector<std::string> teams;
    teams.reserve(counted.size());
    for (auto& [team, count] : counted)
        teams.push_back(std::move(team));
    return teams;
}

std::optional<TeamTexts> TeamTextsToFill(const TeamTexts& fields,
                                         const std::optional<TeamTexts>& lastFilled,
                                         const StatusModel& model)
{
    const std::vector<std::string> teams = ServerTeams(model);
    if (teams.empty())
        return std::nullopt;
    const auto isServerTeam = [&teams](const std::string& text) {
        return !text.empty() && std::find(teams.begin(), teams.end(), text) != teams.end();
    };
    const bool allEmpty = std::all_of(fields.begin(), fields.end(),
                                      [](const std::string& text) { return text.empty(); });
    if (!allEmpty) {
        const bool untouched = lastFilled && fields == *lastFilled;
        if (!untouched)
            return std::nullopt;
        if (std::any_of(fields.begin(), fields.end(), isServerTeam)) {
            // The same match: a team that came after the filling (players join one by one)
            // takes a field the filling left empty; the filled ones stay where they are.
            TeamTexts grown = fields;
            bool added = false;
            for (const std::string& team : teams) {
                if (std::find(grown.begin(), grown.end(), team) != grown.end())
                    continue;
                const auto free = std::find(grown.begin(), grown.end(), std::string());
                if (free == grown.end())
                    break;
                *free = team;
                added = true;
            }
            return added ? std::optional(grown) : std::nullopt;
        }
    }
    TeamTexts filled;
    std::copy_n(teams.begin(), std::min(teams.size(), filled.size()), filled.begin());
    return filled;
}
