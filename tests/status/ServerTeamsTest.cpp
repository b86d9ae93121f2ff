// SPDX-License-Identifier: GPL-2.0-or-later
// The server's teams as extended replies give them, and the rule that fills the team texts from
// them without ever replacing what a person typed.

#include "status/ServerTeams.h"

#include "StatusTestSupport.h"
#include "status/Standings.h"
#include "status/StatusReplyReader.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// Checks how the distinct player teams are taken from a parsed extended status reply and how the
// three team texts are filled from them. Each case builds reply text from Line and SpectatorLine
// rows and parses it through Read with the shared kHead header. The results then go to
// ServerTeams, which gives the ordered team list, or to TeamTextsToFill, which gets the current
// texts and the last filled set. The final test passes a filled set on to ComputeStandingsTotals.
const std::string kHead = "\xff\xff\xff\xffn\\maxclients\\16\\teamplay\\2\\map\\dm2\n";

// An extended player line: frags, team and client type ("" for none, as mvdsv 0.35 answers).
std::string Line(int userId, int frags, const std::string& team, int bottomColor = 4,
                 const std::string& clientType = "h")
{
    // Fields in order are user id, frags, two fixed numbers, a name built from the id, a skin, top
    // colour 4, bottom colour and team; the quoted client type is appended after the team.
    std::string line = std::to_string(userId) + " " + std::to_string(frags) + " 10 30 \"p" +
                       std::to_string(userId) + "\" \"base\" 4 " + std::to_string(bottomColor) +
                       " \"" + team + "\"";
    // An empty client type drops the field entirely rather than sending an empty quoted string, so
    // the row has one field fewer.
    if (!clientType.empty())
        line += " \"" + clientType + "\"";
    return line + "\n";
}

// A spectator's line as mvdsv marks it under flag 4, with a team field of its own.
std::string SpectatorLine(int userId, const std::string& team)
{
    // Frags of -9999 and a negative third number, with a fixed name, give a row that ServerTeams
    // and the totals must leave out even though it carries a team.
    return std::to_string(userId) + " -9999 10 -30 \"\\s\\watcher\" \"\" 0 0 \"" + team +
           "\" \"h\"\n";
}

// Every case shares the same header, so only the player rows differ; Extended is the default
// because most cases need the team field.
StatusModel Read(const std::string& lines, StatusLayout layout = StatusLayout::Extended)
{
    StatusModel model;
    ReadStatusReply(kHead + lines, model, layout);
    return model;
}

// Red and blue, one of red in another bottom colour, blue's two players bots.
const std::string kRedBlue = Line(1, 12, "red", 4) + Line(2, 7, "red", 11) + Line(3, 9, "red", 4) +
                             Line(4, 20, "blue", 13, "b") + Line(5, 3, "blue", 13, "b");
// The next match on the same server: other teams.
const std::string kTeamsOfTheNextMatch =
    Line(1, 0, "gold") + Line(2, 0, "gold") + Line(3, 0, "ice");

// One ServerTeams case: the rows, the layout they are parsed under and the teams expected in
// order.
struct ServerTeamsCase
{
    const char* name;
    std::string lines;
    StatusLayout layout;
    std::vector<std::string> teams;
};

// Ties are broken by unsigned byte order: "Red" (0x52) comes before "blue" (0x62), which comes
// before "red" (0x72), and a team starting with 0xe5 comes last.
const ServerTeamsCase kServerTeamsCases[] = {
    {"red and blue, most players first", kRedBlue, StatusLayout::Extended, {"red", "blue"}},
    {"spectators' team fields count nowhere",
     Line(1, 5, "blue") + Line(2, 5, "blue") + Line(3, 5, "red") + SpectatorLine(4, "red") +
         SpectatorLine(5, "red") + SpectatorLine(6, "gold") + "7 S 1 1 \"s\" \"\" 0 0 \"ice\"\n",
     StatusLayout::Extended,
     {"blue", "red"}},
    {"equal counts by the team's bytes, high-bit bytes last",
     Line(1, 1, "red") + Line(2, 1, "\xe5lite") + Line(3, 1, "blue") + Line(4, 1, "Red"),
     StatusLayout::Extended,
     {"Red", "blue", "red", "\xe5lite"}},
    {"more than three teams, all of them",
     Line(1, 1, "e") + Line(2, 1, "d") + Line(3, 1, "c") + Line(4, 1, "c") + Line(5, 1, "b") +
         Line(6, 1, "b") + Line(7, 1, "a") + Line(8, 1, "a") + Line(9, 1, "a"),
     StatusLayout::Extended,
     {"a", "b", "c", "d", "e"}},
    {"players without a team are on none",
     Line(1, 1, "") + Line(2, 1, "") + Line(3, 1, "red"),
     StatusLayout::Extended,
     {"red"}},
    {"a server without the client type (mvdsv 0.35)",
     Line(1, 1, "red", 4, "") + Line(2, 1, "blue", 13, ""),
     StatusLayout::Extended,
     {"blue", "red"}},
    {"a team with control bytes and spaces keeps its bytes",
     Line(1, 1, "\x10 [x] \x11"),
     StatusLayout::Extended,
     {"\x10 [x] \x11"}},
    {"only spectators have teams", SpectatorLine(1, "red"), StatusLayout::Extended, {}},
    {"a plain reply", kRedBlue, StatusLayout::Plain, {}},
    {"an extended request answered plainly",
     "1 12 10 30 \"a\" \"red\" 4 4\n2 7 10 30 \"b\" \"blue\" 13 13\n",
     StatusLayout::Extended,
     {}},
    {"no players", "", StatusLayout::Extended, {}},
};

// The spectator case expects only blue (2) and red (1); the spectators' red and gold, and the row
// whose frags field is "S", add no team.
TEST(ServerTeamsTest, DistinctPlayerTeamsMostPlayersFirstThenByBytes)
{
    for (const ServerTeamsCase& test : kServerTeamsCases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ServerTeams(Read(test.lines, test.layout)), test.teams);
    }
}

// The same five rows are read with the player count forced to 1, to a negative value and to more
// than kMaxPlayers: one row, then none, then only the rows that exist.
TEST(ServerTeamsTest, RowsPastThePlayerCountAreNeverRead)
{
    StatusModel model = Read(kRedBlue);
    model.playerCount = 1;
    EXPECT_EQ(ServerTeams(model), std::vector<std::string>{"red"});
    model.playerCount = -3;
    EXPECT_TRUE(ServerTeams(model).empty());
    model.playerCount = kMaxPlayers + 10;
    EXPECT_EQ(ServerTeams(model), (std::vector<std::string>{"red", "blue"}));
}

// lastFilled is the set the rule wrote last time, nullopt if it never filled; filled is the
// expected new set, nullopt meaning the texts stay as they are.
struct FillCase
{
    const char* name;
    TeamTexts fields;
    std::optional<TeamTexts> lastFilled;
    std::string lines;
    std::optional<TeamTexts> filled;
};

// Three empty texts; a set in which every field is empty counts as fillable whatever was filled
// before.
const TeamTexts kEmpty{};
const TeamTexts kFilledRedBlue{"red", "blue", ""};

// Texts equal to lastFilled count as untouched and may be replaced; a text that differs marks a
// person's edit and blocks filling, except that all-empty texts are always filled when the reply
// has teams.
const FillCase kFillCases[] = {
    {"empty fields take the server's teams", kEmpty, std::nullopt, kRedBlue, kFilledRedBlue},
    {"empty fields take the first three of more", kEmpty, std::nullopt,
     Line(1, 1, "d") + Line(2, 1, "c") + Line(3, 1, "b") + Line(4, 1, "b") + Line(5, 1, "a") +
         Line(6, 1, "a"),
     TeamTexts{"a", "b", "c"}},
    {"empty fields, the server's bytes as they are", kEmpty, std::nullopt,
     Line(1, 1, "\xe5 blue\x10"), TeamTexts{"\xe5 blue\x10", "", ""}},
    {"empty fields and a reply without teams", kEmpty, std::nullopt, Line(1, 1, ""), std::nullopt},
    {"the same teams again: nothing to fill", kFilledRedBlue, kFilledRedBlue, kRedBlue,
     std::nullopt},
    {"the same teams in another order: nothing to fill", kFilledRedBlue, kFilledRedBlue,
     Line(1, 1, "blue") + Line(2, 1, "blue") + Line(3, 1, "red"), std::nullopt},
    {"untouched fields and a match of other teams: filled again", kFilledRedBlue, kFilledRedBlue,
     kTeamsOfTheNextMatch, TeamTexts{"gold", "ice", ""}},
    {"untouched fields and one team still there: a new one takes the empty field", kFilledRedBlue,
     kFilledRedBlue, Line(1, 1, "gold") + Line(2, 1, "gold") + Line(3, 1, "blue"),
     TeamTexts{"red", "blue", "gold"}},
    {"a team that joined after the filling takes an empty field", TeamTexts{"red", "", ""},
     TeamTexts{"red", "", ""}, kRedBlue, kFilledRedBlue},
    {"a joining team never takes a field a person typed in", TeamTexts{"red", "x", ""},
     TeamTexts{"red", "", ""}, kRedBlue, std::nullopt},
    {"untouched fields and an emptied server: kept", kFilledRedBlue, kFilledRedBlue, "",
     std::nullopt},
    {"a person typed over the filled set", TeamTexts{"red", "green", ""}, kFilledRedBlue,
     kTeamsOfTheNextMatch, std::nullopt},
    {"a person typed and nothing was ever filled", TeamTexts{"", "", "red"}, std::nullopt,
     kTeamsOfTheNextMatch, std::nullopt},
    {"a person's texts that happen to equal a set never filled", kFilledRedBlue, std::nullopt,
     kTeamsOfTheNextMatch, std::nullopt},
    {"a person emptied every field: filled again", kEmpty, kFilledRedBlue, kRedBlue,
     kFilledRedBlue},
};

// Read is called with its Extended default here, so every reply carries team fields.
TEST(ServerTeamsTest, FillsEmptyOrUntouchedTextsAndNeverAPersonsOwn)
{
    for (const FillCase& test : kFillCases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(TeamTextsToFill(test.fields, test.lastFilled, Read(test.lines)), test.filled);
    }
}

// Filled texts total by the server's teams; the empty third one counts nobody, not even the
// players without a team, and a spectator of a team adds nothing to it.
TEST(ServerTeamsTest, FilledTextsTotalTheServersTeams)
{
    // Red totals 12+7+9 = 28 and blue totals 20+3 = 23; totalFrags is 28+23+40 = 91, so the
    // teamless player's frags count there but not in the empty third text, and the spectator's
    // -9999 counts nowhere.
    const StatusModel model = Read(kRedBlue + Line(6, 40, "") + SpectatorLine(7, "red"));
    const std::optional<TeamTexts> filled = TeamTextsToFill(kEmpty, std::nullopt, model);
    ASSERT_EQ(filled, kFilledRedBlue);
    const StandingsTotals totals = ComputeStandingsTotals(model, TeamMode::Team, *filled);
    EXPECT_EQ(totals.teamTotal, (std::array<std::int32_t, 3>{28, 23, 0}));
    EXPECT_EQ(totals.totalFrags, 91);
}

} // namespace
