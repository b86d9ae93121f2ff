// SPDX-License-Identifier: GPL-2.0-or-later
// The rows of a set of servers: read from each reply, filtered, ordered, printed.
#include "report/ServerSummary.h"

#include "report/ByteText.h"
#include "report/JsonLine.h"
#include "report/JsonOutput.h"
#include "status/ReadableText.h"
#include "status/Standings.h"
#include "status/WatchEventTracker.h"

#include <algorithm>
#include <cctype>

namespace {

// Ping is kept in microseconds and rounded to the nearest millisecond: 12499 µs gives 12 and 12500
// µs gives 13. A server that did not answer shows an empty cell.
std::string PingText(const ServerSummary& server)
{
    return server.answered ? std::to_string((server.ping.count() + 500) / 1000) : std::string();
}

// The count shows as "5/16", or as "5" alone when the reply gave no maxclients. The cell is empty
// for a server that did not answer.
std::string PlayersText(const ServerSummary& server)
{
    if (!server.answered)
        return {};
    return std::to_string(server.players) +
           (server.maxClients ? "/" + std::to_string(*server.maxClients) : std::string());
}

} // namespace

ServerSummary SummariseReply(std::string address, std::string_view replyText, StatusLayout layout,
                             std::chrono::microseconds ping)
{
    // Only the model is used, so the reply is read with Skin mode and no team texts.
    const ReplyStandings standings = ReadReplyStandings(replyText, TeamMode::Skin, {}, layout);
    const StatusModel& model = standings.model;
    ServerSummary summary;
    summary.address = std::move(address);
    summary.answered = true;
    summary.hostname = ServerHostname(model.serverInfo);
    summary.map = ServerInfoValue(model.serverInfo, "map").value_or("");
    summary.phase = MatchStatusValue(model.serverInfo).value_or("");
    // A server flagged empty counts 0 players whatever its player count says, and a negative count
    // becomes 0.
    summary.players = model.serverEmpty ? 0 : std::max(model.playerCount, 0);
    summary.maxClients = ServerInfoNumber(model.serverInfo, "maxclients");
    // Spectators stay unset for a plain reply, which leaves the table cell empty. In the JSON they
    // appear only when extended, as 0 if unset.
    if (layout == StatusLayout::Extended)
        summary.spectators = static_cast<std::int32_t>(model.spectators.size());
    for (std::int32_t row = 0; row < summary.players; ++row)
        summary.playerNames.push_back(model.players[static_cast<std::size_t>(row)].name);
    summary.ping = ping;
    return summary;
}

// All other fields keep their defaults: answered false, no players, zero ping.
ServerSummary UnansweredServer(std::string address)
{
    ServerSummary summary;
    summary.address = std::move(address);
    return summary;
}

bool Passes(const ServerSummary& server, const SummaryFilter& filter)
{
    // A minimum-players filter drops every server that did not answer, whatever the minimum.
    if (filter.minPlayers && (!server.answered || server.players < *filter.minPlayers))
        return false;
    // An empty player text passes every row that got this far.
    if (filter.player.empty())
        return true;
    return FindPlayer(server, filter.player).has_value();
}

std::optional<std::string> FindPlayer(const ServerSummary& server, std::string_view text)
{
    // Both sides are lowercased in ASCII and the readable name is searched for the text as a
    // substring, so "ann" finds "Joanne". The first match in row order is returned in its readable
    // form.
    const std::string sought = AsciiLowerCase(std::string(text));
    for (const std::string& name : server.playerNames) {
        std::string readable = ReadableServerText(name);
        if (AsciiLowerCase(readable).find(sought) != std::string::npos)
            return readable;
    }
    return std::nullopt;
}

void SortSummaries(std::vector<ServerSummary>& servers)
{
    // Answered servers come first, then more players, then lower ping, then address as text. A
    // full tie can only be two rows with the same address.
    std::ranges::sort(servers, [](const ServerSummary& a, const ServerSummary& b) {
        if (a.answered != b.answered)
            return a.answered;
        if (a.players != b.players)
            return a.players > b.players;
        if (a.ping != b.ping)
            return a.ping < b.ping;
        return a.address < b.address;
    });
}

void WriteSummaryTable(std::ostream& out, const std::vector<ServerSummary>& servers, bool extended)
{
    struct Column
    {
        std::string heading;
        // A plain function pointer: only captureless lambdas and free functions fit.
        std::string (*cell)(const ServerSummary&);
        bool right = false;
    };
    std::vector<Column> columns = {
        {"Address", [](const ServerSummary& s) { return s.address; }},
        {"Hostname", [](const ServerSummary& s) { return ReadableServerText(s.hostname); }},
        {"Map", [](const ServerSummary& s) { return ReadableServerText(s.map); }},
        {"Players", PlayersText, true},
    };
    // Spectators is inserted before Ping, so column positions differ between extended and plain
    // tables.
    if (extended)
        columns.push_back({"Spectators",
                           [](const ServerSummary& s) {
                               return s.spectators ? std::to_string(*s.spectators) : std::string();
                           },
                           true});
    columns.push_back({"Ping", PingText, true});
    columns.push_back({"Phase", [](const ServerSummary& s) {
                           return s.answered ? ReadableServerText(s.phase)
                                             : std::string("(no reply)");
                       }});

    // Widths start at the headings' lengths and grow to the longest cell. Each is counted in bytes
    // of the cell before terminal conversion.
    std::vector<std::vector<std::string>> cells;
    std::vector<std::size_t> widths;
    for (const Column& column : columns)
        widths.push_back(column.heading.size());
    for (const ServerSummary& server : servers) {
        std::vector<std::string>& row = cells.emplace_back();
        for (std::size_t index = 0; index < columns.size(); ++index) {
            row.push_back(columns[index].cell(server));
            widths[index] = std::max(widths[index], row.back().size());
        }
    }
    const auto writeRow = [&](const std::vector<std::string>& row) {
        std::string line;
        for (std::size_t index = 0; index < row.size(); ++index) {
            // Padding comes from the raw byte count, not the converted text's length, so one byte
            // of server text keeps one column.
            const std::string padding(widths[index] - row[index].size(), ' ');
            const std::string cell = BytesToTerminalText(row[index]);
            const bool last = index + 1 == row.size();
            // Right-aligned cells are padded before the text. Left-aligned cells are padded after
            // it, except the last column, so lines carry no trailing spaces.
            line += columns[index].right ? padding + cell : cell + (last ? "" : padding);
            if (!last)
                line += "  ";
        }
        out << line << "\n";
    };
    std::vector<std::string> headings;
    for (const Column& column : columns)
        headings.push_back(column.heading);
    writeRow(headings);
    for (const std::vector<std::string>& row : cells)
        writeRow(row);
}

std::string SummariesToJson(const std::vector<ServerSummary>& servers, std::size_t asked,
                            std::size_t answered, bool extended)
{
    // The starting size allows a fixed head plus about 160 bytes per server.
    JsonLine json(128 + servers.size() * 160);
    json.BeginObject();
    json.Number("asked", static_cast<std::int64_t>(asked));
    json.Number("answered", static_cast<std::int64_t>(answered));
    json.Key("servers").BeginArray();
    for (const ServerSummary& server : servers) {
        json.BeginObject();
        json.Bytes("address", server.address);
        json.Bool("answered", server.answered);
        if (server.answered) {
            json.Bytes("hostname", server.hostname);
            json.Bytes("map", server.map);
            json.Number("players", server.players);
            if (server.maxClients)
                json.Number("maxclients", *server.maxClients);
            else
                json.Key("maxclients").Null();
            if (extended)
                json.Number("spectators", server.spectators.value_or(0));
            // The ping is rounded to milliseconds just as PingText does, so the table and the JSON
            // agree.
            json.Number("ping", (server.ping.count() + 500) / 1000);
            // An empty phase is written as null rather than an empty string.
            if (server.phase.empty())
                json.Key("phase").Null();
            else
                json.Bytes("phase", server.phase);
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    // The finished line passes through EscapeC1Controls before it is returned.
    return EscapeC1Controls(json.Take());
}
