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

// The standings of an answer, read once with the options' team setup and layout; nothing for a
// failure or an empty reply (no text, or the print header alone).
std::optional<AnsweredReply> ReadAnswer(const ReplyResult& result, const QueryOptions& options,
                                        std::string server,
                                        std::chrono::system_clock::time_point time);

// A failure goes to err with the program name and gives its code; an empty reply gives "Server
// Did Not Respond" on err and ExitCode::NoReply; otherwise the reply is written to out as raw
// bytes, or `answer` (ReadAnswer of the same result) as one JSON line, CSV, Markdown or the text
// table, as the options say.
int PrintReply(const ReplyResult& result, const std::optional<AnsweredReply>& answer,
               const QueryOptions& options, std::ostream& out, std::ostream& err);

// One query's result, read and printed.
int PrintReply(const ReplyResult& result, const QueryOptions& options, std::ostream& out,
               std::ostream& err);
