// SPDX-License-Identifier: GPL-2.0-or-later
// From standings to a notification: compare, keep the chosen events, word them.
#include "ui/features/WatchAlerts.h"

#include "framework/Text.h"
#include "report/LocalTime.h"
#include "report/MatchResultText.h"
#include "status/ReadableText.h"

#include <algorithm>
#include <utility>

WatchAlerts::WatchAlerts(std::unique_ptr<DesktopNotifier> notifier) : notifier(std::move(notifier))
{}

void WatchAlerts::Choose(const EventSelection& alerts)
{
    chosen = alerts;
    tracker.SetPlayersThreshold(chosen.PlayersThreshold());
    Restart();
}

void WatchAlerts::Restart()
{
    tracker.Reset();
    results.Reset();
}

void WatchAlerts::OnStandings(const AnsweredReply& reply)
{
    if (chosen.Empty())
        return;
    if (reply.server != trackedServer) {
        Restart();
        trackedServer = reply.server;
    }
    const StatusModel& model = reply.standings.model;
    std::vector<WatchEvent> events = tracker.Compare(model);
    const MatchResult<ReplyStandings>* ended = TrackMatchResult(results, reply);
    std::erase_if(events, [this](const WatchEvent& event) { return !chosen.Includes(event); });
    if (events.empty())
        return;
    const AlertTexts texts = MakeAlertTexts(events, reply, ended);
    notifier->Notify(ToUnicode(texts.summary), ToUnicode(texts.body));
}

namespace {

// A notification's body lists no more of a match's players than this.
constexpr std::int32_t kTopPlayers = 8;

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

// The first `count` players by frags with their frags: "Ann 31, Bob 27, Cid 22"; empty without
// players.
std::string PlayersWithFrags(const StatusModel& standings, std::int32_t count)
{
    const std::int32_t rows = std::clamp(standings.playerCount, 0, kMaxPlayers);
    std::string text;
    for (std::int32_t row = 0; row < std::min(rows, count); ++row) {
        const PlayerEntry& player = standings.players[static_cast<std::size_t>(row)];
        text += (text.empty() ? "" : ", ") + ReadableServerText(player.name) + " " +
                std::to_string(player.frags);
    }
    return text;
}

} // namespace

AlertTexts MakeAlertTexts(const std::vector<WatchEvent>& events, const AnsweredReply& reply,
                          const MatchResult<ReplyStandings>* result)
{
    const StatusModel& standings = reply.standings.model;
    const std::string& server = reply.server;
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
    // The reply that ends a match may already be the server's reset: the score is the result's.
    if (telling.kind != WatchEventKind::MatchEnd)
        result = nullptr;
    if (result) {
        // The score's words are UTF-8; the texts here are the window's 8-bit text.
        texts.summary += ": " + ToBytes(QString::fromStdString(
                                    MatchScoreText(*result, reply.teamMode, reply.teamTexts)));
        if (result->kind == MatchResultKind::LastSeen)
            // The time of day is enough beside a notification's own.
            texts.summary += ", last seen " + FormatLocalClockTime(result->seenAt);
    }

    const auto addLine = [&texts](const std::string& line) {
        texts.body += (texts.body.empty() ? "" : "\n") + line;
    };
    for (const auto& [kind, label] : {std::pair{WatchEventKind::Leave, "Left: "},
                                      std::pair{WatchEventKind::Join, "Joined: "}}) {
        const WatchEvent all = Together(events, kind);
        if (!all.players.empty())
            addLine(label + WatchEventPlayerNames(all));
    }
    if (result) {
        const StatusModel& ended = result->standings.model;
        const std::string players = PlayersWithFrags(ended, kTopPlayers);
        const std::int32_t more = std::clamp(ended.playerCount, 0, kMaxPlayers) - kTopPlayers;
        addLine(players.empty() ? "No players"
                                : "Players: " + players +
                                      (more > 0 ? " and " + std::to_string(more) + " more" : ""));
    } else if (std::any_of(events.begin(), events.end(),
                           [](const WatchEvent& event) { return !NamesPlayers(event.kind); })) {
        std::string names;
        for (std::int32_t row = 0; row < std::min(standings.playerCount, kMaxPlayers); ++row)
            names += (names.empty() ? "" : ", ") +
                     ReadableServerText(standings.players[static_cast<std::size_t>(row)].name);
        addLine(names.empty() ? "No players" : "Players: " + names);
    }
    return texts;
}
