// SPDX-License-Identifier: GPL-2.0-or-later
// Alerts: the desktop is told when chosen events of the watched server happen.
#include "ui/features/AlertsFeature.h"

#include "framework/Dialog.h"
#include "ui/features/AlertSettings.h"
#include "ui/features/AlertsDlg.h"

#include <QApplication>

AlertsFeature::AlertsFeature(const FeatureOwner& owner) : owner(owner)
{}

WatchAlerts& AlertsFeature::Alerts()
{
    if (!alerts)
        alerts = std::make_unique<WatchAlerts>(std::make_unique<DesktopNotifier>([this] {
            if (QWidget* window = owner.window->GetSafeHwnd())
                QApplication::alert(window);
        }));
    return *alerts;
}

void AlertsFeature::Choose(const EventSelection& chosen)
{
    Alerts().Choose(chosen);
}

void AlertsFeature::RunDialog()
{
    CAlertsDlg dialog(Alerts().Chosen(), owner.window);
    // Nested event loop: the watch cycle goes on behind the dialog, alerts included.
    if (dialog.DoModal() != IDOK)
        return;
    Choose(dialog.Chosen());
    SaveAlertChoice(dialog.Chosen());
}

void AlertsFeature::OnStandingsShown(const AnsweredReply& reply)
{
    Alerts().OnStandings(reply);
}

void AlertsFeature::OnWatchStopped()
{
    Alerts().OnWatchStopped();
}
