// SPDX-License-Identifier: GPL-2.0-or-later
// The standings as a text table for the terminal: one byte of server text is one column.
#include "report/TextOutput.h"

#include "report/ByteText.h"
#include "report/LocalTime.h"
#include "status/ReadableText.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Text padded to a width counted in bytes: one byte is one column on the terminal.
std::string Padded(std::string_view bytes, std::size_t width)
{
    return BytesToTerminalText(bytes) + std::string(width - std::min(width, bytes.size()), ' ');
}

std::string RightAligned(std::string_view text, std::size_t width)
{
    return std::string(width - std::min(width, text.size()), ' ') + std::string(text);
}

// A right-aligned column of numbers, as wide as its heading (or a set least width) or its widest
// value, whichever is wider: a number may take 11 columns (-2147483648).
struct NumberColumn
{
    std::string_view heading;
    std::int32_t PlayerEntry::*field;
    std::size_t width = heading.size();
};

void WriteServerInfo(std::ostream& out, const ServerInfoTable& info)
{
    out << "Server settings\n";
    if (info.infoCount == 0)
        out << "  (none)\n";
    std::size_t keyWidth = 0;
    for (std::int32_t pair = 0; pair < info.infoCount; ++pair)
        keyWidth = std::max(keyWidth, info.infoKeys[pair].size());
    for (std::int32_t pair = 0; pair < info.infoCount; ++pair)
        out << "  " << Padded(info.infoKeys[pair], keyWidth) << "  "
            << ReadableTextUtf8(info.infoValues[pair]) << "\n";
}

// The mark after a name in an extended reply whose server tells client types: bots are marked,
// and so is a client whose type it did not give, so that an unmarked name is one it called human.
std::string_view ClientTypeMark(ClientType type)
{
    switch (type) {
    case ClientType::Bot:
        return " (bot)";
    case ClientType::Unknown:
        return " (?)";
    case ClientType::Human:
        break;
    }
    return {};
}

// The rows of players (or spectators) under a heading. An extended reply adds the team column
// and the client type's mark after the name; spectators have no frags to show.
void WriteClients(std::ostream& out, const char* heading, const PlayerEntry* rows,
                  std::size_t count, StatusLayout layout, bool typesTold, bool spectators)
{
    out << "\n" << heading << "\n";
    if (count == 0) {
        out << "  (none)\n";
        return;
    }
    const bool extended = layout == StatusLayout::Extended;
    const auto mark = [extended, typesTold](const PlayerEntry& client) {
        return extended && typesTold ? ClientTypeMark(client.clientType) : std::string_view{};
    };
    NumberColumn frags{"Frags", &PlayerEntry::frags};
    NumberColumn ping{"Ping", &PlayerEntry::ping, 5}; // room for a four-digit ping
    NumberColumn top{"Top", &PlayerEntry::topColor};
    NumberColumn bottom{"Bottom", &PlayerEntry::bottomColor};
    NumberColumn minutes{"Minutes", &PlayerEntry::minutes};
    NumberColumn* const numbers[] = {&frags, &ping, &top, &bottom, &minutes};
    std::size_t nameWidth = 4;
    std::size_t skinWidth = 4;
    for (std::size_t row = 0; row < count; ++row) {
        nameWidth = std::max(nameWidth, rows[row].name.size() + mark(rows[row]).size());
        skinWidth = std::max(skinWidth, rows[row].skin.size());
        for (NumberColumn* column : numbers)
            column->width =
                std::max(column->width, std::to_string(rows[row].*column->field).size());
    }
    // Each cell, the headings too, is written as the same pieces: two spaces before every column.
    const auto number = [](const NumberColumn& column, std::string_view text) {
        return "  " + RightAligned(text, column.width);
    };
    out << "  " << Padded("Name", nameWidth);
    if (!spectators)
        out << number(frags, frags.heading);
    out << number(ping, ping.heading) << "  " << Padded("Skin", skinWidth)
        << number(top, top.heading) << number(bottom, bottom.heading)
        << number(minutes, minutes.heading) << (extended ? "  Team" : "") << "\n";
    for (std::size_t row = 0; row < count; ++row) {
        const PlayerEntry& player = rows[row];
        const std::string name = ReadableServerText(player.name) + std::string(mark(player));
        out << "  " << Padded(name, nameWidth);
        if (!spectators)
            out << number(frags, std::to_string(player.frags));
        out << number(ping, std::to_string(player.ping)) << "  "
            << Padded(ReadableServerText(player.skin), skinWidth)
            << number(top, std::to_string(player.topColor))
            << number(bottom, std::to_string(player.bottomColor))
            << number(minutes, std::to_string(player.minutes));
        // The last column: no padding after it.
        if (extended)
            out << "  " << Padded(ReadableServerText(player.team), 0);
        out << "\n";
    }
}

void WritePlayers(std::ostream& out, const StatusModel& model, StatusLayout layout)
{
    const std::size_t count =
        model.serverEmpty ? 0 : static_cast<std::size_t>(std::max(model.playerCount, 0));
    const auto told = [](const PlayerEntry& client) {
        return client.clientType != ClientType::Unknown;
    };
    const bool typesTold =
        std::any_of(model.players.begin(), model.players.begin() + count, told) ||
        std::ranges::any_of(model.spectators, told);
    WriteClients(out, "Players", model.players.data(), count, layout, typesTold, false);
    if (layout != StatusLayout::Extended)
        return;
    WriteClients(out, "Spectators", model.spectators.data(), model.spectators.size(), layout,
                 typesTold, true);
    // A server that tells no client's type (mvdsv 0.35 among them) is said so once, rather than
    // with a mark on every name.
    if (!typesTold && (count > 0 || !model.spectators.empty()))
        out << "\n(The server does not say which players are bots.)\n";
}

void WriteTotals(std::ostream& out, const AnsweredReply& reply)
{
    const StandingsTotals& totals = reply.standings.totals;
    out << "\nTotal frags   " << totals.totalFrags << "\n";
    for (std::size_t team = 0; team < totals.teamTotal.size(); ++team) {
        out << "Team " << team + 1 << "        " << totals.teamTotal[team];
        if (!reply.teamTexts[team].empty())
            out << "  (" << BytesToTerminalText(reply.teamTexts[team]) << ")";
        out << "\n";
    }
    out << "Longest time  " << totals.longestMinutes << " min\n";
}

} // namespace

void WriteStandingsText(std::ostream& out, const AnsweredReply& reply)
{
    WriteServerInfo(out, reply.standings.model.serverInfo);
    WritePlayers(out, reply.standings.model, reply.layout);
    WriteTotals(out, reply);
}

void WriteStandingsSummary(std::ostream& out, const AnsweredReply& reply, std::string_view address)
{
    out << address;
    const std::string_view hostname = ServerHostname(reply.standings.model.serverInfo);
    if (!hostname.empty())
        out << "  " << ReadableTextUtf8(hostname);
    out << "  " << FormatLocalDateTime(reply.time) << "\n";
    WritePlayers(out, reply.standings.model, reply.layout);
    WriteTotals(out, reply);
}

std::string WatchEventToText(const WatchEvent& event, const std::string& time)
{
    std::string details;
    switch (event.kind) {
    case WatchEventKind::Join:
    case WatchEventKind::Leave:
        if (event.players.size() > 1)
            details = std::to_string(event.players.size()) + " players: ";
        for (std::size_t index = 0; index < event.players.size(); ++index)
            details += (index > 0 ? ", " : "") + ReadableTextUtf8(event.players[index].name) +
                       " (user id " + std::to_string(event.players[index].userId) + ")";
        break;
    case WatchEventKind::Players:
        details = std::to_string(event.playerCount) + " players";
        break;
    case WatchEventKind::Full:
        details = std::to_string(event.playerCount) + " of " + std::to_string(event.threshold) +
                  " players";
        break;
    case WatchEventKind::MatchStart:
    case WatchEventKind::MatchEnd:
        details = event.status.empty() ? "(no status)" : ReadableTextUtf8(event.status);
        break;
    }
    return time + "  " + WatchEventName(event) + "  " + details;
}
