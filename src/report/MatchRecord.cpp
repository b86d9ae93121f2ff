// SPDX-License-Identifier: GPL-2.0-or-later
// The match-record line: written as the --json standings document inside a small envelope, with
// its times in local ISO 8601 (report/LocalTime.h; MatchRecordReader.cpp reads the lines back).
#include "report/MatchRecord.h"

#include "report/ByteText.h"
#include "report/JsonOutput.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

Json TextsToJson(const TeamTexts& texts)
{
    Json array = Json::array();
    for (const std::string& text : texts)
        array.push_back(BytesToCodePoints(text));
    return array;
}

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

std::string FormatRecordLine(const RecordContext& context, const ReplyStandings& standings)
{
    Json envelope = Json::object();
    envelope["version"] = kMatchRecordVersion;
    envelope["time"] = FormatLocalIsoTime(context.time);
    envelope["recordingStarted"] = FormatLocalIsoTime(context.recordingStarted);
    envelope["server"] = BytesToCodePoints(context.server);
    envelope["teams"] = Json::object(
        {{"mode", TeamModeName(context.teamMode)}, {"texts", TextsToJson(context.teamTexts)}});
    std::string line = EscapeC1Controls(envelope.dump());
    line.pop_back(); // the closing brace: the standings document goes last
    line += ",\"standings\":";
    line += StandingsToJson(standings, context.layout);
    line += "}\n";
    return line;
}
