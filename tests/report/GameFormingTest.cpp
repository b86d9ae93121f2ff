// SPDX-License-Identifier: GPL-2.0-or-later
// "Tell me when a game forms" over rounds of rows: a server is told of when it comes to match,
// once, and again only after it stopped matching; a silent server matches nothing.
#include "report/GameForming.h"

#include "status/ReadableText.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::microseconds;

// An answered row of `address` with players named as given.
ServerSummary Answered(const std::string& address, const std::vector<std::string>& names,
                       const std::string& hostname = "host")
{
    // Builds a plain status reply with a hostname, 16 maxclients and a map, followed by one player
    // line per name.
    std::string text = "\xff\xff\xff\xffn\\hostname\\" + hostname + "\\maxclients\\16\\map\\dm3\n";
    // User ids start at 1 and rise by one per name.
    int id = 1;
    for (const std::string& name : names)
        text += std::to_string(id++) + " 5 12 40 \"" + name + "\" \"base\" 4 13\n";
    // Summarised as a plain-layout reply that took 20 ms to arrive.
    return SummariseReply(address, text, StatusLayout::Plain, microseconds(20'000));
}

// Players(3) gives p0, p1, p2. Only the count matters to the player threshold.
std::vector<std::string> Players(int count)
{
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index)
        names.push_back("p" + std::to_string(index));
    return names;
}

// One scenario: what is wanted, then the rounds fed in order, each with the addresses expected as
// newly formed.
struct RoundCase
{
    const char* name;
    GameWanted wanted;
    // Each round's rows, and the addresses told of after it.
    std::vector<std::pair<std::vector<ServerSummary>, std::vector<std::string>>> rounds;
};

// Built in a function: GCC 12 at -O3 takes a braced GameWanted in a table for one whose text may
// be read uninitialised.
GameWanted Wanted(std::optional<std::int32_t> minPlayers, std::string player)
{
    // Fields left unset keep GameWanted's defaults.
    GameWanted wanted;
    wanted.minPlayers = minPlayers;
    wanted.player = std::move(player);
    return wanted;
}

TEST(GameForming, TellsEachServerOnceUntilItStopsMatching)
{
    const std::string a = "10.0.0.1:27500";
    const std::string b = "10.0.0.2:27500";
    // Traced for the first case, wanting 4: in round one, a has 3, so nothing is told. In round
    // two, a reaches 4 and is told, while b stays at 1. In round three, a has 6 but is still in
    // the matching set, so it is not told again.
    const std::vector<RoundCase> cases = {
        {"threshold crossed, told once while it stays",
         Wanted(4, ""),
         {{{Answered(a, Players(3)), Answered(b, Players(0))}, {}},
          {{Answered(a, Players(4)), Answered(b, Players(1))}, {a}},
          {{Answered(a, Players(6)), Answered(b, Players(1))}, {}}}},
        {"crossed again after dropping below",
         Wanted(4, ""),
         {{{Answered(a, Players(5))}, {a}},
          {{Answered(a, Players(3))}, {}},
          {{Answered(a, Players(4))}, {a}}}},
        {"a named player appears, in any case",
         Wanted(std::nullopt, "vesk"),
         {{{Answered(a, {"alice"}), Answered(b, {"bob"})}, {}},
          {{Answered(a, {"alice"}), Answered(b, {"bob", "[team]VeSk"})}, {b}},
          {{Answered(a, {"alice"}), Answered(b, {"[team]VeSk"})}, {}}}},
        {"a server that stops answering stops matching and is told of again",
         Wanted(2, ""),
         {{{Answered(a, Players(2))}, {a}},
          {{UnansweredServer(a)}, {}},
          {{Answered(a, Players(2))}, {a}}}},
        {"a server no longer listed stops matching",
         Wanted(2, ""),
         {{{Answered(a, Players(2)), Answered(b, Players(2))}, {a, b}},
          {{Answered(b, Players(2))}, {}},
          {{Answered(a, Players(2)), Answered(b, Players(2))}, {a}}}},
        {"both set: the player must be there with enough others",
         Wanted(3, "vesk"),
         {{{Answered(a, {"vesk", "x"}), Answered(b, Players(5))}, {}},
          {{Answered(a, {"vesk", "x", "y"}), Answered(b, Players(5))}, {a}}}},
        {"nothing wanted: no server matches, silent ones included",
         Wanted(std::nullopt, ""),
         {{{Answered(a, Players(8)), UnansweredServer(b)}, {}}}},
        {"a server listed twice is told of once",
         Wanted(1, ""),
         {{{Answered(a, Players(2)), Answered(a, Players(2))}, {a}}}},
    };
    for (const RoundCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The matching set starts empty for each case, so a server that already matches in round
        // one is told of at once.
        std::set<std::string> matching;
        int roundNumber = 0;
        for (const auto& [rows, told] : test.rounds) {
            SCOPED_TRACE("round " + std::to_string(++roundNumber));
            // Takes the servers that matched after the previous round and returns both the newly
            // formed ones and the new matching set.
            FormingRound round = NewlyFormingGames(matching, rows, test.wanted);
            std::vector<std::string> addresses;
            // Addresses are compared in order, so the formed list must follow the order of the
            // rows.
            for (const ServerSummary& server : round.formed)
                addresses.push_back(server.address);
            EXPECT_EQ(addresses, told);
            // Carrying the set forward is what stops a repeat: without it, every matching server
            // would be told of again in each round.
            matching = std::move(round.matching);
        }
    }
}

TEST(GameForming, TheSentenceNamesTheServerAndWhatFormed)
{
    const ServerSummary six = Answered("10.0.0.1:27500", Players(6), "Duel zone");
    // The server's hostname is used when it has one, and the count is given as "6 players".
    EXPECT_EQ(FormingGameText(six, {4, ""}), "A game is forming on Duel zone: 6 players");
    // An empty hostname falls back to the address, and a count of one reads "1 player", without
    // the s.
    EXPECT_EQ(FormingGameText(Answered("10.0.0.1:27500", Players(1), ""), {1, ""}),
              "A game is forming on 10.0.0.1:27500: 1 player");
    const ServerSummary named =
        Answered("10.0.0.1:27500", {"bob", "[team]VeSk"}, "Pickup \xe9tude");
    // The player's name is given as the server spells it, not as it was searched for. The byte in
    // the hostname is shown as ReadableServerText renders it.
    EXPECT_EQ(FormingGameText(named, {std::nullopt, "vesk"}),
              "[team]VeSk is on Pickup " + ReadableServerText("\xe9") + "tude");
}

} // namespace
