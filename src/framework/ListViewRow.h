// SPDX-License-Identifier: GPL-2.0-or-later
// ListViewRow: one row of the list view, which also keeps how its texts look. A dimmed row's
// colour is looked up in the view's palette each time the row is drawn, so it follows the
// desktop's theme and high contrast. GUI thread only.
#pragma once

#include <QTreeWidgetItem>

// How a row's texts are drawn: as the other rows, or dimmed (the theme's placeholder-text
// colour), for rows that are there but count for less.
enum class RowLook
{
    Normal,
    Dimmed,
};

class ListViewRow : public QTreeWidgetItem
{
public:
    RowLook Look() const { return look; }
    // The note is each cell's accessible description: a screen reader hears why the row looks as
    // it does ("spectator"). Empty: none.
    void SetLook(RowLook newLook, const QString& newNote);

    QVariant data(int column, int role) const override;

private:
    RowLook look = RowLook::Normal;
    QString note;
};
