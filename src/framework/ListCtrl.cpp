// SPDX-License-Identifier: GPL-2.0-or-later
// List view columns and rows over ListViewWidget.
#include "framework/ListCtrl.h"

#include "framework/ImageList.h"
#include "framework/ListViewRow.h"
#include "framework/ListViewWidget.h"
#include "framework/Text.h"

#include <optional>

namespace {

// Yields null when the widget is not a ListViewWidget, and each CListCtrl method then returns its
// failure value (-1, 0, false, empty or null) without touching anything.
ListViewWidget* View(QWidget* widget)
{
    return qobject_cast<ListViewWidget*>(widget);
}

// Row `item` of the view, null when there is none. Every row comes from InsertItem.
ListViewRow* Row(QWidget* widget, int item)
{
    ListViewWidget* view = View(widget);
    if (!view || item < 0 || item >= view->topLevelItemCount())
        return nullptr;
    return dynamic_cast<ListViewRow*>(view->topLevelItem(item));
}

// What a row keeps besides its texts, for reading back and for drawing its picture again.
constexpr int kImageRole = Qt::UserRole;
// kImageRole holds the small-image index and kStateRole the whole LVIS state word; the row's icon
// is always rebuilt from these two and never stored on its own.
constexpr int kStateRole = Qt::UserRole + 1;

void UpdateRowIcon(const ListViewWidget& view, QTreeWidgetItem& row)
{
    // The state-image index sits in bits 12 to 15: a state of INDEXTOSTATEIMAGEMASK(2) = 0x2000
    // gives (0x2000 & 0xF000) >> 12 = 2. It is paired with the stored small-image index.
    const UINT state = row.data(0, kStateRole).toUInt();
    row.setIcon(0, view.RowIcon(static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12),
                                row.data(0, kImageRole).toInt()));
}

// Any format other than the three named ones gives nullopt, which makes InsertColumn fail without
// adding a column.
std::optional<Qt::Alignment> AlignmentOf(int format)
{
    switch (format) {
    case LVCFMT_LEFT:
        return Qt::AlignLeft;
    case LVCFMT_RIGHT:
        return Qt::AlignRight;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter;
    default:
        return std::nullopt;
    }
}

} // namespace

int CListCtrl::InsertColumn(int index, const std::string& heading, int format, int width,
                            int subItem)
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view)
        return -1;
    // Columns are only appended, so an index inside the current range is refused. With 2 columns,
    // an index of 2, 5 or -1 appends column 2, while an index of 1 returns -1. `subItem` must then
    // be -1 or 2.
    const int position = GetColumnCount();
    if (index >= 0 && index < position)
        return -1;
    if (subItem != -1 && subItem != position)
        return -1;
    const std::optional<Qt::Alignment> alignment = AlignmentOf(format);
    if (!alignment)
        return -1;
    view->AppendColumn(ToUnicode(heading), *alignment, width);
    return position;
}

int CListCtrl::GetColumnCount() const
{
    ListViewWidget* view = View(GetSafeHwnd());
    // The count comes from the view's InsertedColumns, which is the same count InsertColumn
    // appends to and every column bound check here uses.
    return view ? view->InsertedColumns() : 0;
}

std::string CListCtrl::GetColumnHeading(int index) const
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view || index < 0 || index >= GetColumnCount())
        return {};
    return ToBytes(view->headerItem()->text(index));
}

int CListCtrl::GetColumnWidth(int index) const
{
    ListViewWidget* view = View(GetSafeHwnd());
    return view && index >= 0 && index < GetColumnCount() ? view->columnWidth(index) : 0;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int which)
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view || (which != LVSIL_SMALL && which != LVSIL_STATE))
        return nullptr;
    // The old list is read before it is replaced, so the return value is the previous list, or
    // null when there was none.
    CImageList* previous = GetImageList(which);
    // SetImageLists takes both lists at once, so the kind not being set is passed back unchanged.
    if (which == LVSIL_SMALL)
        view->SetImageLists(list, view->StateImages());
    else
        view->SetImageLists(view->SmallImages(), list);
    // Every existing row's icon depends on both lists, so each row is redrawn against the new
    // pair.
    for (int row = 0; row < view->topLevelItemCount(); ++row)
        UpdateRowIcon(*view, *view->topLevelItem(row));
    return previous;
}

CImageList* CListCtrl::GetImageList(int which) const
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view)
        return nullptr;
    // The view only reads the lists; the caller handed them over as its own.
    const CImageList* list = which == LVSIL_SMALL   ? view->SmallImages()
                             : which == LVSIL_STATE ? view->StateImages()
                                                    : nullptr;
    return const_cast<CImageList*>(list);
}

int CListCtrl::InsertItem(const LVITEM& item)
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view || item.iItem < 0)
        return -1;
    auto* row = new ListViewRow;
    // Defaults are set before SetItem so that an image or state the mask leaves out reads back as
    // -1 and 0.
    row->setData(0, kImageRole, -1);
    row->setData(0, kStateRole, 0u);
    view->AlignCells(*row);
    // An index past the end appends the row: with 3 rows, an iItem of 10 inserts at 3, and 3 is
    // returned.
    const int index = std::min(item.iItem, view->topLevelItemCount());
    view->insertTopLevelItem(index, row);
    LVITEM first = item;
    first.iItem = index;
    // Only subitem 0 is applied, whatever item.iSubItem says. SetItem finds the row by index, so
    // it has to run after the insertion.
    first.iSubItem = 0;
    SetItem(first);
    return index;
}

bool CListCtrl::SetItem(const LVITEM& item)
{
    ListViewWidget* view = View(GetSafeHwnd());
    // The max(1, ...) lets subitem 0 be set before any column exists. With 0 columns only subitem
    // 0 passes; with 3 columns, subitems 0 to 2 pass.
    if (!view || item.iItem < 0 || item.iItem >= view->topLevelItemCount() || item.iSubItem < 0 ||
        item.iSubItem >= std::max(1, GetColumnCount()))
        return false;
    QTreeWidgetItem* row = view->topLevelItem(item.iItem);
    if (item.mask & LVIF_TEXT)
        row->setText(item.iSubItem, ToUnicode(item.pszText));
    // Other subitems take only text, and they still report success.
    if (item.iSubItem != 0)
        return true; // images and states belong to the row's first column
    if (item.mask & LVIF_IMAGE)
        row->setData(0, kImageRole, item.iImage);
    if (item.mask & LVIF_STATE) {
        const UINT state = row->data(0, kStateRole).toUInt();
        // Only the bits in stateMask change. Stored 0x2000, stateMask 0xF000 and state 0x1000 give
        // (0x2000 & ~0xF000) | 0x1000 = 0x1000.
        row->setData(0, kStateRole, (state & ~item.stateMask) | (item.state & item.stateMask));
    }
    // The icon is rebuilt only when an image or a state was given, since text alone does not
    // affect it.
    if (item.mask & (LVIF_IMAGE | LVIF_STATE))
        UpdateRowIcon(*view, *row);
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view)
        return false;
    // clear() deletes every row, and with them their looks; the columns stay.
    view->clear();
    return true;
}

int CListCtrl::GetItemCount() const
{
    ListViewWidget* view = View(GetSafeHwnd());
    return view ? view->topLevelItemCount() : 0;
}

int CListCtrl::GetSelectedItem() const
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view)
        return -1;
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    // The first selected row is taken; the header says at most one row is ever selected.
    return selected.isEmpty() ? -1 : view->indexOfTopLevelItem(selected.front());
}

void CListCtrl::SelectItem(int item)
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view)
        return;
    if (item < 0 || item >= view->topLevelItemCount()) {
        view->clearSelection();
        return;
    }
    // setCurrentItem both selects the row and makes it current.
    view->setCurrentItem(view->topLevelItem(item));
}

int CListCtrl::GetTopIndex() const
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view)
        return 0;
    // itemAt(0, 0) is the row at the viewport's top-left corner. With no row there,
    // indexOfTopLevelItem gives -1, and max turns that into 0.
    return std::max(0, view->indexOfTopLevelItem(view->itemAt(0, 0)));
}

void CListCtrl::SetTopIndex(int item)
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view || item < 0 || item >= view->topLevelItemCount())
        return;
    view->scrollToItem(view->topLevelItem(item), QAbstractItemView::PositionAtTop);
}

std::string CListCtrl::GetItemText(int item, int subItem) const
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view || item < 0 || item >= view->topLevelItemCount() || subItem < 0)
        return {};
    // Only the lower bound of subItem is checked; text() yields an empty string for a column the
    // row does not have.
    return ToBytes(view->topLevelItem(item)->text(subItem));
}

int CListCtrl::GetItemImage(int item) const
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view || item < 0 || item >= view->topLevelItemCount())
        return -1;
    // A row whose image was never given reads -1, the default set by InsertItem.
    return view->topLevelItem(item)->data(0, kImageRole).toInt();
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    ListViewWidget* view = View(GetSafeHwnd());
    if (!view || item < 0 || item >= view->topLevelItemCount())
        return 0;
    // Only the state bits named in `mask` are returned, so a mask of LVIS_STATEIMAGEMASK yields
    // just the state-image index, still shifted.
    return view->topLevelItem(item)->data(0, kStateRole).toUInt() & mask;
}

bool CListCtrl::SetItemLook(int item, RowLook look, const std::string& accessibleNote)
{
    ListViewRow* row = Row(GetSafeHwnd(), item);
    if (!row)
        return false;
    // SetLook repaints the row only when the look or the note actually changes.
    row->SetLook(look, ToUnicode(accessibleNote));
    return true;
}

RowLook CListCtrl::GetItemLook(int item) const
{
    const ListViewRow* row = Row(GetSafeHwnd(), item);
    return row ? row->Look() : RowLook::Normal;
}
