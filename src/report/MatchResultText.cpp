// SPDX-License-Identifier: GPL-2.0-or-later
// The words and the JSON of a match result. The players are ordered again here rather than
// trusted to come ordered: a result may be made from standings of any source.
#include "report/MatchResultText.h"

#include "report/ByteText.h"
#include "report/JsonOutput.h"
#include "report/LocalTime.h"

#include <algorithm>
#include <vector>

namespace {

// How many players the score names when no team has a text.
constexpr std::size_t kLeadingPlayers = 3;

// The players' rows by frags, highest first; equal frags keep their order.
std::vector<const PlayerEntry*> PlayersByFrags(const StatusModel& model)
{
    std::vector<const PlayerEntry*> players;
    // A negative player count gives no rows, and a count above kMaxPlayers is cut to it, so the
    // row pointers never reach past the players array. A count of -1 leaves the list empty, and
    // MatchScoreText then says "no players".
    const std::int32_t count = std::clamp(model.playerCount, 0, kMaxPlayers);
    for (std::int32_t row = 0; row < count; ++row)
        players.push_back(&model.players[static_cast<std::size_t>(row)]);
    // A stable sort keeps ties in reply order: Ann 10, Bob 12, Cid 10 come out as Bob, Ann, Cid.
    std::stable_sort(players.begin(), players.end(),
                     [](const PlayerEntry* left, const PlayerEntry* right) {
                         return left->frags > right->frags;
                     });
    return players;
}

std::string TeamName(const std::string& text, TeamMode mode)
{
    // Only Color mode puts "colour " before the text. Every other mode shows the text alone, made
    // readable.
    return mode == TeamMode::Color ? "colour " + ReadableTextUtf8(text) : ReadableTextUtf8(text);
}

} // namespace

const ReplyMatchResult* TrackMatchResult(MatchResultTracker<ReplyStandings>& tracker,
                                         const AnsweredReply& reply)
{
    const StatusModel& model = reply.standings.model;
    // Whether frags count as shown is worked out from this reply's model. The tracker gets the
    // standings and the reply time, which become the result's seenAt.
    return tracker.Add(MatchStatusValue(model.serverInfo), FragsShown(model), reply.standings,
                       reply.time);
}

std::string MatchScoreText(const ReplyMatchResult& result, TeamMode mode, const TeamTexts& texts)
{
    std::string score;
    bool named = false;
    // Teams with an empty text are skipped. The first named team puts its total after its name and
    // each later one puts it before, so texts red, blue, "" with totals 75, 61, 0 give "red 75 :
    // 61 blue".
    for (std::size_t team = 0; team < texts.size(); ++team) {
        if (texts[team].empty())
            continue;
        const std::string total = std::to_string(result.standings.totals.teamTotal[team]);
        if (named)
            score += " : " + total + " " + TeamName(texts[team], mode);
        else
            score = TeamName(texts[team], mode) + " " + total;
        named = true;
    }
    if (named)
        return score;
    // Team totals are left out when no text names a team, and the players' own frags take their
    // place.
    const std::vector<const PlayerEntry*> players = PlayersByFrags(result.standings.model);
    if (players.empty())
        return "no players";
    // At most kLeadingPlayers names are shown; with two players both are shown.
    for (std::size_t index = 0; index < players.size() && index < kLeadingPlayers; ++index)
        score += (index > 0 ? ", " : "") + ReadableTextUtf8(players[index]->name) + " " +
                 std::to_string(players[index]->frags);
    return score;
}

std::string MatchResultText(const ReplyMatchResult& result, TeamMode mode, const TeamTexts& texts)
{
    const std::string score = MatchScoreText(result, mode, texts);
    if (result.kind == MatchResultKind::Final)
        return score;
    // Two spaces separate the time from the score, as in the header's example.
    return "last seen " + FormatLocalClockTime(result.seenAt) + "  " + score;
}

void WriteMatchResultJson(JsonLine& json, const ReplyMatchResult& result, TeamMode mode,
                          const TeamTexts& texts)
{
    const StandingsTotals& totals = result.standings.totals;
    json.BeginObject();
    json.Bytes("kind", result.kind == MatchResultKind::Final ? "final" : "lastSeen");
    json.Bytes("time", FormatLocalIsoTime(result.seenAt));
    json.Key("teams");
    WriteTeamsJson(json, mode, texts);
    json.Key("teamTotal").BeginArray();
    // Every total slot is written, including those of teams whose text is empty, so the array
    // keeps its field positions.
    for (const std::int32_t total : totals.teamTotal)
        json.Number(total);
    json.EndArray();
    json.Number("totalFrags", totals.totalFrags);
    json.Key("players").BeginArray();
    // Players are sorted again here; the standings' own row order is not relied on.
    for (const PlayerEntry* player : PlayersByFrags(result.standings.model)) {
        json.BeginObject();
        json.Bytes("name", player->name);
        json.Number("frags", player->frags);
        // The "team" member is left out when the player's team is empty.
        if (!player->team.empty())
            json.Bytes("team", player->team);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

std::string MatchEndEventToJson(const WatchEvent& event, std::chrono::system_clock::time_point time,
                                const ReplyMatchResult& result, TeamMode mode,
                                const TeamTexts& texts)
{
    JsonLine json(1024);
    json.BeginObject();
    WriteWatchEventMembers(json, event, time);
    // The result is nested as the last member of the event's own object, after the members
    // WriteWatchEventMembers wrote.
    json.Key("final");
    WriteMatchResultJson(json, result, mode, texts);
    json.EndObject();
    return json.Take();
}
