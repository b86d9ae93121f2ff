// SPDX-License-Identifier: GPL-2.0-or-later
// The --watch loop: query at a fixed period, redraw a terminal in place (or append when output
// is not a terminal), keep going after a failed refresh (marked in the record before the next
// answer's line); tell the events between answers.
#include "query/WatchLoop.h"

#include "query/NetworkReplySource.h"
#include "query/ReplyPrinter.h"
#include "report/JsonOutput.h"
#include "report/MatchRecord.h"
#include "report/MatchResultText.h"
#include "report/RecordWriter.h"
#include "report/TextOutput.h"
#include "status/WatchEventTracker.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace {

std::string WallClockTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// One event's line; a match end carries the result of the match it ended, where there is one.
std::string EventLine(const WatchEvent& event, const AnsweredReply& answer,
                      const ReplyMatchResult* ended, const QueryOptions& options)
{
    if (event.kind != WatchEventKind::MatchEnd || !ended)
        return options.json ? WatchEventToJson(event, answer.time)
                            : WatchEventToText(event, WallClockTime());
    if (options.json)
        return MatchEndEventToJson(event, answer.time, *ended, answer.teamMode, answer.teamTexts);
    return WatchEventToText(event, WallClockTime()) + "  " +
           MatchResultText(*ended, answer.teamMode, answer.teamTexts);
}

// Writes the events of one answered reply (all of them with --events, otherwise only the one
// that ends the watch) and tells whether one of them is what --until waits for. The JSON form
// gives the reply's arrival, the time its record line has.
bool ReportEvents(const std::vector<WatchEvent>& events, const AnsweredReply& answer,
                  const ReplyMatchResult* ended, const QueryOptions& options)
{
    bool awaited = false;
    for (const WatchEvent& event : events) {
        const bool ends = options.until.Includes(event);
        if (options.events || ends)
            std::cout << EventLine(event, answer, ended, options) << "\n";
        awaited = awaited || ends;
    }
    return awaited;
}

} // namespace

int WatchServer(const ServerAddress& address, const QueryOptions& options)
{
    const auto period = std::chrono::milliseconds(std::lround(*options.watchSeconds * 1000.0));
    // The board (heading, redrawn screen, failures in place) is the table's; the other formats
    // append one document per refresh and report failures on standard error.
    const bool board = options.format == OutputFormat::Table;
    const bool redraw = board && isatty(STDOUT_FILENO);
    std::unique_ptr<RecordWriter> recorder;
    const auto recordingStarted = std::chrono::system_clock::now();
    const std::string server = EndpointText(address);
    if (options.recordFile) {
        Result<std::unique_ptr<RecordWriter>> opened = RecordWriter::Open(*options.recordFile);
        if (!opened) {
            std::cerr << "tallyhawk-query: " << opened.Error() << "\n";
            return ToInt(ExitCode::RecordFailed);
        }
        recorder = std::move(*opened);
    }
    const bool tracking = options.events || !options.until.Empty();
    WatchEventTracker tracker(options.until.PlayersThreshold());
    MatchResultTracker<ReplyStandings> results; // for the match-end events and the record
    RecordGapTracker gaps;                      // the record's failed refreshes
    std::optional<TeamTexts> filledTeams;       // with --team-mode team and no texts given
    int exitCode = 0;
    auto next = std::chrono::steady_clock::now();
    for (int refresh = 1; !options.watchCount || refresh <= *options.watchCount; ++refresh) {
        if (refresh > 1)
            std::this_thread::sleep_until(next);
        next += period;
        const ReplyResult result = QueryServer(address, options.timeout, options.request);
        // Read once: the printed standings, the record line and the events all take it.
        const std::optional<AnsweredReply> answer =
            ReadAnswer(result, options, server, std::chrono::system_clock::now(), filledTeams);
        if (!options.events) {
            if (redraw)
                std::cout << "\x1b[H\x1b[2J"; // cursor home, clear screen
            if (board)
                std::cout << server << "  refresh " << refresh << "  " << WallClockTime() << "\n\n";
            // The board shows a failed refresh in its place and keeps going.
            exitCode =
                PrintReply(result, answer, options, std::cout, board ? std::cout : std::cerr);
            if ((board && !redraw) || options.format == OutputFormat::Markdown)
                std::cout << "\n"; // a blank line ends a Markdown table
        } else {
            // The event log tells a failed refresh on standard error and keeps going.
            exitCode = answer ? ToInt(ExitCode::Success)
                              : PrintReply(result, answer, options, std::cout, std::cerr);
        }
        const ReplyMatchResult* ended =
            answer && (tracking || recorder) ? TrackMatchResult(results, *answer) : nullptr;
        if (recorder && !answer)
            gaps.NoteFailure(std::chrono::system_clock::now(), FailureWords(result));
        if (recorder && answer) {
            Result<bool> appended = true;
            if (const std::optional<RecordGap> gap = gaps.TakeGapBefore(*answer))
                appended = recorder->Append(FormatGapLine(*gap, *answer, recordingStarted));
            if (appended)
                appended = recorder->Append(FormatRecordLine(*answer, recordingStarted));
            if (appended && ended)
                appended = recorder->Append(FormatFinalLine(*ended, *answer, recordingStarted));
            if (!appended) {
                std::cout.flush();
                std::cerr << "tallyhawk-query: " << appended.Error() << "\n";
                return ToInt(ExitCode::RecordFailed);
            }
        }
        // A failed refresh is compared with nothing: the next answer is compared with the last.
        if (tracking && answer) {
            if (ReportEvents(tracker.Compare(answer->standings.model), *answer, ended, options)) {
                std::cout.flush();
                return ToInt(ExitCode::Success);
            }
        }
        std::cout.flush();
    }
    if (!options.until.Empty())
        return ToInt(ExitCode::EventNotSeen);
    return exitCode;
}
