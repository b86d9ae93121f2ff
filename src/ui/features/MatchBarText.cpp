// SPDX-License-Identifier: GPL-2.0-or-later
// The match bar's words, built from the reply's serverinfo and counts.
#include "ui/features/MatchBarText.h"

#include "report/ByteText.h"
#include "report/LocalTime.h"
#include "report/MatchResultText.h"

#include <optional>
#include <string_view>
#include <vector>

namespace {

// Each piece of the bar is held twice: the text shown and the text for a screen reader.
struct Part
{
    std::string shown;
    std::string spoken;
};

// "Players 8/8" and "players 8 of 8"; without a limit, the count alone.
Part Count(const char* shownName, const char* spokenName, std::size_t count,
           std::optional<std::string_view> limit)
{
    // The limit is server text, made readable; a count of 3 with a limit of 8 gives "Players 3/8"
    // and "players 3 of 8".
    const std::string number = std::to_string(count);
    if (!limit)
        return {std::string(shownName) + " " + number, std::string(spokenName) + " " + number};
    const std::string most = ReadableTextUtf8(*limit);
    return {std::string(shownName) + " " + number + "/" + most,
            std::string(spokenName) + " " + number + " of " + most};
}

} // namespace

std::string MatchResultLine(const MatchResult<AnsweredReply>& result)
{
    const AnsweredReply& reply = result.standings;
    // The score is built from the reply's standings, together with the result's kind and time.
    const std::string score =
        MatchScoreText(MatchResult<ReplyStandings>{reply.standings, result.kind, result.seenAt},
                       reply.teamMode, reply.teamTexts);
    if (result.kind == MatchResultKind::Final)
        return "Final " + FormatLocalClockTime(result.seenAt).substr(0, 5) + " \u2014 " + score;
    return "Last seen " + FormatLocalClockTime(result.seenAt) + " \u2014 " + score;
}

MatchBarText MakeMatchBarText(const AnsweredReply& reply, const MatchResult<AnsweredReply>* result)
{
    const ServerInfoTable& info = reply.standings.model.serverInfo;
    std::vector<Part> parts;
    // The result line, when there is one, comes first and reads the same both ways.
    if (result) {
        const std::string line = MatchResultLine(*result);
        parts.push_back({line, line});
    }
    if (const std::optional<std::string_view> map = ServerInfoValue(info, "map"))
        parts.push_back({"Map " + ReadableTextUtf8(*map), "map " + ReadableTextUtf8(*map)});
    if (const std::optional<std::string_view> phase = MatchStatusValue(info))
        parts.push_back({ReadableTextUtf8(*phase), ReadableTextUtf8(*phase)});
    // An empty server counts 0 players, and a negative count is held at 0.
    const std::size_t players =
        reply.standings.model.serverEmpty
            ? 0
            : static_cast<std::size_t>(std::max(reply.standings.model.playerCount, 0));
    parts.push_back(Count("Players", "players", players, ServerInfoValue(info, "maxclients")));
    // Spectators appear only for the extended layout.
    if (reply.layout == StatusLayout::Extended)
        parts.push_back(Count("Spectators", "spectators", reply.standings.model.spectators.size(),
                              ServerInfoValue(info, "maxspectators")));

    MatchBarText text;
    // Parts are joined by a middle dot on screen and by a comma when spoken: "Map x · Players 3/8"
    // and "map x, players 3 of 8".
    for (const Part& part : parts) {
        if (!text.shown.empty()) {
            text.shown += " \u00b7 ";
            text.spoken += ", ";
        }
        text.shown += part.shown;
        text.spoken += part.spoken;
    }
    return text;
}
