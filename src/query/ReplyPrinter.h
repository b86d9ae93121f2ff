// SPDX-License-Identifier: GPL-2.0-or-later
// Turns one reply source's result into output and an exit code, the same for every mode.
#pragma once

#include "query/QueryOptions.h"
#include "query/ReplyResult.h"
#include "report/AnsweredReply.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

// The standings of an answer, read with the options' team setup and layout; nothing for a
// failure or an empty reply (no text, or the print header alone). With --team-mode team the team
// texts none of --team1..3 gave are filled from the server's teams by TeamTextsToFill:
// `filledTeams` is the set last filled (nothing before the first), which a watch keeps between
// its refreshes so that a match of other teams fills them again.
std::optional<AnsweredReply> ReadAnswer(const ReplyResult& result, const QueryOptions& options,
                                        std::string server,
                                        std::chrono::system_clock::time_point time,
                                        std::optional<TeamTexts>& filledTeams);

// A failure goes to err with the program name and gives its code; an empty reply gives "Server
// Did Not Respond" on err and ExitCode::NoReply; otherwise the reply is written to out as raw
// bytes, or `answer` (ReadAnswer of the same result) as one JSON line, CSV, Markdown or the text
// table, as the options say.
int PrintReply(const ReplyResult& result, const std::optional<AnsweredReply>& answer,
               const QueryOptions& options, std::ostream& out, std::ostream& err);

// What a query that gave no answer (ReadAnswer gave none) says of its failure, in PrintReply's
// words without the program name: the failure's message, or "Server Did Not Respond".
std::string FailureWords(const ReplyResult& result);

// One query's result, read and printed.
int PrintReply(const ReplyResult& result, const QueryOptions& options, std::ostream& out,
               std::ostream& err);
