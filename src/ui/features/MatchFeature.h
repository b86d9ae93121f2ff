// SPDX-License-Identifier: GPL-2.0-or-later
// MatchFeature: the match as the server publishes it on every reply, and its final result kept
// through the reset that follows. The match bar, an optional strip under the totals, shows the
// map, the phase, the players and the spectators, and after a match its result until the next
// one starts; "Copy Final Result" copies that result as Copy Standings copies the standings.
// The bar is off until chosen; the dialog grows by its height while it shows. GUI thread only.
#pragma once

#include "report/AnsweredReply.h"
#include "status/MatchResult.h"
#include "ui/features/FeatureOwner.h"

#include <QPointer>
#include <optional>
#include <string>

class QLabel;
class QWidget;

class MatchFeature
{
public:
    // `owner` outlives the feature.
    explicit MatchFeature(const FeatureOwner& owner);

    // Shows the bar from the start (the kept choice, or the command line's --match-bar for one
    // run); before the dialog initialises.
    void ShowBarAtStart() { barAtStart = true; }
    // Once the dialog's controls exist: the bar, if chosen, under the described layout.
    void OnInitDialog(QWidget* dialog);
    void OnStandingsShown(const AnsweredReply& reply);

    bool BarShown() const { return barShown; }
    // The window menu's check entry: shows or hides the bar and keeps the choice.
    void ToggleBar();

    bool CanCopyFinalResult() const { return tracker.Result().has_value(); }
    void CopyFinalResult();

private:
    void ShowBar(bool shown);
    void UpdateBar();

    const FeatureOwner& owner;
    bool barAtStart = false;
    bool barShown = false;
    QPointer<QLabel> bar;
    int describedHeight = 0; // the dialog's height without the bar, at initialisation
    MatchResultTracker<AnsweredReply> tracker;
    std::optional<AnsweredReply> lastReply; // the reply the bar shows
};
