// SPDX-License-Identifier: GPL-2.0-or-later
// TeamSetup: the window's team setup as one value, the mode shown and every mode's entries, so
// that a server's setup can be kept and given back as the person left it.
#pragma once

#include "status/TeamMode.h"

#include <array>
#include <cstdint>
#include <string>

struct TeamSetup
{
    TeamMode mode = TeamMode::Skin;
    std::array<std::int32_t, 3> colors{}; // Color mode's entries, bottom colour numbers
    std::array<std::string, 3> skins;     // Skin mode's entries
    TeamTexts teams;                      // Team mode's entries
    bool operator==(const TeamSetup&) const = default;
};
