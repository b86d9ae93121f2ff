// SPDX-License-Identifier: GPL-2.0-or-later
// A list view row's look, given to the view as the cells' text colour and accessible description.
#include "framework/ListViewRow.h"

#include <QBrush>
#include <QPalette>
#include <QTreeWidget>

void ListViewRow::SetLook(RowLook newLook, const QString& newNote)
{
    if (look == newLook && note == newNote)
        return;
    look = newLook;
    note = newNote;
    // Any change of the item's data tells the view to draw the row again.
    emitDataChanged();
}

QVariant ListViewRow::data(int column, int role) const
{
    if (role == Qt::ForegroundRole && look == RowLook::Dimmed) {
        // A disabled view greys every row already; a colour of ours would undo that.
        const QTreeWidget* view = treeWidget();
        if (view && view->isEnabled())
            return QBrush(view->palette().color(QPalette::PlaceholderText));
    }
    if (role == Qt::AccessibleDescriptionRole && !note.isEmpty())
        return note;
    return QTreeWidgetItem::data(column, role);
}
