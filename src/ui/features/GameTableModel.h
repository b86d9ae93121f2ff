// SPDX-License-Identifier: GPL-2.0-or-later
// GameTableModel: the Find a Game window's rows, one per server that answered (report's
// ServerSummary), as a Qt table model: hostname, address, map, players/max, spectators, ping,
// phase. kSortRole gives each column's value to sort by: numbers as numbers, texts in any case.
// GUI thread only.
#pragma once

#include "report/ServerSummary.h"

#include <QAbstractTableModel>
#include <vector>

class GameTableModel : public QAbstractTableModel
{
public:
    enum Column
    {
        Hostname,
        Address,
        Map,
        Players,
        Spectators,
        Ping,
        Phase,
        ColumnCount,
    };
    static constexpr int kSortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void SetRows(std::vector<ServerSummary> rows);
    const std::vector<ServerSummary>& Rows() const { return rows; }
    const ServerSummary& Row(int row) const { return rows[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ServerSummary> rows;
};
