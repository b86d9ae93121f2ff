// SPDX-License-Identifier: GPL-2.0-or-later
// The servers' rows as cells: the server's texts made readable, the numbers kept as numbers for
// sorting.
#include "ui/features/GameTableModel.h"

#include "framework/Text.h"
#include "status/ReadableText.h"

namespace {

// The server's bytes as ReadableServerText renders them, in Unicode.
QString Readable(const std::string& bytes)
{
    return ToUnicode(ReadableServerText(bytes));
}

qlonglong PingMilliseconds(const ServerSummary& server)
{
    // Divides the ping's count by 1000, rounding halves up: 1499 gives 1 and 1500 gives 2.
    return (server.ping.count() + 500) / 1000;
}

} // namespace

void GameTableModel::SetRows(std::vector<ServerSummary> newRows)
{
    // A model reset, so the proxy and the view rebuild their mappings from the new rows.
    beginResetModel();
    rows = std::move(newRows);
    endResetModel();
}

int GameTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no row has children.
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int GameTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant GameTableModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index for a row the model no longer holds.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ServerSummary& server = Row(index.row());
    if (role == Qt::TextAlignmentRole) {
        // Number columns align right so their digits line up.
        const bool number =
            index.column() == Players || index.column() == Spectators || index.column() == Ping;
        return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    }
    // Numbers sort as numbers, so 10 comes after 9 and not after 1; a server with no spectator
    // count sorts as 0.
    if (role == kSortRole) {
        switch (index.column()) {
        case Players:
            return server.players;
        case Spectators:
            return server.spectators.value_or(0);
        case Ping:
            return PingMilliseconds(server);
        default:
            // Other columns sort by their displayed text, case folded.
            return data(index, Qt::DisplayRole).toString().toCaseFolded();
        }
    }
    // Screen readers get the same text as the display.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case Hostname:
        return Readable(server.hostname);
    case Address:
        return QString::fromStdString(server.address);
    case Map:
        return Readable(server.map);
    case Players:
        // With a limit, 6 players of 16 shows "6/16"; without one, just "6".
        return server.maxClients
                   ? QStringLiteral("%1/%2").arg(server.players).arg(*server.maxClients)
                   : QString::number(server.players);
    case Spectators:
        // An unknown spectator count leaves the cell blank.
        return server.spectators ? QString::number(*server.spectators) : QString();
    case Ping:
        return QString::number(PingMilliseconds(server));
    case Phase:
        return Readable(server.phase);
    default:
        return {};
    }
}

QVariant GameTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The headings follow the Column enum's order; other orientations and roles go to the base
    // class.
    static const char* const kHeadings[ColumnCount] = {"Hostname",   "Address", "Map",  "Players",
                                                       "Spectators", "Ping",    "Phase"};
    return section >= 0 && section < ColumnCount ? QString(kHeadings[section]) : QVariant();
}
