// SPDX-License-Identifier: GPL-2.0-or-later
// Every output form of the reply over one small fixture whose texts carry what breaks a
// format: '|', quotes, commas, a tab, backslashes, markup, QuakeWorld and high-bit bytes.

#include "ScopedTimeZone.h"
#include "report/ByteText.h"
#include "report/CsvOutput.h"
#include "report/HtmlOutput.h"
#include "report/JsonOutput.h"
#include "report/MarkdownOutput.h"
#include "report/TextOutput.h"
#include "status/ReadableText.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

PlayerEntry Player(std::int32_t userId, std::int32_t frags, std::string name, std::string skin)
{
    PlayerEntry player;
    player.userId = userId;
    player.frags = frags;
    player.minutes = 12;
    player.ping = 40;
    player.name = std::move(name);
    player.skin = std::move(skin);
    player.topColor = 4;
    player.bottomColor = 13;
    return player;
}

// Two players in display order; the hostname holds markup and a '|', the first name a quote,
// a comma, a '|', a backslash and QuakeWorld brackets (0x10, 0x11), the second a tab, a
// high-bit letter (0xE5 reads 'e') and an ampersand.
AnsweredReply Fixture()
{
    AnsweredReply reply;
    StatusModel& model = reply.standings.model;
    model.serverInfo.infoKeys[0] = "hostname";
    model.serverInfo.infoValues[0] = "<b>Duel</b> | \xe5rena";
    model.serverInfo.infoKeys[1] = "map";
    model.serverInfo.infoValues[1] = "dm3";
    model.serverInfo.infoCount = 2;
    model.players[0] = Player(7, 9, "a\"b,c|d\\\x10x\x11", "blue");
    model.players[1] = Player(3, -2, "t\tb\xe5&", "r,d");
    model.playerCount = 2;
    model.serverEmpty = false;
    reply.standings.totals = {7, {0, 9, 0}, 12};
    reply.teamTexts = {"", "blue", ""};
    return reply;
}

struct FormatCase
{
    const char* name;
    std::function<std::string(const AnsweredReply&)> write;
    std::string expected;
};

template <void (*Write)(std::ostream&, const AnsweredReply&)>
std::string Written(const AnsweredReply& reply)
{
    std::ostringstream out;
    Write(out, reply);
    return out.str();
}

// Shown at 2026-12-10 18:05:09 in a zone an hour east of UTC.
std::string Summary(AnsweredReply reply)
{
    const ScopedTimeZone zone("<+01>-1");
    reply.time = std::chrono::sys_days(std::chrono::year(2026) / 12 / 10) + std::chrono::hours(17) +
                 std::chrono::minutes(5) + std::chrono::seconds(9);
    std::ostringstream out;
    WriteStandingsSummary(out, reply, "10.0.0.1:27500");
    return out.str();
}

const FormatCase kCases[] = {
    {"Table", Written<WriteStandingsText>,
     "Server settings\n"
     "  hostname  <b>Duel</b> | erena\n"
     "  map       dm3\n"
     "\n"
     "Players\n"
     "  Name         Frags   Ping  Skin  Top  Bottom  Minutes\n"
     "  a\"b,c|d\\[x]      9     40  blue    4      13       12\n"
     "  t_be&           -2     40  r,d     4      13       12\n"
     "\n"
     "Total frags   7\n"
     "Team 1        0\n"
     "Team 2        9  (blue)\n"
     "Team 3        0\n"
     "Longest time  12 min\n"},
    {"Summary", Summary,
     "10.0.0.1:27500  <b>Duel</b> | erena  2026-12-10 18:05:09\n"
     "\n"
     "Players\n"
     "  Name         Frags   Ping  Skin  Top  Bottom  Minutes\n"
     "  a\"b,c|d\\[x]      9     40  blue    4      13       12\n"
     "  t_be&           -2     40  r,d     4      13       12\n"
     "\n"
     "Total frags   7\n"
     "Team 1        0\n"
     "Team 2        9  (blue)\n"
     "Team 3        0\n"
     "Longest time  12 min\n"},
    {"Csv", Written<WriteStandingsCsv>,
     "\"User ID\",\"Name\",\"Frags\",\"Ping\",\"Skin\",\"Top\",\"Bottom\",\"Minutes\"\r\n"
     "7,\"a\"\"b,c|d\\[x]\",9,40,\"blue\",4,13,12\r\n"
     "3,\"t_be&\",-2,40,\"r,d\",4,13,12\r\n"},
    {"Markdown", Written<WriteStandingsMarkdown>,
     "| Key | Value |\n"
     "|---|---|\n"
     "| hostname | \\<b\\>Duel\\</b\\> \\| erena |\n"
     "| map | dm3 |\n"
     "\n"
     "| Name | Frags | Ping | Skin | Top | Bottom | Minutes |\n"
     "|---|--:|--:|---|--:|--:|--:|\n"
     "| a\"b,c\\|d\\\\\\[x\\] | 9 | 40 | blue | 4 | 13 | 12 |\n"
     "| t\\_be\\& | -2 | 40 | r,d | 4 | 13 | 12 |\n"
     "\n"
     "| Totals | |\n"
     "|---|--:|\n"
     "| Total frags | 7 |\n"
     "| Team 1 | 0 |\n"
     "| Team 2 (blue) | 9 |\n"
     "| Team 3 | 0 |\n"
     "| Longest time (min) | 12 |\n"},
    {"Html", StandingsToHtml,
     "<html><head><meta charset=\"utf-8\"></head><body>\n"
     "<table>\n"
     "<caption>&lt;b&gt;Duel&lt;/b&gt; | erena</caption>\n"
     "<thead><tr><th>Name</th><th>Frags</th><th>Ping</th><th>Skin</th><th>Top</th>"
     "<th>Bottom</th><th>Minutes</th></tr></thead>\n"
     "<tbody>\n"
     "<tr><td>a&quot;b,c|d\\[x]</td><td>9</td><td>40</td><td>blue</td><td>4</td><td>13</td>"
     "<td>12</td></tr>\n"
     "<tr><td>t_be&amp;</td><td>-2</td><td>40</td><td>r,d</td><td>4</td><td>13</td>"
     "<td>12</td></tr>\n"
     "</tbody>\n"
     "<tbody>\n"
     "<tr><th>Total frags</th><td>7</td></tr>\n"
     "<tr><th>Team 1</th><td>0</td></tr>\n"
     "<tr><th>Team 2 (blue)</th><td>9</td></tr>\n"
     "<tr><th>Team 3</th><td>0</td></tr>\n"
     "<tr><th>Longest time (min)</th><td>12</td></tr>\n"
     "</tbody>\n"
     "</table>\n"
     "</body></html>\n"},
    {"Json", [](const AnsweredReply& reply) { return StandingsToJson(reply); },
     R"({"serverinfo":[["hostname","<b>Duel</b> | )"
     "\xc3\xa5"
     R"(rena"],["map","dm3"]],"players":[)"
     R"({"userId":7,"frags":9,"minutes":12,"ping":40,"name":"a\"b,c|d\\\u0010x\u0011",)"
     R"("skin":"blue","topColor":4,"bottomColor":13},)"
     R"({"userId":3,"frags":-2,"minutes":12,"ping":40,"name":"t\tb)"
     "\xc3\xa5"
     R"(&","skin":"r,d","topColor":4,"bottomColor":13}],)"
     R"("serverEmpty":false,"totals":{"totalFrags":7,"teamTotal":[0,9,0],"longestMinutes":12}})"},
};

TEST(StandingsFormatsTest, EachFormatKeepsItsStructureWhateverTheTexts)
{
    const AnsweredReply reply = Fixture();
    for (const FormatCase& format : kCases) {
        SCOPED_TRACE(format.name);
        EXPECT_EQ(format.write(reply), format.expected);
    }
}

TEST(StandingsFormatsTest, EmptyServerGivesHeadersWithoutRows)
{
    AnsweredReply reply;
    EXPECT_EQ(Written<WriteStandingsCsv>(reply),
              R"("User ID","Name","Frags","Ping","Skin","Top","Bottom","Minutes")"
              "\r\n");
    const std::string html = StandingsToHtml(reply);
    EXPECT_EQ(html.find("<caption>"), std::string::npos);
    EXPECT_NE(html.find("<tbody>\n</tbody>"), std::string::npos);
    EXPECT_NE(Summary(reply).find("10.0.0.1:27500  2026-12-10 18:05:09\n\nPlayers\n  (none)\n"),
              std::string::npos);
}

TEST(StandingsFormatsTest, AnExtendedReplyAddsTheTeamColumnToEveryFormat)
{
    AnsweredReply reply = Fixture();
    reply.layout = StatusLayout::Extended;
    reply.standings.model.players[0].team = "r|d,1";
    reply.standings.model.players[1].team = "blue";
    const std::string csv = Written<WriteStandingsCsv>(reply);
    EXPECT_NE(csv.find(R"("Minutes","Team","Spectator")"
                       "\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find(",12,\"r|d,1\",no\r\n"), std::string::npos);
    const std::string markdown = Written<WriteStandingsMarkdown>(reply);
    EXPECT_NE(markdown.find("| Minutes | Team |\n|---|--:|--:|---|--:|--:|--:|---|\n"),
              std::string::npos);
    EXPECT_NE(markdown.find("| 12 | r\\|d,1 |\n"), std::string::npos);
    EXPECT_NE(Written<WriteStandingsText>(reply).find("Minutes  Team\n"), std::string::npos);
    EXPECT_NE(StandingsToJson(reply).find(R"("team":"r|d,1")"), std::string::npos);
}

// Every byte a server may send, escaped byte for byte as the JSON library's own dump escapes its
// code point (with C1 controls escaped too), so that readers of earlier output read the same.
TEST(StandingsFormatsTest, JsonWritesEveryByteAsTheJsonLibraryWouldEscapeIt)
{
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    AnsweredReply reply;
    reply.standings.model.serverInfo.infoKeys[0] = everyByte;
    reply.standings.model.serverInfo.infoValues[0] = "v";
    reply.standings.model.serverInfo.infoCount = 1;

    const std::string expected =
        EscapeC1Controls(nlohmann::json(BytesToCodePoints(everyByte)).dump());
    const std::string json = StandingsToJson(reply);
    EXPECT_EQ(json.substr(0, json.find(R"(,"v"])")), R"({"serverinfo":[[)" + expected);
    EXPECT_EQ(nlohmann::json::parse(json)["serverinfo"][0][0], BytesToCodePoints(everyByte));
}

// "bot" is true or false where the reply gave the client type and null where it did not.
TEST(StandingsFormatsTest, ExtendedJsonListsSpectatorsApartWithTeamAndClientType)
{
    AnsweredReply reply;
    reply.layout = StatusLayout::Extended;
    reply.standings.model.players[0] = Player(7, 9, "a", "base");
    reply.standings.model.players[0].team = "red";
    reply.standings.model.players[0].clientType = ClientType::Bot;
    reply.standings.model.playerCount = 1;
    reply.standings.model.spectators.push_back(Player(8, -9999, "s", "base"));
    reply.standings.model.spectators.back().clientType = ClientType::Human;
    reply.standings.model.spectators.push_back(Player(9, -9999, "t", "base"));
    reply.standings.model.serverEmpty = false;
    EXPECT_EQ(StandingsToJson(reply),
              R"({"serverinfo":[],"players":[{"userId":7,"frags":9,"minutes":12,"ping":40,)"
              R"("name":"a","skin":"base","topColor":4,"bottomColor":13,"team":"red","bot":true}],)"
              R"("spectators":[{"userId":8,"frags":-9999,"minutes":12,"ping":40,"name":"s",)"
              R"("skin":"base","topColor":4,"bottomColor":13,"team":"","bot":false},)"
              R"({"userId":9,"frags":-9999,"minutes":12,"ping":40,"name":"t","skin":"base",)"
              R"("topColor":4,"bottomColor":13,"team":"","bot":null}],"serverEmpty":false,)"
              R"("totals":{"totalFrags":0,"teamTotal":[0,0,0],"longestMinutes":0}})");
}

// A name or skin that a spreadsheet would read as a formula, a link or a quote-marked text
// keeps to text in the CSV and the HTML table by a leading ' (which spreadsheets do not show);
// numbers stay bare, negative ones too. The text table keeps the names as they are.
TEST(StandingsFormatsTest, SpreadsheetFormsKeepFormulaLikeNamesText)
{
    struct Case
    {
        const char* name;
        std::string sent; // the name's bytes in the reply
        std::string csv;  // the CSV field
        std::string html; // the HTML cell's content
    };
    const Case cases[] = {
        {"formula", "=1+1", R"c("'=1+1")c", "&#39;=1+1"},
        {"plus", "+plus", R"c("'+plus")c", "&#39;+plus"},
        {"minus", "-2+3", R"c("'-2+3")c", "&#39;-2+3"},
        {"at", "@SUM(A1)", R"c("'@SUM(A1)")c", "&#39;@SUM(A1)"},
        {"link", R"c(=HYPERLINK("http://evil.example/","Click"))c",
         R"c("'=HYPERLINK(""http://evil.example/"",""Click"")")c",
         "&#39;=HYPERLINK(&quot;http://evil.example/&quot;,&quot;Click&quot;)"},
        {"QuakeWorld byte that reads '='",
         "\xbd"
         "1+1",
         R"c("'=1+1")c", "&#39;=1+1"},
        {"own leading quote", "'quoted", R"c("''quoted")c", "&#39;&#39;quoted"},
        {"clan tag", "-=TW=- Hawk", R"c("'-=TW=- Hawk")c", "&#39;-=TW=- Hawk"},
        // Control bytes read '_' before any cell sees them.
        {"tab first", "\tHawk", R"c("_Hawk")c", "_Hawk"},
        {"carriage return first", "\rHawk", R"c("_Hawk")c", "_Hawk"},
        {"ordinary", "Hawk", R"c("Hawk")c", "Hawk"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AnsweredReply reply;
        reply.standings.model.players[0] = Player(7, -5, test.sent, test.sent);
        reply.standings.model.playerCount = 1;
        reply.standings.model.serverEmpty = false;
        EXPECT_NE(Written<WriteStandingsCsv>(reply).find("\r\n7," + test.csv + ",-5,40," +
                                                         test.csv + ",4,13,12\r\n"),
                  std::string::npos);
        EXPECT_NE(StandingsToHtml(reply).find("<tr><td>" + test.html +
                                              "</td><td>-5</td><td>40</td><td>" + test.html +
                                              "</td>"),
                  std::string::npos);
        const std::string table = Written<WriteStandingsText>(reply);
        EXPECT_NE(table.find("\n  " + ReadableServerText(test.sent) + "  "), std::string::npos)
            << table;
    }
    // A tab or a carriage return would start a formula too, should one ever reach a cell.
    EXPECT_EQ(SpreadsheetText("\t=1+1"), "'\t=1+1");
    EXPECT_EQ(SpreadsheetText("\r=1+1"), "'\r=1+1");
    EXPECT_EQ(SpreadsheetText(""), "");
}

// The text table lists an extended reply's spectators apart, without frags; the CSV and the
// Markdown list them too, each in its own way.
TEST(StandingsFormatsTest, ExtendedCsvAndMarkdownListTheSpectatorsAsTheTableDoes)
{
    // Two players (one a bot) and spectators in both markings: \s\ with frags -9999, frags S.
    const std::string replyText = "\xff\xff\xff\xffn\\maxclients\\8\\map\\dm4\n"
                                  "1 10 5 20 \"a\" \"base\" 4 4 \"red\" \"h\"\n"
                                  "2 7 9 20 \"b\" \"red\" 4 4 \"blue\" \"b\"\n"
                                  "3 -9999 60 -20 \"\\s\\c|=\" \"red\" 4 4 \"red\" \"h\"\n"
                                  "4 S 70 25 \"-d\" \"\" 0 0 \"\" \"h\"\n";
    const AnsweredReply reply = ReadAnsweredReply(
        replyText, {TeamMode::Team, {"red", "blue", ""}, StatusLayout::Extended}, "", {});

    const std::string table = Written<WriteStandingsText>(reply);
    EXPECT_NE(table.find("Spectators\n"
                         "  Name   Ping  Skin  Top  Bottom  Minutes  Team\n"
                         "  c|=      20  red     4       4       60  red\n"
                         "  -d       25          0       0       70  \n"),
              std::string::npos)
        << table;
    EXPECT_EQ(
        Written<WriteStandingsCsv>(reply),
        R"("User ID","Name","Frags","Ping","Skin","Top","Bottom","Minutes","Team","Spectator")"
        "\r\n"
        R"(1,"a",10,20,"base",4,4,5,"red",no)"
        "\r\n"
        R"(2,"b",7,20,"red",4,4,9,"blue",no)"
        "\r\n"
        R"(3,"c|=",,20,"red",4,4,60,"red",yes)"
        "\r\n"
        R"(4,"'-d",,25,"",0,0,70,"",yes)"
        "\r\n");
    const std::string markdown = Written<WriteStandingsMarkdown>(reply);
    EXPECT_NE(markdown.find("| b | 7 | 20 | red | 4 | 4 | 9 | blue |\n"
                            "\n"
                            "| Spectator | Ping | Skin | Top | Bottom | Minutes | Team |\n"
                            "|---|--:|---|--:|--:|--:|---|\n"
                            "| c\\|= | 20 | red | 4 | 4 | 60 | red |\n"
                            "| -d | 25 |  | 0 | 0 | 70 |  |\n"
                            "\n"
                            "| Totals | |\n"),
              std::string::npos)
        << markdown;
}

// Every numeric column of the text table is as wide as its widest value, eleven columns for the
// lowest 32-bit number, so the headings and the rows stay lined up.
TEST(StandingsFormatsTest, TableColumnsWidenToTheWidestNumber)
{
    AnsweredReply reply;
    reply.layout = StatusLayout::Extended;
    PlayerEntry wide = Player(1, -2147483648, "Wide", "base");
    wide.ping = -1234567890;
    wide.topColor = 2147483647;
    wide.bottomColor = -1000000000;
    wide.minutes = 1234567890;
    wide.team = "red";
    wide.clientType = ClientType::Human;
    reply.standings.model.players[0] = wide;
    reply.standings.model.players[1] = Player(2, 7, "Narrow", "base");
    reply.standings.model.players[1].clientType = ClientType::Human;
    reply.standings.model.playerCount = 2;
    reply.standings.model.serverEmpty = false;
    reply.standings.model.spectators.push_back(wide);
    const std::string table = Written<WriteStandingsText>(reply);
    EXPECT_NE(
        table.find(
            "Players\n"
            "  Name          Frags         Ping  Skin         Top       Bottom     Minutes  Team\n"
            "  Wide    -2147483648  -1234567890  base  2147483647  -1000000000  1234567890  red\n"
            "  Narrow            7           40  base           4           13          12  \n"
            "\n"
            "Spectators\n"
            "  Name         Ping  Skin         Top       Bottom     Minutes  Team\n"
            "  Wide  -1234567890  base  2147483647  -1000000000  1234567890  red\n"),
        std::string::npos)
        << table;
}

// The text table marks a bot and a client whose type the reply did not give, so that an unmarked
// name is one the server called human; the name column widens for the marks. A plain reply says
// nothing of client types and marks nobody.
TEST(StandingsFormatsTest, TableMarksBotsAndClientsOfUnknownType)
{
    AnsweredReply reply;
    reply.layout = StatusLayout::Extended;
    const ClientType types[] = {ClientType::Bot, ClientType::Human, ClientType::Unknown};
    const char* const names[] = {"Robo", "Hawk", "Ember"};
    for (std::size_t row = 0; row < 3; ++row) {
        reply.standings.model.players[row] =
            Player(static_cast<std::int32_t>(row), 3, names[row], "base");
        reply.standings.model.players[row].clientType = types[row];
    }
    reply.standings.model.playerCount = 3;
    reply.standings.model.serverEmpty = false;
    reply.standings.model.spectators.push_back(reply.standings.model.players[2]);
    const std::string table = Written<WriteStandingsText>(reply);
    EXPECT_NE(table.find("  Name        Frags   Ping  Skin  Top  Bottom  Minutes  Team\n"
                         "  Robo (bot)      3     40  base    4      13       12  \n"
                         "  Hawk            3     40  base    4      13       12  \n"
                         "  Ember (?)       3     40  base    4      13       12  \n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("Spectators\n  Name        Ping  Skin  Top  Bottom  Minutes  Team\n"
                         "  Ember (?)     40  base    4      13       12  \n"),
              std::string::npos)
        << table;

    // A server that tells no client's type gets one line instead of a mark on every name.
    for (std::size_t row = 0; row < 3; ++row)
        reply.standings.model.players[row].clientType = ClientType::Unknown;
    reply.standings.model.spectators[0].clientType = ClientType::Unknown;
    const std::string untold = Written<WriteStandingsText>(reply);
    EXPECT_EQ(untold.find("(?)"), std::string::npos) << untold;
    EXPECT_NE(untold.find("  Ember     40  base"), std::string::npos) << untold;
    EXPECT_NE(untold.find("\n(The server does not say which players are bots.)\n"),
              std::string::npos)
        << untold;

    reply.layout = StatusLayout::Plain;
    const std::string plain = Written<WriteStandingsText>(reply);
    EXPECT_EQ(plain.find("(bot)"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("(?)"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("bots"), std::string::npos) << plain;
}

} // namespace
