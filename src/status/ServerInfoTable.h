// SPDX-License-Identifier: GPL-2.0-or-later
// The serverinfo key/value pairs of a status reply, in reply order. Keys may repeat; empty keys
// and values are stored like any other. Slots at or beyond infoCount are never read.
#pragma once

#include <array>
#include <charconv>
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

// The value of the first pair with this key as a whole decimal number ("16" for maxclients), or
// none when the key is absent or its value is not one.
inline std::optional<std::int32_t> ServerInfoNumber(const ServerInfoTable& table,
                                                    std::string_view key)
{
    const std::optional<std::string_view> text = ServerInfoValue(table, key);
    std::int32_t value = 0;
    if (!text)
        return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return value;
}
