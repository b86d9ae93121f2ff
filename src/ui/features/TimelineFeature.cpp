// SPDX-License-Identifier: GPL-2.0-or-later
// The timeline: the watch's points, collected from every shown reply, and the window that draws
// them.
#include "ui/features/TimelineFeature.h"

#include "framework/Wnd.h"
#include "status/WatchEventTracker.h"

TimelineFeature::TimelineFeature(const FeatureOwner& owner) : owner(owner)
{}

TimelineFeature::~TimelineFeature()
{
    delete window.data();
}

void TimelineFeature::Show()
{
    if (!window)
        window = new TimelineWindow(watch, owner.window->GetSafeHwnd());
    window->show();
    window->raise();
    window->activateWindow();
}

void TimelineFeature::OnStandingsShown(const ShownReply& reply)
{
    if (!reply.server)
        return;
    const std::string server = reply.server->Text();
    if (server != watch.Server() || watch.Points().empty())
        watch.Reset(server);
    watch.Add(std::chrono::system_clock::now(), reply.totals, reply.teamMode, reply.teamTexts,
              MatchStatusValue(reply.status.serverInfo));
    if (window)
        window->WatchChanged();
}
