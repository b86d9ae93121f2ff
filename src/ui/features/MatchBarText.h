// SPDX-License-Identifier: GPL-2.0-or-later
// What the match bar says of a reply: the match's final result once it has ended, the map, the
// phase the server publishes, the players and the spectators. Plain text, no Qt.
#pragma once

#include "report/AnsweredReply.h"
#include "status/MatchResult.h"

#include <string>

struct MatchBarText
{
    std::string shown;  // one line: "Map dm2 · 3 min left · Players 8/8 · Spectators 2/4"
    std::string spoken; // the same for a screen reader: "Map dm2, 3 min left, players 8 of 8, …"
};

// `result`: the last match's result while no new match has started, or null. Server text is
// readable UTF-8; a key the server does not publish leaves its part out (spectators are counted
// only in an extended reply, which lists them).
MatchBarText MakeMatchBarText(const AnsweredReply& reply, const MatchResult<AnsweredReply>* result);

// The result's words, "Final 21:37 — red 75 : 61 blue", or "Last seen 21:36:52 — …" where the
// server showed no score screen.
std::string MatchResultLine(const MatchResult<AnsweredReply>& result);
