// SPDX-License-Identifier: GPL-2.0-or-later
// The standings as Markdown (GitHub-flavoured tables).
#include "report/MarkdownOutput.h"

#include "report/ByteText.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Any ASCII punctuation may be backslash-escaped in Markdown; these are the ones that act
// inside a table cell. Readable text holds no line break.
std::string Cell(std::string_view utf8)
{
    std::string cell;
    for (const char c : utf8) {
        if (std::string_view("\\|`*_[]<>&~").find(c) != std::string_view::npos)
            cell += '\\';
        cell += c;
    }
    return cell;
}

void WriteServerInfo(std::ostream& out, const ServerInfoTable& info)
{
    out << "| Key | Value |\n|---|---|\n";
    for (std::int32_t pair = 0; pair < info.infoCount; ++pair)
        out << "| " << Cell(ReadableTextUtf8(info.infoKeys[pair])) << " | "
            << Cell(ReadableTextUtf8(info.infoValues[pair])) << " |\n";
}

// An extended reply adds each player's team as the last column.
void WritePlayers(std::ostream& out, const StatusModel& model, StatusLayout layout)
{
    const bool extended = layout == StatusLayout::Extended;
    out << "| Name | Frags | Ping | Skin | Top | Bottom | Minutes |" << (extended ? " Team |" : "")
        << "\n|---|--:|--:|---|--:|--:|--:|" << (extended ? "---|" : "") << "\n";
    for (std::int32_t row = 0; row < model.playerCount; ++row) {
        const PlayerEntry& player = model.players[row];
        out << "| " << Cell(ReadableTextUtf8(player.name)) << " | " << player.frags << " | "
            << player.ping << " | " << Cell(ReadableTextUtf8(player.skin)) << " | "
            << player.topColor << " | " << player.bottomColor << " | " << player.minutes << " |";
        if (extended)
            out << " " << Cell(ReadableTextUtf8(player.team)) << " |";
        out << "\n";
    }
}

// An extended reply's spectators as a table of their own, named by its first column, as the text
// table lists them apart: no frags, never in the totals.
void WriteSpectators(std::ostream& out, const std::vector<PlayerEntry>& spectators)
{
    out << "| Spectator | Ping | Skin | Top | Bottom | Minutes | Team |\n"
           "|---|--:|---|--:|--:|--:|---|\n";
    for (const PlayerEntry& spectator : spectators)
        out << "| " << Cell(ReadableTextUtf8(spectator.name)) << " | " << spectator.ping << " | "
            << Cell(ReadableTextUtf8(spectator.skin)) << " | " << spectator.topColor << " | "
            << spectator.bottomColor << " | " << spectator.minutes << " | "
            << Cell(ReadableTextUtf8(spectator.team)) << " |\n";
}

void WriteTotals(std::ostream& out, const AnsweredReply& reply)
{
    const StandingsTotals& totals = reply.standings.totals;
    out << "| Totals | |\n|---|--:|\n";
    out << "| Total frags | " << totals.totalFrags << " |\n";
    for (std::size_t team = 0; team < totals.teamTotal.size(); ++team) {
        out << "| Team " << team + 1;
        if (!reply.teamTexts[team].empty())
            out << " (" << Cell(BytesToTerminalText(reply.teamTexts[team])) << ")";
        out << " | " << totals.teamTotal[team] << " |\n";
    }
    out << "| Longest time (min) | " << totals.longestMinutes << " |\n";
}

} // namespace

void WriteStandingsMarkdown(std::ostream& out, const AnsweredReply& reply)
{
    WriteServerInfo(out, reply.standings.model.serverInfo);
    out << "\n";
    WritePlayers(out, reply.standings.model, reply.layout);
    out << "\n";
    if (reply.layout == StatusLayout::Extended) {
        WriteSpectators(out, reply.standings.model.spectators);
        out << "\n";
    }
    WriteTotals(out, reply);
}
