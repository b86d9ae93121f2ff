// SPDX-License-Identifier: GPL-2.0-or-later
// Timeline points kept in a deque: appended at the back, the oldest dropped at the front.
#include "ui/features/TimelineModel.h"

#include <algorithm>

void TimelineModel::Reset(std::string newServer)
{
    server = std::move(newServer);
    points.clear();
    marks.clear();
    phase = MatchPhase::NoStatus;
    results.Reset();
    teamHadFrags = {};
}

void TimelineModel::Add(const AnsweredReply& reply)
{
    const StatusModel& model = reply.standings.model;
    AddPoint(reply.time, reply.standings.totals, reply.teamMode, reply.teamTexts,
             MatchStatusValue(model.serverInfo), FragsShown(model));
}

void TimelineModel::AddPoint(std::chrono::system_clock::time_point time,
                             const StandingsTotals& totals, TeamMode newMode,
                             const TeamTexts& newTexts, std::optional<std::string_view> status,
                             bool fragsShown)
{
    using std::chrono::milliseconds;
    if (points.empty())
        start = time;
    // In milliseconds before subtracting: two instants centuries apart overflow nanoseconds.
    milliseconds sinceStart = std::chrono::time_point_cast<milliseconds>(time) -
                              std::chrono::time_point_cast<milliseconds>(start);
    if (!points.empty() && sinceStart < points.back().sinceStart)
        sinceStart = points.back().sinceStart;
    points.push_back({sinceStart, totals.teamTotal, totals.totalFrags});
    const MatchResult<TimelinePoint>* ended = results.Add(status, fragsShown, points.back(), time);
    const MatchPhase newPhase = status ? MatchPhaseOfStatus(*status) : MatchPhase::NoStatus;
    if (const std::optional<WatchEventKind> match = MatchTransition(phase, newPhase)) {
        marks.push_back({sinceStart, *match, std::nullopt});
        if (ended)
            marks.back().result = *ended;
    }
    if (newPhase != MatchPhase::Other)
        phase = newPhase;
    while (sinceStart - points.front().sinceStart > kKeptSpan)
        points.pop_front();
    while (!marks.empty() && marks.front().sinceStart < points.front().sinceStart)
        marks.pop_front();
    mode = newMode;
    texts = newTexts;
    for (std::size_t team = 0; team < teamHadFrags.size(); ++team)
        teamHadFrags[team] = teamHadFrags[team] || totals.teamTotal[team] != 0;
}

TimelineModel TimelineModel::FromRecord(const std::vector<RecordEntry>& entries)
{
    TimelineModel model;
    const std::vector<RecordEntry> last = LastRecording(entries);
    if (last.empty())
        return model;
    model.Reset(last.front().server);
    // A record keeps the totals, not the players: frags count as shown when a total is not 0,
    // which misses only a score screen whose frags cancel out to 0 in every total.
    for (const RecordEntry& entry : last)
        model.AddPoint(entry.time, entry.totals, entry.teamMode, entry.teamTexts, entry.status,
                       entry.totals.totalFrags != 0 ||
                           std::any_of(entry.totals.teamTotal.begin(), entry.totals.teamTotal.end(),
                                       [](std::int32_t total) { return total != 0; }));
    return model;
}

bool TimelineModel::TeamShown(int team) const
{
    const auto index = static_cast<std::size_t>(team);
    return !texts[index].empty() || teamHadFrags[index];
}
