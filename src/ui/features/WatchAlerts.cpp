// SPDX-License-Identifier: GPL-2.0-or-later
// From standings to a notification: compare, keep the chosen events, word them.
#include "ui/features/WatchAlerts.h"

#include "framework/Text.h"
#include "status/ReadableText.h"

#include <algorithm>
#include <utility>

WatchAlerts::WatchAlerts(std::unique_ptr<DesktopNotifier> notifier) : notifier(std::move(notifier))
{}

void WatchAlerts::Choose(const EventSelection& alerts)
{
    chosen = alerts;
    tracker.SetPlayersThreshold(chosen.PlayersThreshold());
    tracker.Reset();
}

void WatchAlerts::OnStandings(const StatusModel& standings, const std::string& server)
{
    if (chosen.Empty())
        return;
    if (server != trackedServer) {
        tracker.Reset();
        trackedServer = server;
    }
    std::vector<WatchEvent> events = tracker.Compare(standings);
    std::erase_if(events, [this](const WatchEvent& event) { return !chosen.Includes(event); });
    if (events.empty())
        return;
    const AlertTexts texts = MakeAlertTexts(events, standings, server);
    notifier->Notify(ToUnicode(texts.summary), ToUnicode(texts.body));
}

namespace {

// Up to a few joins (or leaves) of one reply come as an event each; a notification tells them
// together.
WatchEvent Together(const std::vector<WatchEvent>& events, WatchEventKind kind)
{
    WatchEvent all = PlayerListEvent(kind, {});
    for (const WatchEvent& event : events)
        if (event.kind == kind)
            all.players.insert(all.players.end(), event.players.begin(), event.players.end());
    return all;
}

bool NamesPlayers(WatchEventKind kind)
{
    return kind == WatchEventKind::Join || kind == WatchEventKind::Leave;
}

} // namespace

AlertTexts MakeAlertTexts(const std::vector<WatchEvent>& events, const StatusModel& standings,
                          const std::string& server)
{
    // The later kinds tell more: a full server says more than one more player joining.
    const WatchEvent& telling =
        *std::max_element(events.begin(), events.end(),
                          [](const WatchEvent& a, const WatchEvent& b) { return a.kind < b.kind; });
    const std::string host =
        telling.hostname.empty() ? server : ReadableServerText(telling.hostname);
    const std::string summary = NamesPlayers(telling.kind)
                                    ? WatchEventSummary(Together(events, telling.kind))
                                    : WatchEventSummary(telling);
    AlertTexts texts{summary + " on " + host, {}};

    const auto addLine = [&texts](const std::string& line) {
        texts.body += (texts.body.empty() ? "" : "\n") + line;
    };
    for (const auto& [kind, label] : {std::pair{WatchEventKind::Leave, "Left: "},
                                      std::pair{WatchEventKind::Join, "Joined: "}}) {
        const WatchEvent all = Together(events, kind);
        if (!all.players.empty())
            addLine(label + WatchEventPlayerNames(all));
    }
    if (std::any_of(events.begin(), events.end(),
                    [](const WatchEvent& event) { return !NamesPlayers(event.kind); })) {
        std::string names;
        for (std::int32_t row = 0; row < std::min(standings.playerCount, kMaxPlayers); ++row)
            names += (names.empty() ? "" : ", ") +
                     ReadableServerText(standings.players[static_cast<std::size_t>(row)].name);
        addLine(names.empty() ? "No players" : "Players: " + names);
    }
    return texts;
}
