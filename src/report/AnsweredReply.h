// SPDX-License-Identifier: GPL-2.0-or-later
// One answered status reply as every output takes it: the standings read from it, the team setup
// and layout they were read with, the server that answered and when. The window builds one per
// shown reply and tallyhawk-query one per refresh; the output forms, the match record, the
// timeline and the clipboard read this value, and the event tracker its standings.
#pragma once

#include "status/Standings.h"
#include "status/StatusWireFormat.h"
#include "status/TeamMode.h"

#include <chrono>
#include <string>
#include <string_view>

struct AnsweredReply
{
    ReplyStandings standings; // players by frags, spectators in reply order, serverinfo, totals
    TeamMode teamMode = TeamMode::Skin;
    TeamTexts teamTexts;
    // An extended reply's standings carry each player's team and client type and the spectators.
    StatusLayout layout = StatusLayout::Plain;
    std::string server; // HOST:PORT as the person gave it, bytes; empty when not known
    std::chrono::system_clock::time_point time; // when it was answered
};

// The setup a reply is read with: the team mode, the team texts and the request's layout.
struct ReplyReading
{
    TeamMode teamMode = TeamMode::Skin;
    TeamTexts teamTexts;
    StatusLayout layout = StatusLayout::Plain;
};

// Reads a reply's text into standings (ReadReplyStandings) with `reading`, from `server` at `time`.
AnsweredReply ReadAnsweredReply(std::string_view replyText, const ReplyReading& reading,
                                std::string server, std::chrono::system_clock::time_point time);
