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

void TimelineFeature::OnStandingsShown(const AnsweredReply& reply)
{
    if (reply.server.empty())
        return;
    if (reply.server != watch.Server() || watch.Points().empty())
        watch.Reset(reply.server);
    watch.Add(reply);
    if (window)
        window->WatchChanged();
}
