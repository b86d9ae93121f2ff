// SPDX-License-Identifier: GPL-2.0-or-later
// The result of a match in words and as JSON: the named teams or the leading players, server
// bytes made readable, the "last seen" form, and the "final" object of a match-end event.

#include "report/MatchResultText.h"

#include "ScopedTimeZone.h"
#include "report/LocalTime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;
using std::chrono::system_clock;

// 2026-12-11 16:29:58.250 UTC.
const system_clock::time_point kSeenAt =
    system_clock::time_point(std::chrono::seconds(1'797'006'598)) + std::chrono::milliseconds(250);

// Four players of a red-against-blue match in reply order (not by frags); the gold one plays
// alone, and Bob wears red's bottom colour.
const std::string kReply = "\xff\xff\xff\xffn\\hostname\\KTX\\status\\Standby\n"
                           "101 22 12 40 \"Cid\" \"blue\" 13 13\n"
                           "102 31 12 40 \"Ann\" \"red\" 4 4\n"
                           "103 5 12 40 \"Dee\" \"gold\" 12 12\n"
                           "104 27 12 40 \"Bob\" \"blue\" 13 4\n";

// The header of a reply with no player lines after it. Cases append their own lines, and with
// nothing appended it stands for a server with no players.
const std::string kHead = "\xff\xff\xff\xffn\\hostname\\KTX\\status\\Standby\n";

// Reads a reply's standings and stamps them with kSeenAt, so every result in these tests shares
// one seen time. The kind defaults to Final and the layout to Plain.
ReplyMatchResult ResultOf(const std::string& replyText, TeamMode mode, const TeamTexts& texts,
                          MatchResultKind kind = MatchResultKind::Final,
                          StatusLayout layout = StatusLayout::Plain)
{
    return {ReadReplyStandings(replyText, mode, texts, layout), kind, kSeenAt};
}

TEST(MatchResultTextTest, ScoreNamesTheTeamsOrTheLeadingPlayers)
{
    struct Case
    {
        const char* name;
        std::string reply;
        TeamMode mode;
        TeamTexts texts;
        std::string expected;
    };
    // From kReply by skin, red is Ann's 31 and blue is Cid's 22 plus Bob's 27, which makes 49. By
    // colour, Ann and Bob share bottom colour 4 (31 + 27 = 58), while Cid alone has 13 (22). So
    // Bob counts with colour 4 although his top colour is 13. An empty text drops that team and
    // keeps the others in field order. With no team named, the top three by frags appear and Dee's
    // 5 falls off.
    const Case cases[] = {
        {"TwoTeamsBySkin", kReply, TeamMode::Skin, {"red", "blue", ""}, "red 31 : 49 blue"},
        {"ThreeTeams",
         kReply,
         TeamMode::Skin,
         {"red", "blue", "gold"},
         "red 31 : 49 blue : 5 gold"},
        {"ColourNumbersAreNamedAsColours",
         kReply,
         TeamMode::Color,
         {"4", "13", ""},
         "colour 4 58 : 22 colour 13"},
        {"OnlyTheNamedTeamsInFieldOrder",
         kReply,
         TeamMode::Skin,
         {"", "blue", "gold"},
         "blue 49 : 5 gold"},
        {"NoTeamNamedGivesTheTopThreeByFrags",
         kReply,
         TeamMode::Skin,
         {"", "", ""},
         "Ann 31, Bob 27, Cid 22"},
        {"FewerPlayersThanThree",
         kHead + "1 -1 1 9 \"Ann\" \"\" 0 0\n2 3 1 9 \"Bob\" \"\" 0 "
                 "0\n",
         TeamMode::Skin,
         {"", "", ""},
         "Bob 3, Ann -1"},
        {"NoPlayers", kHead, TeamMode::Skin, {"", "", ""}, "no players"},
        // QuakeWorld's red letters and its yellow digits.
        {"ServerBytesAreMadeReadable",
         kHead + "1 9 1 9 \"\xc1nn\x12\x13\" \"\xf2\xe5\xe4\" 0 0\n",
         TeamMode::Skin,
         {"", "", ""},
         "Ann01 9"},
        {"TeamTextsAreMadeReadable",
         kHead + "1 9 1 9 \"Ann\" \"\xf2\xe5\xe4\" 0 0\n",
         TeamMode::Skin,
         {"\xf2\xe5\xe4", "", ""},
         "red 9"},
    };
    for (const Case& testCase : cases) {
        // Names the failing case, since all cases share one loop.
        SCOPED_TRACE(testCase.name);
        const ReplyMatchResult result = ResultOf(testCase.reply, testCase.mode, testCase.texts);
        EXPECT_EQ(MatchScoreText(result, testCase.mode, testCase.texts), testCase.expected);
        // A final result is its score alone.
        EXPECT_EQ(MatchResultText(result, testCase.mode, testCase.texts), testCase.expected);
    }
}

TEST(MatchResultTextTest, LastSeenResultSaysWhenItWasSeen)
{
    // The POSIX zone "<+0530>-5:30" is five and a half hours ahead of UTC. So 16:29:58.250 prints
    // as 21:59:58 without milliseconds, followed by two spaces and the score.
    const ScopedTimeZone zone("<+0530>-5:30");
    const TeamTexts texts{"red", "blue", ""};
    const ReplyMatchResult result =
        ResultOf(kReply, TeamMode::Skin, texts, MatchResultKind::LastSeen);
    EXPECT_EQ(MatchResultText(result, TeamMode::Skin, texts),
              "last seen 21:59:58  red 31 : 49 blue");
}

TEST(MatchResultTextTest, JsonHoldsTheKindTimeTeamsTotalsAndPlayersByFrags)
{
    const ScopedTimeZone zone("<+0530>-5:30");
    const TeamTexts texts{"red", "blue", "g\xf6ld"};
    // Extended lines carry two more quoted fields after the colours, and in Team mode the first of
    // them names the team. Player 2's name is b followed by a backslash, and his team field is
    // empty. His 9 frags therefore count in totalFrags (16 = 7 + 9) but not for red, giving
    // teamTotal [7,0,0]. The S in place of frags marks the watcher, who is in neither the sum nor
    // the player list.
    const std::string extended = kHead + "1 7 5 20 \"\xe1\" \"base\" 4 4 \"red\" \"h\"\n"
                                         "2 9 9 20 \"b\\\" \"red\" 4 4 \"\" \"b\"\n"
                                         "3 S 70 25 \"watcher\" \"\" 0 0 \"red\" \"h\"\n";
    const ReplyMatchResult result = ResultOf(extended, TeamMode::Team, texts,
                                             MatchResultKind::LastSeen, StatusLayout::Extended);
    JsonLine line;
    WriteMatchResultJson(line, result, TeamMode::Team, texts);
    const json document = json::parse(line.Take());
    // High bytes come out here as the Unicode characters of the same value, not as the readable
    // letters of the score text. The time keeps its milliseconds and offset, and a player without
    // a team has no team member.
    EXPECT_EQ(document, json::parse(R"({"kind":"lastSeen","time":"2026-12-11T21:59:58.250+05:30",
        "teams":{"mode":"team","texts":["red","blue","g\u00f6ld"]},"teamTotal":[7,0,0],
        "totalFrags":16,"players":[{"name":"b\\","frags":9},
        {"name":"\u00e1","frags":7,"team":"red"}]})"));
}

TEST(MatchResultTextTest, MatchEndEventCarriesTheFinalObjectLast)
{
    const ScopedTimeZone zone("UTC0");
    const TeamTexts texts{"red", "blue", ""};
    const ReplyMatchResult result = ResultOf(kReply, TeamMode::Skin, texts);
    // The event comes four seconds after the result was seen. Its time (16:30:02.250) therefore
    // differs from the time inside final (16:29:58.250), which shows that each keeps its own.
    const std::string line =
        MatchEndEventToJson(MatchPhaseEvent(WatchEventKind::MatchEnd, "Standby"),
                            kSeenAt + std::chrono::seconds(4), result, TeamMode::Skin, texts);
    const json document = json::parse(line);
    EXPECT_EQ(document["event"], "match-end");
    EXPECT_EQ(document["status"], "Standby");
    EXPECT_EQ(document["time"], "2026-12-11T16:30:02.250+00:00");
    EXPECT_EQ(document["final"]["kind"], "final");
    EXPECT_EQ(document["final"]["time"], "2026-12-11T16:29:58.250+00:00");
    EXPECT_EQ(document["final"]["teamTotal"], json::parse("[31,49,0]"));
    // Positions are checked in the raw text because the parsed object does not keep member order.
    EXPECT_GT(line.find("\"final\":"), line.find("\"status\":"));
    EXPECT_EQ(line.substr(line.size() - 2), "}}") << "the event's own members come first";
}

} // namespace
