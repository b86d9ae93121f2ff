// SPDX-License-Identifier: GPL-2.0-or-later
// The match-record line: a small envelope around the --json standings document, written by the
// same writer in one pass, with its times in local ISO 8601 (report/LocalTime.h;
// MatchRecordReader.cpp reads the lines back).
#include "report/MatchRecord.h"

#include "report/JsonLine.h"
#include "report/JsonOutput.h"
#include "report/MatchResultText.h"

// Carries no "kind" member: the reader takes a line of a known version without "kind" as a reply
// line, and one with any other string kind as a later addition to pass over.
std::string FormatRecordLine(const AnsweredReply& reply,
                             std::chrono::system_clock::time_point recordingStarted)
{
    JsonLine json(4096);
    json.BeginObject();
    json.Number("version", kMatchRecordVersion);
    json.Bytes("time", FormatLocalIsoTime(reply.time));
    json.Bytes("recordingStarted", FormatLocalIsoTime(recordingStarted));
    json.Bytes("server", reply.server);
    // Key only names the member, so the call after it must write exactly one value, here the teams
    // object.
    json.Key("teams");
    WriteTeamsJson(json, reply.teamMode, reply.teamTexts);
    json.Key("standings");
    WriteStandingsJson(json, reply);
    json.EndObject();
    // The trailing '\n' is what the reader splits on, so a line torn by a kill fails to parse and
    // is counted as skipped rather than merging into the next.
    std::string line = json.Take();
    line += '\n';
    return line;
}

std::string FormatFinalLine(const MatchResult<ReplyStandings>& result,
                            const AnsweredReply& endingReply,
                            std::chrono::system_clock::time_point recordingStarted)
{
    JsonLine json(2048);
    json.BeginObject();
    json.Number("version", kMatchRecordVersion);
    // The string "final" is the one kind the reader parses as a RecordFinal; any other string kind
    // is passed over uncounted.
    json.Bytes("kind", "final");
    json.Bytes("time", FormatLocalIsoTime(endingReply.time));
    json.Bytes("recordingStarted", FormatLocalIsoTime(recordingStarted));
    json.Bytes("server", endingReply.server);
    json.Key("final");
    WriteMatchResultJson(json, result, endingReply.teamMode, endingReply.teamTexts);
    json.EndObject();
    std::string line = json.Take();
    line += '\n';
    return line;
}

std::string FormatGapLine(const RecordGap& gap, const AnsweredReply& resumingReply,
                          std::chrono::system_clock::time_point recordingStarted)
{
    JsonLine json(512);
    json.BeginObject();
    json.Number("version", kMatchRecordVersion);
    // The reader does not recognise "gap", so it passes these lines over without counting them in
    // its notice.
    json.Bytes("kind", "gap");
    json.Bytes("time", FormatLocalIsoTime(resumingReply.time));
    json.Bytes("recordingStarted", FormatLocalIsoTime(recordingStarted));
    json.Bytes("server", resumingReply.server);
    json.Bytes("since", FormatLocalIsoTime(gap.since));
    json.Number("failedQueries", gap.failedQueries);
    // Key returns the writer, so the array opens as this member's value; an empty gap.missed
    // writes [].
    json.Key("missed").BeginArray();
    for (const std::string& words : gap.missed)
        json.Bytes(words);
    json.EndArray();
    json.EndObject();
    std::string line = json.Take();
    line += '\n';
    return line;
}
