// SPDX-License-Identifier: GPL-2.0-or-later
// The event comparison. It runs after every answered query, so the usual case (the same players
// as before) costs a look-up per player and no allocation; names are copied only when the
// players change, which is also why a rename alone is not noticed.
#include "status/WatchEventTracker.h"

#include <algorithm>
#include <bit>
#include <string>

namespace {

// Only the first text's capitals A to Z are lowered, so the second must already be lower case:
// "StandBy" equals "standby", but "standby" never equals "Standby".
bool EqualIgnoringAsciiCase(std::string_view text, std::string_view lowerCaseWord)
{
    return text.size() == lowerCaseWord.size() &&
           std::equal(text.begin(), text.end(), lowerCaseWord.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The two values every compare reads, found in one pass over the pairs.
struct CompareKeys
{
    std::optional<std::string_view> status;
    std::optional<std::string_view> maxClients;
};

// Keys are matched exactly and the first pair with each key wins; a later duplicate "status" is
// passed over, and a missing key leaves its value empty.
CompareKeys FindCompareKeys(const ServerInfoTable& table)
{
    CompareKeys keys;
    for (std::int32_t pair = 0; pair < table.infoCount; ++pair) {
        const std::string_view key = table.infoKeys[pair];
        if (!keys.status && key == std::string_view("status"))
            keys.status = table.infoValues[pair];
        else if (!keys.maxClients && key == std::string_view("maxclients"))
            keys.maxClients = table.infoValues[pair];
    }
    return keys;
}

// "maxclients" only where it is a plain positive number; a server's slots never pass a few dozen.
std::optional<std::int32_t> MaxClients(std::optional<std::string_view> value)
{
    // Three digits at most keep the number far from overflow (999 at most); a sign, a space, "0"
    // or "" gives nothing, so no Full event can come from it. "16" reads as 1*10+6.
    if (!value || value->empty() || value->size() > 3 ||
        !std::all_of(value->begin(), value->end(), IsDigit))
        return std::nullopt;
    std::int32_t number = 0;
    for (const char digit : *value)
        number = number * 10 + (digit - '0');
    return number > 0 ? std::optional(number) : std::nullopt;
}

// Multiplies the id and keeps the product's bits from 16 up, masked to the table, so slots must be
// a power of two; a negative id wraps into the unsigned range. Id 1 gives 0x9E37 after the shift,
// slot 55 of 64.
std::size_t Slot(std::int32_t userId, std::size_t slots)
{
    return (static_cast<std::uint32_t>(userId) * 0x9E3779B1u >> 16) & (slots - 1);
}

// The players of the rows, each once, in row order; more than a few become one event.
void AddPlayerEvents(std::vector<WatchEvent>& events, WatchEventKind kind,
                     std::vector<EventPlayer> players)
{
    if (players.empty())
        return;
    // Above kMaxSeparatePlayerEvents the players go as one list event in row order; at or below it
    // each gets an event of its own.
    if (players.size() > kMaxSeparatePlayerEvents) {
        events.push_back(PlayerListEvent(kind, std::move(players)));
        return;
    }
    for (EventPlayer& player : players)
        events.push_back(PlayerListEvent(kind, {std::move(player)}));
}

} // namespace

MatchPhase MatchPhaseOfStatus(std::string_view value)
{
    // "Countdown" is Waiting and "12 Min Left" is Running; "min left" without digits, "12min left"
    // or "" is Other.
    if (EqualIgnoringAsciiCase(value, "standby") || EqualIgnoringAsciiCase(value, "countdown"))
        return MatchPhase::Waiting;
    const std::size_t digits = static_cast<std::size_t>(
        std::find_if_not(value.begin(), value.end(), IsDigit) - value.begin());
    const std::string_view rest = value.substr(digits);
    if (digits > 0 &&
        (EqualIgnoringAsciiCase(rest, " min left") || EqualIgnoringAsciiCase(rest, " sec left")))
        return MatchPhase::Running;
    return MatchPhase::Other;
}

std::optional<std::string_view> MatchStatusValue(const ServerInfoTable& table)
{
    return ServerInfoValue(table, "status");
}

std::optional<WatchEventKind> MatchTransition(MatchPhase before, MatchPhase after)
{
    // Only these moves are events; Running to Other is none. Since Compare never stores Other as
    // the phase, Waiting, then an unknown status, then Running still reports MatchStart.
    if (before == MatchPhase::Waiting && after == MatchPhase::Running)
        return WatchEventKind::MatchStart;
    if (before == MatchPhase::Running &&
        (after == MatchPhase::Waiting || after == MatchPhase::NoStatus))
        return WatchEventKind::MatchEnd;
    return std::nullopt;
}

// lastStatusPhase starts as the phase of the empty text to agree with the empty lastStatus: a
// first reply whose status is "" skips the recompute yet holds the right phase.
WatchEventTracker::WatchEventTracker(std::optional<std::int32_t> playersThreshold)
    : playersThreshold(playersThreshold), lastStatusPhase(MatchPhaseOfStatus(""))
{
    // -1 marks an empty slot, where FindRow's walk stops.
    index.fill(-1);
}

void WatchEventTracker::SetPlayersThreshold(std::optional<std::int32_t> threshold)
{
    playersThreshold = threshold;
}

void WatchEventTracker::Reset()
{
    // Back to the state before any reply: the next Compare only takes a baseline and reports
    // nothing.
    haveBaseline = false;
    rowCount = 0;
    playerCount = 0;
    index.fill(-1);
    phase = MatchPhase::NoStatus;
    lastStatus.clear();
    lastStatusPhase = MatchPhaseOfStatus("");
}

int WatchEventTracker::FindRow(std::int32_t userId) const
{
    // Linear probing from the id's slot; the walk ends at the first empty slot (unknown id, -1) or
    // at the row holding the id.
    for (std::size_t slot = Slot(userId, kIndexSlots);; slot = (slot + 1) & (kIndexSlots - 1)) {
        const int row = index[slot];
        if (row < 0 || userIds[static_cast<std::size_t>(row)] == userId)
            return row;
    }
}

void WatchEventTracker::Remember(const StatusModel& model)
{
    index.fill(-1);
    rowCount = 0;
    const std::int32_t lines = std::clamp(model.playerCount, 0, kMaxPlayers);
    for (std::int32_t line = 0; line < lines; ++line) {
        const PlayerEntry& player = model.players[static_cast<std::size_t>(line)];
        // A user id repeated in the reply is stored once, with the name of its first line;
        // playerCount below still counts every line.
        if (FindRow(player.userId) >= 0)
            continue;
        std::size_t slot = Slot(player.userId, kIndexSlots);
        while (index[slot] >= 0)
            slot = (slot + 1) & (kIndexSlots - 1);
        index[slot] = static_cast<std::int8_t>(rowCount);
        userIds[static_cast<std::size_t>(rowCount)] = player.userId;
        names[static_cast<std::size_t>(rowCount)] = player.name;
        ++rowCount;
    }
    playerCount = lines;
}

std::vector<WatchEvent> WatchEventTracker::Compare(const StatusModel& model)
{
    const CompareKeys keys = FindCompareKeys(model.serverInfo);
    const std::optional<std::string_view>& status = keys.status;
    // The value mostly reads as it did in the reply before.
    if (status && *status != lastStatus) {
        // An owned copy, since status views the model's text, which the next reply overwrites.
        lastStatus = *status;
        lastStatusPhase = MatchPhaseOfStatus(*status);
    }
    // A reply without a "status" key is NoStatus whatever phase is cached.
    const MatchPhase newPhase = status ? lastStatusPhase : MatchPhase::NoStatus;
    // The first reply after construction or Reset is the baseline: its players are remembered, not
    // reported as joins, and an Other phase leaves the stored phase as it was.
    if (!haveBaseline) {
        haveBaseline = true;
        Remember(model);
        if (newPhase != MatchPhase::Other)
            phase = newPhase;
        return {};
    }

    // Rows of the last reply seen again are marked in seenRows; a line whose user id is unknown
    // is a join, unless an earlier line of this reply had the same id.
    const std::int32_t lines = std::clamp(model.playerCount, 0, kMaxPlayers);
    // Only the first joinCount entries are read; each holds a line index below kMaxPlayers.
    std::array<std::int8_t, kMaxPlayers> joinLines;
    std::size_t joinCount = 0;
    std::uint64_t seenRows = 0;
    static_assert(kMaxPlayers <= 64);
    for (std::int32_t line = 0; line < lines; ++line) {
        const PlayerEntry& player = model.players[static_cast<std::size_t>(line)];
        // Between two replies most players keep their place in the frag order.
        const int row = line < rowCount && userIds[static_cast<std::size_t>(line)] == player.userId
                            ? line
                            : FindRow(player.userId);
        if (row < 0) {
            // Two lines with the same unknown id give one join, from the first of them.
            const bool repeated =
                std::any_of(joinLines.begin(), joinLines.begin() + joinCount, [&](auto earlier) {
                    return model.players[static_cast<std::size_t>(earlier)].userId == player.userId;
                });
            if (!repeated)
                joinLines[joinCount++] = static_cast<std::int8_t>(line);
            continue;
        }
        // A known id seen on two lines sets the same bit, so popcount counts its row once.
        seenRows |= std::uint64_t{1} << row;
    }
    const auto matched = static_cast<std::int32_t>(std::popcount(seenRows));

    std::vector<WatchEvent> events;
    // Every row without its bit is a leaver, in the previous reply's order.
    if (matched < rowCount) {
        std::vector<EventPlayer> leavers;
        for (std::int32_t row = 0; row < rowCount; ++row)
            if ((seenRows >> row & 1) == 0)
                leavers.push_back(
                    {userIds[static_cast<std::size_t>(row)], names[static_cast<std::size_t>(row)]});
        AddPlayerEvents(events, WatchEventKind::Leave, std::move(leavers));
    }
    if (joinCount > 0) {
        std::vector<EventPlayer> joiners;
        for (std::size_t join = 0; join < joinCount; ++join) {
            const PlayerEntry& player = model.players[static_cast<std::size_t>(joinLines[join])];
            joiners.push_back({player.userId, player.name});
        }
        AddPlayerEvents(events, WatchEventKind::Join, std::move(joiners));
    }

    const std::int32_t previousCount = playerCount;
    // Fires only on crossing upward: with threshold 4, 3 to 4 players fires, 4 to 5 does not, and
    // 5, 3, 4 fires again. lines counts every line, repeated ids included.
    if (playersThreshold && previousCount < *playersThreshold && lines >= *playersThreshold)
        events.push_back(PlayerCountEvent(WatchEventKind::Players, lines, *playersThreshold));
    const std::optional<std::int32_t> maxClients = MaxClients(keys.maxClients);
    // The same rule against the server's own maxclients: with "8", going from 7 to 8 players
    // reports Full.
    if (maxClients && previousCount < *maxClients && lines >= *maxClients)
        events.push_back(PlayerCountEvent(WatchEventKind::Full, lines, *maxClients));

    if (const std::optional<WatchEventKind> match = MatchTransition(phase, newPhase))
        events.push_back(MatchPhaseEvent(*match, std::string(status.value_or(std::string_view()))));
    if (newPhase != MatchPhase::Other)
        phase = newPhase;

    // Only a change of membership rebuilds the rows; after a mere reorder the old rows stay and
    // lines find them through FindRow.
    if (matched < rowCount || joinCount > 0)
        Remember(model);
    // Updated on every reply so the next threshold tests compare against this reply's count.
    playerCount = lines;
    if (!events.empty()) {
        // The hostname is looked up only when something is reported; without one, every event
        // carries an empty name.
        const std::string hostname{ServerInfoValue(model.serverInfo, "hostname").value_or("")};
        for (WatchEvent& event : events)
            event.hostname = hostname;
    }
    return events;
}
