// SPDX-License-Identifier: GPL-2.0-or-later
// The players as RFC 4180 CSV.
#include "report/CsvOutput.h"

#include "report/ByteText.h"

#include <string>
#include <string_view>

namespace {

// Readable names hold no CR or LF (controls read '_'), but a comma or a quote may be in any.
std::string Quoted(std::string_view utf8)
{
    std::string field = "\"";
    for (const char c : utf8) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

// Server text in a text cell: readable, and never read as a formula.
std::string TextField(std::string_view bytes)
{
    return Quoted(SpreadsheetText(ReadableTextUtf8(bytes)));
}

// An extended reply adds the team and whether the row is a spectator's; a spectator has no frags.
void WriteRow(std::ostream& out, const PlayerEntry& client, bool extended, bool spectator)
{
    out << client.userId << ',' << TextField(client.name) << ',';
    if (!spectator)
        out << client.frags;
    out << ',' << client.ping << ',' << TextField(client.skin) << ',' << client.topColor << ','
        << client.bottomColor << ',' << client.minutes;
    if (extended)
        out << ',' << TextField(client.team) << ',' << (spectator ? "yes" : "no");
    out << "\r\n";
}

} // namespace

void WriteStandingsCsv(std::ostream& out, const AnsweredReply& reply)
{
    // The header's names are quoted, which they need not be, because Gnumeric guesses a .csv
    // file's separator around the first quoted field, preferring a line that starts with one:
    // otherwise that field is the top player's name, and a negative frags value after it makes
    // the guess '-'.
    const bool extended = reply.layout == StatusLayout::Extended;
    out << R"("User ID","Name","Frags","Ping","Skin","Top","Bottom","Minutes")"
        << (extended ? R"(,"Team","Spectator")" : "") << "\r\n";
    const StatusModel& model = reply.standings.model;
    for (std::int32_t row = 0; row < model.playerCount; ++row)
        WriteRow(out, model.players[row], extended, false);
    if (extended)
        for (const PlayerEntry& spectator : model.spectators)
            WriteRow(out, spectator, extended, true);
}
