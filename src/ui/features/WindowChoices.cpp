// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/features/WindowChoices.h"

#include "ui/features/UserSettings.h"

namespace {

// Keys in the one settings file that every window of the program shares; the header names them to
// the person who reads it.
const QString kMatchBarKey = QStringLiteral("window/matchBar");
const QString kQueryPortKey = QStringLiteral("window/queryFromPort27000");

void Save(const QString& key, bool value)
{
    // sync() writes the value out before returning, so a load made right after, by any window,
    // reads what was just saved.
    QSettings settings = UserSettings();
    settings.setValue(key, value);
    settings.sync();
}

} // namespace

bool LoadMatchBarChoice()
{
    return UserSettings().value(kMatchBarKey, false).toBool();
}

void SaveMatchBarChoice(bool shown)
{
    Save(kMatchBarKey, shown);
}

bool LoadQueryFromPort27000Choice()
{
    return UserSettings().value(kQueryPortKey, true).toBool();
}

void SaveQueryFromPort27000Choice(bool fromPort27000)
{
    Save(kQueryPortKey, fromPort27000);
}
