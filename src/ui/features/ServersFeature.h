// SPDX-License-Identifier: GPL-2.0-or-later
// ServersFeature: "Servers..." (Ctrl+O), the dialog that opens a server as players write one, and
// the book of recent and favourite servers behind it. A server chosen there is opened in the
// window with the team setup last used with it; every watch notes its server in the book, and
// its team setup when it starts and stops. GUI thread only.
#pragma once

#include "report/AnsweredReply.h"
#include "ui/features/FeatureOwner.h"
#include "ui/features/ServerBook.h"

#include <optional>
#include <string>

class QWidget;

class ServersFeature
{
public:
    // `owner` outlives the feature.
    explicit ServersFeature(const FeatureOwner& owner) : owner(owner) {}

    // Ctrl+O anywhere in `window` runs the dialog.
    void InstallShortcut(QWidget* window);
    void RunDialog();

    void OnWatchStarted();
    // Keeps the server's hostname and players when they change.
    void OnStandingsShown(const AnsweredReply& reply);
    void OnWatchStopped();

private:
    const FeatureOwner& owner;
    ServerBook book;
    std::optional<std::string> watchedName; // the book's name of the watch under way
};
