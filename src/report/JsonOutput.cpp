// SPDX-License-Identifier: GPL-2.0-or-later
// The standings and the watch's events as JSON lines, members in the documented order.
#include "report/JsonOutput.h"

#include "report/JsonLine.h"
#include "report/LocalTime.h"

// A C1 control is UTF-8 C2 80 to C2 9F (U+009B is CSI). C2 is always a lead byte in valid UTF-8,
// so the pair cannot be found inside another character.
std::string EscapeC1Controls(const std::string& json)
{
    // Reserving the input's size is enough when nothing is escaped. Each escape grows two bytes
    // into six.
    std::string out;
    out.reserve(json.size());
    for (std::size_t index = 0; index < json.size(); ++index) {
        const auto byte = static_cast<unsigned char>(json[index]);
        // At the end of the text `next` is 0, so a final lone C2 is copied unchanged.
        const auto next = index + 1 < json.size() ? static_cast<unsigned char>(json[index + 1]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            static constexpr char kHexDigits[] = "0123456789abcdef";
            out += "\\u00";
            out += kHexDigits[next >> 4];
            out += kHexDigits[next & 0xF];
            // Skips the continuation byte, since it is already written as part of the escape.
            ++index;
        } else {
            out += json[index];
        }
    }
    return out;
}

namespace {

// Members always go out in this order, the order that StandingsToJson's documented shape gives.
// "team" and "bot" appear only for an extended reply, and spectators are written by this same
// function.
void WritePlayer(JsonLine& json, const PlayerEntry& player, bool extended)
{
    json.BeginObject();
    json.Number("userId", player.userId);
    json.Number("frags", player.frags);
    json.Number("minutes", player.minutes);
    json.Number("ping", player.ping);
    json.Bytes("name", player.name);
    json.Bytes("skin", player.skin);
    json.Number("topColor", player.topColor);
    json.Number("bottomColor", player.bottomColor);
    if (extended) {
        json.Bytes("team", player.team);
        // null: the server did not say, which is no claim either way.
        if (player.clientType == ClientType::Unknown)
            json.Key("bot").Null();
        else
            json.Bool("bot", player.clientType == ClientType::Bot);
    }
    json.EndObject();
}

} // namespace

// The 2048-byte reserve only sizes the first buffer. The text is the same for any capacity.
std::string StandingsToJson(const AnsweredReply& reply)
{
    JsonLine json(2048);
    WriteStandingsJson(json, reply);
    return json.Take();
}

// Writes one complete object and nothing around it, so a caller may place it after a Key or as an
// array element in a larger document.
void WriteStandingsJson(JsonLine& json, const AnsweredReply& reply)
{
    const StatusModel& model = reply.standings.model;
    const StandingsTotals& totals = reply.standings.totals;
    json.BeginObject();
    // Serverinfo goes out as an array of [key, value] pairs rather than an object, which keeps the
    // reply's order and any repeated key.
    json.Key("serverinfo").BeginArray();
    for (std::int32_t pair = 0; pair < model.serverInfo.infoCount; ++pair) {
        json.BeginArray();
        json.Bytes(model.serverInfo.infoKeys[pair]);
        json.Bytes(model.serverInfo.infoValues[pair]);
        json.EndArray();
    }
    json.EndArray();

    const bool extended = reply.layout == StatusLayout::Extended;
    json.Key("players").BeginArray();
    for (std::int32_t row = 0; row < model.playerCount; ++row)
        WritePlayer(json, model.players[row], extended);
    json.EndArray();
    // A plain reply has no "spectators" member at all, not an empty array.
    if (extended) {
        json.Key("spectators").BeginArray();
        for (const PlayerEntry& spectator : model.spectators)
            WritePlayer(json, spectator, extended);
        json.EndArray();
    }
    json.Bool("serverEmpty", model.serverEmpty);

    json.Key("totals").BeginObject();
    json.Number("totalFrags", totals.totalFrags);
    json.Key("teamTotal").BeginArray();
    // The team totals are bare numbers. JsonLine supplies the commas between them.
    for (const std::int32_t total : totals.teamTotal)
        json.Number(total);
    json.EndArray();
    json.Number("longestMinutes", totals.longestMinutes);
    json.EndObject();
    json.EndObject();
}

std::string WatchEventToJson(const WatchEvent& event, std::chrono::system_clock::time_point time)
{
    JsonLine json;
    json.BeginObject();
    WriteWatchEventMembers(json, event, time);
    json.EndObject();
    return json.Take();
}

// "time" and "event" always come first, and the members that follow depend on event.kind. The
// function neither opens nor closes the object.
void WriteWatchEventMembers(JsonLine& json, const WatchEvent& event,
                            std::chrono::system_clock::time_point time)
{
    json.Bytes("time", FormatLocalIsoTime(time));
    json.Bytes("event", WatchEventName(event));
    switch (event.kind) {
    case WatchEventKind::Join:
    case WatchEventKind::Leave:
        // The `break` inside this `if` skips the group form. With zero players the group form is
        // written, with "count":0 and an empty "players" array.
        if (event.players.size() == 1) {
            json.Bytes("name", event.players.front().name);
            json.Number("userid", event.players.front().userId);
            break;
        }
        json.Number("count", static_cast<std::int64_t>(event.players.size()));
        json.Key("players").BeginArray();
        for (const EventPlayer& player : event.players) {
            json.BeginObject();
            json.Bytes("name", player.name);
            json.Number("userid", player.userId);
            json.EndObject();
        }
        json.EndArray();
        break;
    case WatchEventKind::Players:
        json.Number("count", event.playerCount);
        json.Number("threshold", event.threshold);
        break;
    case WatchEventKind::Full:
        json.Number("count", event.playerCount);
        // For a Full event the threshold field carries the server's client limit, written under
        // the name "maxclients".
        json.Number("maxclients", event.threshold);
        break;
    case WatchEventKind::MatchStart:
    case WatchEventKind::MatchEnd:
        // Only match-end with an empty status writes null. A match-start with an empty status
        // writes "".
        if (event.status.empty() && event.kind == WatchEventKind::MatchEnd)
            json.Key("status").Null(); // the key went away
        else
            json.Bytes("status", event.status);
        break;
    }
}

void WriteTeamsJson(JsonLine& json, TeamMode mode, const TeamTexts& texts)
{
    // Any mode other than Color or Team is written as "skin".
    const char* name = "skin";
    if (mode == TeamMode::Color)
        name = "color";
    else if (mode == TeamMode::Team)
        name = "team";
    json.BeginObject();
    json.Bytes("mode", name);
    json.Key("texts").BeginArray();
    for (const std::string& text : texts)
        json.Bytes(text);
    json.EndArray();
    json.EndObject();
}
