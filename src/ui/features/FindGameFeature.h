// SPDX-License-Identifier: GPL-2.0-or-later
// FindGameFeature: "Find a Game...", the window of the servers the masters list, made at the
// first choice and kept beside the monitor dialog. A row chosen there is watched in the dialog
// through its front door (so it joins the recent servers, with its team setup if the book has
// one), Observe opens it in the person's client, and games forming are told to the desktop.
// GUI thread only.
#pragma once

#include "report/ServerSummary.h"
#include "ui/features/DesktopNotifier.h"
#include "ui/features/FeatureOwner.h"
#include "ui/features/FindGameWindow.h"
#include "ui/features/ObserveLauncher.h"

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class FindGameFeature
{
public:
    // `owner` outlives the feature.
    explicit FindGameFeature(const FeatureOwner& owner);
    ~FindGameFeature();
    FindGameFeature(const FindGameFeature&) = delete;
    FindGameFeature& operator=(const FindGameFeature&) = delete;

    // Shows the window, made and asking at the first choice.
    void Show();

private:
    friend class MonitorDlgSeam;

    void Watch(const ServerSummary& server);
    void Observe(const ServerSummary& server);
    void Notify(const QString& summary, const QString& body);

    const FeatureOwner& owner;
    // The masters the window asks; empty: the community's (kCommunityMasters).
    std::vector<std::string> masters;
    // A window of the owner's widget, which ends it with itself.
    QPointer<FindGameWindow> window;
    std::unique_ptr<ObserveLauncher> observeLauncher; // made at the first Observe
    std::unique_ptr<DesktopNotifier> notifier;        // made at the first game that forms
};
