// SPDX-License-Identifier: GPL-2.0-or-later
// Which rows the filter keeps: the names as a person reads them, case folded.
#include "ui/features/GameFilterModel.h"

#include "framework/Text.h"
#include "status/ReadableText.h"
#include "ui/features/GameTableModel.h"

namespace {

// Matches the text as ReadableServerText renders it, case folded; SetText has already folded
// `folded`.
bool Holds(const std::string& bytes, const QString& folded)
{
    return ToUnicode(ReadableServerText(bytes)).toCaseFolded().contains(folded);
}

} // namespace

GameFilterModel::GameFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // Sorting reads kSortRole, so counts sort as numbers and texts sort regardless of case.
    setSortRole(GameTableModel::kSortRole);
}

void GameFilterModel::SetText(const QString& newText)
{
    // Trimmed and folded once here, not again for each row.
    text = newText.trimmed().toCaseFolded();
    // Runs filterAcceptsRow again over every source row.
    invalidateFilter();
}

void GameFilterModel::SetWithPlayers(bool newWithPlayers)
{
    withPlayers = newWithPlayers;
    invalidateFilter();
}

bool GameFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* rows = static_cast<const GameTableModel*>(sourceModel());
    const ServerSummary& server = rows->Row(sourceRow);
    // The player check comes first: a server without players is hidden whatever the text.
    if (withPlayers && server.players <= 0)
        return false;
    // An empty filter keeps every row that passed the player check.
    if (text.isEmpty())
        return true;
    if (Holds(server.hostname, text) || Holds(server.map, text))
        return true;
    for (const std::string& name : server.playerNames)
        if (Holds(name, text))
            return true;
    return false;
}
