// SPDX-License-Identifier: GPL-2.0-or-later
// The result of a match, kept through what the server does after it: a KTX server shows the final
// frags for about ten seconds (its score screen, serverinfo "status" back to waiting), then sets
// every frag to 0 and drops its bots. One rule for every user: the window's match bar, its alerts
// and its timeline, and tallyhawk-query's events and record. Pure, no clock of its own.
#pragma once

#include "status/StatusModel.h"
#include "status/WatchEventTracker.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>

// Whether any player's frags are not 0: what tells a score screen from the reset after it.
inline bool FragsShown(const StatusModel& model)
{
    const auto players = model.players.begin() + std::clamp(model.playerCount, 0, kMaxPlayers);
    return std::any_of(model.players.begin(), players,
                       [](const PlayerEntry& player) { return player.frags != 0; });
}

enum class MatchResultKind
{
    Final,    // the score screen: the first waiting reply after the match, its frags still there
    LastSeen, // the last reply of the running match, where the server showed no score screen
};

// `Standings` is what a user keeps of a reply: the whole standings, or a timeline's totals.
template <class Standings> struct MatchResult
{
    Standings standings;
    MatchResultKind kind = MatchResultKind::Final;
    std::chrono::system_clock::time_point seenAt; // when the reply it was taken from came
};

template <class Standings> class MatchResultTracker
{
public:
    // One answered reply, in order (a failed query is simply not passed in): its serverinfo
    // "status" (none when the key is absent), whether any player's frags are not 0, what to
    // keep of it and when it came. Returns the result when this reply ends a match (the
    // match-end rule of the watch events); a reset to 0, bots leaving or a silent server after
    // it never replace that result, and the next match start forgets it.
    const MatchResult<Standings>* Add(std::optional<std::string_view> status, bool fragsShown,
                                      const Standings& standings,
                                      std::chrono::system_clock::time_point time)
    {
        const MatchPhase now = status ? MatchPhaseOfStatus(*status) : MatchPhase::NoStatus;
        const std::optional<WatchEventKind> transition = MatchTransition(phase, now);
        if (now != MatchPhase::Other)
            phase = now;
        if (transition == WatchEventKind::MatchStart)
            result.reset();
        if (transition == WatchEventKind::MatchEnd) {
            if (fragsShown)
                result = MatchResult<Standings>{standings, MatchResultKind::Final, time};
            else if (lastRunning)
                result = MatchResult<Standings>{*lastRunning, MatchResultKind::LastSeen,
                                                lastRunningTime};
            lastRunning.reset();
            return result ? &*result : nullptr;
        }
        if (phase == MatchPhase::Running) {
            lastRunning = standings;
            lastRunningTime = time;
        }
        return nullptr;
    }

    // The result of the last match that ended, until the next one starts; none before.
    const std::optional<MatchResult<Standings>>& Result() const { return result; }

    // A new watch: nothing seen yet.
    void Reset() { *this = MatchResultTracker(); }

private:
    MatchPhase phase = MatchPhase::NoStatus; // the last phase other than Other
    std::optional<Standings> lastRunning;
    std::chrono::system_clock::time_point lastRunningTime;
    std::optional<MatchResult<Standings>> result;
};
