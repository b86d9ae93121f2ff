// SPDX-License-Identifier: GPL-2.0-or-later
// WindowFeatures: the hub of what the window does beyond the described dialog: opening servers,
// sharing, match recording, the timeline, finding a game, alerts, the match bar and the query's
// local port. It adds their entries to the window menu and the lists' context menus, runs their
// commands, and hands each the shown reply once per shown reply. The dialog holds one and sees it
// through this header only. GUI thread only.
#pragma once

#include "framework/Menu.h"
#include "report/AnsweredReply.h"
#include "ui/features/AlertsFeature.h"
#include "ui/features/FeatureOwner.h"
#include "ui/features/FindGameFeature.h"
#include "ui/features/MatchFeature.h"
#include "ui/features/QueryPortFeature.h"
#include "ui/features/RecordFeature.h"
#include "ui/features/ServersFeature.h"
#include "ui/features/ShareFeature.h"
#include "ui/features/TimelineFeature.h"

#include <QPoint>
#include <chrono>
#include <memory>
#include <string>

class QWidget;

class WindowFeatures
{
public:
    explicit WindowFeatures(FeatureOwner owner);

    // Which entries a menu gets: the copy entries only (the serverinfo list's), or every one.
    enum class Entries
    {
        CopyOnly,
        All,
    };
    // Appends the copy entries and, for Entries::All, the features' entries after them.
    void AppendCommands(CMenu& menu, Entries entries = Entries::All);
    // Greys out and checks the entries as the window's state is when `menu` opens.
    void UpdateCommands(CMenu& menu) const;
    // Runs a feature's command; false for an identifier that is none of them.
    bool RunCommand(UINT command);
    // Pops up a context menu of the features' entries at `globalPosition`.
    void ShowContextMenu(Entries entries, const QPoint& globalPosition);

    // Once the dialog's controls exist: Ctrl+C in the player list copies the standings.
    void OnInitDialog(QWidget* playerList);
    // Runs once after every parse of a reply that the display now shows; never for a query
    // that failed.
    void OnStandingsShown(const AnsweredReply& reply);
    // A press on "Watch Server" or an open has started a watch of the server in the fields.
    void OnWatchStarted();
    // A query cycle of the watch failed at `time`, saying `what` (its box's text, or that no
    // reply came in time); the next shown reply follows a gap.
    void OnQueryFailed(const std::string& what, std::chrono::system_clock::time_point time);
    void OnWatchStopped();

    void Observe();
    void ChooseAlerts(const EventSelection& chosen);
    // The match bar from the start, before the dialog initialises.
    void ShowMatchBarAtStart() { match.ShowBarAtStart(); }
    // Whether the watch should ask the extended status: the match bar counts the spectators.
    bool WantsExtendedStatus() const { return match.BarShown(); }

private:
    friend class MonitorDlgSeam;

    const FeatureOwner owner; // the features keep a reference to it: the hub does not move
    ShareFeature share{owner};
    RecordFeature record{owner};
    TimelineFeature timeline{owner};
    AlertsFeature alerts{owner};
    MatchFeature match{owner};
    QueryPortFeature queryPort{owner};
    ServersFeature servers{owner};
    FindGameFeature findGame{owner};
    std::unique_ptr<CMenu> contextMenu; // built anew at each request
};
