// SPDX-License-Identifier: GPL-2.0-or-later
// AlertsFeature: the desktop is told when chosen events of the watched server happen; the
// Alerts dialog chooses them and keeps the choice between runs. GUI thread only.
#pragma once

#include "report/AnsweredReply.h"
#include "status/WatchEvent.h"
#include "ui/features/FeatureOwner.h"
#include "ui/features/WatchAlerts.h"

#include <memory>

class AlertsFeature
{
public:
    // `owner` outlives the feature.
    explicit AlertsFeature(const FeatureOwner& owner);

    // The alerts to tell from now on (the Alerts dialog's choice, or the command line's).
    void Choose(const EventSelection& chosen);
    // Alerts: the dialog; its choice is told from now on and kept for the next run.
    void RunDialog();
    void OnStandingsShown(const AnsweredReply& reply);
    // The watch has stopped: the next one starts a new comparison.
    void OnWatchStopped();

private:
    friend class MonitorDlgSeam;

    WatchAlerts& Alerts(); // made at the first use

    const FeatureOwner& owner;
    std::unique_ptr<WatchAlerts> alerts;
};
