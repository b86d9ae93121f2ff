// SPDX-License-Identifier: GPL-2.0-or-later
// Collecting a recording's failed queries until its next reply line.
#include "report/RecordGap.h"

#include <algorithm>
#include <utility>

void RecordGapTracker::NoteFailure(std::chrono::system_clock::time_point time,
                                   std::string_view words)
{
    if (!failures)
        failures = RecordGap{time, 0, {}};
    ++failures->failedQueries;
    std::vector<std::string>& missed = failures->missed;
    if (missed.size() < kMaxGapWordings && std::ranges::find(missed, words) == missed.end())
        missed.emplace_back(words);
}

std::optional<RecordGap> RecordGapTracker::TakeGapBefore(const AnsweredReply& reply)
{
    std::optional<RecordGap> gap = std::exchange(failures, std::nullopt);
    // Another server's last reply says nothing of when this one stopped answering.
    if (gap && lastLineTime && lastLineServer == reply.server)
        gap->since = *lastLineTime;
    lastLineTime = reply.time;
    lastLineServer = reply.server;
    return gap;
}
