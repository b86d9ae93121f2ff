// SPDX-License-Identifier: GPL-2.0-or-later
// The team match on its clock: the serverinfo status through a round, the score screen holding
// the frags, the next round with the frags reset and the bots gone, and what the plain and the
// extended request show of it when read back by the status core.

#include "qw-demo-server/TeamMatch.h"

#include "qw-demo-server/StatusReplyWriter.h"
#include "status/Standings.h"
#include "status/StatusWireFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>

namespace {

// Times from kRound on fall in the next round, e.g. kRound + 20 is its countdown.
constexpr int kRound = TeamMatch::kRoundSeconds;

// "(none)" stands for an absent key, so a missing value fails the comparison rather than reading
// as empty.
std::string InfoValue(const TeamMatch& match, const std::string& key)
{
    for (const ServerInfoPair& pair : match.ServerInfo())
        if (pair.key == key)
            return pair.value;
    return "(none)";
}

// Frags by user id, players only.
std::map<int, int> FragsByUserId(const TeamMatch& match)
{
    // Keyed by user id, so comparing two maps checks the same people and frags whatever their row
    // order.
    std::map<int, int> frags;
    for (const SimulatedClient& client : match.Clients())
        if (!client.spectator)
            frags[client.userId] = client.frags;
    return frags;
}

// Sums the frags of the non-spectators whose team is the given one.
int TeamTotal(const TeamMatch& match, const std::string& team)
{
    int total = 0;
    for (const SimulatedClient& client : match.Clients())
        if (!client.spectator && client.team == team)
            total += client.frags;
    return total;
}

// Puts the pieces together as one string, which the status readers below take.
std::string Joined(const std::vector<std::string>& pieces)
{
    std::string text;
    for (const std::string& piece : pieces)
        text += piece;
    return text;
}

class TeamMatchTest : public testing::Test
{
protected:
    // Eight players of whom three are bots, the make-up the timeline in the first test expects.
    static MatchSettings EightWithThreeBots()
    {
        MatchSettings settings;
        settings.players = 8;
        settings.bots = 3;
        return settings;
    }

    // Counts the current clients for which the predicate holds; the captureless lambdas below
    // convert to this function pointer.
    int Count(bool (*which)(const SimulatedClient&)) const
    {
        return static_cast<int>(
            std::count_if(match.Clients().begin(), match.Clients().end(), which));
    }
    int Players() const
    {
        return Count([](const SimulatedClient& c) { return !c.spectator; });
    }
    int Bots() const
    {
        return Count([](const SimulatedClient& c) { return c.bot; });
    }
    int Spectators() const
    {
        return Count([](const SimulatedClient& c) { return c.spectator; });
    }

    // Each test starts from a new match.
    TeamMatch match{EightWithThreeBots()};
};

TEST_F(TeamMatchTest, PlaysTheRoundOnItsClockAndBeginsAgain)
{
    struct Moment
    {
        double seconds;
        const char* status;
        bool teamsInHostname;
        int players;
        int bots;
        bool fragsAtZero;
    };
    // Each moment gives the status, whether the hostname names the teams, the player and bot
    // counts, and whether all frags are 0. Bots join by 19 s; "3 min left" at 30 s counts down to
    // "10 sec left" at 209 s; from 210 s to the round's end the score screen reads Standby and
    // keeps the frags.
    const Moment moments[] = {
        {0, "Standby", false, 0, 0, true}, // the spectators alone
        {10.5, "Standby", false, 5, 0, true},
        {19, "Standby", false, 8, 3, true}, // everyone in and ready
        {20, "Countdown", false, 8, 3, true},
        {29.9, "Countdown", false, 8, 3, true},
        {30, "3 min left", true, 8, 3, true},
        {90, "2 min left", true, 8, 3, false},
        {150, "1 min left", true, 8, 3, false},
        {180, "30 sec left", true, 8, 3, false},
        {209, "10 sec left", true, 8, 3, false},
        {210, "Standby", false, 8, 3, false}, // the score screen
        {219, "Standby", false, 8, 3, false},
        {kRound, "Standby", false, 5, 0, true}, // reset: the bots have left
        {kRound + 19, "Standby", false, 8, 3, true},
        {kRound + 20, "Countdown", false, 8, 3, true},
        {kRound + 90, "2 min left", true, 8, 3, false},
        {5 * kRound + 210, "Standby", false, 8, 3, false},
    };
    for (const Moment& expected : moments) {
        SCOPED_TRACE(expected.seconds);
        // GoToTime takes absolute seconds from the match's start.
        match.GoToTime(expected.seconds);
        EXPECT_EQ(InfoValue(match, "status"), expected.status);
        EXPECT_EQ(InfoValue(match, "hostname"), expected.teamsInHostname
                                                    ? "Tallyhawk team server (red vs. blue)"
                                                    : "Tallyhawk team server");
        EXPECT_EQ(Players(), expected.players);
        EXPECT_EQ(Bots(), expected.bots);
        // The spectators stay through every phase.
        EXPECT_EQ(Spectators(), TeamMatch::kSpectators);
        const auto frags = FragsByUserId(match);
        // Compared with the expectation, so this fails both when frags should be 0 and are not,
        // and when play should have scored and nothing did.
        EXPECT_EQ(std::all_of(frags.begin(), frags.end(), [](auto& f) { return f.second == 0; }),
                  expected.fragsAtZero);
    }
}

TEST_F(TeamMatchTest, ScoreScreenHoldsTheFinalFragsThenTheBotsLeaveAndFragsReset)
{
    // Halfway through play, at 120 s.
    match.GoToTime(120);
    const int midway = TeamTotal(match, "red") + TeamTotal(match, "blue");
    match.GoToTime(210); // the match is over
    const auto final = FragsByUserId(match);
    // Frags keep growing after 120 s, and the round ends with one team ahead, not a tie.
    EXPECT_GT(TeamTotal(match, "red") + TeamTotal(match, "blue"), midway);
    EXPECT_NE(TeamTotal(match, "red"), TeamTotal(match, "blue"));
    // Keeps the first round's bot user ids; only the keys are used.
    std::map<int, int> firstRoundBots;
    for (const SimulatedClient& client : match.Clients())
        if (client.bot)
            firstRoundBots[client.userId] = 0;
    // Within the score screen the frags stay as they were when play ended.
    for (const double scoreScreen : {215.0, 219.9}) {
        match.GoToTime(scoreScreen);
        EXPECT_EQ(FragsByUserId(match), final) << scoreScreen;
    }

    match.GoToTime(kRound);
    // The expected next round: the first round's people without its bots, each at 0 frags.
    std::map<int, int> people = final;
    for (const auto& bot : firstRoundBots)
        people.erase(bot.first);
    for (auto& entry : people)
        entry.second = 0;
    EXPECT_EQ(FragsByUserId(match), people) << "the same people, every frag at 0, no bot";

    // By 19 s into the round the bots are back, and none reuses a first-round id.
    match.GoToTime(kRound + 19); // the bots connect again, with new user ids
    for (const SimulatedClient& client : match.Clients()) {
        if (client.bot) {
            EXPECT_EQ(firstRoundBots.count(client.userId), 0u) << client.userId;
        }
    }
}

TEST_F(TeamMatchTest, OnlyTheExtendedRequestShowsSpectatorsTeamsAndBots)
{
    // At 209 s play is still on, everyone is connected and frags are not all 0.
    match.GoToTime(209);
    // Index 0 is red and 1 is blue; by colour, bottom colours 4 and 13 count for those same two
    // teams.
    const TeamTexts byTeam{"red", "blue", ""};
    const TeamTexts byColour{"4", "13", ""};

    // Flags 0 gives the plain reply, which carries no spectator lines.
    const std::string plain = Joined(StatusReplyPieces(match.ServerInfo(), match.Clients(), 0));
    EXPECT_EQ(plain.find("\\s\\"), std::string::npos);
    // Read by colour, the plain reply still gives all 8 players, but with no team text and no
    // client type.
    const ReplyStandings plainStandings = ReadReplyStandings(plain, TeamMode::Color, byColour);
    EXPECT_EQ(plainStandings.model.playerCount, 8);
    EXPECT_TRUE(plainStandings.model.spectators.empty());
    for (int row = 0; row < plainStandings.model.playerCount; ++row) {
        EXPECT_EQ(plainStandings.model.players[row].team, "") << row;
        EXPECT_EQ(plainStandings.model.players[row].clientType, ClientType::Unknown) << row;
    }

    const std::string extended =
        Joined(StatusReplyPieces(match.ServerInfo(), match.Clients(), kExtendedStatusFlags));
    // Read by team from the extended reply, both spectators appear, and every player has a team.
    const ReplyStandings teamStandings =
        ReadReplyStandings(extended, TeamMode::Team, byTeam, StatusLayout::Extended);
    const StatusModel& model = teamStandings.model;
    EXPECT_EQ(model.playerCount, 8);
    EXPECT_EQ(model.spectators.size(), 2u);
    int bots = 0;
    for (int row = 0; row < model.playerCount; ++row) {
        EXPECT_TRUE(model.players[row].team == "red" || model.players[row].team == "blue") << row;
        bots += model.players[row].clientType == ClientType::Bot ? 1 : 0;
    }
    // Exactly the three bots are typed as bots.
    EXPECT_EQ(bots, 3);

    // By team the totals are right; by colour the red player in blue's bottom colour counts
    // for blue.
    const int red = TeamTotal(match, "red");
    const int blue = TeamTotal(match, "blue");
    EXPECT_EQ(teamStandings.totals.teamTotal[0], red);
    EXPECT_EQ(teamStandings.totals.teamTotal[1], blue);
    // A red player whose bottom colour is 13, the colour that counts for blue; the match must have
    // one with frags for the check below to mean anything.
    const auto offColour =
        std::find_if(match.Clients().begin(), match.Clients().end(), [](const SimulatedClient& c) {
            return c.team == "red" && c.bottomColor == 13;
        });
    ASSERT_NE(offColour, match.Clients().end());
    ASSERT_NE(offColour->frags, 0);
    const StandingsTotals colourTotals =
        ReadReplyStandings(extended, TeamMode::Color, byColour, StatusLayout::Extended).totals;
    // Read by colour, that player's frags move from red's total to blue's, e.g. red 20, blue 15
    // and a player with 4 give 16 and 19.
    EXPECT_EQ(colourTotals.teamTotal[0], red - offColour->frags);
    EXPECT_EQ(colourTotals.teamTotal[1], blue + offColour->frags);
}

TEST(TeamMatchSizeTest, PlayersAndBotsStayWithinTheServersSlots)
{
    struct Size
    {
        int players;
        int bots;
        int playing;
        int playingBots;
    };
    // Requested players and bots against what plays in a running round: 0 players still gives 2,
    // 32 players are held to 30, and bots never outnumber the players (5 bots with 1 player give 2
    // bots out of 2).
    const Size sizes[] = {{0, 0, 2, 0}, {1, 5, 2, 2}, {8, 8, 8, 8}, {32, 1, 30, 1}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.players);
        MatchSettings settings;
        settings.players = size.players;
        settings.bots = size.bots;
        TeamMatch match(settings);
        // 100 s into the second round, past its reset and its joins.
        match.GoToTime(TeamMatch::kRoundSeconds + 100);
        EXPECT_EQ(match.Clients().size(),
                  static_cast<std::size_t>(size.playing + TeamMatch::kSpectators));
        EXPECT_LE(match.Clients().size(), static_cast<std::size_t>(kMaxClients));
        EXPECT_EQ(std::count_if(match.Clients().begin(), match.Clients().end(),
                                [](const SimulatedClient& c) { return c.bot; }),
                  size.playingBots);
        // maxclients equals the players in play and leaves the spectators out.
        EXPECT_EQ(InfoValue(match, "maxclients"), std::to_string(size.playing));
    }
}

TEST(TeamMatchSizeTest, TimesOffTheClockReadAsItsEnds)
{
    TeamMatch match{MatchSettings{}};
    match.GoToTime(0);
    const auto start = FragsByUserId(match);
    // A negative time, minus infinity and NaN all read as time 0: the same frags and Standby.
    for (const double before : {-5.0, -std::numeric_limits<double>::infinity(), std::nan("")}) {
        match.GoToTime(before);
        EXPECT_EQ(FragsByUserId(match), start) << before;
        EXPECT_EQ(InfoValue(match, "status"), "Standby") << before;
    }
    // A huge or infinite time still gives a status and leaves every client with a user id above 0.
    for (const double late : {1e300, std::numeric_limits<double>::infinity()}) {
        match.GoToTime(late);
        EXPECT_NE(InfoValue(match, "status"), "(none)") << late;
        for (const SimulatedClient& client : match.Clients())
            EXPECT_GT(client.userId, 0) << late;
    }
}

} // namespace
