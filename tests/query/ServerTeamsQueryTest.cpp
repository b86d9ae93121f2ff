// SPDX-License-Identifier: GPL-2.0-or-later
// tallyhawk-query --extended over a saved answer of a KTX team match on an mvdsv that gives each
// player's team but not the client type: nobody is called a human or a bot, and --team-mode team
// without team texts totals by the server's own teams.

#include "QueryRunner.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Two red (one with another bottom colour), two blue, a spectator with the team red.
const std::string kKtxReply = "ktx-team-match.reply";

ProcessResult QueryKtxReply(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(),
                     {"--from-file", TestDataPath(kKtxReply), "--extended", "--team-mode", "team"});
    return RunQuery(arguments);
}

TEST(ServerTeamsQueryTest, ClientTypeTheServerDidNotGiveIsNull)
{
    const ProcessResult result = QueryKtxReply({"--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json document = json::parse(result.out);
    ASSERT_EQ(document["players"].size(), 4u);
    ASSERT_EQ(document["spectators"].size(), 1u);
    for (const char* list : {"players", "spectators"})
        for (const json& client : document[list]) {
            ASSERT_TRUE(client.contains("bot")) << client;
            EXPECT_TRUE(client["bot"].is_null()) << client;
        }
}

TEST(ServerTeamsQueryTest, TeamModeTeamWithoutTextsTotalsByTheServersTeams)
{
    // Two players each: blue before red by its bytes. The red spectator counts nowhere.
    const ProcessResult json = QueryKtxReply({"--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json::parse(json.out)["totals"]["teamTotal"], json::array({41, 58, 0}));

    const ProcessResult table = QueryKtxReply({});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("Total frags   99\n"
                             "Team 1        41  (blue)\n"
                             "Team 2        58  (red)\n"
                             "Team 3        0\n"),
              std::string::npos)
        << table.out;

    const ProcessResult markdown = QueryKtxReply({"--format", "markdown"});
    ASSERT_EQ(markdown.exitCode, 0) << markdown.err;
    EXPECT_NE(markdown.out.find("| Team 1 (blue) | 41 |\n| Team 2 (red) | 58 |\n| Team 3 | 0 |\n"),
              std::string::npos)
        << markdown.out;
}

TEST(ServerTeamsQueryTest, GivenTeamTextsAreNeverReplaced)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        json teamTotal;
    };
    const Case cases[] = {
        {"both teams given", {"--team1", "red", "--team2", "blue"}, json::array({58, 41, 0})},
        {"one team given", {"--team2", "red"}, json::array({0, 58, 0})},
        {"a team nobody is on", {"--team3", "gold"}, json::array({0, 0, 0})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> arguments = test.arguments;
        arguments.push_back("--json");
        const ProcessResult result = QueryKtxReply(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(json::parse(result.out)["totals"]["teamTotal"], test.teamTotal);
    }
}

} // namespace
