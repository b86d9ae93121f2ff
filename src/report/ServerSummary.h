// SPDX-License-Identifier: GPL-2.0-or-later
// One row per server of a set asked at once (tallyhawk-query with several servers or a master):
// what a person choosing a game wants to see of each, the filters that narrow the rows, and
// their text and JSON forms. Standard library and the JSON library only.
#pragma once

#include "status/StatusWireFormat.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct ServerSummary
{
    std::string address; // "host:port", "[v6]:port"
    bool answered = false;
    // From the reply, as the server sent them (bytes); empty when it did not say.
    std::string hostname;
    std::string map;
    std::string phase; // the serverinfo "status" (KTX's match phase)
    std::int32_t players = 0;
    std::optional<std::int32_t> maxClients;
    std::optional<std::int32_t> spectators; // an extended reply's only
    std::vector<std::string> playerNames;   // for --player
    std::chrono::microseconds ping{0};      // request to first datagram
};

// The row of a server that answered with `replyText`, read with `layout`.
ServerSummary SummariseReply(std::string address, std::string_view replyText, StatusLayout layout,
                             std::chrono::microseconds ping);
// The row of a server that did not answer.
ServerSummary UnansweredServer(std::string address);

struct SummaryFilter
{
    std::optional<std::int32_t> minPlayers; // at least this many players
    std::string player; // a player whose readable name holds this text, any case; empty: any
};
// The readable name of the first player whose name holds `text` in any case, or nothing.
std::optional<std::string> FindPlayer(const ServerSummary& server, std::string_view text);
// Whether the row stays: servers that did not answer stay only while no filter is set.
bool Passes(const ServerSummary& server, const SummaryFilter& filter);

// Answered servers first, most players first, then the nearest; those that did not answer last;
// ties by address.
void SortSummaries(std::vector<ServerSummary>& servers);

// A table, one row per server, columns as wide as their widest value; `extended` adds the
// spectators. One byte of server text is one column, as in the standings table.
void WriteSummaryTable(std::ostream& out, const std::vector<ServerSummary>& servers, bool extended);
// {"asked":N,"answered":N,"servers":[{"address":"…","answered":true,"hostname":"…","map":"…",
//  "players":N,"maxclients":N|null,"spectators":N (extended only),"ping":MS,"phase":"…"|null},
//  …]}: one document on one line; strings as StandingsToJson writes them; a server that did
// not answer has "address" and "answered":false alone.
std::string SummariesToJson(const std::vector<ServerSummary>& servers, std::size_t asked,
                            std::size_t answered, bool extended);
