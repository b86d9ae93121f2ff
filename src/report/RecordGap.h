// SPDX-License-Identifier: GPL-2.0-or-later
// The replies a recording missed: the queries of a watch that failed between two of its reply
// lines, noted as they fail and handed over once, right before the next reply line, for the gap
// line of the match record (docs/match-record.md). Standard library only.
#pragma once

#include "report/AnsweredReply.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The wordings one gap keeps; failures worded otherwise beyond them are still counted.
inline constexpr std::size_t kMaxGapWordings = 8;

struct RecordGap
{
    // Since when the recording has had no reply: its last reply line from the same server, or
    // the first failure when it has none.
    std::chrono::system_clock::time_point since;
    std::int64_t failedQueries = 0;
    // What the failures said, each wording once, in the order first seen.
    std::vector<std::string> missed;
};

// One per recording: a new recording starts with a new tracker.
class RecordGapTracker
{
public:
    // A query of the watch failed at `time`, saying `words`.
    void NoteFailure(std::chrono::system_clock::time_point time, std::string_view words);
    // Called as `reply`'s line is written: the gap to mark right before it when queries failed
    // since the last reply line, else nothing. From then on `reply` is the last line.
    std::optional<RecordGap> TakeGapBefore(const AnsweredReply& reply);

private:
    std::optional<RecordGap> failures; // since the last reply line; `since` is the first one
    std::optional<std::chrono::system_clock::time_point> lastLineTime;
    std::string lastLineServer;
};
