// SPDX-License-Identifier: GPL-2.0-or-later
// How a team text is matched against a player: by bottom colour number, by skin name, or by the
// team an extended reply gives.
#pragma once

#include <array>
#include <cstdint>
#include <string>

enum class TeamMode
{
    Color,
    Skin,
    Team, // tallyhawk-query --extended only; the window offers Color and Skin
};

// One text per team, for teams 1 to 3 in that order.
using TeamTexts = std::array<std::string, 3>;

// The window's team setup as one value, the mode shown and every mode's entries, so that a
// server's setup can be kept and given back as the person left it.
struct TeamSetup
{
    TeamMode mode = TeamMode::Skin;
    std::array<std::int32_t, 3> colors{}; // Color mode's entries, bottom colour numbers
    std::array<std::string, 3> skins;     // Skin mode's entries
    TeamTexts teams;                      // Team mode's entries
    bool operator==(const TeamSetup&) const = default;
};
