// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/features/MatchBarSettings.h"

#include "ui/features/UserSettings.h"

namespace {

const QString kKey = QStringLiteral("window/matchBar");

} // namespace

bool LoadMatchBarChoice()
{
    // When nothing is stored the value reads as false, so the bar is off on a first run.
    return UserSettings().value(kKey, false).toBool();
}

void SaveMatchBarChoice(bool shown)
{
    QSettings settings = UserSettings();
    settings.setValue(kKey, shown);
    // Writes the choice out at once, not only when the settings object is destroyed.
    settings.sync();
}
