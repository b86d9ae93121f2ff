// SPDX-License-Identifier: GPL-2.0-or-later
// tallyhawk-query with a set of servers, end to end against qw-demo-server: several servers
// given, a master's list, the rows and their order, the filters, JSON, and the exit status.
#include "DemoNetworkRunner.h"
#include "DemoServerRunner.h"
#include "QueryRunner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Splits text at each newline with getline, so a trailing newline adds no empty last line:
// "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Counts the lines that contain part anywhere, not only at their start, so an address counts
// wherever it stands in a row.
std::size_t RowsWith(const std::string& text, const std::string& part)
{
    const std::vector<std::string> lines = Lines(text);
    return static_cast<std::size_t>(std::ranges::count_if(
        lines, [&part](const std::string& line) { return line.find(part) != std::string::npos; }));
}

TEST(ServerSetQuery, ThreeServersGivenAreSummarisedOneRowEachTheSilentLast)
{
    DemoServerRunner first({"--players", "8"});
    DemoServerRunner second({"--players", "2"});
    DemoServerRunner silent({"--scenario", "silent"});
    // A zero port from any runner makes the product zero, which stops the test before a query is
    // run against a server that never started.
    ASSERT_NE(first.Port() * second.Port() * silent.Port(), 0u);
    const ProcessResult result =
        RunQuery({silent.Address(), "qw://" + second.Address() + "/observe", first.Address()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    // A heading line and one row for each of the three servers.
    ASSERT_EQ(lines.size(), 4u) << result.out;
    // rfind with a start position of 0 only matches at the line's start, so this is a starts-with
    // test.
    EXPECT_EQ(lines[0].rfind("Address", 0), 0u);
    EXPECT_EQ(lines[1].rfind(first.Address(), 0), 0u) << result.out;
    EXPECT_NE(lines[1].find("8/"), std::string::npos) << result.out;
    EXPECT_EQ(lines[2].rfind(second.Address(), 0), 0u) << result.out;
    EXPECT_EQ(lines[3].rfind(silent.Address(), 0), 0u) << result.out;
    EXPECT_NE(lines[3].find("(no reply)"), std::string::npos);
    // Not a terminal: no progress on standard error.
    EXPECT_EQ(result.err, "");
}

TEST(ServerSetQuery, AMastersListIsAskedWholeEveryAnsweringServerListed)
{
    // Of 40 servers, every tenth is silent (four of them), so 36 answer. The split and far
    // servers, the latter 300 ms late, still count as answering.
    DemoNetworkRunner network(40, {"--silent-every", "10", "--split-every", "7", "--far-every",
                                   "13", "--far-delay-ms", "300", "--speed", "0"});
    ASSERT_NE(network.MasterPort(), 0u);
    const ProcessResult result = RunQuery({"--master", network.MasterAddress(), "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["asked"], 40);
    EXPECT_EQ(json["answered"], 36);
    ASSERT_EQ(json["servers"].size(), 40u);
    // Answering servers are listed first: rows 0 to 35 answered, and rows 36 to 39 did not.
    for (std::size_t row = 0; row < 40; ++row)
        EXPECT_EQ(json["servers"][row]["answered"], row < 36) << row;
}

TEST(ServerSetQuery, FiltersKeepTheServersWithPlayersOrAPlayer)
{
    DemoServerRunner busy({"--players", "8"});
    DemoServerRunner quiet({"--players", "1"});
    ASSERT_NE(busy.Port() * quiet.Port(), 0u);
    // A minimum of 4 keeps busy (8 players) and drops quiet (1 player).
    const ProcessResult many = RunQuery({busy.Address(), quiet.Address(), "--min-players", "4"});
    ASSERT_EQ(many.exitCode, 0) << many.err;
    EXPECT_EQ(RowsWith(many.out, busy.Address()), 1u);
    EXPECT_EQ(RowsWith(many.out, quiet.Address()), 0u);
    // One server and a filter make a set too: nobody of that name, so a heading alone.
    const ProcessResult nobody = RunQuery({busy.Address(), "--player", "no such player"});
    ASSERT_EQ(nobody.exitCode, 0) << nobody.err;
    // The heading is the only line.
    EXPECT_EQ(Lines(nobody.out).size(), 1u) << nobody.out;
}

TEST(ServerSetQuery, ExitStatusTellsWhetherAnyServerAnswered)
{
    DemoServerRunner silent({"--scenario", "silent"});
    ASSERT_NE(silent.Port(), 0u);
    // Listing the silent server twice still leaves no answer, so the exit code is 1.
    const ProcessResult none = RunQuery({silent.Address(), silent.Address(), "--json"});
    EXPECT_EQ(none.exitCode, 1) << none.err;
    // The malformed --master value gives exit code 2 even though a host is also listed.
    const ProcessResult unknown = RunQuery({"no-such-host.invalid", "--master", ":0"});
    EXPECT_EQ(unknown.exitCode, 2) << unknown.err;
    EXPECT_NE(unknown.err.find("--master :0: no host given"), std::string::npos) << unknown.err;
}

} // namespace
