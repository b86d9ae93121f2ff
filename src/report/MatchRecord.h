// SPDX-License-Identifier: GPL-2.0-or-later
// A match record: one JSON line per successful reply (docs/match-record.md), beside the lines that
// mark a match's result and the replies missed, written by the window and by tallyhawk-query
// --record, read back by the timeline. Standard library only.
#pragma once

#include "report/AnsweredReply.h"
#include "report/LocalTime.h"
#include "report/RecordGap.h"
#include "status/MatchResult.h"
#include "status/Result.h"
#include "status/Standings.h"
#include "status/TeamMode.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Changes only for a change older readers would misread; members and kinds of line are added
// under it (docs/match-record.md, "What the format promises"). Version 2: a player's "bot" may be
// null. This reader takes the lines of every version from kOldestMatchRecordVersion on.
inline constexpr int kMatchRecordVersion = 2;
inline constexpr int kOldestMatchRecordVersion = 1;

// The longest line a reader parses: a reply is at most 64 KiB and each of its bytes takes at
// most 6 bytes in a line (\u00XX), so no line the writer makes reaches 400 KiB. Longer lines,
// and lines nested deeper than kMaxRecordLineDepth (the writer nests 4 deep), are skipped
// unparsed, so that a line's cost stays bounded whatever the file holds.
inline constexpr std::size_t kMaxRecordLineBytes = 1024 * 1024;
inline constexpr int kMaxRecordLineDepth = 32;
// A day of replies every 5 seconds is about a hundred megabytes; far beyond that is not a record.
inline constexpr std::uintmax_t kMaxRecordBytes = 512u * 1024 * 1024;

// One whole line for `reply`, ending in '\n'. `recordingStarted` names the recording the line
// belongs to; appended recordings in one file are told apart by it. Times are local ISO 8601
// with milliseconds and the offset (FormatLocalIsoTime).
std::string FormatRecordLine(const AnsweredReply& reply,
                             std::chrono::system_clock::time_point recordingStarted);

// The line that marks a match's result (docs/match-record.md), written right after the line of
// `endingReply`, the reply that ended the match: {"version":2,"kind":"final","time":...,
// "recordingStarted":...,"server":...,"final":{...}} with the object of WriteMatchResultJson,
// counted with endingReply's team setup.
std::string FormatFinalLine(const MatchResult<ReplyStandings>& result,
                            const AnsweredReply& endingReply,
                            std::chrono::system_clock::time_point recordingStarted);

// The line that marks the replies a recording missed (docs/match-record.md), written right before
// the line of `resumingReply`, the first reply after the failed queries: {"version":2,"kind":
// "gap","time":...,"recordingStarted":...,"server":...,"since":...,"failedQueries":N,"missed":
// ["words",...]}, its head as in resumingReply's line.
std::string FormatGapLine(const RecordGap& gap, const AnsweredReply& resumingReply,
                          std::chrono::system_clock::time_point recordingStarted);

// One line read back: what the timeline needs to draw the totals again.
struct RecordEntry
{
    std::chrono::system_clock::time_point time;
    std::chrono::system_clock::time_point recordingStarted;
    std::string server;
    TeamMode teamMode = TeamMode::Skin;
    TeamTexts teamTexts;
    StandingsTotals totals;
    // The standings' serverinfo "status" value (where the match marks come from), or none when
    // the key is absent.
    std::optional<std::string> status;
};

// The lines of a record in file order. `notice` is empty when every line was read; otherwise one
// sentence saying how many lines were skipped (torn by a kill during a write, or not a record
// line of this version). Lines of this version of a kind added later, and gap lines, which the
// timeline does not draw, are passed over uncounted.
// A final line read back: a match's result, as the timeline may mark it.
struct RecordFinal
{
    std::chrono::system_clock::time_point time; // when the reply that ended the match came
    std::chrono::system_clock::time_point recordingStarted;
    std::string server;
    MatchResultKind kind = MatchResultKind::Final;
    std::chrono::system_clock::time_point seenAt; // when the reply of the standings came
    std::int32_t totalFrags = 0;
    std::array<std::int32_t, 3> teamTotal{};
};

struct RecordContents
{
    std::vector<RecordEntry> entries;
    std::vector<RecordFinal> finals; // the final lines, in file order
    std::string notice;
};

// Fails, saying why, when the text holds no reply line at all.
Result<RecordContents> ParseRecordText(std::string_view text);

// A record file is a regular file. Opens one with `flags` (open(2); the descriptor is
// close-on-exec and blocking) or fails saying why, without ever waiting: "it is a FIFO, not a
// regular file", or the system's reason. The caller owns the descriptor.
Result<int> OpenRecordFile(const std::string& path, int flags);

// Told now and then during a read how many bytes of how many have been read; returning false
// stops the read, which then fails. Called on the reading thread.
using RecordReadProgress = std::function<bool(std::uintmax_t done, std::uintmax_t size)>;

// Reads and parses a regular file piece by piece (memory for the entries and one piece, not the
// whole text); fails with the file name and the reason (cannot be opened, not a regular file,
// too large, no record line, stopped by `progress`). A FIFO or a device is refused without
// waiting for its other end.
Result<RecordContents> ReadRecordFile(const std::string& path,
                                      const RecordReadProgress& progress = {});

// A recording is told by its server and start, wherever its lines lie: two writers appending to
// one file interleave their lines. The last recording is the one the last line belongs to, with
// all its lines in file order. Empty for empty input.
std::vector<RecordEntry> LastRecording(const std::vector<RecordEntry>& entries);
// How many recordings the entries belong to.
std::size_t RecordingCount(const std::vector<RecordEntry>& entries);
