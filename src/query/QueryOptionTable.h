// SPDX-License-Identifier: GPL-2.0-or-later
// The long options of tallyhawk-query: the one table that both reading the command line and
// its help go by.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The enumerator order must match the rows of kQueryOptions, because ids are used as indexes into
// it. A new enumerator needs a row at the same position, plus a case in OptionHelp and in Apply.
enum class QueryOptionId
{
    FromFile,
    Json,
    Raw,
    Format,
    TeamMode,
    Team1,
    Team2,
    Team3,
    Timeout,
    Watch,
    Count,
    Record,
    Events,
    Until,
    NoFence,
    Extended,
    Master,
    Masters,
    MinPlayers,
    Player,
    Help,
    Version,
};

// name is matched exactly, with its dashes. A non-empty valueName makes the parser take a value,
// either after '=' or from the next argument, and is printed after the name in the help.
struct QueryOptionSpec
{
    std::string_view name;
    QueryOptionId id;
    std::string_view valueName; // empty for a flag
};

// In the order --help lists them.
inline constexpr std::array kQueryOptions{
    QueryOptionSpec{"--from-file", QueryOptionId::FromFile, "PATH"},
    QueryOptionSpec{"--json", QueryOptionId::Json, ""},
    QueryOptionSpec{"--raw", QueryOptionId::Raw, ""},
    QueryOptionSpec{"--format", QueryOptionId::Format, "FORMAT"},
    QueryOptionSpec{"--team-mode", QueryOptionId::TeamMode, "MODE"},
    QueryOptionSpec{"--team1", QueryOptionId::Team1, "T"},
    QueryOptionSpec{"--team2", QueryOptionId::Team2, "T"},
    QueryOptionSpec{"--team3", QueryOptionId::Team3, "T"},
    QueryOptionSpec{"--timeout", QueryOptionId::Timeout, "SECONDS"},
    QueryOptionSpec{"--watch", QueryOptionId::Watch, "SECONDS"},
    QueryOptionSpec{"--count", QueryOptionId::Count, "N"},
    QueryOptionSpec{"--record", QueryOptionId::Record, "FILE"},
    QueryOptionSpec{"--events", QueryOptionId::Events, ""},
    QueryOptionSpec{"--until", QueryOptionId::Until, "EVENT"},
    QueryOptionSpec{"--no-fence", QueryOptionId::NoFence, ""},
    QueryOptionSpec{"--extended", QueryOptionId::Extended, ""},
    QueryOptionSpec{"--master", QueryOptionId::Master, "HOST[:PORT]"},
    QueryOptionSpec{"--masters", QueryOptionId::Masters, ""},
    QueryOptionSpec{"--min-players", QueryOptionId::MinPlayers, "N"},
    QueryOptionSpec{"--player", QueryOptionId::Player, "NAME"},
    QueryOptionSpec{"--help", QueryOptionId::Help, ""},
    QueryOptionSpec{"--version", QueryOptionId::Version, ""},
};

// The table is indexed by QueryOptionId.
constexpr bool InQueryOptionIdOrder()
{
    // Evaluated at compile time through the static_assert below. Any row out of place stops the
    // build.
    for (std::size_t index = 0; index < kQueryOptions.size(); ++index)
        if (static_cast<std::size_t>(kQueryOptions[index].id) != index)
            return false;
    return true;
}
static_assert(InQueryOptionIdOrder());

// Constant-time lookup, which holds only because of the order invariant checked above.
inline const QueryOptionSpec& QueryOptionSpecOf(QueryOptionId id)
{
    return kQueryOptions[static_cast<std::size_t>(id)];
}
