// SPDX-License-Identifier: GPL-2.0-or-later
// The one way in to the monitor dialog's own state, for tests, benchmarks and the screenshot
// tool: a reference to each member they read or set, under the dialog's names (a feature's
// under the feature's). The program itself never uses it.
#pragma once

#include "ui/MonitorDlg.h"
#include "ui/features/WindowFeatures.h"

class MonitorDlgSeam
{
public:
    explicit MonitorDlgSeam(CMonitorDlg& dialog)
        : playerList(dialog.playerList), observeButton(dialog.observeButton),
          watchButton(dialog.watchButton), portCombo(dialog.portCombo), hostEdit(dialog.hostEdit),
          stopButton(dialog.stopButton), infoList(dialog.infoList),
          refreshSeconds(dialog.refreshSeconds), hostText(dialog.hostText),
          totalFragsText(dialog.totalFragsText), serverNameText(dialog.serverNameText),
          team1Text(dialog.team1Text), team2Text(dialog.team2Text),
          team1TotalText(dialog.team1TotalText), team2TotalText(dialog.team2TotalText),
          portText(dialog.portText), timeText(dialog.timeText), pasteText(dialog.pasteText),
          team3Text(dialog.team3Text), team3TotalText(dialog.team3TotalText),
          appIcon(dialog.appIcon), querySocket(dialog.querySocket), colorImages(dialog.colorImages),
          status(dialog.status), totals(dialog.totals),
          infoRefreshCountdown(dialog.infoRefreshCountdown), savedColor(dialog.savedColor),
          savedTeam(dialog.savedTeam), queryLayout(dialog.queryLayout), replyText(dialog.replyText),
          timerId(dialog.timerId), standingsServer(dialog.standingsServer),
          contextMenu(dialog.features->contextMenu),
          chooseRecordFile(dialog.features->record.chooseRecordFile),
          timelineWindow(dialog.features->timeline.window), alerts(dialog.features->alerts.alerts),
          findGameMasters(dialog.features->findGame.masters),
          findGameWindow(dialog.features->findGame.window)
    {}

    CListCtrl& playerList;
    CButton& observeButton;
    CButton& watchButton;
    CComboBox& portCombo;
    CEdit& hostEdit;
    CButton& stopButton;
    CListBox& infoList;
    std::int32_t& refreshSeconds;
    std::string& hostText;
    std::string& totalFragsText;
    std::string& serverNameText;
    std::string& team1Text;
    std::string& team2Text;
    std::string& team1TotalText;
    std::string& team2TotalText;
    std::string& portText;
    std::string& timeText;
    std::string& pasteText;
    std::string& team3Text;
    std::string& team3TotalText;
    HICON& appIcon;
    std::unique_ptr<CClientSocket>& querySocket;
    CImageList& colorImages;
    StatusModel& status;
    StandingsTotals& totals;
    std::int32_t& infoRefreshCountdown;
    std::array<std::int32_t, 3>& savedColor;
    TeamTexts& savedTeam;
    StatusLayout& queryLayout;
    std::string& replyText;
    UINT& timerId;
    std::optional<WatchedServer>& standingsServer;
    // The features' (ui/features/): the lists' last context menu, the stand-in for Record
    // Match's save dialog, the timeline's window, the alerts.
    std::unique_ptr<CMenu>& contextMenu;
    std::function<std::optional<std::string>()>& chooseRecordFile;
    QPointer<TimelineWindow>& timelineWindow;
    std::unique_ptr<WatchAlerts>& alerts;
    // Find a Game: the masters its window asks (set before it is first shown) and the window.
    std::vector<std::string>& findGameMasters;
    QPointer<FindGameWindow>& findGameWindow;
};

// Reads as the dialog's own member access: Seam(dialog).status.
inline MonitorDlgSeam Seam(CMonitorDlg& dialog)
{
    return MonitorDlgSeam(dialog);
}
