// SPDX-License-Identifier: GPL-2.0-or-later
// RecordFeature: recording a match. Every reply the window shows is appended to a file as a
// match-record line by the same writer as tallyhawk-query --record, after a line that marks the
// gap when queries failed since the last one; a failed write ends the recording with one box.
// GUI thread only.
#pragma once

#include "report/AnsweredReply.h"
#include "report/RecordGap.h"
#include "report/RecordWriter.h"
#include "status/MatchResult.h"
#include "status/Standings.h"
#include "ui/features/FeatureOwner.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class RecordFeature
{
public:
    // `owner` outlives the feature.
    explicit RecordFeature(const FeatureOwner& owner);

    // Record Match: asks for a file and starts recording to it, or stops a recording.
    void ToggleRecording();
    bool IsRecording() const { return recorder != nullptr; }
    // Appends the shown reply while recording, and after the reply that ended a match the line
    // with the match's result.
    void OnStandingsShown(const AnsweredReply& reply);
    // A query of the watch failed at `time`, saying `what`: while recording, the next shown
    // reply's line is preceded by a gap line.
    void OnQueryFailed(const std::string& what, std::chrono::system_clock::time_point time);

private:
    // Tests give a stand-in for the save dialog (tests/support/MonitorDlgSeam.h).
    friend class MonitorDlgSeam;

    const FeatureOwner& owner;
    std::unique_ptr<RecordWriter> recorder; // the open record, null while not recording
    std::chrono::system_clock::time_point recordingStarted;
    // The match results of the recording's replies, of one server at a time.
    MatchResultTracker<ReplyStandings> results;
    std::string resultsServer;
    RecordGapTracker gaps; // the recording's failed queries since its last reply line
    std::function<std::optional<std::string>()> chooseRecordFile;
};
