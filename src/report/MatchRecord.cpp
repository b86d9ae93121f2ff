// SPDX-License-Identifier: GPL-2.0-or-later
// The match-record line: a small envelope around the --json standings document, written by the
// same writer in one pass, with its times in local ISO 8601 (report/LocalTime.h;
// MatchRecordReader.cpp reads the lines back).
#include "report/MatchRecord.h"

#include "report/JsonLine.h"
#include "report/JsonOutput.h"

namespace {

const char* TeamModeName(TeamMode mode)
{
    switch (mode) {
    case TeamMode::Color:
        return "color";
    case TeamMode::Team:
        return "team";
    case TeamMode::Skin:
        break;
    }
    return "skin";
}

} // namespace

std::string FormatRecordLine(const AnsweredReply& reply,
                             std::chrono::system_clock::time_point recordingStarted)
{
    JsonLine json(4096);
    json.BeginObject();
    json.Number("version", kMatchRecordVersion);
    json.Bytes("time", FormatLocalIsoTime(reply.time));
    json.Bytes("recordingStarted", FormatLocalIsoTime(recordingStarted));
    json.Bytes("server", reply.server);
    json.Key("teams").BeginObject();
    json.Bytes("mode", TeamModeName(reply.teamMode));
    json.Key("texts").BeginArray();
    for (const std::string& text : reply.teamTexts)
        json.Bytes(text);
    json.EndArray();
    json.EndObject();
    json.Key("standings");
    WriteStandingsJson(json, reply);
    json.EndObject();
    std::string line = json.Take();
    line += '\n';
    return line;
}
