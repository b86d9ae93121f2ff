// SPDX-License-Identifier: GPL-2.0-or-later
// The features' commands: their entries in the window menu and in the lists' context menus,
// their state when a menu opens, and where each chosen one goes.
#include "ui/features/WindowFeatures.h"

#include "framework/Resources.h"
#include "framework/Wnd.h"
#include "res/ResourceIds.h"

#include <span>

namespace {

// Pairs a menu command identifier with the string resource that holds its entry's text.
struct WindowCommand
{
    UINT command;
    UINT textId;
};

// Every menu gets these first, the serverinfo list's copy-only menu too; their order here is their
// order in the menu.
constexpr WindowCommand kCopyCommands[] = {
    {kCopyStandingsCommand, kCopyStandingsTextId},
    {kCopyAddressCommand, kCopyAddressTextId},
    {kCopyFinalResultCommand, kCopyFinalResultTextId},
};

// Only menus built with Entries::All get these, always after the copy group, so a separator always
// comes before them.
constexpr WindowCommand kFeatureCommands[] = {
    {kServersCommand, kServersTextId},     {kFindGameCommand, kFindGameTextId},
    {kAlertsCommand, kAlertsTextId},       {kRecordMatchCommand, kRecordMatchTextId},
    {kTimelineCommand, kTimelineTextId},   {kMatchBarCommand, kMatchBarTextId},
    {kQueryPortCommand, kQueryPortTextId},
};

// A group after other entries is set apart from them by a separator.
void AppendGroup(CMenu& menu, std::span<const WindowCommand> commands)
{
    // For example, a window menu that already has entries gets a separator before the copy group,
    // while an empty context menu starts directly with the copy entries.
    if (menu.GetMenuItemCount() > 0)
        menu.AppendMenu(MF_SEPARATOR);
    for (const WindowCommand& entry : commands)
        menu.AppendMenu(MF_STRING, entry.command, AfxLoadString(entry.textId));
}

} // namespace

WindowFeatures::WindowFeatures(FeatureOwner owner) : owner(std::move(owner))
{}

void WindowFeatures::AppendCommands(CMenu& menu, Entries entries)
{
    AppendGroup(menu, kCopyCommands);
    if (entries == Entries::All)
        AppendGroup(menu, kFeatureCommands);
}

// Copy entries are enabled only when their feature has something to copy, and the toggles are
// checked from their features' state now; the other entries are left as they were appended.
void WindowFeatures::UpdateCommands(CMenu& menu) const
{
    menu.EnableMenuItem(kCopyStandingsCommand, share.CanCopyStandings());
    menu.EnableMenuItem(kCopyAddressCommand, share.CanCopyServerAddress());
    menu.EnableMenuItem(kCopyFinalResultCommand, match.CanCopyFinalResult());
    menu.CheckMenuItem(kRecordMatchCommand, record.IsRecording());
    menu.CheckMenuItem(kMatchBarCommand, match.BarShown());
    menu.CheckMenuItem(kQueryPortCommand, queryPort.FromPort27000());
}

// Each feature command goes to exactly one feature; any other identifier returns false, so the
// caller can handle it itself.
bool WindowFeatures::RunCommand(UINT command)
{
    switch (command) {
    case kCopyStandingsCommand:
        share.CopyStandings();
        return true;
    case kCopyAddressCommand:
        share.CopyServerAddress();
        return true;
    case kAlertsCommand:
        alerts.RunDialog();
        return true;
    case kRecordMatchCommand:
        record.ToggleRecording();
        return true;
    case kTimelineCommand:
        timeline.Show();
        return true;
    case kCopyFinalResultCommand:
        match.CopyFinalResult();
        return true;
    case kMatchBarCommand:
        match.ToggleBar();
        return true;
    case kQueryPortCommand:
        queryPort.Toggle();
        return true;
    case kServersCommand:
        servers.RunDialog();
        return true;
    case kFindGameCommand:
        findGame.Show();
        return true;
    default:
        return false;
    }
}

// The menu is kept in contextMenu so that it outlives this call while it is shown; building a new
// one destroys the previous menu.
void WindowFeatures::ShowContextMenu(Entries entries, const QPoint& globalPosition)
{
    // The previous menu has closed by now: a popup takes the input until it closes.
    contextMenu = std::make_unique<CMenu>(owner.window->GetSafeHwnd(),
                                          [this](UINT command) { RunCommand(command); });
    // Entries are appended and given their state before Popup, so the menu shows the window's
    // state at the moment it opens.
    AppendCommands(*contextMenu, entries);
    UpdateCommands(*contextMenu);
    contextMenu->Popup(globalPosition);
}

// Needs the dialog's window handle, so it must run only once the dialog's window and controls
// exist.
void WindowFeatures::OnInitDialog(QWidget* playerList)
{
    share.InstallCopyKey(playerList);
    match.OnInitDialog(owner.window->GetSafeHwnd());
    servers.InstallShortcut(owner.window->GetSafeHwnd());
}

// Every feature is handed the same reply, in this fixed order, once per shown reply.
void WindowFeatures::OnStandingsShown(const AnsweredReply& reply)
{
    share.OnStandingsShown(reply);
    record.OnStandingsShown(reply);
    timeline.OnStandingsShown(reply);
    alerts.OnStandingsShown(reply);
    match.OnStandingsShown(reply);
    servers.OnStandingsShown(reply);
}

void WindowFeatures::OnWatchStarted()
{
    servers.OnWatchStarted();
}

// Only the recording hears of a failed query; the other features wait for the next shown reply.
void WindowFeatures::OnQueryFailed(const std::string& what,
                                   std::chrono::system_clock::time_point time)
{
    record.OnQueryFailed(what, time);
}

// Alerts restart their comparison here, so the first standings of the next watch are compared with
// nothing.
void WindowFeatures::OnWatchStopped()
{
    alerts.OnWatchStopped();
    servers.OnWatchStopped();
}

void WindowFeatures::Observe()
{
    share.Observe();
}

// Passes the selection on to the alerts, which also restart their comparison.
void WindowFeatures::ChooseAlerts(const EventSelection& chosen)
{
    alerts.Choose(chosen);
}
