// SPDX-License-Identifier: GPL-2.0-or-later
// The serverinfo key/value pairs of a status reply, in reply order. Keys may repeat; empty keys
// and values are stored like any other. Slots at or beyond infoCount are never read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kMaxServerInfoPairs = 25;

struct ServerInfoTable
{
    std::array<std::string, kMaxServerInfoPairs> infoKeys;
    std::array<std::string, kMaxServerInfoPairs> infoValues; // same index as its key
    std::int32_t infoCount = 0;                              // 0 to kMaxServerInfoPairs
};

// The value of the first pair with this key, or none.
inline std::optional<std::string_view> ServerInfoValue(const ServerInfoTable& table,
                                                       std::string_view key)
{
    for (std::int32_t pair = 0; pair < table.infoCount; ++pair)
        if (std::string_view(table.infoKeys[pair]) == key)
            return table.infoValues[pair];
    return std::nullopt;
}
