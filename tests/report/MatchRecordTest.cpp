// SPDX-License-Identifier: GPL-2.0-or-later
// The match record: lines written by the writer and read back by the reader, through a real
// file: torn tails, appended and interleaved recordings, a team setup that changes, files that
// cannot be written or are no regular files, lines too long, too deep or out of the clock's range,
// and the gap line that marks the replies a recording missed.

#include "report/MatchRecord.h"

#include "ScopedTimeZone.h"
#include "SpecialFiles.h"
#include "report/JsonOutput.h"
#include "report/RecordWriter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

const system_clock::time_point kStart = system_clock::time_point(1'797'000'000'000ms);

// A folder of its own under the temporary folder, removed with its files at the end.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "record-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path); }
    std::string File(const char* name) const { return (path / name).string(); }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

void AppendRaw(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

ReplyStandings Standings(std::int32_t team1, std::int32_t team2, std::int32_t team3)
{
    ReplyStandings standings;
    standings.model.playerCount = 1;
    standings.model.serverEmpty = false;
    standings.model.players[0].name = "\xe5rik";
    standings.model.players[0].frags = team1 + team2 + team3;
    standings.totals = {team1 + team2 + team3, {team1, team2, team3}, 12};
    // A "status" pair after another one, left out when team 1 has no frags.
    ServerInfoTable& info = standings.model.serverInfo;
    info.infoKeys[0] = "hostname";
    info.infoValues[0] = "h";
    info.infoCount = 1;
    if (team1 != 0) {
        info.infoKeys[1] = "status";
        info.infoValues[1] = std::to_string(team1) + " min left";
        info.infoCount = 2;
    }
    return standings;
}

// One step of a scenario: a recording appends lines to the file (through its own writer, opened
// at its first step and kept open, so that recordings may interleave as two programs writing at
// once do), or raw bytes are appended as a kill during a write would leave them.
struct Step
{
    int recording = 0;                     // 0: raw bytes instead
    std::vector<std::int32_t> team1Totals; // one line per value
    TeamMode mode = TeamMode::Skin;
    TeamTexts texts{"red", "blue", ""};
    std::string raw;
};

Step Record(int recording, std::vector<std::int32_t> team1Totals, TeamMode mode = TeamMode::Skin,
            TeamTexts texts = {"red", "blue", ""})
{
    return {recording, std::move(team1Totals), mode, std::move(texts), {}};
}

Step Raw(std::string bytes)
{
    return {0, {}, TeamMode::Skin, {}, std::move(bytes)};
}

AnsweredReply Reply(ReplyStandings standings, system_clock::time_point time,
                    std::string server = "h:1", TeamMode mode = TeamMode::Skin,
                    TeamTexts texts = {}, StatusLayout layout = StatusLayout::Plain)
{
    return {std::move(standings), mode, std::move(texts), layout, std::move(server), time};
}

struct RecordCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<std::int32_t> expectedTeam1; // every entry read back, in order
    std::size_t expectedLastRecording;       // entries of LastRecording
    bool expectNotice;
    std::size_t expectedRecordings = 1; // RecordingCount
};

const RecordCase kCases[] = {
    {"OneRecording", {Record(1, {0, 3, 7})}, {0, 3, 7}, 3, false},
    {"TornLastLineIsSkippedWithOneNotice",
     {Record(1, {0, 3}), Raw("{\"version\":1,\"time\":\"2026-")},
     {0, 3},
     2,
     true},
    {"RecordingAfterTornLineStartsOnANewLine",
     {Record(1, {1}), Raw("{\"version\":1,\"ti"), Record(2, {5, 6})},
     {1, 5, 6},
     2,
     true,
     2},
    {"AppendedSecondRecordingIsItsOwnWatch",
     {Record(1, {1, 2, 3}), Record(2, {0, 4})},
     {1, 2, 3, 0, 4},
     2,
     false,
     2},
    {"TeamSetupChangeMidMatchStaysOneWatch",
     {Record(1, {1, 2}), Record(1, {9}, TeamMode::Color, {"4", "13", "\xe5"})},
     {1, 2, 9},
     3,
     false},
    {"ForeignAndNewerLinesAreSkipped",
     {Raw("not json\n{\"version\":3}\n"), Record(1, {4})},
     {4},
     1,
     true},
    // Two programs recording into one file at once: the last line's recording is shown whole,
    // though it began before the other.
    {"InterleavedRecordingsEachKeepAllTheirLines",
     {Record(1, {1}), Record(2, {5}), Record(1, {2}), Record(2, {6}), Record(1, {3})},
     {1, 5, 2, 6, 3},
     3,
     false,
     2},
};

void PrintTo(const RecordCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class MatchRecordTest : public testing::TestWithParam<RecordCase>
{};

TEST_P(MatchRecordTest, WrittenLinesReadBack)
{
    const RecordCase& testCase = GetParam();
    TemporaryFolder folder;
    const std::string path = folder.File("match.jsonl");
    std::vector<Step> written; // the step of each record line, for the expected setup
    std::map<int, std::unique_ptr<RecordWriter>> writers; // by recording
    int line = 0;
    for (const Step& step : testCase.steps) {
        if (step.recording == 0) {
            AppendRaw(path, step.raw);
            continue;
        }
        std::unique_ptr<RecordWriter>& writer = writers[step.recording];
        if (!writer) {
            Result<std::unique_ptr<RecordWriter>> opened = RecordWriter::Open(path);
            ASSERT_TRUE(opened) << opened.Error();
            writer = std::move(*opened);
        }
        for (const std::int32_t team1 : step.team1Totals) {
            const AnsweredReply reply = Reply(Standings(team1, 2, 0), kStart + 5s * ++line,
                                              "host\xe5:27500", step.mode, step.texts);
            const Result<bool> appended =
                writer->Append(FormatRecordLine(reply, kStart + 1h * step.recording));
            ASSERT_TRUE(appended) << appended.Error();
            written.push_back(step);
        }
    }

    const Result<RecordContents> contents = ReadRecordFile(path);
    ASSERT_TRUE(contents) << contents.Error();
    std::vector<std::int32_t> team1;
    for (const RecordEntry& entry : contents->entries)
        team1.push_back(entry.totals.teamTotal[0]);
    EXPECT_EQ(team1, testCase.expectedTeam1);
    EXPECT_EQ(!contents->notice.empty(), testCase.expectNotice) << contents->notice;
    const std::vector<RecordEntry> last = LastRecording(contents->entries);
    ASSERT_EQ(last.size(), testCase.expectedLastRecording);
    EXPECT_EQ(RecordingCount(contents->entries), testCase.expectedRecordings);
    // All of one recording, in file order, and of the recording the last line belongs to.
    for (std::size_t index = 0; index < last.size(); ++index) {
        EXPECT_EQ(last[index].recordingStarted, contents->entries.back().recordingStarted);
        if (index > 0) {
            EXPECT_LT(last[index - 1].time, last[index].time);
        }
    }
    ASSERT_EQ(contents->entries.size(), written.size());
    for (std::size_t index = 0; index < written.size(); ++index) {
        const RecordEntry& entry = contents->entries[index];
        EXPECT_EQ(entry.time, kStart + 5s * static_cast<int>(index + 1));
        EXPECT_EQ(entry.recordingStarted, kStart + 1h * written[index].recording);
        EXPECT_EQ(entry.server, "host\xe5:27500");
        EXPECT_EQ(entry.teamMode, written[index].mode);
        EXPECT_EQ(entry.teamTexts, written[index].texts);
        EXPECT_EQ(entry.totals.teamTotal[1], 2);
        EXPECT_EQ(entry.totals.longestMinutes, 12);
        const std::int32_t team1 = entry.totals.teamTotal[0];
        EXPECT_EQ(entry.status,
                  team1 == 0 ? std::nullopt : std::optional(std::to_string(team1) + " min left"));
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, MatchRecordTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatchRecordLineTest, StandingsMemberIsTheJsonDocumentOfTheQuery)
{
    const AnsweredReply reply =
        Reply(Standings(3, 4, 5), kStart, "h:1", TeamMode::Skin, {"a", "b", "c"});
    const std::string line = FormatRecordLine(reply, kStart);
    ASSERT_EQ(line.find('\n'), line.size() - 1);
    const nlohmann::json document = nlohmann::json::parse(line);
    EXPECT_EQ(document["version"], 2);
    EXPECT_EQ(document["standings"], nlohmann::json::parse(StandingsToJson(reply)));
    EXPECT_EQ(document["teams"], nlohmann::json::parse(R"({"mode":"skin","texts":["a","b","c"]})"));
}

TEST(MatchRecordLineTest, AnExtendedWatchByTeamKeepsItsModeAndTheTeamFields)
{
    ReplyStandings standings = Standings(3, 4, 5);
    standings.model.players[0].team = "red";
    const std::string line = FormatRecordLine(
        Reply(standings, kStart, "h:1", TeamMode::Team, {"red", "", ""}, StatusLayout::Extended),
        kStart);
    const nlohmann::json document = nlohmann::json::parse(line);
    EXPECT_EQ(document["teams"]["mode"], "team");
    EXPECT_EQ(document["standings"]["players"][0]["team"], "red");
    EXPECT_TRUE(document["standings"]["players"][0]["bot"].is_null()); // the type was not given
    EXPECT_TRUE(document["standings"].contains("spectators"));

    // A line of an older writer, whose "bot" was never null, reads as a new one does.
    nlohmann::json older = document;
    older["standings"]["players"][0]["bot"] = false;
    for (const std::string& text : {line, older.dump()}) {
        SCOPED_TRACE(text);
        const Result<RecordContents> contents = ParseRecordText(text);
        ASSERT_TRUE(contents);
        ASSERT_EQ(contents->entries.size(), 1u);
        EXPECT_EQ(contents->notice, "");
        EXPECT_EQ(contents->entries[0].teamMode, TeamMode::Team);
        EXPECT_EQ(contents->entries[0].totals, standings.totals);
    }
}

TEST(MatchRecordWriterTest, UnwritableFilesAreReportedNamingTheFile)
{
    TemporaryFolder folder;
    const std::string line = FormatRecordLine(Reply(Standings(1, 1, 1), kStart), kStart);

    const std::string missingFolder = folder.File("gone/match.jsonl");
    const Result<std::unique_ptr<RecordWriter>> notOpened = RecordWriter::Open(missingFolder);
    ASSERT_FALSE(notOpened);
    EXPECT_NE(notOpened.Error().find(missingFolder), std::string::npos) << notOpened.Error();

    // A full disk: the line is cut short.
    Result<std::unique_ptr<RecordWriter>> full = RecordWriter::Open(folder.File("full.jsonl"));
    ASSERT_TRUE(full) << full.Error();
    const Result<bool> fullWrite = [&] {
        const FileSizeLimit limit(100);
        return (*full)->Append(line);
    }();
    ASSERT_FALSE(fullWrite);
    EXPECT_NE(fullWrite.Error().find("No space"), std::string::npos) << fullWrite.Error();

    // The folder removed while recording: the writes would vanish with the file.
    const std::filesystem::path inner = folder.Path() / "inner";
    std::filesystem::create_directory(inner);
    Result<std::unique_ptr<RecordWriter>> removed =
        RecordWriter::Open((inner / "m.jsonl").string());
    ASSERT_TRUE(removed) << removed.Error();
    ASSERT_TRUE((*removed)->Append(line));
    std::filesystem::remove_all(inner);
    const Result<bool> afterRemoval = (*removed)->Append(line);
    ASSERT_FALSE(afterRemoval);
    EXPECT_NE(afterRemoval.Error().find("removed"), std::string::npos) << afterRemoval.Error();
}

TEST(MatchRecordReaderTest, FilesWithoutRecordLinesFailSayingWhy)
{
    TemporaryFolder folder;
    for (const std::string& text :
         {std::string(), std::string("{\"version\":1}\n"), std::string("\xff\xfe garbage")}) {
        SCOPED_TRACE(text);
        const std::string path = folder.File("other.jsonl");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        const Result<RecordContents> contents = ReadRecordFile(path);
        ASSERT_FALSE(contents);
        EXPECT_NE(contents.Error().find("no match-record line"), std::string::npos);
    }
    const Result<RecordContents> missing = ReadRecordFile(folder.File("absent.jsonl"));
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("cannot be opened"), std::string::npos);
}

// The start of a year, in milliseconds since 1970.
std::chrono::milliseconds SinceEpoch(int year)
{
    return std::chrono::sys_days(std::chrono::year(year) / 1 / 1).time_since_epoch();
}

TEST(MatchRecordTimeTest, IsoTimesParseToTheirInstant)
{
    struct TimeCase
    {
        const char* text;
        std::optional<std::chrono::milliseconds> sinceEpoch;
    };
    const TimeCase cases[] = {
        {"1970-01-01T00:00:00Z", 0ms},
        {"1970-01-01T01:00:00.5+01:00", 500ms},
        {"1969-12-31T19:00:01.250-05:00", 1250ms},
        {"2024-02-29T12:00:00.000+00:00", 1'709'208'000'000ms},
        // The years a time point in nanoseconds holds, whatever the offset, and none beyond.
        {"1678-01-01T00:00:00+23:59", SinceEpoch(1678) - 23h - 59min},
        {"2261-12-31T23:59:59.999-23:59", SinceEpoch(2262) - 1ms + 23h + 59min},
        {"1677-12-31T23:59:59Z", std::nullopt},
        {"2262-01-01T00:00:00Z", std::nullopt},
        {"2300-06-01T12:00:00.000+00:00", std::nullopt},
        {"9999-12-31T23:59:59.999-23:59", std::nullopt},
        {"0000-01-01T00:00:00+23:59", std::nullopt},
        {"2023-02-29T12:00:00Z", std::nullopt},
        {"2024-01-01T12:00:00", std::nullopt},
        {"2024-01-01T12:00:00+0100", std::nullopt},
        {"2024-01-01 12:00:00Z", std::nullopt},
        {"2024-01-01T12:00:00Zjunk", std::nullopt},
        {"", std::nullopt},
    };
    for (const TimeCase& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const Result<system_clock::time_point> parsed = ParseIsoTime(testCase.text);
        EXPECT_EQ(parsed.HasValue(), testCase.sinceEpoch.has_value());
        if (parsed && testCase.sinceEpoch) {
            EXPECT_EQ(parsed->time_since_epoch(), *testCase.sinceEpoch);
        }
    }
    // Whatever the local zone, the written form reads back to the same millisecond.
    const system_clock::time_point now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(system_clock::now());
    const Result<system_clock::time_point> roundTrip = ParseIsoTime(FormatLocalIsoTime(now));
    ASSERT_TRUE(roundTrip);
    EXPECT_EQ(*roundTrip, now);
}

// The one local-time spelling, that of the record and of --events --json: the offset with its
// colon and minutes, on either side of UTC, and milliseconds before 1970 too.
TEST(MatchRecordTimeTest, LocalTimesCarryMillisecondsAndTheOffsetWithAColon)
{
    struct ZoneCase
    {
        const char* zone;
        std::chrono::milliseconds sinceEpoch;
        const char* text;
    };
    const ZoneCase cases[] = {
        {"UTC0", 250ms, "1970-01-01T00:00:00.250+00:00"},
        {"<+0530>-5:30", 250ms, "1970-01-01T05:30:00.250+05:30"},
        {"<-0330>3:30", 250ms, "1969-12-31T20:30:00.250-03:30"},
        {"UTC0", -1ms, "1969-12-31T23:59:59.999+00:00"},
    };
    for (const ZoneCase& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const ScopedTimeZone zone(testCase.zone);
        const system_clock::time_point time(testCase.sinceEpoch);
        EXPECT_EQ(FormatLocalIsoTime(time), testCase.text);
        const Result<system_clock::time_point> parsed = ParseIsoTime(testCase.text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, time);
    }
}

// A record line with `member` as one more member: `"extra":member`, or the times replaced.
std::string LineWith(const std::string& member, const char* time = nullptr)
{
    std::string line = FormatRecordLine(Reply(Standings(7, 1, 0), kStart), kStart);
    if (time != nullptr) {
        const std::size_t at = line.find("\"time\":\"") + 8;
        line.replace(at, line.find('"', at) - at, time);
    }
    if (!member.empty())
        line.insert(line.size() - 2, ",\"extra\":" + member);
    return line;
}

// A string member that makes the whole line, without its newline, `length` bytes long.
std::string LineOfLength(std::size_t length)
{
    const std::size_t shortest = LineWith("\"\"").size() - 1;
    return LineWith("\"" + std::string(length - shortest, 'x') + "\"");
}

// Each line between two good ones: kept, or skipped as a whole without costing the others, even
// when it is longer than a piece of the file or nested so deep that parsing it would be costly.
TEST(MatchRecordReaderTest, LinesTooLongTooDeepOrOutOfTheClocksRangeAreSkipped)
{
    struct LineCase
    {
        const char* name;
        std::string line;
        bool kept;
    };
    const std::string nested33 = std::string(33, '[') + std::string(33, ']');
    const std::string nested31 = std::string(31, '[') + std::string(31, ']');
    const LineCase cases[] = {
        {"a line of brackets longer than the bound",
         std::string(3 * kMaxRecordLineBytes, '[') + "\n", false},
        {"a record line a byte longer than the bound", LineOfLength(kMaxRecordLineBytes + 1),
         false},
        {"a record line as long as the bound", LineOfLength(kMaxRecordLineBytes), true},
        {"a member 33 deep, the line 34 deep", LineWith(nested33), false},
        {"a member 31 deep, the line 32 deep", LineWith(nested31), true},
        {"brackets and an escaped quote in a string",
         LineWith("\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\""), true},
        {"the year 2300", LineWith("", "2300-06-01T12:00:00.000+00:00"), false},
        {"the year 1600", LineWith("", "1600-06-01T12:00:00.000+00:00"), false},
        {"the year 2261", LineWith("", "2261-06-01T12:00:00.000+00:00"), true},
    };
    TemporaryFolder folder;
    for (const LineCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string path = folder.File("lines.jsonl");
        const std::string good = FormatRecordLine(Reply(Standings(1, 1, 1), kStart), kStart);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << good << testCase.line << good;
        const Result<RecordContents> contents = ReadRecordFile(path);
        ASSERT_TRUE(contents) << contents.Error();
        EXPECT_EQ(contents->entries.size(), testCase.kept ? 3u : 2u);
        EXPECT_EQ(contents->notice.empty(), testCase.kept) << contents->notice;
        EXPECT_EQ(contents->entries.front().totals.teamTotal[0], 1);
        EXPECT_EQ(contents->entries.back().totals.teamTotal[0], 1) << "a line read as another";
    }
}

// The version plan of docs/match-record.md: what a newer writer may add under a known version is
// read (or passed over) by this reader without a notice; a line of a version it does not know is
// skipped and counted, and the lines of version 1 are read as before.
TEST(MatchRecordReaderTest, ANewerWritersAdditionsAreReadAndOtherVersionsCounted)
{
    struct LineCase
    {
        const char* name;
        std::string line;
        std::size_t entries; // read from the good line, this one and the good line again
        std::string notice;
    };
    const auto replaced = [](std::string line, const std::string& from, const std::string& to) {
        const std::size_t at = line.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return line.replace(at, from.size(), to);
    };
    const std::string reply = FormatRecordLine(Reply(Standings(7, 1, 0), kStart), kStart);
    const std::string final = FormatFinalLine({Standings(7, 1, 0), MatchResultKind::Final, kStart},
                                              Reply(Standings(7, 1, 0), kStart), kStart);
    const std::string oneSkipped = "1 line was skipped: it was torn (cut short when the recording "
                                   "was stopped during a write) or is not a match-record line.";
    const LineCase cases[] = {
        {"a reply line with a member more", LineWith("{\"captains\":[\"a\",\"b\"]}"), 3, ""},
        {"a member more in the teams and in the totals",
         replaced(replaced(reply, "\"teams\":{", "\"teams\":{\"names\":[\"x\",\"y\",\"z\"],"),
                  "\"totals\":{", "\"totals\":{\"fragsPerMinute\":1.5,"),
         3, ""},
        {"a line of a kind added later",
         "{\"version\":2,\"kind\":\"teamNames\",\"time\":\"2026-12-10T18:05:09.250+01:00\"}\n", 2,
         ""},
        {"a reply line of version 1", replaced(reply, "\"version\":2,", "\"version\":1,"), 3, ""},
        {"a reply line of version 3", replaced(reply, "\"version\":2,", "\"version\":3,"), 2,
         oneSkipped},
        {"a reply line of version 0", replaced(reply, "\"version\":2,", "\"version\":0,"), 2,
         oneSkipped},
        {"a line of a new kind of version 3", "{\"version\":3,\"kind\":\"gap\"}\n", 2, oneSkipped},
        {"a kind that is not a name", "{\"version\":2,\"kind\":3}\n", 2, oneSkipped},
        {"a final line", final, 2, ""},
        {"a final line whose result is of no known kind",
         replaced(final, "{\"kind\":\"final\"", "{\"kind\":\"draw\""), 2, oneSkipped},
    };
    TemporaryFolder folder;
    for (const LineCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string path = folder.File("newer.jsonl");
        const std::string good = FormatRecordLine(Reply(Standings(1, 1, 1), kStart), kStart);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << good << testCase.line << good;
        const Result<RecordContents> contents = ReadRecordFile(path);
        ASSERT_TRUE(contents) << contents.Error();
        EXPECT_EQ(contents->entries.size(), testCase.entries);
        EXPECT_EQ(contents->notice, testCase.notice);
        if (testCase.entries == 3) {
            EXPECT_EQ(contents->entries[1].totals.teamTotal[0], 7);
            EXPECT_EQ(contents->entries[1].teamTexts, (TeamTexts{}));
        }
    }
}

// A match's result is marked by a line of its own after the reply that ended it; the reply lines
// read as before and the result comes back beside them.
TEST(MatchRecordReaderTest, FinalLineReadsBackBesideTheReplies)
{
    const ScopedTimeZone zone("<+0100>-1");
    const AnsweredReply ending =
        Reply(Standings(0, 0, 0), kStart + 12s, "h:1", TeamMode::Skin, {"red", "blue", ""});
    const MatchResult<ReplyStandings> result{Standings(31, 27, 0), MatchResultKind::LastSeen,
                                             kStart + 7s};
    const std::string line = FormatFinalLine(result, ending, kStart);
    ASSERT_EQ(line.back(), '\n');
    const nlohmann::json document = nlohmann::json::parse(line);
    EXPECT_EQ(document["version"], 2);
    EXPECT_EQ(document["kind"], "final");
    EXPECT_EQ(document["time"], FormatLocalIsoTime(kStart + 12s));
    EXPECT_EQ(document["recordingStarted"], FormatLocalIsoTime(kStart));
    EXPECT_EQ(document["server"], "h:1");
    EXPECT_EQ(document["final"]["kind"], "lastSeen");
    EXPECT_EQ(document["final"]["time"], FormatLocalIsoTime(kStart + 7s));
    EXPECT_EQ(document["final"]["teams"]["texts"][0], "red");
    EXPECT_EQ(document["final"]["players"][0]["name"], "\u00e5rik");

    const Result<RecordContents> contents =
        ParseRecordText(FormatRecordLine(Reply(Standings(31, 27, 0), kStart + 7s), kStart) +
                        FormatRecordLine(ending, kStart) + line);
    ASSERT_TRUE(contents) << contents.Error();
    EXPECT_EQ(contents->notice, "");
    EXPECT_EQ(contents->entries.size(), 2u);
    ASSERT_EQ(contents->finals.size(), 1u);
    const RecordFinal& read = contents->finals[0];
    EXPECT_EQ(read.time, kStart + 12s);
    EXPECT_EQ(read.recordingStarted, kStart);
    EXPECT_EQ(read.server, "h:1");
    EXPECT_EQ(read.kind, MatchResultKind::LastSeen);
    EXPECT_EQ(read.seenAt, kStart + 7s);
    EXPECT_EQ(read.totalFrags, 58);
    EXPECT_EQ(read.teamTotal, (std::array<std::int32_t, 3>{31, 27, 0}));
}

// The peak of this process's resident memory, in bytes.
std::size_t PeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

// A line of 64 MiB of brackets once took more than a hundred times its size to parse.
TEST(MatchRecordReaderTest, AHugeLineOfBracketsCostsLittleMemory)
{
    TemporaryFolder folder;
    const std::string path = folder.File("brackets.jsonl");
    {
        std::ofstream file(path, std::ios::binary);
        const std::string brackets(1024 * 1024, '[');
        for (int megabyte = 0; megabyte < 64; ++megabyte)
            file << brackets;
        file << "\n" << FormatRecordLine(Reply(Standings(1, 1, 1), kStart), kStart);
    }
    const std::size_t before = PeakMemory();
    const Result<RecordContents> contents = ReadRecordFile(path);
    const std::size_t grown = PeakMemory() - before;
    ASSERT_TRUE(contents) << contents.Error();
    EXPECT_EQ(contents->entries.size(), 1u);
    EXPECT_FALSE(contents->notice.empty());
    EXPECT_LT(grown, 32u * 1024 * 1024) << "bytes more at the peak";
}

// No line the writer makes comes near the bound: a reply is at most 64 KiB, and here twice that
// is spread over names, skins, teams and serverinfo values of bytes escaped as \u00XX.
TEST(MatchRecordLineTest, TheLongestLineOfTheWriterIsWellWithinTheBound)
{
    ReplyStandings standings = Standings(1, 2, 3);
    StatusModel& model = standings.model;
    const std::string escaped(300, '\x85');
    model.playerCount = kMaxPlayers;
    for (PlayerEntry& player : model.players)
        player = {.name = std::string(700, '\x85'), .skin = escaped, .team = escaped};
    model.spectators.assign(kMaxPlayers, model.players[0]);
    for (int pair = 0; pair < kMaxServerInfoPairs; ++pair) {
        model.serverInfo.infoKeys[pair] = "k" + std::to_string(pair);
        model.serverInfo.infoValues[pair] = std::string(1700, '\x85');
    }
    model.serverInfo.infoCount = kMaxServerInfoPairs;
    const std::string line =
        FormatRecordLine(Reply(standings, kStart, std::string(300, '\x85'), TeamMode::Team,
                               {escaped, escaped, escaped}, StatusLayout::Extended),
                         kStart);
    EXPECT_LT(line.size(), kMaxRecordLineBytes);
    EXPECT_GT(line.size(), kMaxRecordLineBytes / 2) << "the line holds what it was given";
    const Result<RecordContents> contents = ParseRecordText(line);
    ASSERT_TRUE(contents) << contents.Error();
    EXPECT_EQ(contents->entries.size(), 1u);
}

// A record is a regular file: a FIFO, a device or a folder is refused at once, by the reader
// and by the writer, and never waited for. A FIFO without the other end would block an open.
TEST(MatchRecordFileTest, OnlyRegularFilesAreReadOrWrittenAndNothingWaits)
{
    TemporaryFolder folder;
    const std::string fifo = folder.File("fifo.jsonl");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct KindCase
    {
        const char* name;
        std::string path;
        const char* kind;
    };
    const KindCase cases[] = {
        {"FIFO", fifo, "a FIFO"},
        {"device", "/dev/null", "a device"},
        {"folder", folder.Path().string(), "a folder"},
    };
    for (const KindCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::string expected = std::string("it is ") + testCase.kind + ", not a regular file";
        {
            const FifoWatchdog watchdog(fifo);
            const Result<RecordContents> read = ReadRecordFile(testCase.path);
            EXPECT_FALSE(watchdog.Fired()) << "reading waited for the other end";
            ASSERT_FALSE(read);
            EXPECT_EQ(read.Error(), testCase.path + ": cannot be opened: " + expected);
        }
        {
            const FifoWatchdog watchdog(fifo);
            const Result<std::unique_ptr<RecordWriter>> written = RecordWriter::Open(testCase.path);
            EXPECT_FALSE(watchdog.Fired()) << "recording waited for the other end";
            ASSERT_FALSE(written);
            EXPECT_EQ(written.Error(),
                      testCase.path + ": cannot be opened for recording: " + expected);
        }
    }
    // A FIFO with a reader is refused as well (a writer opens it then without waiting).
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Result<std::unique_ptr<RecordWriter>> written = RecordWriter::Open(fifo);
    close(reader);
    ASSERT_FALSE(written);
    EXPECT_NE(written.Error().find("it is a FIFO"), std::string::npos) << written.Error();
}

// A gap line stands right before the first reply after failed queries and says since when the
// recording has had no reply, how many queries failed and what they said. Readers pass it over.
TEST(MatchRecordGapTest, GapLineTellsWhatWasMissedAndReadersPassItOver)
{
    const ScopedTimeZone zone("<+0100>-1");
    RecordGapTracker gaps;
    const AnsweredReply before = Reply(Standings(3, 1, 0), kStart + 5s, "h\xe5:1");
    const AnsweredReply resuming = Reply(Standings(5, 1, 0), kStart + 65s, "h\xe5:1");
    ASSERT_EQ(gaps.TakeGapBefore(before), std::nullopt);
    gaps.NoteFailure(kStart + 20s, "Server Did Not Respond");
    gaps.NoteFailure(kStart + 35s, "No Connection to h\xe5");
    gaps.NoteFailure(kStart + 50s, "Server Did Not Respond");
    const std::optional<RecordGap> gap = gaps.TakeGapBefore(resuming);
    ASSERT_TRUE(gap);

    const std::string line = FormatGapLine(*gap, resuming, kStart);
    ASSERT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(nlohmann::json::parse(line), nlohmann::json::parse(R"({
        "version": 2, "kind": "gap", "time": ")" + FormatLocalIsoTime(kStart + 65s) +
                                                                 R"(",
        "recordingStarted": ")" + FormatLocalIsoTime(kStart) + R"(", "server": "h\u00e5:1",
        "since": ")" + FormatLocalIsoTime(kStart + 5s) + R"(", "failedQueries": 3,
        "missed": ["Server Did Not Respond", "No Connection to h\u00e5"]})"));
    EXPECT_EQ(gaps.TakeGapBefore(Reply(Standings(6, 1, 0), kStart + 80s, "h\xe5:1")), std::nullopt)
        << "a gap is marked once";

    // A gap line between the replies, and one at the end of a killed recording.
    const Result<RecordContents> contents = ParseRecordText(
        FormatRecordLine(before, kStart) + line + FormatRecordLine(resuming, kStart) + line);
    ASSERT_TRUE(contents) << contents.Error();
    EXPECT_EQ(contents->notice, "");
    ASSERT_EQ(contents->entries.size(), 2u);
    EXPECT_EQ(contents->entries[1].time, kStart + 65s);
    EXPECT_TRUE(contents->finals.empty());
}

// Since when a recording has had no reply: its last reply line, where there is one of the same
// server; otherwise the first failure. Every failure counts, each wording is kept once.
TEST(MatchRecordGapTest, TheGapStartsAtTheLastReplyOfTheSameServerOrTheFirstFailure)
{
    struct GapCase
    {
        const char* name;
        std::optional<std::string> lastLineServer; // a reply line before the failures
        int failures;
        system_clock::time_point since;
    };
    const GapCase cases[] = {
        {"after a reply of the server", "h:1", 2, kStart},
        {"before any reply", std::nullopt, 2, kStart + 10s},
        {"after a reply of another server", "h:2", 1, kStart + 10s},
        {"more wordings than are kept", "h:1", 12, kStart},
    };
    for (const GapCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RecordGapTracker gaps;
        if (testCase.lastLineServer) {
            EXPECT_EQ(
                gaps.TakeGapBefore(Reply(Standings(1, 0, 0), kStart, *testCase.lastLineServer)),
                std::nullopt);
        }
        for (int failure = 1; failure <= testCase.failures; ++failure)
            gaps.NoteFailure(kStart + 10s * failure, "failure " + std::to_string(failure));
        const std::optional<RecordGap> gap =
            gaps.TakeGapBefore(Reply(Standings(2, 0, 0), kStart + 1h, "h:1"));
        ASSERT_TRUE(gap);
        EXPECT_EQ(gap->since, testCase.since);
        EXPECT_EQ(gap->failedQueries, testCase.failures);
        const std::size_t kept =
            std::min<std::size_t>(static_cast<std::size_t>(testCase.failures), kMaxGapWordings);
        ASSERT_EQ(gap->missed.size(), kept);
        EXPECT_EQ(gap->missed.front(), "failure 1");
        EXPECT_EQ(gap->missed.back(), "failure " + std::to_string(kept));
    }
}

} // namespace
