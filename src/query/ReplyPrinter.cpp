// SPDX-License-Identifier: GPL-2.0-or-later
// One reply source's result as output: the failure, "Server Did Not Respond", the raw bytes or
// the standings in the chosen format, and the exit code that goes with it.
#include "query/ReplyPrinter.h"

#include "report/CsvOutput.h"
#include "report/JsonOutput.h"
#include "report/MarkdownOutput.h"
#include "report/TextOutput.h"
#include "status/ReplyDatagram.h"
#include "status/ServerTeams.h"

#include <utility>

std::optional<AnsweredReply> ReadAnswer(const ReplyResult& result, const QueryOptions& options,
                                        std::string server,
                                        std::chrono::system_clock::time_point time,
                                        std::optional<TeamTexts>& filledTeams)
{
    if (!result || IsEmptyReplyText(*result))
        return std::nullopt;
    // Nobody types while a query runs: the texts in use are the filled ones once there are some.
    ReplyReading reading{options.teamMode, filledTeams.value_or(options.teamTexts),
                         options.request.layout};
    AnsweredReply answer = ReadAnsweredReply(*result, reading, std::move(server), time);
    if (options.teamMode != TeamMode::Team)
        return answer;
    std::optional<TeamTexts> fill =
        TeamTextsToFill(reading.teamTexts, filledTeams, answer.standings.model);
    if (!fill)
        return answer;
    filledTeams = fill;
    reading.teamTexts = std::move(*fill);
    // Read again rather than total the ordered players: the totals are taken in reply order.
    return ReadAnsweredReply(*result, reading, std::move(answer.server), time);
}

std::string FailureWords(const ReplyResult& result)
{
    return result ? "Server Did Not Respond" : result.Error().message;
}

int PrintReply(const ReplyResult& result, const std::optional<AnsweredReply>& answer,
               const QueryOptions& options, std::ostream& out, std::ostream& err)
{
    if (!result) {
        err << "tallyhawk-query: " << FailureWords(result) << "\n";
        return ToInt(result.Error().code);
    }
    if (!answer) {
        err << FailureWords(result) << "\n";
        return ToInt(ExitCode::NoReply);
    }
    switch (options.format) {
    case OutputFormat::Raw:
        out.write(result->data(), static_cast<std::streamsize>(result->size()));
        break;
    case OutputFormat::Json:
        out << StandingsToJson(*answer) << "\n";
        break;
    case OutputFormat::Csv:
        WriteStandingsCsv(out, *answer);
        break;
    case OutputFormat::Markdown:
        WriteStandingsMarkdown(out, *answer);
        break;
    case OutputFormat::Table:
        WriteStandingsText(out, *answer);
        break;
    }
    out.flush();
    return ToInt(ExitCode::Success);
}

int PrintReply(const ReplyResult& result, const QueryOptions& options, std::ostream& out,
               std::ostream& err)
{
    std::optional<TeamTexts> filledTeams;
    return PrintReply(result,
                      ReadAnswer(result, options, options.Server(),
                                 std::chrono::system_clock::now(), filledTeams),
                      options, out, err);
}
