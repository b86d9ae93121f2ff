// SPDX-License-Identifier: GPL-2.0-or-later
// tallyhawk-query --watch --record end to end, against qw-demo-server on a free loopback port:
// the lines it appends, the gap its failed refreshes leave, a file it cannot write or that is no
// regular file, and a kill in the middle of a recording.

#include "DemoServerRunner.h"
#include "QueryRunner.h"
#include "report/MatchRecord.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::vector<std::string> kFrozenMatch{"--speed", "0", "--seed", "7", "--teams", "3"};

std::string RecordPath(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "-" + std::to_string(getpid()) + ".jsonl"))
        .string();
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(RecordQueryTest, EachReplyAppendsTheJsonDocumentAsOneLine)
{
    DemoServerRunner server(kFrozenMatch);
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const std::string path = RecordPath("record-query");
    const std::vector<std::string> teams{"--team1", "red", "--team2", "blue", "--team3", "gold"};
    std::vector<std::string> arguments{server.Address(), "--json", "--watch",  "0.1",
                                       "--count",        "3",      "--record", path};
    arguments.insert(arguments.end(), teams.begin(), teams.end());
    const ProcessResult watched = RunQuery(arguments);
    std::vector<std::string> once{server.Address(), "--json"};
    once.insert(once.end(), teams.begin(), teams.end());
    const ProcessResult single = RunQuery(once);
    const std::string text = FileText(path);
    std::filesystem::remove(path);

    ASSERT_EQ(watched.exitCode, 0) << watched.err;
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const nlohmann::json document = nlohmann::json::parse(line);
        EXPECT_EQ(document["version"], 2);
        EXPECT_EQ(document["server"], server.Address());
        EXPECT_EQ(document["teams"]["texts"], nlohmann::json::array({"red", "blue", "gold"}));
        // The match is frozen: every line holds what a single --json query prints.
        EXPECT_EQ(document["standings"], nlohmann::json::parse(single.out));
    }
    EXPECT_EQ(count, 3);
}

// The lines of a record file, each parsed.
std::vector<nlohmann::json> RecordLines(const std::string& path)
{
    std::vector<nlohmann::json> lines;
    std::istringstream text(FileText(path));
    for (std::string line; std::getline(text, line);)
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

// Waits, with a deadline, until `condition` holds of what the programs have written.
bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::size_t ReplyLineCount(const std::string& path)
{
    std::size_t count = 0;
    for (const nlohmann::json& line : RecordLines(path))
        count += line.contains("standings") ? 1 : 0;
    return count;
}

// The server goes away for some refreshes and comes back on its port: the first answer after
// them is preceded by one gap line saying since when nothing was recorded, how many refreshes
// failed and what they said.
TEST(RecordQueryTest, FailedRefreshesLeaveAGapLineBeforeTheNextAnswer)
{
    std::optional<DemoServerRunner> server(std::in_place, kFrozenMatch);
    ASSERT_NE(server->Port(), 0u) << server->Process().ErrorText();
    const unsigned port = server->Port();
    const std::string address = server->Address();
    const std::string path = RecordPath("record-gap");
    BackgroundProcess watch({TALLYHAWK_QUERY_PATH, address, "--json", "--watch", "0.1", "--timeout",
                             "0.5", "--record", path});
    ASSERT_TRUE(WaitUntil([&] { return ReplyLineCount(path) >= 2; }));
    server.reset();
    const std::optional<std::string> failure = watch.WaitForLine("tallyhawk-query: ");
    ASSERT_TRUE(failure) << watch.ErrorText();
    const std::size_t before = ReplyLineCount(path);
    server.emplace(kFrozenMatch, 60, port);
    ASSERT_EQ(server->Port(), port) << server->Process().ErrorText();
    ASSERT_TRUE(WaitUntil([&] { return ReplyLineCount(path) > before; }));
    watch.Stop();
    const std::vector<nlohmann::json> lines = RecordLines(path);
    std::filesystem::remove(path);

    std::size_t gapAt = 0;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        ASSERT_FALSE(lines[at].is_discarded()) << at;
        if (lines[at].contains("kind")) {
            EXPECT_EQ(gapAt, 0u) << "one gap line";
            gapAt = at;
        }
    }
    ASSERT_GE(gapAt, 2u);
    ASSERT_LT(gapAt + 1, lines.size());
    const nlohmann::json& gap = lines[gapAt];
    EXPECT_EQ(gap["version"], 2);
    EXPECT_EQ(gap["kind"], "gap");
    EXPECT_EQ(gap["time"], lines[gapAt + 1]["time"]);
    EXPECT_EQ(gap["since"], lines[gapAt - 1]["time"]);
    EXPECT_EQ(gap["server"], address);
    EXPECT_EQ(gap["recordingStarted"], lines[0]["recordingStarted"]);
    EXPECT_GE(gap["failedQueries"], 1);
    ASSERT_FALSE(gap["missed"].empty());
    EXPECT_EQ("tallyhawk-query: " + gap["missed"][0].get<std::string>(), *failure);
}

// A FIFO once blocked the program before its first query, waiting for a reader.
TEST(RecordQueryTest, UnwritableRecordEndsWithItsExitCodeAndMessage)
{
    DemoServerRunner server(kFrozenMatch);
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const std::string fifo = RecordPath("record-fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string full = RecordPath("record-full");
    struct UnwritableCase
    {
        std::string path;
        const char* reason;
        const char* shell; // runs the program, with a file-size limit standing for a full disk
    };
    const UnwritableCase cases[] = {
        {RecordPath("absent-folder") + "/m.jsonl", ": cannot be opened for recording: No such",
         nullptr},
        {fifo, ": cannot be opened for recording: it is a FIFO, not a regular file", nullptr},
        {std::filesystem::temp_directory_path().string(),
         ": cannot be opened for recording: it is a folder, not a regular file", nullptr},
        {full, ": recording failed: No space left on device", "ulimit -f 1 && exec \"$0\" \"$@\""},
    };
    for (const UnwritableCase& testCase : cases) {
        SCOPED_TRACE(testCase.path);
        std::vector<std::string> argv{
            TALLYHAWK_QUERY_PATH, server.Address(), "--watch", "0.1", "--count", "2",
            "--record",           testCase.path};
        if (testCase.shell != nullptr)
            argv.insert(argv.begin(), {"/bin/sh", "-c", testCase.shell});
        const ProcessResult result = RunProcess(argv, std::chrono::seconds(10));
        EXPECT_EQ(result.exitCode, 8) << "-1: still running at the deadline";
        EXPECT_NE(result.err.find("tallyhawk-query: " + testCase.path + testCase.reason),
                  std::string::npos)
            << result.err;
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(full);
    EXPECT_EQ(RunQuery({server.Address(), "--record", "m.jsonl"}).exitCode, 2); // needs --watch
}

// A kill can land in the middle of a write; what is left must be whole lines and at most one
// torn tail, and the next recording must still start on a line of its own.
TEST(RecordQueryTest, KilledRecordingsLeaveOnlyWholeLinesBesideTornTails)
{
    DemoServerRunner server({"--speed", "50", "--seed", "3"});
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const std::string path = RecordPath("record-killed");
    constexpr int kRecordings = 3;
    for (int recording = 1; recording <= kRecordings; ++recording) {
        const std::size_t before = FileText(path).size();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            freopen("/dev/null", "w", stdout);
            execl(TALLYHAWK_QUERY_PATH, TALLYHAWK_QUERY_PATH, server.Address().c_str(), "--json",
                  "--watch", "0.1", "--record", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (FileText(path).size() < before + 4000 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
    }
    const std::string text = FileText(path);
    std::filesystem::remove(path);

    std::istringstream lines(text);
    int whole = 0;
    for (std::string line; std::getline(lines, line);)
        if (!nlohmann::json::parse(line, nullptr, false).is_discarded())
            ++whole;
    const Result<RecordContents> contents = ParseRecordText(text);
    ASSERT_TRUE(contents) << contents.Error();
    EXPECT_EQ(static_cast<int>(contents->entries.size()), whole);
    EXPECT_GT(whole, kRecordings);
}

} // namespace
