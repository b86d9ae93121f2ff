// SPDX-License-Identifier: GPL-2.0-or-later
// The reader over answers to the extended request: team and client-type fields, spectators in
// either marking kept apart from the players and the totals, and extra fields that do not follow
// the layout read as the plain line would be.

#include "StatusTestSupport.h"
#include "status/Standings.h"
#include "status/StatusReplyReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each case's lines follow this head, whose serverinfo holds two keys, so every read below expects
// an info count of 2.
const std::string kHead = "\xff\xff\xff\xffn\\maxclients\\8\\map\\dm4\n";
const std::string kAliceLine = "3 12 25 40 \"alice\" \"base\" 4 13";
// The plain eight-field line and the entry it reads to. Fields run user id, frags, minutes, ping,
// name, skin, top and bottom, as in the Player call.
const PlayerEntry kAlice = Player(3, 12, 25, 40, "alice", "base", 4, 13);

// The type defaults to Unknown, so a case with no usable client-type field expects Unknown.
PlayerEntry With(PlayerEntry player, std::string team, ClientType type = ClientType::Unknown)
{
    player.team = std::move(team);
    player.clientType = type;
    return player;
}

// One reply body and what it must read to: the players row by row in their order, and the
// spectators as a whole list.
struct ExtendedCase
{
    const char* name;
    std::string lines; // after the serverinfo section
    std::vector<PlayerEntry> players;
    std::vector<PlayerEntry> spectators;
};

// Only "h" and "b" in the last quoted extra field set a client type; "B", an empty text or a lone
// team field leave it Unknown. Any extra field that is unclosed, unquoted or followed by text
// drops every extra field, and the line reads as the plain one. The expected spectators show frags
// read as 0 and a negative ping made positive, with -99999999999 giving 9999.
const ExtendedCase kCases[] = {
    {"team and human",
     kAliceLine + " \"red\" \"h\"\n",
     {With(kAlice, "red", ClientType::Human)},
     {}},
    {"bot", kAliceLine + " \"blue\" \"b\"\n", {With(kAlice, "blue", ClientType::Bot)}, {}},
    {"team alone (a server without the client type)",
     kAliceLine + " \"red\"\n",
     {With(kAlice, "red")},
     {}},
    {"team alone named like a bot's mark", kAliceLine + " \"b\"\n", {With(kAlice, "b")}, {}},
    {"client type of another text", kAliceLine + " \"red\" \"B\"\n", {With(kAlice, "red")}, {}},
    {"empty client type", kAliceLine + " \"red\" \"\"\n", {With(kAlice, "red")}, {}},
    {"login flag between team and client type",
     kAliceLine + " \"red\" \"\" \"b\"\n",
     {With(kAlice, "red", ClientType::Bot)},
     {}},
    {"empty team", kAliceLine + " \"\" \"h\"\n", {With(kAlice, "", ClientType::Human)}, {}},
    {"no extra field (an older server)", kAliceLine + "\n", {kAlice}, {}},
    {"team with spaces and high-bit bytes",
     kAliceLine + " \"\x10 blue team\xe2\" \"h\"\n",
     {With(kAlice, "\x10 blue team\xe2", ClientType::Human)},
     {}},
    {"spectator marked by prefix and frags",
     "6 -9999 10 -45 \"\\s\\Watcher\" \"\" 3 4 \"\" \"b\"\n" + kAliceLine + " \"red\" \"h\"\n",
     {With(kAlice, "red", ClientType::Human)},
     {With(Player(6, 0, 10, 45, "Watcher", "", 3, 4), "", ClientType::Bot)}},
    {"spectator whose ping is the lowest a reply can give",
     "6 -9999 10 -99999999999 \"\\s\\W\" \"\" 3 4\n",
     {},
     {Player(6, 0, 10, 9999, "W", "", 3, 4)}},
    {"spectator listed as a player with frags S",
     "6 S 10 45 \"Watcher\" \"\" 3 4 \"\"\n",
     {},
     {Player(6, 0, 10, 45, "Watcher", "", 3, 4)}},
    {"prefix without the spectator's frags is a player's name",
     "6 3 10 45 \"\\s\\odd\" \"base\" 3 4 \"red\"\n7 -9999 1 5 \"low\" \"base\" 3 4 \"red\"\n",
     {With(Player(6, 3, 10, 45, "\\s\\odd", "base", 3, 4), "red"),
      With(Player(7, -9999, 1, 5, "low", "base", 3, 4), "red")},
     {}},
    {"unclosed extra field reads as the plain line", kAliceLine + " \"red\n", {kAlice}, {}},
    {"unquoted extra field reads as the plain line", kAliceLine + " red h\n", {kAlice}, {}},
    {"text after a closed field reads as the plain line",
     kAliceLine + " \"red\"x \"h\"\n",
     {kAlice},
     {}},
    {"line cut inside the name keeps what the plain reader keeps",
     "1 2 3 4 \"never closed\n",
     {Player(1, 2, 3, 4, "never closed", "", 0, 0)},
     {}},
};

// ASSERT stops the loop at the first case with a wrong player count, so no later row is compared
// out of range.
TEST(ExtendedStatusReaderTest, ReadsTeamsClientTypesAndSpectators)
{
    for (const ExtendedCase& test : kCases) {
        SCOPED_TRACE(test.name);
        StatusModel model;
        ReadStatusReply(kHead + test.lines, model, StatusLayout::Extended);
        ASSERT_EQ(model.playerCount, static_cast<std::int32_t>(test.players.size()));
        for (std::size_t row = 0; row < test.players.size(); ++row)
            EXPECT_EQ(model.players[row], test.players[row]) << "row " << row;
        EXPECT_EQ(model.spectators, test.spectators);
        // Spectators do not make a server non-empty. The cases with only a spectator expect
        // serverEmpty to be true.
        EXPECT_EQ(model.serverEmpty, test.players.empty());
        EXPECT_EQ(model.serverInfo.infoCount, 2);
    }
}

TEST(ExtendedStatusReaderTest, PlainLayoutLeavesExtendedLinesAsTheWindowReadsThem)
{
    StatusModel model;
    ReadStatusReply(kHead + "6 -9999 10 -45 \"\\s\\Watcher\" \"\" 3 4 \"red\" \"b\"\n", model);
    ASSERT_EQ(model.playerCount, 1);
    EXPECT_EQ(model.players[0], Player(6, -9999, 10, -45, "\\s\\Watcher", "", 3, 4));
    EXPECT_TRUE(model.spectators.empty());
}

// A model whose rows an extended reply filled says nothing of teams or client types once a plain
// reply is read into it.
TEST(ExtendedStatusReaderTest, PlainReplyIntoRowsOfAnExtendedOneLeavesNoTeamOrClientType)
{
    StatusModel model;
    ReadStatusReply(kHead + kAliceLine + " \"red\" \"b\"\n", model, StatusLayout::Extended);
    ASSERT_EQ(model.players[0], With(kAlice, "red", ClientType::Bot));
    // The second, plain read reuses the same model, so it must reset the row's team and client
    // type and not only the plain fields.
    ReadStatusReply(kHead + kAliceLine + "\n", model);
    ASSERT_EQ(model.playerCount, 1);
    EXPECT_EQ(model.players[0], kAlice);
}

TEST(ExtendedStatusReaderTest, SpectatorsNeverCountAndTeamModeMatchesTheTeamField)
{
    const std::string reply = kHead + "1 10 5 20 \"a\" \"base\" 4 4 \"red\" \"h\"\n" +
                              "2 7 9 20 \"b\" \"red\" 4 4 \"blue\" \"b\"\n" +
                              "3 -9999 60 -20 \"\\s\\c\" \"red\" 4 4 \"red\" \"h\"\n" +
                              "4 S 70 20 \"d\" \"red\" 4 4 \"red\" \"h\"\n";
    // Only players 1 and 2 count. The total is 10 + 7 = 17, with red 10, blue 7 and base 0. The
    // longest time is 9, even though spectators have 60 and 70 minutes.
    const ReplyStandings standings =
        ReadReplyStandings(reply, TeamMode::Team, {"red", "blue", "base"}, StatusLayout::Extended);
    EXPECT_EQ(standings.model.playerCount, 2);
    EXPECT_EQ(standings.model.spectators.size(), 2u);
    EXPECT_EQ(standings.totals.totalFrags, 17);
    EXPECT_EQ(standings.totals.teamTotal, (std::array<std::int32_t, 3>{10, 7, 0}));
    EXPECT_EQ(standings.totals.longestMinutes, 9);

    // Skin mode reads the same players by their skins.
    EXPECT_EQ(
        ReadReplyStandings(reply, TeamMode::Skin, {"red", "blue", "base"}, StatusLayout::Extended)
            .totals.teamTotal,
        (std::array<std::int32_t, 3>{7, 0, 10}));
}

TEST(ExtendedStatusReaderTest, SpectatorsBeyondTheModelsRoomAreDropped)
{
    std::string lines;
    // kMaxPlayers + 5 spectator lines come before Alice. This shows the overflow is dropped while
    // the player after them is still read.
    for (int index = 0; index < kMaxPlayers + 5; ++index)
        lines += std::to_string(index) + " S 1 1 \"s\" \"\" 0 0 \"\"\n";
    lines += kAliceLine + " \"red\"\n";
    StatusModel model;
    ReadStatusReply(kHead + lines, model, StatusLayout::Extended);
    EXPECT_EQ(model.spectators.size(), static_cast<std::size_t>(kMaxPlayers));
    ASSERT_EQ(model.playerCount, 1);
    EXPECT_EQ(model.players[0], With(kAlice, "red"));
}

} // namespace
