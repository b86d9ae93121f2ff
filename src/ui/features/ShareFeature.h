// SPDX-License-Identifier: GPL-2.0-or-later
// ShareFeature: sharing what the window shows: Copy Standings and Copy Server Address put it on
// the clipboard, Ctrl+C in the player list copies the standings, and the Observe button opens
// the server in the person's QuakeWorld client. GUI thread only.
#pragma once

#include "report/AnsweredReply.h"
#include "ui/features/FeatureOwner.h"
#include "ui/features/ObserveLauncher.h"
#include "ui/features/StandingsClipboard.h"

#include <memory>
#include <optional>

class QWidget;

class ShareFeature
{
public:
    // `owner` outlives the feature.
    explicit ShareFeature(const FeatureOwner& owner);

    // Ctrl+C in `playerList` copies the standings from now on; only while the list has the
    // focus: in an edit, Ctrl+C copies the edit's text.
    void InstallCopyKey(QWidget* playerList);
    // Keeps the standings as they were shown, for a later copy.
    void OnStandingsShown(const AnsweredReply& reply);

    // Whether there are standings on screen to copy.
    bool CanCopyStandings() const;
    // Whether the fields hold a server whose address can be copied.
    bool CanCopyServerAddress() const;

    void CopyStandings();
    void CopyServerAddress();
    // The Observe button: the server of the fields in the person's client, or the notice.
    void Observe();

private:
    const FeatureOwner& owner;
    std::optional<AnsweredReply> shownReply;          // what Copy Standings copies: what was shown
    std::unique_ptr<ObserveLauncher> observeLauncher; // made at the first press of Observe
};
