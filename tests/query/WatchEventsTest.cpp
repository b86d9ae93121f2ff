// SPDX-License-Identifier: GPL-2.0-or-later
// tallyhawk-query --watch with --events and --until against the demo server's pickup game on a
// free loopback port: the event lines, their JSON form, the exit codes of --until, and the
// result a match-end carries over the team match (also into the match record).

#include "DemoServerRunner.h"
#include "QueryRunner.h"
#include "ScopedTimeZone.h"
#include "report/LocalTime.h"
#include "report/MatchRecord.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

using nlohmann::json;

// Four slots, a step every 0.3 s: full at 1.2 s, the match from 1.8 s.
const std::vector<std::string> kPickup{"--scenario", "pickup",    "--step-seconds",
                                       "0.3",        "--players", "4"};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Watch(const DemoServerRunner& server, std::vector<std::string> options)
{
    options.insert(options.begin(), {server.Address(), "--watch", "0.1", "--count", "200"});
    return options;
}

TEST(WatchEventsTest, UntilPlayersEndsWhenTheFourthArrives)
{
    DemoServerRunner server({"--scenario", "pickup", "--step-seconds", "0.3", "--players", "6"});
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const ProcessResult result = RunQuery(Watch(server, {"--events", "--until", "players=4"}));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_GE(lines.size(), 2u) << result.out;
    // Whoever was there at the first answer is the baseline; the others join one by one, and
    // the watch ends on the fourth.
    EXPECT_NE(lines.back().find("  players=4  4 players"), std::string::npos) << result.out;
    EXPECT_NE(lines[lines.size() - 2].find("  join  "), std::string::npos) << result.out;
    EXPECT_NE(lines[lines.size() - 2].find("(user id 104)"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("(user id 105)"), std::string::npos) << "the watch must end at once";
}

// The times in the match record's form: local, with milliseconds and a colon in the offset (a
// zone half an hour off the hour, so that the minutes of the offset show).
TEST(WatchEventsTest, JsonEventsTellTheRoundInOrder)
{
    DemoServerRunner server(kPickup);
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const ScopedTimeZone zone("<+0530>-5:30");
    const auto started = std::chrono::system_clock::now();
    const ProcessResult result =
        RunQuery(Watch(server, {"--events", "--json", "--until", "match-end"}));
    const auto ended = std::chrono::system_clock::now();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::regex recordTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\+05:30)");
    std::vector<std::string> events;
    for (const std::string& line : Lines(result.out)) {
        const json event = json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << line;
        ASSERT_TRUE(event["time"].is_string()) << line;
        const std::string time = event["time"];
        EXPECT_TRUE(std::regex_match(time, recordTime)) << line;
        const Result<std::chrono::system_clock::time_point> instant = ParseIsoTime(time);
        ASSERT_TRUE(instant) << line;
        EXPECT_GE(*instant, std::chrono::floor<std::chrono::milliseconds>(started)) << line;
        EXPECT_LE(*instant, ended) << line;
        events.push_back(event["event"]);
        if (event["event"] == "join") {
            EXPECT_TRUE(event["name"].is_string()) << line;
            EXPECT_GE(event["userid"].get<int>(), 101) << line;
        }
        if (event["event"] == "match-start") {
            EXPECT_EQ(event["status"], "3 min left");
        }
        if (event["event"] == "match-end") {
            EXPECT_EQ(event["status"], "Standby");
        }
    }
    ASSERT_GE(events.size(), 3u) << result.out;
    EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
              (std::vector<std::string>{"full", "match-start", "match-end"}))
        << result.out;
}

// The team match at 15 times its pace: it ends about 14 s after the server starts, and its score
// screen (10 s of match time) gives a watch every 0.1 s some six replies to see it in, room
// enough on a machine busy with sanitizer builds.
const std::vector<std::string> kTeamMatch{"--scenario", "team-match", "--speed", "15"};
// The watch ends by itself after its 250 refreshes; a busy machine may take longer than that.
constexpr std::chrono::seconds kTeamMatchDeadline{90};

TEST(WatchEventsTest, UntilMatchEndPrintsTheScoreOfTheNamedTeams)
{
    DemoServerRunner server(kTeamMatch);
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const ProcessResult result =
        RunQuery({server.Address(), "--watch", "0.1", "--count", "250", "--until", "match-end",
                  "--team1", "red", "--team2", "blue"},
                 kTeamMatchDeadline);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::regex line(R"(\d\d:\d\d:\d\d  match-end  Standby  red -?\d+ : -?\d+ blue\n)");
    EXPECT_TRUE(std::regex_search(result.out, line)) << result.out.substr(result.out.size() - 300);
}

// The JSON event carries the score screen's standings, and the record marks them right after the
// reply line that ended the match.
TEST(WatchEventsTest, MatchEndEventAndRecordCarryTheScoreScreen)
{
    DemoServerRunner server(kTeamMatch);
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const std::string path =
        (std::filesystem::temp_directory_path() / ("final-" + std::to_string(getpid()) + ".jsonl"))
            .string();
    std::filesystem::remove(path);
    const ProcessResult result =
        RunQuery({server.Address(), "--watch", "0.1", "--count", "250", "--events", "--json",
                  "--until", "match-end", "--extended", "--team-mode", "team", "--record", path},
                 kTeamMatchDeadline);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_FALSE(lines.empty());
    const json event = json::parse(lines.back());
    ASSERT_EQ(event["event"], "match-end") << lines.back();
    ASSERT_TRUE(event.contains("final")) << lines.back();
    const json& final = event["final"];
    EXPECT_EQ(final["kind"], "final") << lines.back();
    EXPECT_EQ(final["time"], event["time"]) << "taken from the reply that ended the match";
    // The teams' totals agree with the players' frags, listed highest first.
    ASSERT_EQ(final["teams"]["mode"], "team");
    int totalFrags = 0;
    std::array<int, 3> teamTotal{};
    int previous = INT32_MAX;
    for (const json& player : final["players"]) {
        const int frags = player["frags"];
        EXPECT_LE(frags, previous) << lines.back();
        previous = frags;
        totalFrags += frags;
        for (std::size_t team = 0; team < teamTotal.size(); ++team)
            if (player["team"] == final["teams"]["texts"][team])
                teamTotal[team] += frags;
    }
    EXPECT_NE(totalFrags, 0) << lines.back();
    EXPECT_EQ(final["totalFrags"], totalFrags);
    EXPECT_EQ(final["teamTotal"], json(teamTotal));

    std::ifstream file(path, std::ios::binary);
    std::vector<json> record;
    for (std::string line; std::getline(file, line);)
        record.push_back(json::parse(line));
    std::filesystem::remove(path);
    ASSERT_GE(record.size(), 2u);
    const json& mark = record.back();
    const json& ending = record[record.size() - 2];
    EXPECT_EQ(mark["kind"], "final");
    EXPECT_EQ(mark["final"], final);
    EXPECT_EQ(mark["time"], ending["time"]);
    EXPECT_EQ(ending["standings"]["totals"]["teamTotal"], final["teamTotal"]);
    EXPECT_EQ(std::count_if(record.begin(), record.end(),
                            [](const json& line) { return line.contains("kind"); }),
              1);
}

TEST(WatchEventsTest, ExitCodesOfUntil)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> server;
        std::vector<std::string> query; // after HOST:PORT
        int exitCode;
        const char* err; // a part of standard error
    };
    const Case cases[] = {
        {"EventThatNeverComesEndsWithTheCount",
         {"--speed", "0"},
         {"--watch", "0.1", "--count", "3", "--until", "match-start"},
         9,
         ""},
        {"FailedQueriesKeepTheWatchGoing",
         {"--scenario", "silent"},
         {"--watch", "0.1", "--count", "2", "--timeout", "0.2", "--events", "--until", "join"},
         9,
         "Server Did Not Respond\nServer Did Not Respond\n"},
        {"UnknownEvent", {}, {"--watch", "1", "--until", "joined"}, 2, "'joined' is not an event"},
        {"ThresholdOutOfRange", {}, {"--watch", "1", "--until", "players=0"}, 2, "from 1 to 64"},
        {"UntilWithoutWatch", {}, {"--until", "join"}, 2, "--until needs --watch"},
        {"EventsWithoutWatch", {}, {"--events"}, 2, "--events needs --watch"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        DemoServerRunner server(testCase.server);
        ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
        std::vector<std::string> arguments = testCase.query;
        arguments.insert(arguments.begin(), server.Address());
        const ProcessResult result = RunQuery(arguments);
        EXPECT_EQ(result.exitCode, testCase.exitCode) << result.err;
        EXPECT_NE(result.err.find(testCase.err), std::string::npos) << result.err;
    }
}

} // namespace
