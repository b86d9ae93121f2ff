// SPDX-License-Identifier: GPL-2.0-or-later
// The result of a match (status/MatchResult.h) in words and as JSON, as tallyhawk-query's events
// and the match record give it. Standard library only; pure functions.
#pragma once

#include "report/AnsweredReply.h"
#include "report/JsonLine.h"
#include "status/MatchResult.h"
#include "status/Standings.h"
#include "status/TeamMode.h"
#include "status/WatchEvent.h"

#include <chrono>
#include <string>

using ReplyMatchResult = MatchResult<ReplyStandings>;

// Passes one answered reply to `tracker` as both programs do: its serverinfo "status", and frags
// shown when any player's frags are not 0. Returns what MatchResultTracker::Add returns: the
// result when this reply ended a match, valid until the tracker's next Add.
const ReplyMatchResult* TrackMatchResult(MatchResultTracker<ReplyStandings>& tracker,
                                         const AnsweredReply& reply);

// The score in one line, server text readable (ReadableTextUtf8). Where at least one team text
// is not empty: the named teams with their totals in field order, "red 75 : 61 blue" or
// "red 75 : 61 blue : 12 gold" (a Color mode text is a colour number: "colour 4 75 : 61 colour
// 13"). Otherwise the three leading players by frags, "Ann 31, Bob 27, Cid 22"; "no players"
// when the result has none.
std::string MatchScoreText(const ReplyMatchResult& result, TeamMode mode, const TeamTexts& texts);

// The score as an event line ends: MatchScoreText for a Final result; for a LastSeen one the
// local time of the reply it was taken from first, "last seen 17:29:58  red 75 : 61 blue".
std::string MatchResultText(const ReplyMatchResult& result, TeamMode mode, const TeamTexts& texts);

// The result as one JSON object:
// {"kind":"final"|"lastSeen","time":"2026-12-10T17:30:02.250+01:00","teams":{"mode":..,
//  "texts":[T1,T2,T3]},"teamTotal":[N,N,N],"totalFrags":N,"players":[{"name":..,"frags":N,
//  "team":..},...]}
// "time" is when the reply it was taken from came (FormatLocalIsoTime); the teams are the setup
// the totals were counted with; the players come by frags, highest first, without spectators, a
// player's "team" only where the reply gave one (an extended reply). Strings as --json writes
// them: each byte as the code point of the same value.
void WriteMatchResultJson(JsonLine& json, const ReplyMatchResult& result, TeamMode mode,
                          const TeamTexts& texts);

// A match-end event's JSON line (WatchEventToJson) with the result of the match it ended as its
// last member, "final".
std::string MatchEndEventToJson(const WatchEvent& event, std::chrono::system_clock::time_point time,
                                const ReplyMatchResult& result, TeamMode mode,
                                const TeamTexts& texts);
