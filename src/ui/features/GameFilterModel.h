// SPDX-License-Identifier: GPL-2.0-or-later
// GameFilterModel: the Find a Game window's filter and order over a GameTableModel: a text found
// in the server's name, its map or a player's name, in any case, and "with players"; sorted by
// GameTableModel::kSortRole. GUI thread only.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class GameFilterModel : public QSortFilterProxyModel
{
public:
    explicit GameFilterModel(QObject* parent = nullptr);

    void SetText(const QString& text);
    void SetWithPlayers(bool withPlayers);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString text; // case-folded
    bool withPlayers = false;
};
