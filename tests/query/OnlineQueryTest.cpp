// SPDX-License-Identifier: GPL-2.0-or-later
// End-to-end tests of tallyhawk-query over the network, against qw-demo-server on a free
// loopback port (or a scripted peer where the order of the datagrams matters): the standings of a
// frozen match, every fault scenario's outcome, the errors.

#include "DemoServerRunner.h"
#include "EventLoopWait.h"
#include "QueryRunner.h"
#include "ScriptedUdpPeer.h"
#include "qw-demo-server/Scenario.h"
#include "qw-demo-server/SimulatedMatch.h"
#include "qw-demo-server/StatusReplyWriter.h"
#include "status/ReplyDatagram.h"
#include "status/StatusWireFormat.h"

#include <arpa/inet.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using nlohmann::json;

// A frozen match with three teams, so that every total has players.
const std::vector<std::string> kFrozenMatch{"--speed", "0", "--seed", "7", "--teams", "3"};
// These are the settings the tests rebuild the frozen match from locally. They must yield the same
// players the server gets from kFrozenMatch, eight as the normal scenario case expects.
const MatchSettings kFrozenSettings{.players = 8, .teams = 3, .seed = 7};
const std::vector<std::string> kTeams{"--team1", "red", "--team2", "blue", "--team3", "gold"};

// first is taken by value, so a braced list can be passed and extended without copying it twice.
std::vector<std::string> Concat(std::vector<std::string> first,
                                const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The standings must follow from the players the JSON lists, whatever they are.
void ExpectConsistentStandings(const json& document)
{
    const json& players = document["players"];
    int totalFrags = 0;
    int longest = 0;
    std::map<std::string, int> bySkin;
    // Rows must not rise in frags. The teams are summed by skin and compared in kTeams order red,
    // blue, gold. A skin nobody wears is inserted by operator[] as 0.
    for (std::size_t row = 0; row < players.size(); ++row) {
        if (row > 0) {
            EXPECT_GE(players[row - 1]["frags"].get<int>(), players[row]["frags"].get<int>());
        }
        totalFrags += players[row]["frags"].get<int>();
        longest = std::max(longest, players[row]["minutes"].get<int>());
        bySkin[players[row]["skin"]] += players[row]["frags"].get<int>();
    }
    EXPECT_EQ(document["totals"]["totalFrags"], totalFrags);
    EXPECT_EQ(document["totals"]["longestMinutes"], longest);
    EXPECT_EQ(document["totals"]["teamTotal"],
              json::array({bySkin["red"], bySkin["blue"], bySkin["gold"]}));
    EXPECT_EQ(document["serverEmpty"], players.empty());
}

std::set<std::string> PlayerNames(const SimulatedMatch& match)
{
    std::set<std::string> names;
    // Spectators are left out because the JSON players list holds only players. The comparison is
    // of sets, so order and duplicates play no part.
    for (const SimulatedClient& client : match.Clients())
        if (!client.spectator)
            names.insert(client.name);
    return names;
}

std::set<std::string> PlayerNames(const json& document)
{
    std::set<std::string> names;
    for (const json& player : document["players"])
        names.insert(CodePointsToBytes(player["name"]));
    return names;
}

TEST(OnlineQueryTest, FrozenMatchGivesEveryPlayerInFragOrderWithTotals)
{
    DemoServerRunner server(kFrozenMatch);
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const ProcessResult result = RunQuery(Concat({server.Address(), "--json"}, kTeams));
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const json document = json::parse(result.out);
    EXPECT_EQ(PlayerNames(document), PlayerNames(SimulatedMatch(kFrozenSettings)));
    EXPECT_EQ(document["serverinfo"][0], json::array({"hostname", "Tallyhawk demo server"}));
    ExpectConsistentStandings(document);
}

TEST(OnlineQueryTest, RawReplyIsTheServersBytesAndReplaysThroughFromFile)
{
    DemoServerRunner server(kFrozenMatch);
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const ProcessResult raw = RunQuery({server.Address(), "--raw"});
    ASSERT_EQ(raw.exitCode, 0) << raw.err;

    const SimulatedMatch match(kFrozenSettings);
    // The expected bytes are the print header plus each piece the demo server's writer produces
    // for the same match, so --raw must pass the reply through unchanged.
    std::string expected(kPrintHeader);
    for (const std::string& piece : StatusReplyPieces(match.ServerInfo(), match.Clients(), 0))
        expected += piece;
    EXPECT_EQ(raw.out, expected);

    TemporaryFile saved(raw.out);
    const ProcessResult replayed =
        RunQuery(Concat({"--from-file", saved.Path(), "--json"}, kTeams));
    const ProcessResult online = RunQuery(Concat({server.Address(), "--json"}, kTeams));
    EXPECT_EQ(replayed.out, online.out);
}

TEST(OnlineQueryTest, FullServerIsReadFromAllItsDatagrams)
{
    DemoServerRunner server({"--speed", "0", "--scenario", "full"});
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const ProcessResult result = RunQuery(Concat({server.Address(), "--json"}, kTeams));
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const json document = json::parse(result.out);
    EXPECT_EQ(document["players"].size(), 32u);
    EXPECT_EQ(document["serverinfo"].size(), 25u);
    // A userId of 0 would mean a line continued in the second datagram was read as a new player
    // line.
    for (const json& player : document["players"])
        EXPECT_NE(player["userId"], 0) << player; // no header in front of a continued line
    ExpectConsistentStandings(document);
}

TEST(OnlineQueryTest, WatchRepeatsTheQueryForTheGivenCount)
{
    DemoServerRunner server({"--seed", "3", "--speed", "50"});
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const ProcessResult result =
        RunQuery(Concat({server.Address(), "--watch", "0.2", "--count", "3", "--json"}, kTeams));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::size_t lines = 0;
    // Each loop pass parses one line up to its newline and steps past it. lines counts the
    // documents, and --count 3 must give three.
    for (std::size_t start = 0; start < result.out.size(); ++lines) {
        const std::size_t end = result.out.find('\n', start);
        ExpectConsistentStandings(json::parse(result.out.substr(start, end - start)));
        start = end + 1;
    }
    EXPECT_EQ(lines, 3u);
}

struct ScenarioCase
{
    const char* scenario;
    int exitCode;
    std::string errorText; // expected within standard error
    // Fields: scenario is the demo-server scenario name, exitCode the expected exit code,
    // errorText the message expected in standard error, and players the number of players expected
    // in the JSON.
    int players;           // players in the JSON; -1 when no JSON is expected
};

void PrintTo(const ScenarioCase& scenarioCase, std::ostream* out)
{
    *out << scenarioCase.scenario;
}

class OnlineScenarioTest : public testing::TestWithParam<ScenarioCase>
{};

TEST_P(OnlineScenarioTest, EndsAsDocumented)
{
    const ScenarioCase& scenarioCase = GetParam();
    DemoServerRunner server(Concat(kFrozenMatch, {"--scenario", scenarioCase.scenario}));
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const ProcessResult result =
        RunQuery(Concat({server.Address(), "--json", "--timeout", "0.5"}, kTeams));
    EXPECT_EQ(result.exitCode, scenarioCase.exitCode) << result.err;
    EXPECT_NE(result.err.find(scenarioCase.errorText), std::string::npos) << result.err;
    // A negative players count means the run must print nothing on standard output.
    if (scenarioCase.players < 0) {
        EXPECT_EQ(result.out, "");
        return;
    }
    const json document = json::parse(result.out);
    EXPECT_EQ(document["players"].size(), static_cast<std::size_t>(scenarioCase.players));
    ExpectConsistentStandings(document);
}

// zero-byte lists 4 of the match's 8 players, because the reply is read only up to its zero byte.
// oversize ends with code 6.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, OnlineScenarioTest,
    testing::Values(ScenarioCase{"normal", 0, "", 8},
                    ScenarioCase{"silent", 1, "Server Did Not Respond\n", -1},
                    ScenarioCase{"empty-datagram", 1, "Server Did Not Respond\n", -1},
                    ScenarioCase{"oversize", 6, "larger than 4096 bytes", -1},
                    ScenarioCase{"exact-4096", 0, "", 8}, ScenarioCase{"split", 0, "", 8},
                    ScenarioCase{"zero-byte", 0, "", 4}, ScenarioCase{"no-players", 0, "", 0},
                    ScenarioCase{"no-ack", 0, "", 8}),
    [](const testing::TestParamInfo<ScenarioCase>& info) {
        // gtest allows only letters, digits and underscores in test names, so dashes are dropped:
        // "exact-4096" becomes "exact4096".
        std::string name = info.param.scenario;
        std::erase(name, '-');
        return name;
    });

TEST(OnlineQueryTest, SplitReplyReadsAsTheWholeReply)
{
    DemoServerRunner normal(kFrozenMatch);
    DemoServerRunner split(Concat(kFrozenMatch, {"--scenario", "split"}));
    // The product is nonzero only if both servers became ready.
    ASSERT_NE(normal.Port() * split.Port(), 0u);
    EXPECT_EQ(RunQuery(Concat({split.Address(), "--json"}, kTeams)).out,
              RunQuery(Concat({normal.Address(), "--json"}, kTeams)).out);
}

TEST(OnlineQueryTest, FenceChangesNothingInTheReply)
{
    // Every shape: short, a nearly full datagram that may continue, two datagrams; and a server
    // that ignores the ping.
    const std::vector<std::vector<std::string>> shapes{
        kFrozenMatch,
        {"--speed", "0", "--players", "32"},
        {"--speed", "0", "--scenario", "full"},
        Concat(kFrozenMatch, {"--scenario", "no-ack"}),
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::PrintToString(shape));
        DemoServerRunner server(shape);
        ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
        const ProcessResult fenced = RunQuery({server.Address(), "--raw"});
        const ProcessResult alone = RunQuery({server.Address(), "--raw", "--no-fence"});
        ASSERT_EQ(fenced.exitCode, 0) << fenced.err;
        EXPECT_EQ(fenced.out, alone.out);
    }
}

// The ping's acknowledgement may overtake the whole reply (or the server may take the ping
// first): then it fences nothing, and a second datagram that trails the first by more than the
// grace is still part of the reply.
TEST(OnlineQueryTest, AcknowledgementAheadOfTheReplyCutsNothing)
{
    // A fixed seed makes ScenarioReply give the same two datagrams on every run.
    std::mt19937 random(1);
    const SimulatedMatch match(SettingsForScenario(Scenario::Full, {}));
    const std::vector<std::string> reply = ScenarioReply(Scenario::Full, match, 0, random);
    ASSERT_EQ(reply.size(), 2u);
    std::string firstText;
    // The first datagram must be one that may continue, or the query would end on it without
    // waiting for the second.
    ASSERT_EQ(AppendReplyDatagram(firstText, reply[0]), ReplyVerdict::MayContinue);

    // A 30 ms round trip: 50 ms of quiet period after a datagram that may continue, 5 ms of
    // grace once fenced. The second datagram trails by 15 ms, between the two.
    ScriptedUdpPeer peer;
    peer.ReplyOnceWith({{std::chrono::milliseconds(30), std::string(1, kAcknowledgement)},
                        {std::chrono::milliseconds(0), reply[0]},
                        {std::chrono::milliseconds(15), reply[1]}});
    // RunQuery blocks, so it runs on another thread while RunUntil waits up to 20 s for it to
    // finish.
    auto query = std::async(std::launch::async, [port = peer.Port()] {
        return RunQuery(Concat({"127.0.0.1:" + std::to_string(port), "--json"}, kTeams));
    });
    ASSERT_TRUE(RunUntil(
        [&] { return query.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        std::chrono::seconds(20)));
    const ProcessResult result = query.get();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json document = json::parse(result.out);
    EXPECT_EQ(document["players"].size(), 32u);
    ExpectConsistentStandings(document);
}

TEST(OnlineQueryTest, ExtendedQueryGivesTeamsBotsAndSpectatorsApart)
{
    DemoServerRunner server(Concat(kFrozenMatch, {"--bots", "2"}));
    ASSERT_NE(server.Port(), 0u) << server.Process().ErrorText();
    const std::vector<std::string> teamMode{"--extended", "--team-mode", "team"};
    const ProcessResult result =
        RunQuery(Concat(Concat({server.Address(), "--json"}, teamMode), kTeams));
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const json document = json::parse(result.out);
    const SimulatedMatch match(MatchSettings{.players = 8, .teams = 3, .seed = 7, .bots = 2});
    EXPECT_EQ(PlayerNames(document), PlayerNames(match));
    std::map<std::string, int> byTeam;
    int bots = 0;
    for (const json& player : document["players"]) {
        byTeam[player["team"]] += player["frags"].get<int>();
        bots += player["bot"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(bots, 2);
    EXPECT_EQ(document["totals"]["teamTotal"],
              json::array({byTeam["red"], byTeam["blue"], byTeam["gold"]}));
    ASSERT_EQ(document["spectators"].size(), 1u);
    for (const SimulatedClient& client : match.Clients()) {
        if (client.spectator) {
            EXPECT_EQ(CodePointsToBytes(document["spectators"][0]["name"]), client.name);
        }
    }
    // The same standings as the skins give: the demo server's teams wear their team's skin.
    const ProcessResult bySkin = RunQuery(Concat({server.Address(), "--json"}, kTeams));
    EXPECT_EQ(json::parse(bySkin.out)["totals"], document["totals"]);

    const ProcessResult table = RunQuery(Concat(Concat({server.Address()}, teamMode), kTeams));
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("Minutes  Team"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\nSpectators\n"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find(" (bot)"), std::string::npos) << table.out;
}

// A watch by team without team texts totals by the teams of the first reply, takes the next
// match's teams when none of them is left, and keeps those while one of them still plays.
TEST(OnlineQueryTest, WatchByTeamWithoutTextsTakesEachMatchsTeams)
{
    // Player i gets user id i + 1 and its team text after the colors. The reply ends with a zero
    // byte, as a server's does.
    const auto reply = [](const std::vector<std::pair<int, std::string>>& players) {
        std::string text = std::string(kPrintHeader) + "\\maxclients\\8\\map\\dm2\n";
        for (std::size_t index = 0; index < players.size(); ++index)
            text += std::to_string(index + 1) + " " + std::to_string(players[index].first) +
                    " 5 20 \"p\" \"\" 4 4 \"" + players[index].second + "\"\n";
        return text + '\0';
    };
    // Expected totals: first red 12+5=17 and blue 7, giving [17,7,0]. Then gold 4+6=10 and ice 3,
    // giving [10,3,0]. Then gold 0, ice 2+8=10 and zed 1, giving [0,10,1].
    const std::vector<std::string> replies{
        reply({{12, "red"}, {7, "blue"}, {5, "red"}}),
        reply({{3, "ice"}, {4, "gold"}, {6, "gold"}}),
        // ice plays on: gold and ice kept where they are, zed takes the field left empty
        reply({{2, "ice"}, {1, "zed"}, {8, "ice"}}),
    };
    // Without the fence each query is one datagram. The next reply goes in once a query has
    // been answered, well before the next one comes.
    ScriptedUdpPeer peer;
    peer.ReplyWith({replies[0]});
    const TemporaryFile record("");
    auto query = std::async(std::launch::async, [port = peer.Port(), &record] {
        return RunQuery({"127.0.0.1:" + std::to_string(port), "--extended", "--team-mode", "team",
                         "--no-fence", "--watch", "0.3", "--count", "3", "--json", "--record",
                         record.Path()});
    });
    // Reply n is set only after n queries have arrived, so each query gets the next match and
    // never an earlier one.
    for (std::size_t answered = 1; answered < replies.size(); ++answered) {
        ASSERT_TRUE(
            RunUntil([&] { return peer.Received().size() >= answered; }, std::chrono::seconds(20)));
        peer.ReplyWith({replies[answered]});
    }
    ASSERT_TRUE(RunUntil(
        [&] { return query.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        std::chrono::seconds(20)));
    const ProcessResult result = query.get();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(peer.Received().size(), replies.size());

    // The --record file holds one JSON document per query, in order.
    std::ifstream lines(record.Path());
    std::vector<json> teams;
    std::vector<json> totals;
    for (std::string line; std::getline(lines, line);) {
        const json document = json::parse(line);
        teams.push_back(document["teams"]["texts"]);
        totals.push_back(document["standings"]["totals"]["teamTotal"]);
    }
    EXPECT_EQ(teams, (std::vector<json>{
                         {"red", "blue", ""}, {"gold", "ice", ""}, {"gold", "ice", "zed"}}));
    EXPECT_EQ(totals, (std::vector<json>{{17, 7, 0}, {10, 3, 0}, {0, 10, 1}}));
}

TEST(OnlineQueryTest, TeamModeTeamNeedsTheExtendedReply)
{
    // Exit code 2 shows the option check fails before any query is sent.
    const ProcessResult result = RunQuery({"127.0.0.1:1", "--team-mode", "team"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--team-mode team needs --extended"), std::string::npos)
        << result.err;
}

TEST(OnlineQueryTest, ServerOnIpv6LoopbackAnswersAsOnIpv4)
{
    DemoServerRunner ipv6(Concat(kFrozenMatch, {"--bind", "::1"}));
    DemoServerRunner ipv4(kFrozenMatch);
    ASSERT_NE(ipv6.Port(), 0u) << ipv6.Process().ErrorText();
    ASSERT_NE(ipv4.Port(), 0u) << ipv4.Process().ErrorText();
    EXPECT_EQ(ipv6.Address(), "[::1]:" + std::to_string(ipv6.Port()));

    const ProcessResult expected = RunQuery(Concat({ipv4.Address(), "--json"}, kTeams));
    // The fully written form of ::1 must reach the same server and give the same output.
    for (const std::string& address :
         {ipv6.Address(), "[0:0:0:0:0:0:0:1]:" + std::to_string(ipv6.Port())}) {
        SCOPED_TRACE(address);
        const ProcessResult result = RunQuery(Concat({address, "--json"}, kTeams));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, expected.out);
    }
}

TEST(OnlineQueryTest, ExactlyFullDatagramArrivesWhole)
{
    DemoServerRunner server(Concat(kFrozenMatch, {"--scenario", "exact-4096"}));
    ASSERT_NE(server.Port(), 0u);
    const ProcessResult raw = RunQuery({server.Address(), "--raw"});
    EXPECT_EQ(raw.out.size(), kMaxDatagramBytes - 1); // all but the terminating zero byte
}

TEST(OnlineQueryTest, GarbageNeverCrashes)
{
    for (const char* seed : {"1", "2", "3", "4", "5"}) {
        DemoServerRunner server({"--scenario", "garbage", "--seed", seed});
        ASSERT_NE(server.Port(), 0u);
        for (const char* format : {"--json", "--team-mode=color"}) {
            const ProcessResult result =
                RunQuery(Concat({server.Address(), format, "--timeout", "0.5"}, kTeams));
            // A garbage reply may be read or treated as no reply. Any other exit code, such as one
            // from a crash, fails the test.
            EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.err;
            if (result.exitCode == 0 && std::string(format) == "--json")
                ExpectConsistentStandings(json::parse(result.out));
        }
    }
}

// A loopback port that nothing listens on: bound, then released.
unsigned FreeUdpPort()
{
    // The port is released at once, so a datagram sent there draws ICMP port unreachable, which
    // the first two cases expect as exit code 5.
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

TEST(OnlineQueryTest, NetworkErrorsHaveTheirOwnCodes)
{
    struct ErrorCase
    {
        std::string server;
        int exitCode;
        std::string errorText;
    };
    // "::1:27599" fails as a bad option with code 2, because a port after a bare IPv6 address
    // needs brackets. The fe80 case names an interface that does not exist.
    const ErrorCase cases[] = {
        {"127.0.0.1:" + std::to_string(FreeUdpPort()), 5, "nothing is listening at 127.0.0.1:"},
        {"[::1]:" + std::to_string(FreeUdpPort()), 5, "nothing is listening at [::1]:"},
        {"no-such-host.invalid", 3, "cannot resolve host 'no-such-host.invalid'"},
        {"127.0.0.1:65536", 4, "port '65536' is out of range (1 to 65535)"},
        {"127.0.0.1:0", 4, "out of range"},
        {"::1:27599", 2, "is not a valid IPv6 address (a port needs brackets"},
        {"fe80::1%nosuchif0", 3, "no network interface 'nosuchif0' on this machine"},
    };
    for (const ErrorCase& errorCase : cases) {
        SCOPED_TRACE(errorCase.server);
        const ProcessResult result = RunQuery({errorCase.server, "--timeout", "1"});
        EXPECT_EQ(result.exitCode, errorCase.exitCode) << result.err;
        EXPECT_NE(result.err.find(errorCase.errorText), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
