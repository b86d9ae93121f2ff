// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing the timeline with QPainter. A day of replies every 5 seconds is far more points than
// pixels, so each line is reduced to the first, lowest, highest and last value of each pixel
// column before it is drawn: the same picture, a bounded cost.
#include "ui/features/TimelineChart.h"

#include "framework/PackedDib.h"
#include "framework/Resources.h"
#include "framework/Text.h"
#include "res/ResourceIds.h"
#include "status/ColorSwatch.h"
#include "status/DecimalText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace {

// The lines get a dark edge so that light colours (white, yellow) show on the light background.
const QColor kBackground(0xFA, 0xFA, 0xFA);
const QColor kGrid(0xDD, 0xDD, 0xDD);
const QColor kEdge(0x30, 0x30, 0x30);
const QColor kText(0x20, 0x20, 0x20);
constexpr double kLineWidth = 2.5;
constexpr double kEdgeWidth = 4.5;
// From the plot's left edge to a tick label's end, and from its right edge to a latest value's
// start (past the line's swatch).
constexpr double kTickLabelGap = 6;
constexpr double kSwatchGap = 6;
constexpr double kSwatchSize = 8;
constexpr double kLatestLabelOffset = kSwatchGap + kSwatchSize + 4;

// The most frequent colour inside each swatch's one-pixel frame: the field colour, which the
// number drawn on it never outweighs.
const std::array<std::optional<QColor>, kSwatchCount>& SwatchMainColors()
{
    static const std::array<std::optional<QColor>, kSwatchCount> colors = [] {
        std::array<std::optional<QColor>, kSwatchCount> result;
        const std::optional<DibImage> strip = DecodePackedDib(AfxLoadBitmapBytes(kSwatchStripId));
        if (!strip || strip->width < kSwatchCount * 16 || strip->height < 16)
            return result;
        for (int cell = 0; cell < kSwatchCount; ++cell) {
            std::map<std::uint8_t, int> counts;
            for (int y = 1; y < 15; ++y)
                for (int x = 1; x < 15; ++x)
                    ++counts[strip->pixels[static_cast<std::size_t>(y * strip->width + cell * 16 +
                                                                    x)]];
            const auto most = std::max_element(
                counts.begin(), counts.end(),
                [](const auto& left, const auto& right) { return left.second < right.second; });
            if (most->first < strip->palette.size())
                result[static_cast<std::size_t>(cell)] =
                    QColor::fromRgb(strip->palette[most->first]);
        }
        return result;
    }();
    return colors;
}

// A round step (1, 2 or 5 times a power of ten) that cuts `span` into about `parts` parts.
double RoundStep(double span, double parts)
{
    const double raw = std::max(span / parts, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= raw)
            return factor * power;
    return 10.0 * power;
}

QString NumberText(double value)
{
    return QString::number(value, 'g', 10);
}

double Minutes(std::chrono::milliseconds sinceStart)
{
    return static_cast<double>(sinceStart.count()) / 60000.0;
}

// The nearest whole minute, as a person reads the picture: a mark drawn on the minute-1 tick
// from a reply at 59.9 s is at minute 1, not 0.
long long WholeMinutes(std::chrono::milliseconds sinceStart)
{
    return std::llround(Minutes(sinceStart));
}

} // namespace

TimelineColors TimelineLineColors(TeamMode mode, const TeamTexts& texts)
{
    // Red, blue and gold, told apart easily; a team named for one of them takes it.
    const std::array<QColor, 3> fixed{QColor(0xD6, 0x27, 0x28), QColor(0x1F, 0x6F, 0xC4),
                                      QColor(0xE8, 0xA2, 0x02)};
    const std::array<std::array<const char*, 2>, 3> names{
        {{"red", "red"}, {"blue", "blue"}, {"gold", "yellow"}}};
    TimelineColors colors{fixed, QColor(0x20, 0x20, 0x20)};
    if (mode != TeamMode::Color) {
        std::array<bool, 3> taken{};
        std::array<std::optional<std::size_t>, 3> chosen;
        for (std::size_t team = 0; team < texts.size(); ++team) {
            const QString text = QString::fromLatin1(texts[team].c_str()).trimmed().toLower();
            for (std::size_t color = 0; color < names.size(); ++color)
                if (!taken[color] && (text == QLatin1String(names[color][0]) ||
                                      text == QLatin1String(names[color][1]))) {
                    chosen[team] = color;
                    taken[color] = true;
                }
        }
        // The other teams take the colours left, in order.
        for (std::size_t team = 0; team < texts.size(); ++team) {
            if (!chosen[team]) {
                const auto free = std::find(taken.begin(), taken.end(), false);
                chosen[team] = static_cast<std::size_t>(free - taken.begin());
                *free = true;
            }
            colors.team[team] = fixed[*chosen[team]];
        }
        return colors;
    }
    for (std::size_t team = 0; team < texts.size(); ++team) {
        const std::optional<int> swatch = SwatchForColor(DecimalTextToInt(texts[team]));
        if (swatch && SwatchMainColors()[static_cast<std::size_t>(*swatch)])
            colors.team[team] = *SwatchMainColors()[static_cast<std::size_t>(*swatch)];
    }
    return colors;
}

QString TimelineTeamLabel(const TeamTexts& texts, int team)
{
    const QString name = QStringLiteral("Team %1").arg(team + 1);
    const std::string& text = texts[static_cast<std::size_t>(team)];
    if (text.empty())
        return name;
    // Team texts are the person's own 8-bit text, shown as the window shows them.
    return name + QStringLiteral(" (") + ToUnicode(text) + QStringLiteral(")");
}

QColor TimelineMarkColor(WatchEventKind kind)
{
    // Apart from the fixed team colours and the swatches' main colours alike.
    return kind == WatchEventKind::MatchStart ? QColor(0x1B, 0x9E, 0x77) : QColor(0x8E, 0x44, 0xAD);
}

QString TimelineMarkLabel(const TimelineModel& model, const TimelineMark& mark)
{
    if (mark.kind != WatchEventKind::MatchEnd)
        return QStringLiteral("start");
    if (!mark.result)
        return QStringLiteral("end");
    const TimelinePoint& ended = mark.result->standings;
    QStringList teams;
    for (int team = 0; team < 3; ++team)
        if (model.TeamShown(team))
            teams << QString::number(ended.teamTotal[static_cast<std::size_t>(team)]);
    return QStringLiteral("end ") + (teams.isEmpty() ? QString::number(ended.totalFrags)
                                                     : teams.join(QStringLiteral(" : ")));
}

QString TimelineDescription(const TimelineModel& model)
{
    if (model.Points().empty())
        return QStringLiteral("Timeline of the team totals: no reply yet.");
    const TimelinePoint& last = model.Points().back();
    const auto totalsText = [&model](const TimelinePoint& point) {
        QString text;
        for (int team = 0; team < 3; ++team)
            if (model.TeamShown(team))
                text += QStringLiteral(" %1 %2,")
                            .arg(TimelineTeamLabel(model.Texts(), team))
                            .arg(point.teamTotal[static_cast<std::size_t>(team)]);
        return text + QStringLiteral(" total frags %1.").arg(point.totalFrags);
    };
    QString text =
        QStringLiteral("Timeline of the team totals, %1 minutes since the watch began. Latest:")
            .arg(WholeMinutes(last.sinceStart)) +
        totalsText(last);
    const auto& marks = model.Marks();
    for (const auto& [kind, verb] : {std::pair{WatchEventKind::MatchStart, "started"},
                                     std::pair{WatchEventKind::MatchEnd, "ended"}}) {
        const auto mark =
            std::find_if(marks.rbegin(), marks.rend(),
                         [wanted = kind](const TimelineMark& m) { return m.kind == wanted; });
        if (mark == marks.rend())
            continue;
        text += QStringLiteral(" A match %1 at minute %2.")
                    .arg(QLatin1String(verb))
                    .arg(WholeMinutes(mark->sinceStart));
        if (!mark->result)
            continue;
        const TimelinePoint& ended = mark->result->standings;
        text += mark->result->kind == MatchResultKind::Final
                    ? QStringLiteral(" Final totals:")
                    : QStringLiteral(" Totals last seen at minute %1:")
                          .arg(WholeMinutes(ended.sinceStart));
        text += totalsText(ended);
    }
    return text;
}

TimelineChart::TimelineChart(const TimelineModel& model, const QRectF& bounds, const QFont& font)
    : model(model), bounds(bounds), font(font),
      colors(TimelineLineColors(model.Mode(), model.Texts()))
{
    const auto& points = model.Points();
    if (!points.empty()) {
        firstMinute = Minutes(points.front().sinceStart);
        lastMinute = std::max(Minutes(points.back().sinceStart), firstMinute + 1.0);
        double low = 0;
        double high = 0;
        for (const TimelinePoint& point : points) {
            low = std::min({low, static_cast<double>(point.totalFrags),
                            static_cast<double>(point.teamTotal[0]),
                            static_cast<double>(point.teamTotal[1]),
                            static_cast<double>(point.teamTotal[2])});
            high = std::max({high, static_cast<double>(point.totalFrags),
                             static_cast<double>(point.teamTotal[0]),
                             static_cast<double>(point.teamTotal[1]),
                             static_cast<double>(point.teamTotal[2])});
        }
        // A little room above the highest line, so that it does not run along the frame.
        lowFrags = low;
        highFrags = std::max(high + (high - low) / 25.0, low + 10.0);
    }
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height();
    const double top = lineHeight * 1.8;
    const double bottom = lineHeight * 2.6;
    const double plotHeight = std::max(bounds.height() - top - bottom, 10.0);
    // Six parts where there is room, fewer in a small window, so that the tick labels stay apart.
    const double fragParts = std::clamp(std::floor(plotHeight / (lineHeight * 1.5)), 1.0, 6.0);
    fragStep = RoundStep(highFrags - lowFrags, fragParts);
    lowFrags = std::floor(lowFrags / fragStep) * fragStep;
    highFrags = std::ceil(highFrags / fragStep) * fragStep;

    // The margins fit the widest label they hold, measured: a total may have ten digits and a
    // sign. The right one keeps at least room for seven digits, so that it does not jump about
    // while the totals grow.
    double widestTick = 0;
    for (const double frags : FragTicks())
        widestTick = std::max(widestTick, metrics.horizontalAdvance(NumberText(frags)));
    const double left = widestTick + kTickLabelGap + 10;
    double widestLatest = 0;
    if (!points.empty()) {
        widestLatest = metrics.horizontalAdvance(NumberText(points.back().totalFrags));
        for (int team = 0; team < 3; ++team)
            if (model.TeamShown(team))
                widestLatest = std::max(
                    widestLatest, metrics.horizontalAdvance(NumberText(
                                      points.back().teamTotal[static_cast<std::size_t>(team)])));
    }
    const double right = std::max(metrics.horizontalAdvance(QStringLiteral("-0000000")) + 10,
                                  kLatestLabelOffset + widestLatest + 6);
    plot = QRectF(bounds.left() + left, bounds.top() + top,
                  std::max(bounds.width() - left - right, 10.0), plotHeight);

    // Eight parts where there is room, fewer where the minute labels would run together.
    const double span = lastMinute - firstMinute;
    for (double parts = 8; parts >= 1; --parts) {
        minuteStep = RoundStep(span, parts);
        double widest = 0;
        for (const double minute : MinuteTicks())
            widest = std::max(widest, metrics.horizontalAdvance(NumberText(minute)));
        if (minuteStep / span * plot.width() >= widest + 10)
            break;
    }
}

std::vector<double> TimelineChart::FragTicks() const
{
    // Counted rather than summed, so that no rounding adds or drops the last tick.
    const auto count = std::lround((highFrags - lowFrags) / fragStep);
    std::vector<double> ticks;
    for (long tick = 0; tick <= count; ++tick)
        ticks.push_back(lowFrags + static_cast<double>(tick) * fragStep);
    return ticks;
}

std::vector<double> TimelineChart::MinuteTicks() const
{
    const double first = std::ceil(firstMinute / minuteStep);
    const double last = std::floor(lastMinute / minuteStep + 1e-3);
    std::vector<double> ticks;
    for (double tick = first; tick <= last; ++tick)
        ticks.push_back(tick * minuteStep);
    return ticks;
}

double TimelineChart::XForTime(std::chrono::milliseconds sinceStart) const
{
    return plot.left() +
           (Minutes(sinceStart) - firstMinute) / (lastMinute - firstMinute) * plot.width();
}

double TimelineChart::YForFrags(double frags) const
{
    return plot.bottom() - (frags - lowFrags) / (highFrags - lowFrags) * plot.height();
}

void TimelineChart::Paint(QPainter& painter) const
{
    painter.save();
    painter.setFont(font);
    painter.fillRect(bounds, kBackground);
    PaintAxes(painter);
    PaintMarks(painter);
    PaintLines(painter);
    PaintLegend(painter);
    painter.restore();
}

void TimelineChart::PaintAxes(QPainter& painter) const
{
    const QFontMetricsF metrics(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kGrid, 1));
    for (const double frags : FragTicks()) {
        const double y = std::round(YForFrags(frags));
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(kText);
        const QString label = NumberText(frags);
        painter.drawText(QPointF(plot.left() - kTickLabelGap - metrics.horizontalAdvance(label),
                                 y + metrics.ascent() / 2 - 1),
                         label);
    }
    for (const double minute : MinuteTicks()) {
        const double x = std::round(plot.left() + (minute - firstMinute) /
                                                      (lastMinute - firstMinute) * plot.width());
        painter.setPen(QPen(kGrid, 1));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(kText);
        const QString label = NumberText(minute);
        painter.drawText(
            QPointF(x - metrics.horizontalAdvance(label) / 2, plot.bottom() + metrics.ascent() + 3),
            label);
    }
    painter.setPen(kText);
    painter.drawRect(plot);
    const QString axis = QStringLiteral("minutes since the watch began");
    painter.drawText(QPointF(plot.center().x() - metrics.horizontalAdvance(axis) / 2,
                             plot.bottom() + metrics.height() + metrics.ascent() + 4),
                     axis);
    painter.drawText(QPointF(bounds.left() + 4, plot.top() - metrics.descent() - 4),
                     QStringLiteral("frags"));
}

// Under the lines, so that the totals stay readable where a mark crosses them. A day holds some
// dozens of matches: each mark is a one-pixel rectangle, and a label that would overlap the one
// before is left out.
void TimelineChart::PaintMarks(QPainter& painter) const
{
    const auto& marks = model.Marks();
    if (marks.empty())
        return;
    const QFontMetricsF metrics(font);
    painter.setRenderHint(QPainter::Antialiasing, false);
    double labelsEnd = -std::numeric_limits<double>::infinity();
    for (const TimelineMark& mark : marks) {
        const double x = std::floor(XForTime(mark.sinceStart));
        if (x < plot.left() || x > plot.right())
            continue;
        const QColor color = TimelineMarkColor(mark.kind);
        painter.fillRect(QRectF(x, plot.top() + 1, 1, plot.height() - 1), color);
        const QString label = TimelineMarkLabel(model, mark);
        const double width = metrics.horizontalAdvance(label);
        // Right of the line, or left of it where the plot ends.
        const double labelX = x + 3 + width <= plot.right() ? x + 3 : x - 2 - width;
        if (labelX < labelsEnd)
            continue;
        painter.setPen(color);
        painter.drawText(QPointF(labelX, plot.top() + metrics.ascent() + 2), label);
        labelsEnd = labelX + width + 4;
    }
}

void TimelineChart::PaintLines(QPainter& painter) const
{
    const auto& points = model.Points();
    if (points.empty())
        return;
    struct Series
    {
        QColor color;
        bool dashed; // the total: told from the teams by its pattern whatever their colours
        double latest;
        std::function<std::int32_t(const TimelinePoint&)> value;
    };
    std::vector<Series> series;
    series.push_back({colors.total, true, static_cast<double>(points.back().totalFrags),
                      [](const TimelinePoint& point) { return point.totalFrags; }});
    for (int team = 0; team < 3; ++team)
        if (model.TeamShown(team))
            series.push_back(
                {colors.team[static_cast<std::size_t>(team)], false,
                 static_cast<double>(points.back().teamTotal[static_cast<std::size_t>(team)]),
                 [team](const TimelinePoint& point) {
                     return point.teamTotal[static_cast<std::size_t>(team)];
                 }});

    painter.setClipRect(plot.adjusted(-kEdgeWidth, -kEdgeWidth, kEdgeWidth, kEdgeWidth));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // More points than half the pixels across: each pixel column is drawn as one band from its
    // lowest to its highest value (joined to the next column), filled in one pass. A wide pen
    // along a line that turns at every pixel would cost a hundred times more to fill.
    const bool dense = static_cast<double>(points.size()) > plot.width() / 2;
    for (const Series& line : series) {
        if (!dense) {
            QPolygonF polygon;
            polygon.reserve(static_cast<qsizetype>(points.size()) + 1);
            for (const TimelinePoint& point : points)
                polygon << QPointF(XForTime(point.sinceStart), YForFrags(line.value(point)));
            if (polygon.size() == 1) { // the first reply: a dot until there is a line
                painter.setPen(QPen(kEdge, 1));
                painter.setBrush(line.color);
                painter.drawEllipse(polygon.front(), kEdgeWidth / 2 + 1, kEdgeWidth / 2 + 1);
                painter.setBrush(Qt::NoBrush);
                continue;
            }
            if (line.dashed) {
                painter.setPen(QPen(line.color, 2, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
                painter.drawPolyline(polygon);
                continue;
            }
            painter.setPen(QPen(kEdge, kEdgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(polygon);
            painter.setPen(
                QPen(line.color, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(polygon);
            continue;
        }
        // Column x, its lowest and highest value; each column's range also reaches the last
        // value of the column before, so that a jump stays joined.
        struct Column
        {
            double x;
            double low;
            double high;
        };
        std::vector<Column> columns;
        columns.reserve(static_cast<std::size_t>(plot.width()) + 2);
        double previousLast = line.value(points.front());
        long current = std::numeric_limits<long>::min();
        double last = previousLast;
        for (const TimelinePoint& point : points) {
            const double value = line.value(point);
            const long column = std::lround(std::floor(XForTime(point.sinceStart)));
            if (column != current) {
                if (!columns.empty())
                    previousLast = last;
                columns.push_back({static_cast<double>(column), std::min(value, previousLast),
                                   std::max(value, previousLast)});
                current = column;
            }
            columns.back().low = std::min(columns.back().low, value);
            columns.back().high = std::max(columns.back().high, value);
            last = value;
        }
        // Whole-pixel rectangles: the fastest fill there is, and exact at one column a pixel.
        const auto band = [&](double width, const QColor& color) {
            for (const Column& column : columns) {
                const double top = std::floor(YForFrags(column.high) - width / 2);
                const double bottom = std::ceil(YForFrags(column.low) + width / 2);
                painter.fillRect(QRectF(column.x, top, 1, bottom - top), color);
            }
        };
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (!line.dashed)
            band(kEdgeWidth, kEdge);
        band(line.dashed ? 2.0 : kLineWidth, line.color);
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    painter.setClipping(false);

    // The latest values beside the lines' ends, pushed apart where they would overlap.
    const QFontMetricsF metrics(font);
    std::vector<std::pair<double, const Series*>> labels;
    for (const Series& line : series)
        labels.push_back({YForFrags(line.latest), &line});
    std::sort(labels.begin(), labels.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    for (std::size_t index = 1; index < labels.size(); ++index)
        labels[index].first =
            std::max(labels[index].first, labels[index - 1].first + metrics.height());
    // Lines that end together at the bottom would push the last values out of the picture: those
    // move up instead.
    const double lowest = bounds.bottom() - metrics.descent() - metrics.ascent() / 2 - 1;
    for (std::size_t index = labels.size(); index-- > 0;)
        labels[index].first =
            std::min(labels[index].first,
                     lowest - static_cast<double>(labels.size() - 1 - index) * metrics.height());
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& [y, line] : labels) {
        const QRectF swatch(plot.right() + kSwatchGap, y - kSwatchSize / 2, kSwatchSize,
                            kSwatchSize);
        painter.fillRect(swatch, line->color);
        painter.setPen(kEdge);
        painter.drawRect(swatch);
        painter.setPen(kText);
        painter.drawText(QPointF(plot.right() + kLatestLabelOffset, y + metrics.ascent() / 2 - 1),
                         NumberText(line->latest));
    }
}

void TimelineChart::PaintLegend(QPainter& painter) const
{
    const QFontMetricsF metrics(font);
    double x = plot.left() + 50;
    const double y = bounds.top() + metrics.height() * 0.9;
    const auto entry = [&](const QColor& color, const QString& label, bool dashed) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (dashed) {
            painter.setPen(QPen(color, 2, Qt::DashLine, Qt::FlatCap));
        } else {
            painter.setPen(QPen(kEdge, kEdgeWidth, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(x, y), QPointF(x + 18, y));
            painter.setPen(QPen(color, kLineWidth, Qt::SolidLine, Qt::RoundCap));
        }
        painter.drawLine(QPointF(x, y), QPointF(x + 18, y));
        painter.setPen(kText);
        painter.drawText(QPointF(x + 24, y + metrics.ascent() / 2 - 1), label);
        x += 24 + metrics.horizontalAdvance(label) + 16;
    };
    for (int team = 0; team < 3; ++team)
        if (model.TeamShown(team))
            entry(colors.team[static_cast<std::size_t>(team)],
                  TimelineTeamLabel(model.Texts(), team), false);
    entry(colors.total, QStringLiteral("Total frags"), true);
}
