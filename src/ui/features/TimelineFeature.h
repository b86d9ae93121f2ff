// SPDX-License-Identifier: GPL-2.0-or-later
// TimelineFeature: the team totals of the current watch drawn against time, in a window of its
// own. The points are collected from the first reply (a new server starts a new watch), so the
// window shows the whole watch whenever it is opened. GUI thread only.
#pragma once

#include "report/AnsweredReply.h"
#include "ui/features/FeatureOwner.h"
#include "ui/features/TimelineModel.h"
#include "ui/features/TimelineWindow.h"

#include <QPointer>

class TimelineFeature
{
public:
    // `owner` outlives the feature.
    explicit TimelineFeature(const FeatureOwner& owner);
    ~TimelineFeature();
    TimelineFeature(const TimelineFeature&) = delete;
    TimelineFeature& operator=(const TimelineFeature&) = delete;

    // Timeline: shows the window, made at the first choice.
    void Show();
    void OnStandingsShown(const AnsweredReply& reply);

private:
    friend class MonitorDlgSeam;

    const FeatureOwner& owner;
    TimelineModel watch;
    // A window of the owner's widget (a modal dialog blocks other windows), which ends it with
    // itself; if the feature ends first, the window still goes before the points it borrows.
    QPointer<TimelineWindow> window;
};
