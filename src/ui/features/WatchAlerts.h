// SPDX-License-Identifier: GPL-2.0-or-later
// WatchAlerts: the alerts a person chose, told through a DesktopNotifier when the standings a
// window shows bring them. It never opens a box and never touches the window's caption. While
// nothing is chosen it does nothing at all. GUI thread only.
#pragma once

#include "report/AnsweredReply.h"
#include "status/MatchResult.h"
#include "status/WatchEvent.h"
#include "status/WatchEventTracker.h"
#include "ui/features/DesktopNotifier.h"

#include <memory>
#include <string>

class WatchAlerts
{
public:
    explicit WatchAlerts(std::unique_ptr<DesktopNotifier> notifier);

    // The alerts to tell from now on; the next standings are compared with nothing.
    void Choose(const EventSelection& alerts);
    const EventSelection& Chosen() const { return chosen; }

    // One answered reply as the window shows it, of `reply.server` (host and port as typed). A
    // reply of another server than the last ones starts a new comparison.
    void OnStandings(const AnsweredReply& reply);
    // The watch has stopped: the first standings of the next one are compared with nothing.
    void OnWatchStopped() { Restart(); }

private:
    void Restart();

    std::unique_ptr<DesktopNotifier> notifier;
    EventSelection chosen;
    WatchEventTracker tracker;
    // Beside the events: the standings a match ended with, kept through the server's reset.
    MatchResultTracker<ReplyStandings> results;
    std::string trackedServer;
};

// The notification for the chosen events of one reply: a summary naming the server
// ("8 players on Tallyhawk demo server"; the most telling kind of event when there are several,
// joins or leaves counted together: "2 players joined on ...") and a body naming players, a line
// for who left, one for who joined, one for who is on for the other events. A match end with its
// `result` gives the score in the summary ("Match ended (Standby) on ...: red 75 : 61 blue", the
// leading players where there are no two named teams; ", last seen 18:07:00" where the server
// showed no score screen) and the top players with their frags in the body. Texts readable, as
// the window shows them. `reply.server` stands in for a reply without a "hostname".
struct AlertTexts
{
    std::string summary;
    std::string body;
};
AlertTexts MakeAlertTexts(const std::vector<WatchEvent>& events, const AnsweredReply& reply,
                          const MatchResult<ReplyStandings>* result);
