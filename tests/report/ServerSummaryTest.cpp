// SPDX-License-Identifier: GPL-2.0-or-later
// The rows of a set of servers: read from replies, filtered by players and by a player's name,
// ordered with the silent ones last, and printed as a table and as one JSON document.
#include "report/ServerSummary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using std::chrono::microseconds;

// A reply of `players` players named "Name0".., on `map`, in `phase`; high-bit and control
// bytes in the hostname.
std::string Reply(int players, const std::string& map, const std::string& phase,
                  const std::string& extra = "")
{
    // The hostname puts a high-bit byte and an escape byte before a colour sequence, so the tests
    // can see what the table and the JSON make of them.
    std::string text =
        "\xff\xff\xff\xffn\\hostname\\Caf\xe9 \x1b[31mserver\\maxclients\\16\\map\\" + map +
        "\\status\\" + phase + extra + "\n";
    // Player i gets number i + 1 and 10 - i frags, so Name0 leads with 10. Every player has the
    // same skin and colours.
    for (int player = 0; player < players; ++player)
        text += std::to_string(player + 1) + " " + std::to_string(10 - player) + " 12 40 \"Name" +
                std::to_string(player) + "\" \"base\" 4 13\n";
    return text;
}

// Five servers in no sorted order: two silent ones, one with eight players, and two with two
// players whose pings (30.4 ms and 12 ms) decide between them.
std::vector<ServerSummary> Fixture()
{
    return {
        UnansweredServer("10.0.0.9:27500"),
        SummariseReply("10.0.0.2:27500", Reply(2, "dm3", "Standby"), StatusLayout::Plain,
                       microseconds(30'400)),
        SummariseReply("10.0.0.1:27500", Reply(8, "e1m2", "3 min left"), StatusLayout::Plain,
                       microseconds(80'000)),
        SummariseReply("10.0.0.3:27500", Reply(2, "dm6", ""), StatusLayout::Plain,
                       microseconds(12'000)),
        UnansweredServer("10.0.0.4:27500"),
    };
}

std::vector<std::string> Addresses(const std::vector<ServerSummary>& servers)
{
    std::vector<std::string> addresses;
    for (const ServerSummary& server : servers)
        addresses.push_back(server.address);
    return addresses;
}

TEST(ServerSummary, ReadsWhatAPersonChoosesAGameBy)
{
    const ServerSummary server = SummariseReply("10.0.0.1:27500", Reply(3, "e1m2", "3 min left"),
                                                StatusLayout::Plain, microseconds(40));
    EXPECT_TRUE(server.answered);
    EXPECT_EQ(server.map, "e1m2");
    EXPECT_EQ(server.phase, "3 min left");
    EXPECT_EQ(server.players, 3);
    EXPECT_EQ(server.maxClients, 16);
    EXPECT_FALSE(server.spectators);
    EXPECT_EQ(server.playerNames, (std::vector<std::string>{"Name0", "Name1", "Name2"}));
    EXPECT_FALSE(UnansweredServer("h:1").answered);
}

TEST(ServerSummary, AnsweredByPlayersThenPingAndTheSilentLast)
{
    std::vector<ServerSummary> servers = Fixture();
    SortSummaries(servers);
    EXPECT_EQ(Addresses(servers),
              (std::vector<std::string>{"10.0.0.1:27500", "10.0.0.3:27500", "10.0.0.2:27500",
                                        "10.0.0.4:27500", "10.0.0.9:27500"}));
}

// Built in a function: GCC 12 at -O3 takes a braced filter in a table for one whose text may
// be read uninitialised.
SummaryFilter Filter(std::optional<std::int32_t> minPlayers, std::string player)
{
    SummaryFilter filter;
    filter.minPlayers = minPlayers;
    filter.player = std::move(player);
    return filter;
}

TEST(ServerSummary, FiltersKeepOnlyServersThatMatch)
{
    struct Case
    {
        SummaryFilter filter;
        std::vector<std::string> kept;
    };
    // No filter keeps every server, silent ones included, in fixture order. A minimum of 3 keeps
    // only the eight-player server, and a minimum of 2 adds the two-player ones. The name match
    // ignores case: "name7" exists only on the eight-player server, while "NAME1" matches Name1 on
    // every answered server. Both conditions must hold, so a minimum of 9 with name1 keeps
    // nothing.
    const std::vector<Case> cases = {
        {Filter(std::nullopt, ""),
         {"10.0.0.9:27500", "10.0.0.2:27500", "10.0.0.1:27500", "10.0.0.3:27500",
          "10.0.0.4:27500"}},
        {Filter(3, ""), {"10.0.0.1:27500"}},
        {Filter(2, ""), {"10.0.0.2:27500", "10.0.0.1:27500", "10.0.0.3:27500"}},
        {Filter(std::nullopt, "name7"), {"10.0.0.1:27500"}},
        {Filter(std::nullopt, "NAME1"), {"10.0.0.2:27500", "10.0.0.1:27500", "10.0.0.3:27500"}},
        {Filter(9, "name1"), {}},
    };
    for (const auto& [filter, kept] : cases) {
        std::vector<std::string> passed;
        for (const ServerSummary& server : Fixture())
            if (Passes(server, filter))
                passed.push_back(server.address);
        // An unset minimum prints as -1 in the failure message.
        EXPECT_EQ(passed, kept) << filter.minPlayers.value_or(-1) << " " << filter.player;
    }
}

TEST(ServerSummary, TableAlignsColumnsAndKeepsServerTextFromTheTerminal)
{
    std::vector<ServerSummary> servers = Fixture();
    SortSummaries(servers);
    servers.resize(2);
    servers.push_back(UnansweredServer("10.0.0.4:27500"));
    std::ostringstream out;
    // Pings print in milliseconds (80'000 µs as 80), and players print as count over maxclients. A
    // silent server leaves every column blank except Phase, which reads (no reply). An empty phase
    // leaves nothing after its column.
    WriteSummaryTable(out, servers, false);
    // The hostname as the window reads it: QuakeWorld's high-bit letters and its digits in the
    // control range, so no escape byte reaches the terminal.
    EXPECT_EQ(out.str(), "Address         Hostname          Map   Players  Ping  Phase\n"
                         "10.0.0.1:27500  Cafi 9[31mserver  e1m2     8/16    80  3 min left\n"
                         "10.0.0.3:27500  Cafi 9[31mserver  dm6      2/16    12  \n"
                         "10.0.0.4:27500                                         (no reply)\n");
}

TEST(ServerSummary, JsonIsOneDocumentWithEveryServer)
{
    std::vector<ServerSummary> servers = Fixture();
    servers[1] = SummariseReply("10.0.0.2:27500", Reply(2, "dm3", "Standby"),
                                StatusLayout::Extended, microseconds(30'400));
    // The asked and answered counts, 5 and 3, are passed in rather than counted from the list, and
    // they come back as their own members.
    const std::string text = SummariesToJson(servers, 5, 3, true);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const nlohmann::json json = nlohmann::json::parse(text);
    EXPECT_EQ(json["asked"], 5);
    EXPECT_EQ(json["answered"], 3);
    ASSERT_EQ(json["servers"].size(), 5u);
    // Servers keep the order they were given in, and a silent one carries only its address and
    // answered false.
    EXPECT_EQ(json["servers"][0],
              (nlohmann::json{{"address", "10.0.0.9:27500"}, {"answered", false}}));
    const nlohmann::json& answered = json["servers"][1];
    // The JSON hostname keeps the é and the escape byte as escaped characters, unlike the table.
    EXPECT_EQ(answered["hostname"], "Caf\u00e9 \u001b[31mserver");
    EXPECT_EQ(answered["players"], 2);
    EXPECT_EQ(answered["maxclients"], 16);
    EXPECT_EQ(answered["spectators"], 0);
    // 30'400 µs is reported as 30 ms.
    EXPECT_EQ(answered["ping"], 30);
    EXPECT_EQ(answered["phase"], "Standby");
    EXPECT_TRUE(json["servers"][3]["phase"].is_null());
}

} // namespace
