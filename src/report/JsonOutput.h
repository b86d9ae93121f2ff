// SPDX-License-Identifier: GPL-2.0-or-later
// The machine-readable form of the standings: one JSON object on one line.
#pragma once

#include "report/AnsweredReply.h"
#include "report/JsonLine.h"
#include "status/TeamMode.h"
#include "status/WatchEvent.h"

#include <chrono>
#include <string>

// {"serverinfo":[["key","value"],...],"players":[{"userId":N,"frags":N,"minutes":N,"ping":N,
//  "name":"…","skin":"…","topColor":N,"bottomColor":N},...],"serverEmpty":BOOL,
//  "totals":{"totalFrags":N,"teamTotal":[N,N,N],"longestMinutes":N}}
// Pairs in reply order, players in display order, every string byte as the code point of the
// same value (BytesToCodePoints), control characters (C0 and C1) escaped as \u00XX. No trailing
// newline.
// An extended reply (layout) adds "team" and "bot" to each player (true or false as the reply's
// client type says, null where it did not say) and a "spectators" array after the players.
std::string StandingsToJson(const AnsweredReply& reply);
// The same document as one value written into `json`, where a larger document holds it.
void WriteStandingsJson(JsonLine& json, const AnsweredReply& reply);

// The team setup as the match record writes it: {"mode":"skin"|"color"|"team","texts":[T1,T2,T3]}.
void WriteTeamsJson(JsonLine& json, TeamMode mode, const TeamTexts& texts);

// Serialised JSON with its C1 controls (U+0080 to U+009F) escaped as \u00XX too, since written
// raw to a terminal they act on it; the serializer escapes only C0 controls.
std::string EscapeC1Controls(const std::string& json);

// One event of a watch, on one line: {"time":"2026-12-10T17:24:29.250+01:00","event":"join",
// "name":"…","userid":N} for one player (the time in the match record's form, FormatLocalIsoTime);
// "count" and "players":[{"name","userid"},...] for a group; "count" and "threshold" for players=N;
// "count" and "maxclients" for full; "status" (null when the key went away) for match-start and
// match-end. Strings as in StandingsToJson.
std::string WatchEventToJson(const WatchEvent& event, std::chrono::system_clock::time_point time);
// The members of that object, written into an object a caller has begun, which may add more.
void WriteWatchEventMembers(JsonLine& json, const WatchEvent& event,
                            std::chrono::system_clock::time_point time);
