// SPDX-License-Identifier: GPL-2.0-or-later
// The timeline: its points (a day kept, oldest dropped first) and match marks, the picture drawn
// offscreen from a small committed record (each line's colour found at its expected height, each
// mark's line at its time), and the window (title, description for screen readers, saved
// pictures, remembered size, a record read beside the event loop and stopped, a record of two
// recordings written at once).

#include "EventLoopWait.h"
#include "MessageBoxRecorder.h"
#include "SpecialFiles.h"
#include "TestData.h"
#include "report/MatchRecord.h"
#include "ui/features/TimelineChart.h"
#include "ui/features/TimelineWindow.h"
#include "ui/features/UserSettings.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

const system_clock::time_point kStart = system_clock::time_point(1'797'000'000'000ms);

StandingsTotals Totals(std::int32_t team1, std::int32_t team2, std::int32_t team3)
{
    return {team1 + team2 + team3, {team1, team2, team3}, 0};
}

// A reply at `time` with these totals, read with this team setup, whose serverinfo "status" is
// `status` (no key for none). One player holds the total frags.
AnsweredReply Reply(system_clock::time_point time, const StandingsTotals& totals, TeamMode mode,
                    TeamTexts texts, std::optional<std::string> status = std::nullopt)
{
    AnsweredReply reply;
    reply.time = time;
    reply.standings.totals = totals;
    reply.standings.model.players[0].frags = totals.totalFrags;
    reply.standings.model.playerCount = 1;
    reply.teamMode = mode;
    reply.teamTexts = std::move(texts);
    if (status) {
        ServerInfoTable& info = reply.standings.model.serverInfo;
        info.infoKeys[0] = "status";
        info.infoValues[0] = *status;
        info.infoCount = 1;
    }
    return reply;
}

TimelineModel CommittedRecord()
{
    const Result<RecordContents> contents = ReadRecordFile(TestDataPath("timeline-match.jsonl"));
    EXPECT_TRUE(contents) << contents.Error();
    return contents ? TimelineModel::FromRecord(contents->entries) : TimelineModel();
}

TEST(TimelineModelTest, KeepsADayOfRepliesDroppingTheOldestFirst)
{
    TimelineModel model;
    model.Reset("h:1");
    const int replies = 24 * 720 + 100; // every 5 seconds, a day and a little more
    // A match every 20 minutes: it starts at the 12th reply and ends at the next one's first.
    for (int reply = 0; reply < replies; ++reply)
        model.Add(Reply(kStart + 5s * reply, Totals(reply, 0, 0), TeamMode::Skin, {"a", "", ""},
                        reply % 240 < 12 ? "Countdown" : "10 min left"));
    ASSERT_EQ(model.Points().size(), 24u * 720 + 1);
    EXPECT_EQ(model.Points().back().sinceStart - model.Points().front().sinceStart, 24h);
    EXPECT_EQ(model.Points().front().teamTotal[0], replies - 1 - 24 * 720);
    // Time since the watch began, not since the oldest point kept.
    EXPECT_EQ(model.Points().back().sinceStart, 5s * (replies - 1));
    // The oldest point kept is reply 100: the first start (reply 12) went with the points.
    ASSERT_FALSE(model.Marks().empty());
    EXPECT_EQ(model.Marks().front().sinceStart, 5s * 240);
    EXPECT_EQ(model.Marks().front().kind, WatchEventKind::MatchEnd);
    EXPECT_EQ(model.Marks().back().sinceStart, 5s * (24 * 720 + 12));
    EXPECT_EQ(model.Marks().back().kind, WatchEventKind::MatchStart);

    model.Reset("h:2");
    EXPECT_TRUE(model.Points().empty());
    EXPECT_TRUE(model.Marks().empty());
    // The phase went with the watch: a running match first seen now is no start.
    model.Add(Reply(kStart, Totals(0, 0, 0), TeamMode::Skin, {}, "9 min left"));
    EXPECT_TRUE(model.Marks().empty());
}

// Replies a minute apart, each with its "status" value (none: the key is absent).
TEST(TimelineModelTest, MarksTheMatchStartsAndEndsOfTheStatusValues)
{
    using Kind = WatchEventKind;
    using Mark = std::pair<int, Kind>; // minute, kind
    struct MarkCase
    {
        const char* name;
        std::vector<std::optional<std::string>> statuses;
        std::vector<Mark> expected;
    };
    const MarkCase cases[] = {
        {"standby, minutes left, standby",
         {"Standby", "20 min left", "19 min left", "Standby"},
         {{1, Kind::MatchStart}, {3, Kind::MatchEnd}}},
        {"countdown to seconds left", {"Countdown", "45 sec left"}, {{1, Kind::MatchStart}}},
        {"the key going away ends the match",
         {"Countdown", "5 min left", std::nullopt},
         {{1, Kind::MatchStart}, {2, Kind::MatchEnd}}},
        {"no key, then a running match: no start",
         {std::nullopt, "5 min left", "Standby"},
         {{2, Kind::MatchEnd}}},
        {"unreadable values are passed over",
         {"Standby", "Overtime", "10 min left", "", "min left", "Standby"},
         {{2, Kind::MatchStart}, {5, Kind::MatchEnd}}},
        {"a watch begun mid-match, then the next match",
         {"7 min left", "Standby", "Countdown", "20 MIN LEFT"},
         {{1, Kind::MatchEnd}, {3, Kind::MatchStart}}},
        {"waiting values among themselves", {"Standby", "Countdown", "Standby"}, {}},
    };
    for (const MarkCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TimelineModel model;
        model.Reset("h:1");
        for (std::size_t reply = 0; reply < testCase.statuses.size(); ++reply)
            model.Add(Reply(kStart + 1min * static_cast<int>(reply), Totals(0, 0, 0),
                            TeamMode::Skin, {}, testCase.statuses[reply]));
        std::vector<Mark> marks;
        for (const TimelineMark& mark : model.Marks())
            marks.push_back({static_cast<int>(mark.sinceStart / 1min), mark.kind});
        EXPECT_EQ(marks, testCase.expected);
    }
}

// A KTX server shows the final frags for a reply or two after the match, then sets them to 0: an
// end mark keeps the final totals, and the picture and the description give them.
TEST(TimelineModelTest, MatchEndKeepsTheFinalTotalsThroughTheReset)
{
    struct Step
    {
        const char* status;
        StandingsTotals totals;
    };
    struct ResultCase
    {
        const char* name;
        TeamTexts texts;
        std::vector<Step> steps; // a minute apart
        StandingsTotals totals;
        MatchResultKind kind;
        std::chrono::minutes seen;
        const char* label;
        const char* described;
    };
    const ResultCase cases[] = {
        {"score screen then reset",
         {"red", "blue", ""},
         {{"Standby", Totals(0, 0, 0)},
          {"5 min left", Totals(4, 2, 0)},
          {"1 min left", Totals(9, 7, 0)},
          {"Standby", Totals(10, 7, 0)},
          {"Standby", Totals(0, 0, 0)}},
         Totals(10, 7, 0),
         MatchResultKind::Final,
         3min,
         "end 10 : 7",
         " A match ended at minute 3. Final totals: Team 1 (red) 10, Team 2 (blue) 7, total "
         "frags 17."},
        {"end without a score screen",
         {"red", "blue", ""},
         {{"Standby", Totals(0, 0, 0)},
          {"5 min left", Totals(4, 2, 0)},
          {"1 min left", Totals(9, 7, 0)},
          {"Standby", Totals(0, 0, 0)}},
         Totals(9, 7, 0),
         MatchResultKind::LastSeen,
         2min,
         "end 9 : 7",
         " A match ended at minute 3. Totals last seen at minute 2: Team 1 (red) 9, Team 2 "
         "(blue) 7, total frags 16."},
        {"a match without teams",
         {"", "", ""},
         {{"Countdown", Totals(0, 0, 0)},
          {"3 min left", {12, {0, 0, 0}, 0}},
          {"Standby", {14, {0, 0, 0}, 0}},
          {"Standby", Totals(0, 0, 0)}},
         {14, {0, 0, 0}, 0},
         MatchResultKind::Final,
         2min,
         "end 14",
         " A match ended at minute 2. Final totals: total frags 14."},
    };
    for (const ResultCase& resultCase : cases) {
        SCOPED_TRACE(resultCase.name);
        TimelineModel model;
        model.Reset("h:1");
        for (std::size_t step = 0; step < resultCase.steps.size(); ++step)
            model.Add(Reply(kStart + 1min * static_cast<int>(step), resultCase.steps[step].totals,
                            TeamMode::Skin, resultCase.texts, resultCase.steps[step].status));
        ASSERT_FALSE(model.Marks().empty());
        const TimelineMark& end = model.Marks().back();
        ASSERT_EQ(end.kind, WatchEventKind::MatchEnd);
        ASSERT_TRUE(end.result);
        EXPECT_EQ(end.result->kind, resultCase.kind);
        EXPECT_EQ(end.result->standings.teamTotal, resultCase.totals.teamTotal);
        EXPECT_EQ(end.result->standings.totalFrags, resultCase.totals.totalFrags);
        EXPECT_EQ(end.result->standings.sinceStart, resultCase.seen);
        EXPECT_EQ(end.result->seenAt, kStart + resultCase.seen);
        EXPECT_EQ(TimelineMarkLabel(model, end).toStdString(), resultCase.label);
        const QString description = TimelineDescription(model);
        EXPECT_TRUE(description.contains(QLatin1String(resultCase.described)))
            << description.toStdString();
        // The latest totals stay the reset's.
        EXPECT_TRUE(description.contains(QStringLiteral("Latest: "))) << description.toStdString();
        EXPECT_EQ(model.Points().back().totalFrags, 0);
    }

    // A record holds totals only, and its end mark keeps them the same way.
    const TimelineModel record = CommittedRecord();
    ASSERT_FALSE(record.Marks().empty());
    const TimelineMark& end = record.Marks().back();
    ASSERT_TRUE(end.result);
    EXPECT_EQ(end.result->kind, MatchResultKind::Final);
    EXPECT_EQ(end.result->standings.teamTotal, (std::array<std::int32_t, 3>{30, 15, 5}));
    EXPECT_EQ(TimelineMarkLabel(record, end).toStdString(), "end 30 : 15 : 5");
}

// A mark is told at the minute nearest its reply, the minute whose tick its line is drawn on.
TEST(TimelineModelTest, DescriptionTellsAMarkAtTheNearestMinute)
{
    struct MinuteCase
    {
        std::chrono::milliseconds start;
        long minute;
    };
    const MinuteCase cases[] = {{59'900ms, 1}, {60'400ms, 1}, {29'000ms, 0}, {149'000ms, 2}};
    for (const MinuteCase& minuteCase : cases) {
        SCOPED_TRACE(minuteCase.start.count());
        TimelineModel model;
        model.Reset("h:1");
        model.Add(Reply(kStart, Totals(0, 0, 0), TeamMode::Skin, {}, "Standby"));
        model.Add(
            Reply(kStart + minuteCase.start, Totals(0, 0, 0), TeamMode::Skin, {}, "5 min left"));
        const QString description = TimelineDescription(model);
        EXPECT_TRUE(description.contains(
            QStringLiteral("%1 minutes since the watch began").arg(minuteCase.minute)))
            << description.toStdString();
        EXPECT_TRUE(description.contains(
            QStringLiteral("A match started at minute %1.").arg(minuteCase.minute)))
            << description.toStdString();
    }
}

TEST(TimelineModelTest, ClockSetBackKeepsThePointsInOrder)
{
    TimelineModel model;
    model.Reset("h:1");
    model.Add(Reply(kStart, Totals(1, 0, 0), TeamMode::Skin, {}));
    model.Add(Reply(kStart + 10s, Totals(2, 0, 0), TeamMode::Skin, {}));
    model.Add(Reply(kStart - 1h, Totals(3, 0, 0), TeamMode::Skin, {}));
    ASSERT_EQ(model.Points().size(), 3u);
    EXPECT_EQ(model.Points()[2].sinceStart, 10s);
}

// Two replies as far apart as a record's times may be: their distance does not overflow.
TEST(TimelineModelTest, RepliesCenturiesApartKeepTheirDistance)
{
    using namespace std::chrono;
    const sys_days first = year(1700) / 1 / 1;
    const sys_days last = year(2250) / 1 / 1;
    TimelineModel model;
    model.Reset("h:1");
    model.Add(Reply(first, Totals(1, 0, 0), TeamMode::Skin, {}));
    model.Add(Reply(last, Totals(2, 0, 0), TeamMode::Skin, {}));
    ASSERT_FALSE(model.Points().empty());
    EXPECT_EQ(model.Points().back().sinceStart, duration_cast<milliseconds>(last - first));
}

TEST(TimelineModelTest, TeamsWithoutTextOrFragsGetNoLine)
{
    TimelineModel model;
    model.Reset("h:1");
    model.Add(Reply(kStart, Totals(0, 0, 4), TeamMode::Skin, {"red", "", ""}));
    EXPECT_TRUE(model.TeamShown(0));
    EXPECT_FALSE(model.TeamShown(1));
    EXPECT_TRUE(model.TeamShown(2));
}

TEST(TimelineColorsTest, ColorModeTakesTheSwatchColourOfEachNumber)
{
    struct ColorCase
    {
        const char* text;
        QRgb expected;
    };
    const TimelineColors skin = TimelineLineColors(TeamMode::Skin, {"1", "3", "4"});
    const ColorCase cases[] = {
        {"1", 0x808000},
        {"3", 0x008000},
        {"4", 0x800000},
        {"11", 0x008080},
        {"0", 0xFFFFFF},
        {"99", 0xFFFFFF},
        {"-1", skin.team[0].rgb() & 0xFFFFFF}, // no swatch: the first fixed colour
    };
    for (const ColorCase& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const TimelineColors colors = TimelineLineColors(TeamMode::Color, {testCase.text, "", ""});
        EXPECT_EQ(colors.team[0].rgb() & 0xFFFFFF, testCase.expected);
    }
    EXPECT_NE(skin.team[0], skin.team[1]);
    EXPECT_NE(skin.team[1], skin.team[2]);
}

// A team match's teams are often named for their colour: such a team is drawn in it, the others
// in the colours left, never two in one.
TEST(TimelineColorsTest, TeamsNamedForAColourAreDrawnInIt)
{
    const TimelineColors fixed = TimelineLineColors(TeamMode::Skin, {"", "", ""});
    const QColor red = fixed.team[0], blue = fixed.team[1], gold = fixed.team[2];
    const std::pair<TeamTexts, std::array<QColor, 3>> cases[] = {
        {{"blue", "red", ""}, {blue, red, gold}},
        {{"Blue ", "clan", "YELLOW"}, {blue, red, gold}},
        {{"alpha", "red", ""}, {blue, red, gold}},
        {{"red", "red", ""}, {red, blue, gold}},
    };
    for (const auto& [texts, expected] : cases) {
        SCOPED_TRACE(texts[0] + "," + texts[1] + "," + texts[2]);
        EXPECT_EQ(TimelineLineColors(TeamMode::Team, texts).team, expected);
    }
}

// Whether a pixel within `reach` rows of y and `across` columns of x has (nearly) the colour.
bool ColourNear(const QImage& image, double x, double y, const QColor& color, int reach,
                int across = 0)
{
    for (int column = static_cast<int>(std::lround(x)) - across; column <= std::lround(x) + across;
         ++column)
        for (int row = static_cast<int>(std::lround(y)) - reach; row <= std::lround(y) + reach;
             ++row) {
            if (row < 0 || row >= image.height() || column < 0 || column >= image.width())
                continue;
            const QColor pixel = image.pixelColor(column, row);
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                    std::abs(pixel.blue() - color.blue()) <
                40)
                return true;
        }
    return false;
}

// The committed record's match at a reply a minute, and the same match at four replies a second,
// so that there are more points than pixels across.
TimelineModel DenseMatch()
{
    TimelineModel model;
    model.Reset("127.0.0.1:27500");
    for (int reply = 0; reply <= 12 * 240; ++reply) {
        const double minute = reply / 240.0;
        const auto team1 = static_cast<std::int32_t>(std::min(30.0, 5 * minute));
        const auto team2 = static_cast<std::int32_t>(std::min(15.0, 3 * minute));
        const auto team3 = static_cast<std::int32_t>(std::min(5.0, minute));
        // As in the record: counting down in the first minute, running until minute 7.
        const std::string status = minute < 1 ? "Countdown"
                                   : minute < 7
                                       ? std::to_string(7 - static_cast<int>(minute)) + " min left"
                                       : "Standby";
        model.Add(Reply(kStart + 250ms * reply, Totals(team1, team2, team3), TeamMode::Skin,
                        {"red", "blue", "gold"}, status));
    }
    return model;
}

TEST(TimelineChartTest, EachLineIsDrawnInItsColourAtTheHeightOfItsTotal)
{
    struct ChartCase
    {
        const char* name;
        TimelineModel model;
    };
    const ChartCase cases[] = {{"a reply a minute", CommittedRecord()},
                               {"four replies a second", DenseMatch()}};
    for (const ChartCase& chartCase : cases) {
        SCOPED_TRACE(chartCase.name);
        const TimelineModel& model = chartCase.model;
        ASSERT_FALSE(model.Points().empty());
        QImage image(640, 360, QImage::Format_RGB32);
        QPainter painter(&image);
        const TimelineChart chart(model, QRectF(0, 0, 640, 360), QApplication::font());
        chart.Paint(painter);
        painter.end();

        const TimelineColors colors = TimelineLineColors(TeamMode::Skin, model.Texts());
        struct Line
        {
            QColor color;
            double frags; // from minute 6 on, the match's totals stay put
        };
        const Line teams[] = {{colors.team[0], 30}, {colors.team[1], 15}, {colors.team[2], 5}};
        for (const std::chrono::minutes minute : {7min, 9min, 11min}) {
            const double x = chart.XForTime(minute);
            for (const Line& line : teams) {
                SCOPED_TRACE(testing::Message()
                             << "minute " << minute.count() << ", frags " << line.frags);
                EXPECT_TRUE(ColourNear(image, x, chart.YForFrags(line.frags), line.color, 2));
                // Nowhere near the other lines' heights.
                for (const double other : {30.0, 15.0, 5.0, 50.0})
                    if (other != line.frags) {
                        EXPECT_FALSE(ColourNear(image, x, chart.YForFrags(other), line.color, 2))
                            << "also at " << other;
                    }
            }
            // The total may be dashed: a dash within a few columns.
            EXPECT_TRUE(ColourNear(image, x, chart.YForFrags(50), colors.total, 1, 6));
            EXPECT_FALSE(ColourNear(image, x, chart.YForFrags(40), colors.total, 1, 6));
        }
        // Rising at the start: at minute 2 team 1 had 10 frags.
        EXPECT_TRUE(
            ColourNear(image, chart.XForTime(2min), chart.YForFrags(10), colors.team[0], 3));

        // The match started at minute 1 and ended at minute 7: a line at each, up and down the
        // plot where no total runs, and none a few columns aside.
        struct MarkLine
        {
            std::chrono::minutes time;
            WatchEventKind kind;
        };
        for (const MarkLine mark : {MarkLine{1min, WatchEventKind::MatchStart},
                                    MarkLine{7min, WatchEventKind::MatchEnd}}) {
            SCOPED_TRACE(testing::Message() << "mark at minute " << mark.time.count());
            const QColor color = TimelineMarkColor(mark.kind);
            const double x = chart.XForTime(mark.time);
            for (const double frags : {20.0, 40.0}) {
                EXPECT_TRUE(ColourNear(image, x, chart.YForFrags(frags), color, 0, 1));
                EXPECT_FALSE(ColourNear(image, x - 6, chart.YForFrags(frags), color, 0, 2));
                EXPECT_FALSE(ColourNear(image, x + 6, chart.YForFrags(frags), color, 0, 2));
            }
        }
    }
}

// A model of two replies a minute apart with the given team totals; the total frags held to the
// range a total can have.
TimelineModel TwoReplies(std::array<std::int32_t, 3> first, std::array<std::int32_t, 3> second)
{
    TimelineModel model;
    model.Reset("h:1");
    const TeamTexts texts{"red", "blue", "gold"};
    for (const auto& [time, teams] : {std::pair{kStart, first}, std::pair{kStart + 1min, second}})
        model.Add(Reply(time,
                        {static_cast<std::int32_t>(
                             std::clamp<std::int64_t>(std::int64_t{teams[0]} + teams[1] + teams[2],
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max())),
                         teams, 0},
                        TeamMode::Skin, texts));
    return model;
}

// Every text of the picture (axis ticks, each line's latest value) lies inside the picture's
// bounds: the chart is painted into the middle of a larger white image, and nothing may reach
// the white around it.
TEST(TimelineChartTest, LabelsOfTheWidestTotalsStayInsideThePicture)
{
    struct LabelCase
    {
        const char* name;
        TimelineModel model;
    };
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
    const LabelCase cases[] = {
        {"ten-digit totals", TwoReplies({1'000'000'000, 0, 0}, {1'999'999'999, 5, 7})},
        {"the lowest total", TwoReplies({0, 0, 0}, {kLowest, 1, 2})},
        {"the lowest and the highest", TwoReplies({kLowest, 0, 0}, {kLowest, kHighest, 0})},
        {"every line at zero, the latest values bunched at the bottom",
         TwoReplies({0, 0, 0}, {0, 0, 0})},
    };
    const QRect bounds(80, 60, 640, 360);
    for (const LabelCase& labelCase : cases) {
        SCOPED_TRACE(labelCase.name);
        QImage image(bounds.width() + 160, bounds.height() + 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TimelineChart(labelCase.model, QRectF(bounds), QApplication::font()).Paint(painter);
        painter.end();
        int outside = 0;
        QPoint first;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!bounds.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255) &&
                    outside++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(outside, 0) << "first at " << first.x() << "," << first.y();
    }
}

// In a small picture the minute labels under the plot stay apart: each run of text there (split
// where a few columns are blank) is no wider than one label, never labels run together.
TEST(TimelineChartTest, MinuteLabelsOfASmallPictureStayApart)
{
    const TimelineModel record = CommittedRecord();
    const TimelineModel tenDigits = TwoReplies({1'000'000'000, 0, 0}, {1'999'999'999, 5, 7});
    struct WidthCase
    {
        const char* name;
        const TimelineModel& model;
        int width;
        const char* widestLabel;
    };
    const WidthCase cases[] = {
        {"12 minutes, the narrowest window", record, 200, "12"},
        {"12 minutes, a narrow window", record, 300, "12"},
        {"12 minutes, a wide window", record, 720, "12"},
        {"a minute of ten-digit totals, a narrow window", tenDigits, 300, "0.8"},
        {"a minute of ten-digit totals, a wide window", tenDigits, 720, "0.8"},
    };
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    for (const WidthCase& widthCase : cases) {
        SCOPED_TRACE(widthCase.name);
        QImage image(widthCase.width, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        const TimelineChart chart(widthCase.model, QRectF(image.rect()), font);
        chart.Paint(painter);
        painter.end();
        const QRectF plot = chart.PlotArea();
        // The lower half of the labels' digits, below where the lines' edges may reach.
        const double baseline = plot.bottom() + metrics.ascent() + 3;
        const auto inked = [&](int x) {
            for (int y = static_cast<int>(baseline - metrics.capHeight() / 2);
                 y <= static_cast<int>(baseline); ++y)
                if (qGray(image.pixel(x, y)) < 160)
                    return true;
            return false;
        };
        constexpr int kApart = 4;              // blank columns that part two labels
        std::vector<std::pair<int, int>> runs; // first and last column of each run of text
        int blank = kApart;
        for (int x = 0; x <= static_cast<int>(plot.right()); ++x) {
            if (!inked(x)) {
                ++blank;
                continue;
            }
            if (blank >= kApart)
                runs.push_back({x, x});
            runs.back().second = x;
            blank = 0;
        }
        EXPECT_GE(runs.size(), 2u);
        const double widest = metrics.horizontalAdvance(QLatin1String(widthCase.widestLabel)) + 1;
        for (const auto& [first, last] : runs)
            EXPECT_LE(last - first + 1, widest) << "text from " << first << " to " << last;
    }
}

class TimelineWindowTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    std::string FilePath(const char* name) const { return folder.filePath(name).toStdString(); }

    // A record of at least `bytes`: a busy server's replies 5 seconds apart, team 1's total
    // counting the lines. Returns how many lines it holds.
    int WriteRecord(const std::string& path, std::size_t bytes) const
    {
        const ReplyStandings standings = ReadReplyStandings(ReadTestDataFile("full-server.reply"),
                                                            TeamMode::Skin, {"a", "", ""});
        std::ofstream file(path, std::ios::binary);
        int lines = 0;
        for (std::size_t written = 0; written < bytes; ++lines) {
            AnsweredReply line{standings,           TeamMode::Skin,       {"a", "", ""},
                               StatusLayout::Plain, "busy.example:27500", kStart + 5s * lines};
            line.standings.totals.teamTotal[0] = lines;
            const std::string text = FormatRecordLine(line, kStart);
            file << text;
            written += text.size();
        }
        return lines;
    }

    QProgressDialog* Progress(const TimelineWindow& window) const
    {
        for (QProgressDialog* progress : window.findChildren<QProgressDialog*>())
            if (progress->isVisible() || window.Loading())
                return progress;
        return nullptr;
    }

    MessageBoxRecorder boxes;
    QTemporaryDir folder;
    const TimelineModel watch{};
};

TEST_F(TimelineWindowTest, OpenedRecordNamesServerDescribesTotalsAndNotesTheTornLine)
{
    TimelineWindow window(watch);
    const Result<bool> opened = window.OpenRecord(TestDataPath("timeline-match.jsonl"));
    ASSERT_TRUE(opened) << opened.Error();
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("127.0.0.1:27500")));
    const auto* view = window.findChild<QWidget*>(QStringLiteral("timelineView"));
    ASSERT_NE(view, nullptr);
    const QString description = view->accessibleDescription();
    for (const char* expected :
         {"Team 1 (red) 30", "Team 2 (blue) 15", "Team 3 (gold) 5", "total frags 50",
          "A match started at minute 1.", "A match ended at minute 7."})
        EXPECT_TRUE(description.contains(QLatin1String(expected))) << description.toStdString();
    const auto* note = window.findChild<QLabel*>();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QStringLiteral("1 line was skipped")));

    const Result<bool> missing = window.OpenRecord(folder.filePath("absent.jsonl").toStdString());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.Error().find("absent.jsonl"), std::string::npos);
    EXPECT_TRUE(window.ShowingRecord()); // the record shown stays
}

TEST_F(TimelineWindowTest, FollowsTheWatchLive)
{
    TimelineModel watch;
    TimelineWindow window(watch);
    watch.Reset("demo.example:27500");
    watch.Add(Reply(kStart, Totals(1, 2, 0), TeamMode::Skin, {"red", "blue", ""}));
    watch.Add(Reply(kStart + 5s, Totals(4, 2, 0), TeamMode::Skin, {"red", "blue", ""}));
    window.WatchChanged();
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("demo.example:27500")));
    EXPECT_EQ(window.Shown().Points().size(), 2u);
    const auto* view = window.findChild<QWidget*>(QStringLiteral("timelineView"));
    EXPECT_TRUE(view->accessibleDescription().contains(QStringLiteral("Team 1 (red) 4")));
}

TEST_F(TimelineWindowTest, SavesPngAndSvgAndReportsAFolderThatIsNotThere)
{
    TimelineWindow window(watch);
    ASSERT_TRUE(window.OpenRecord(TestDataPath("timeline-match.jsonl")));
    window.show();

    const QString png = folder.filePath(QStringLiteral("t.png"));
    ASSERT_TRUE(window.SavePicture(png));
    const QImage saved(png);
    EXPECT_FALSE(saved.isNull());
    EXPECT_GT(saved.width(), 100);

    const QString svg = folder.filePath(QStringLiteral("t.svg"));
    ASSERT_TRUE(window.SavePicture(svg));
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    EXPECT_TRUE(svgText.contains("<svg"));
    EXPECT_TRUE(svgText.contains("<polyline")) << "the lines are vectors";

    for (const QString& unwritable : {folder.filePath(QStringLiteral("gone/t.png")),
                                      folder.filePath(QStringLiteral("gone/t.svg"))}) {
        const Result<bool> failed = window.SavePicture(unwritable);
        ASSERT_FALSE(failed) << unwritable.toStdString();
        EXPECT_NE(failed.Error().find("gone/t."), std::string::npos);
    }
}

// The server and team texts come from the server or a record: in an SVG they are text, whatever
// they hold, and the file stays well-formed XML. XML has no way to write most control
// characters, so those become '?'.
TEST_F(TimelineWindowTest, SvgHoldsHostileServerAndTeamTextsAsText)
{
    TimelineModel watch;
    watch.Reset("<script>alert(1)</script>");
    const TeamTexts texts{"R&D", "<3", "a\x01\x1Fz]]>\"'"};
    watch.Add(Reply(kStart, Totals(1, 2, 3), TeamMode::Skin, texts));
    watch.Add(Reply(kStart + 1min, Totals(4, 5, 6), TeamMode::Skin, texts));
    TimelineWindow window(watch);
    window.show();
    const QString path = folder.filePath(QStringLiteral("t.svg"));
    ASSERT_TRUE(window.SavePicture(path));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList elements;
    QString title;
    QString description;
    QStringList drawn;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        elements << name;
        if (name == QStringLiteral("title"))
            title = reader.readElementText();
        else if (name == QStringLiteral("desc"))
            description = reader.readElementText();
        else if (name == QStringLiteral("text"))
            drawn << reader.readElementText();
    }
    ASSERT_FALSE(reader.hasError())
        << reader.errorString().toStdString() << " at line " << reader.lineNumber();
    EXPECT_FALSE(elements.contains(QStringLiteral("script")));
    EXPECT_EQ(title, QStringLiteral("Timeline - <script>alert(1)</script>"));
    const QString team3 = QStringLiteral("Team 3 (a??z]]>\"')");
    for (const QString& expected : {QStringLiteral("Team 1 (R&D) 4"),
                                    QStringLiteral("Team 2 (<3) 5"), team3 + QStringLiteral(" 6")})
        EXPECT_TRUE(description.contains(expected)) << description.toStdString();
    for (const QString& expected :
         {QStringLiteral("Team 1 (R&D)"), QStringLiteral("Team 2 (<3)"), team3})
        EXPECT_TRUE(drawn.contains(expected)) << drawn.join(QLatin1Char('|')).toStdString();
}

// The picture labels the end of a match with its final totals, not with the zeros the server
// reset them to a reply later.
TEST_F(TimelineWindowTest, TheEndMarkIsLabelledWithTheFinalTotals)
{
    TimelineModel watch;
    watch.Reset("demo.example:27500");
    const TeamTexts texts{"red", "blue", ""};
    const std::pair<const char*, StandingsTotals> replies[] = {
        {"Standby", Totals(0, 0, 0)},  {"10 min left", Totals(3, 2, 0)},
        {"Standby", Totals(12, 8, 0)}, {"Standby", Totals(0, 0, 0)},
        {"Standby", Totals(0, 0, 0)},
    };
    for (std::size_t reply = 0; reply < std::size(replies); ++reply)
        watch.Add(Reply(kStart + 1min * static_cast<int>(reply), replies[reply].second,
                        TeamMode::Skin, texts, replies[reply].first));
    TimelineWindow window(watch);
    window.show();
    const QString path = folder.filePath(QStringLiteral("t.svg"));
    ASSERT_TRUE(window.SavePicture(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList drawn;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QStringLiteral("text"))
            drawn << reader.readElementText();
    EXPECT_TRUE(drawn.contains(QStringLiteral("end 12 : 8")))
        << drawn.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(drawn.contains(QStringLiteral("end 0 : 0")));
    const auto* view = window.findChild<QWidget*>(QStringLiteral("timelineView"));
    EXPECT_TRUE(view->accessibleDescription().contains(
        QStringLiteral("Final totals: Team 1 (red) 12, Team 2 (blue) 8, total frags 20.")))
        << view->accessibleDescription().toStdString();
}

TEST_F(TimelineWindowTest, RemembersItsSize)
{
    {
        TimelineWindow window(watch);
        window.show();
        window.resize(555, 333);
        window.close();
    }
    TimelineWindow again(watch);
    EXPECT_EQ(again.size(), QSize(555, 333));
}

// A remembered size is held to the screen; one that is no size at all gives the first size.
TEST_F(TimelineWindowTest, RememberedSizeIsHeldToTheScreen)
{
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    struct SizeCase
    {
        const char* name;
        QVariant remembered;
        std::optional<QSize> expected; // none: within the screen and no smaller than the least
    };
    const SizeCase cases[] = {
        {"larger than any screen", QSize(40000, 40000), available},
        {"too wide only", QSize(40000, 300), QSize(available.width(), 300)},
        {"the largest number", QSize(2147483647, 2147483647), available},
        {"negative", QSize(-500, -400), std::nullopt},
        {"zero", QSize(0, 0), std::nullopt},
        {"zero wide", QSize(0, 400), std::nullopt},
        {"tiny", QSize(3, 2), QSize(320, 200)},
        {"not a size", QStringLiteral("garbage"), std::nullopt},
        {"an ordinary size", QSize(555, 333), QSize(555, 333)},
    };
    const TimelineModel watch;
    QSize fallback;
    {
        UserSettings().remove(QStringLiteral("timeline/size"));
        fallback = TimelineWindow(watch).size();
    }
    for (const SizeCase& sizeCase : cases) {
        SCOPED_TRACE(sizeCase.name);
        UserSettings().setValue(QStringLiteral("timeline/size"), sizeCase.remembered);
        const TimelineWindow window(watch);
        EXPECT_EQ(window.size(), sizeCase.expected.value_or(fallback));
        EXPECT_LE(window.width(), available.width());
        EXPECT_LE(window.height(), available.height());
    }
    UserSettings().remove(QStringLiteral("timeline/size"));
}

// Two programs recorded into one file at once, their lines interleaved: the recording of the last
// line is drawn with all its replies, and the note counts two recordings.
TEST_F(TimelineWindowTest, InterleavedRecordingsShowTheLastOneWhole)
{
    const std::string path = FilePath("two.jsonl");
    {
        std::ofstream file(path, std::ios::binary);
        for (int reply = 0; reply < 6; ++reply) {
            AnsweredReply line =
                Reply(kStart + 5s * reply, Totals(reply, 0, 0), TeamMode::Skin, {"a", "", ""});
            line.server = reply % 2 == 0 ? "first.example:27500" : "second.example:27500";
            file << FormatRecordLine(line, kStart + 1s * (reply % 2));
        }
    }
    TimelineWindow window(watch);
    const Result<bool> opened = window.OpenRecord(path);
    ASSERT_TRUE(opened) << opened.Error();
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("second.example:27500")));
    std::vector<std::int32_t> team1;
    for (const TimelinePoint& point : window.Shown().Points())
        team1.push_back(point.teamTotal[0]);
    EXPECT_EQ(team1, (std::vector<std::int32_t>{1, 3, 5}));
    const auto* note = window.findChild<QLabel*>();
    EXPECT_EQ(note->text().toStdString(), "The file holds 2 recordings; the last one is shown.");
}

// "Open Record..." reads beside the event loop: the window answers meanwhile, a progress box
// moves, and the picture changes once the record is read.
TEST_F(TimelineWindowTest, ARecordIsReadBesideTheEventLoopAndShownOnceRead)
{
    const std::string path = FilePath("day.jsonl");
    const int lines = WriteRecord(path, 48 * 1024 * 1024);
    TimelineWindow window(watch);
    window.show();
    window.LoadRecord(path);
    EXPECT_TRUE(window.Loading());
    EXPECT_FALSE(window.ShowingRecord());
    int highest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (const QProgressDialog* progress = Progress(window))
                highest = std::max(highest, progress->value());
            return window.ShowingRecord();
        },
        // A guard against a read that never ends: under the sanitizers on a busy machine the
        // 48 MiB take more than a minute.
        std::chrono::seconds(300)));
    EXPECT_GT(highest, 0) << "the progress moved";
    EXPECT_FALSE(window.Loading());
    EXPECT_EQ(Progress(window), nullptr);
    ASSERT_FALSE(window.Shown().Points().empty());
    EXPECT_EQ(window.Shown().Points().back().teamTotal[0], lines - 1);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("day.jsonl")));
    EXPECT_TRUE(boxes.Records().empty());
}

// The person cancels, closes the window or ends the program during a read: the read stops, the
// window shows what it showed, and nothing waits long or reaches a window that is gone.
TEST_F(TimelineWindowTest, AReadStopsWhenCancelledOrWhenTheWindowClosesOrEnds)
{
    const std::string path = FilePath("big.jsonl");
    WriteRecord(path, 48 * 1024 * 1024);
    TimelineWindow window(watch);
    window.show();

    window.LoadRecord(path);
    QProgressDialog* progress = Progress(window);
    ASSERT_NE(progress, nullptr);
    const auto* bar = progress->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->accessibleName().isEmpty());
    auto* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_FALSE(window.Loading());

    window.LoadRecord(path);
    window.close();
    EXPECT_FALSE(window.Loading());
    RunFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(window.ShowingRecord());
    EXPECT_TRUE(boxes.Records().empty());

    auto ending = std::make_unique<TimelineWindow>(watch);
    ending->show();
    ending->LoadRecord(path);
    ending.reset();
    RunFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(boxes.Records().empty());
}

// A file that is no record is reported in a box once the read ends; a FIFO is refused at once.
TEST_F(TimelineWindowTest, AReadThatFailsIsReportedInABox)
{
    const std::string fifo = FilePath("fifo.jsonl");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const FifoWatchdog watchdog(fifo);
    TimelineWindow window(watch);
    window.show();
    for (const std::string& path : {fifo, FilePath("absent.jsonl")}) {
        SCOPED_TRACE(path);
        const std::size_t before = boxes.Records().size();
        window.LoadRecord(path);
        ASSERT_TRUE(RunUntil([&] { return boxes.Records().size() > before; }));
        EXPECT_NE(boxes.Texts().back().find(path), std::string::npos) << boxes.Texts().back();
        EXPECT_FALSE(window.ShowingRecord());
    }
    EXPECT_NE(boxes.Texts()[0].find("it is a FIFO, not a regular file"), std::string::npos);
    EXPECT_FALSE(watchdog.Fired()) << "the read waited for the FIFO's other end";
}

} // namespace
