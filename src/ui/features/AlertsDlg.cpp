// SPDX-License-Identifier: GPL-2.0-or-later
// The Alerts dialog: its check boxes and number exchanged with an event selection.
#include "ui/features/AlertsDlg.h"

#include "res/ResourceIds.h"

// Each member starts from the given selection. The threshold falls back to 8 when the selection
// has none, so the edit box shows a number even while the players box is unchecked.
CAlertsDlg::CAlertsDlg(const EventSelection& chosen, CWnd* parent)
    : CDialog(kAlertsDialogId, parent), join(chosen.Has(WatchEventKind::Join)),
      leave(chosen.Has(WatchEventKind::Leave)), players(chosen.Has(WatchEventKind::Players)),
      playersThreshold(chosen.PlayersThreshold().value_or(8)),
      full(chosen.Has(WatchEventKind::Full)), matchStart(chosen.Has(WatchEventKind::MatchStart)),
      matchEnd(chosen.Has(WatchEventKind::MatchEnd))
{}

CAlertsDlg::~CAlertsDlg() = default;

void CAlertsDlg::DoDataExchange(CDataExchange& dx)
{
    CDialog::DoDataExchange(dx);
    ExchangeCheck(dx, kAlertJoinCheckId, join);
    ExchangeCheck(dx, kAlertLeaveCheckId, leave);
    ExchangeCheck(dx, kAlertPlayersCheckId, players);
    ExchangeText(dx, kAlertPlayersEditId, playersThreshold);
    // The check sits right after the number is exchanged, so it applies to the value just taken
    // from the edit box.
    ValidateRange(dx, playersThreshold, kMinPlayersThreshold, kMaxPlayersThreshold);
    ExchangeCheck(dx, kAlertFullCheckId, full);
    ExchangeCheck(dx, kAlertMatchStartCheckId, matchStart);
    ExchangeCheck(dx, kAlertMatchEndCheckId, matchEnd);
}

EventSelection CAlertsDlg::Chosen() const
{
    EventSelection chosen;
    // Players is left out of this table because it is added through SetPlayersThreshold with its
    // number, not through Add.
    const std::pair<bool, WatchEventKind> boxes[] = {
        {join, WatchEventKind::Join},         {leave, WatchEventKind::Leave},
        {full, WatchEventKind::Full},         {matchStart, WatchEventKind::MatchStart},
        {matchEnd, WatchEventKind::MatchEnd},
    };
    for (const auto& [on, kind] : boxes)
        if (on)
            chosen.Add(kind);
    // The number goes in only while its box is checked, so a number typed with the box unchecked
    // is not kept.
    if (players)
        chosen.SetPlayersThreshold(playersThreshold);
    return chosen;
}
