// SPDX-License-Identifier: GPL-2.0-or-later
// The result of a match over whole replies of a KTX-like server: the score screen kept through
// the reset and the bots leaving, the last running reply where no score screen came, and what
// forgets a result.

#include "status/MatchResult.h"

#include "status/Standings.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using std::chrono::system_clock;

// One answered reply of a red-against-blue match: its "status" (none: the key is absent) and the
// frags of Ann (red), Bob (blue) and the bot (blue); a missing frag means the player has left.
struct Step
{
    std::optional<std::string> status;
    std::vector<int> frags;
};

// Each player's line around its frags.
const std::pair<const char*, const char*> kLines[] = {
    {"101 ", " 12 40 \"Ann\" \"red\" 4 4\n"},
    {"102 ", " 11 55 \"Bob\" \"blue\" 13 13\n"},
    {"140 ", " 3 10 \"[bot] Grunt\" \"blue\" 13 13\n"},
};

std::string ReplyText(const Step& step)
{
    std::string text = "\xff\xff\xff\xffn\\hostname\\KTX duel\\maxclients\\8\\map\\dm2";
    if (step.status)
        text += "\\status\\" + *step.status;
    text += "\n";
    for (std::size_t player = 0; player < step.frags.size() && player < 3; ++player)
        text += kLines[player].first + std::to_string(step.frags[player]) + kLines[player].second;
    return text;
}

ReplyStandings StandingsOf(const Step& step)
{
    return ReadReplyStandings(ReplyText(step), TeamMode::Skin, {"red", "blue", ""});
}

// Reply n of a case arrives at second n.
system_clock::time_point TimeOf(std::size_t step)
{
    return system_clock::time_point(std::chrono::seconds(1'800'000'000 + step));
}

struct ResultCase
{
    const char* name;
    std::vector<Step> replies;
    // After each reply: "-" for no result, else "final@N" or "lastSeen@N" with N the reply it was
    // taken from; a leading "!" where that reply's Add returned it (the reply ended the match).
    std::vector<std::string> expected;

    friend void PrintTo(const ResultCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class MatchResultTableTest : public testing::TestWithParam<ResultCase>
{};

TEST_P(MatchResultTableTest, KeepsTheResultOfTheLastMatch)
{
    const ResultCase& testCase = GetParam();
    MatchResultTracker<ReplyStandings> tracker;
    std::vector<std::string> seen;
    for (std::size_t index = 0; index < testCase.replies.size(); ++index) {
        const Step& step = testCase.replies[index];
        const ReplyStandings standings = StandingsOf(step);
        // What the callers give: the first "status" pair, and whether any frag is not 0.
        bool fragsShown = false;
        for (std::int32_t row = 0; row < standings.model.playerCount; ++row)
            fragsShown = fragsShown || standings.model.players[row].frags != 0;
        const MatchResult<ReplyStandings>* returned = tracker.Add(
            MatchStatusValue(standings.model.serverInfo), fragsShown, standings, TimeOf(index));
        const auto& result = tracker.Result();
        if (!result) {
            EXPECT_EQ(returned, nullptr) << "reply " << index;
            seen.push_back("-");
            continue;
        }
        if (returned) {
            EXPECT_EQ(returned, &*result) << "reply " << index;
        }
        const auto from = static_cast<std::size_t>(
            std::chrono::duration_cast<std::chrono::seconds>(result->seenAt - TimeOf(0)).count());
        ASSERT_LT(from, testCase.replies.size()) << "reply " << index;
        // The standings are those of the reply the time names.
        const ReplyStandings expected = StandingsOf(testCase.replies[from]);
        EXPECT_EQ(result->standings.totals, expected.totals) << "reply " << index;
        EXPECT_EQ(result->standings.model.playerCount, expected.model.playerCount);
        seen.push_back(std::string(returned ? "!" : "") +
                       (result->kind == MatchResultKind::Final ? "final@" : "lastSeen@") +
                       std::to_string(from));
    }
    EXPECT_EQ(seen, testCase.expected);
}

const Step kStandby{"Standby", {0, 0}};
const Step kCountdown{"Countdown", {0, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchResultTableTest,
    testing::Values(
        ResultCase{"ScoreScreenIsKeptThroughTheResetAndTheBotLeaving",
                   {kStandby,
                    kCountdown,
                    {"3 min left", {4, 2, 1}},
                    {"10 sec left", {31, 27, 5}},
                    {"Standby", {31, 27, 5}},
                    {"Standby", {0, 0, 0}},
                    {"Standby", {0, 0}}},
                   {"-", "-", "-", "-", "!final@4", "final@4", "final@4"}},
        ResultCase{"WithoutAScoreScreenTheLastRunningReplyIsKept",
                   {kCountdown,
                    {"3 min left", {4, 2, 1}},
                    {"1 min left", {20, 17, 4}},
                    {"Standby", {0, 0, 0}},
                    {"Standby", {0, 0}}},
                   {"-", "-", "-", "!lastSeen@2", "lastSeen@2"}},
        ResultCase{"ASilentServerAfterTheEndKeepsTheResult",
                   {kCountdown, {"1 min left", {20, 17, 4}}, {"Standby", {22, 17, 4}}},
                   {"-", "-", "!final@2"}},
        ResultCase{"AServerWithoutStatusNeverGivesAResult",
                   {{std::nullopt, {0, 0}},
                    {std::nullopt, {5, 3, 1}},
                    {std::nullopt, {31, 27, 5}},
                    {std::nullopt, {0, 0, 0}}},
                   {"-", "-", "-", "-"}},
        ResultCase{
            "AWatchBegunMidMatchKeepsItsEnd",
            {{"2 min left", {12, 9, 2}}, {"30 sec left", {25, 22, 3}}, {"Standby", {27, 22, 3}}},
            {"-", "-", "!final@2"}},
        ResultCase{"AWatchBegunOnTheScoreScreenSawNoMatch",
                   {{"Standby", {31, 27, 5}}, {"Standby", {0, 0, 0}}},
                   {"-", "-"}},
        ResultCase{"TheNextStartForgetsTheResultAndTheNextEndGivesItsOwn",
                   {kCountdown,
                    {"1 min left", {20, 17, 4}},
                    {"Standby", {31, 27, 5}},
                    {"Standby", {0, 0}},
                    kCountdown,
                    {"3 min left", {1, 0, 0}},
                    {"1 min left", {8, 11, 2}},
                    {"Standby", {0, 0, 0}}},
                   {"-", "-", "!final@2", "final@2", "final@2", "-", "-", "!lastSeen@6"}},
        ResultCase{"AnotherKindOfStatusNeitherEndsNorStartsAMatch",
                   {{"Standby", {0, 0, 0}},
                    {"Paused", {0, 0, 0}},
                    {"3 min left", {2, 1, 0}},
                    {"Paused", {9, 7, 1}},
                    {"Standby", {0, 0, 0}}},
                   {"-", "-", "-", "-", "!lastSeen@3"}},
        ResultCase{"TheKeyGoingAwayEndsTheMatch",
                   {kCountdown,
                    {"1 min left", {20, 17, 4}},
                    {std::nullopt, {0, 0}},
                    {std::nullopt, {3, 1}}},
                   {"-", "-", "!lastSeen@1", "lastSeen@1"}}));

TEST(MatchResultTrackerTest, ResetForgetsTheResultAndTheMatchInProgress)
{
    MatchResultTracker<ReplyStandings> tracker;
    const ReplyStandings standings = StandingsOf({"1 min left", {20, 17, 4}});
    tracker.Add("Countdown", false, standings, TimeOf(0));
    tracker.Add("1 min left", true, standings, TimeOf(1));
    ASSERT_NE(tracker.Add("Standby", true, standings, TimeOf(2)), nullptr);
    tracker.Reset();
    EXPECT_FALSE(tracker.Result());
    // A new watch that begins on a running match and ends it has no start to forget.
    tracker.Add("1 min left", true, standings, TimeOf(3));
    tracker.Reset();
    EXPECT_EQ(tracker.Add("Standby", false, standings, TimeOf(4)), nullptr);
}

} // namespace
