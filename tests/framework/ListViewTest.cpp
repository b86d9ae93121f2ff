// SPDX-License-Identifier: GPL-2.0-or-later
// The list view's columns (alignment, each showing its own subitem) and its rows over borrowed
// image lists: texts, image and state image per row, and the picture each row shows (state image
// left of the image; indices outside a list draw nothing); dimmed rows, drawn and heard as such.
#include "EventLoopWait.h"
#include "TestDialog.h"
#include "framework/ImageList.h"
#include "framework/ListViewWidget.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Three 2 x 2 cells: red, green, blue.
DibImage ThreeCells()
{
    DibImage strip;
    strip.width = 6;
    strip.height = 2;
    strip.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    strip.pixels = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3};
    return strip;
}

class ListView : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        ASSERT_TRUE(images.Create(ThreeCells(), 2));
        dialog.listView.InsertColumn(0, "Name");
        dialog.listView.InsertColumn(1, "Value");
        dialog.listView.SetImageList(&images, LVSIL_SMALL);
        dialog.listView.SetImageList(&images, LVSIL_STATE);
    }

    int Insert(int index, const std::string& text, int image, UINT stateImage)
    {
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
        item.iItem = index;
        item.pszText = text;
        item.iImage = image;
        item.state = INDEXTOSTATEIMAGEMASK(stateImage);
        item.stateMask = LVIS_STATEIMAGEMASK;
        return dialog.listView.InsertItem(item);
    }

    // The row's picture: its left cell (state image) and right cell (image), as colours.
    std::pair<QRgb, QRgb> Picture(int row)
    {
        auto* view = qobject_cast<ListViewWidget*>(Item(kListView));
        const QImage picture = view->topLevelItem(row)->icon(0).pixmap(view->iconSize()).toImage();
        return {picture.pixel(0, 0), picture.pixel(2, 0)};
    }

    CImageList images; // outlives the rows, as the borrowing requires
};

TEST_F(ListView, RowsKeepInsertionOrderTextsImageAndStateImage)
{
    EXPECT_EQ(Insert(0, "first", 2, 1), 0);
    EXPECT_EQ(Insert(5, "second", 0, 0), 1); // past the end: appended
    EXPECT_EQ(Insert(0, "front", 9, 3), 0);
    LVITEM cell;
    cell.mask = LVIF_TEXT;
    cell.iItem = 2;
    cell.iSubItem = 1;
    cell.pszText = "42";
    EXPECT_TRUE(dialog.listView.SetItem(cell));
    cell.iSubItem = 2; // no such column
    EXPECT_FALSE(dialog.listView.SetItem(cell));

    CListCtrl& list = dialog.listView;
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "front");
    EXPECT_EQ(list.GetItemText(1, 0), "first");
    EXPECT_EQ(list.GetItemText(2, 0), "second");
    EXPECT_EQ(list.GetItemText(2, 1), "42");
    EXPECT_EQ(list.GetItemImage(1), 2);
    EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(3));

    const QRgb none = qRgba(0, 0, 0, 0);
    EXPECT_EQ(Picture(1), std::pair(qRgb(255, 0, 0), qRgb(0, 0, 255))); // state 1: cell 0
    EXPECT_EQ(Picture(2), std::pair(none, qRgb(255, 0, 0)));            // no state image
    EXPECT_EQ(Picture(0), std::pair(qRgb(0, 0, 255), none));            // image 9: nothing

    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), &images); // the lists stay given
}

// What a list of things to open and forget needs: a double click on a row and the Delete and
// Insert keys reach the dialog, other keys and a click on no row do not.
TEST_F(ListView, DoubleClickAndDeleteAndInsertKeysReachTheDialog)
{
    Insert(0, "first", 0, 0);
    Insert(1, "second", 0, 0);
    auto* view = qobject_cast<ListViewWidget*>(Item(kListView));
    view->setFocus();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Delete, Qt::Key_A, Qt::Key_Insert})
        QTest::keyClick(view, key);
    // A double click as the mouse makes one: a click, then the second press.
    const auto doubleClick = [view](QPoint at) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(view->visualItemRect(view->topLevelItem(1)).center());
    doubleClick(QPoint(5, view->viewport()->height() - 2));
    EXPECT_EQ(dialog.notifications,
              (std::vector<std::string>{"keydown 19 46", "keydown 19 45", "dblclk 19"}));
}

using ListViewColumns = DialogFixture;

TEST_F(ListViewColumns, FormatAlignsTheHeadingAndEveryCellOfTheColumn)
{
    CListCtrl& list = dialog.listView;
    LVITEM row;
    row.mask = LVIF_TEXT;
    row.pszText = "made before the columns";
    ASSERT_EQ(list.InsertItem(row), 0);
    ASSERT_EQ(list.InsertColumn(0, "Player", LVCFMT_LEFT, 100, 0), 0);
    ASSERT_EQ(list.InsertColumn(1, "Frags", LVCFMT_RIGHT, 50, 1), 1);
    ASSERT_EQ(list.InsertColumn(2, "Ping", LVCFMT_CENTER), 2);
    row.iItem = 1;
    row.pszText = "made after them";
    ASSERT_EQ(list.InsertItem(row), 1);

    auto* view = qobject_cast<ListViewWidget*>(Item(kListView));
    auto horizontal = [](const QTreeWidgetItem* item, int column) {
        return qvariant_cast<Qt::Alignment>(item->data(column, Qt::TextAlignmentRole)) &
               Qt::AlignHorizontal_Mask;
    };
    const Qt::Alignment expected[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(horizontal(view->headerItem(), column), expected[column]);
        EXPECT_EQ(horizontal(view->topLevelItem(0), column), expected[column]);
        EXPECT_EQ(horizontal(view->topLevelItem(1), column), expected[column]);
    }
}

TEST_F(ListViewColumns, AColumnThatCannotShowItsOwnSubitemIsRefused)
{
    CListCtrl& list = dialog.listView;
    ASSERT_EQ(list.InsertColumn(0, "Player"), 0);
    ASSERT_EQ(list.InsertColumn(1, "Frags"), 1);
    struct Case
    {
        const char* name;
        int index;
        int format;
        int subItem;
    };
    const Case refused[] = {
        {"in front of a column", 0, LVCFMT_LEFT, -1},
        {"showing an earlier subitem", 2, LVCFMT_LEFT, 0},
        {"showing a later subitem", 2, LVCFMT_LEFT, 3},
        {"with an unknown format", 2, 3, -1},
    };
    for (const Case& test : refused) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(list.InsertColumn(test.index, "Refused", test.format, 40, test.subItem), -1);
    }
    ASSERT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetColumnHeading(0), "Player");
    EXPECT_EQ(list.GetColumnHeading(1), "Frags");

    // An index past the end, or a negative one, adds the column on the right.
    EXPECT_EQ(list.InsertColumn(7, "Ping", LVCFMT_LEFT, 50, 2), 2);
    EXPECT_EQ(list.InsertColumn(-1, "Skin"), 3);
    EXPECT_EQ(list.GetColumnHeading(3), "Skin");
}

class ListViewLook : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        list.InsertColumn(0, "Player", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "Frags", LVCFMT_RIGHT, 60);
        View()->resize(200, 100); // room for every row, for the painting
        for (const char* name : {"Alpha", "Bravo", "Charlie"})
            AddRow(name, "12");
    }

    void AddRow(const std::string& name, const std::string& frags)
    {
        LVITEM row;
        row.mask = LVIF_TEXT;
        row.iItem = list.GetItemCount();
        row.pszText = name;
        list.InsertItem(row);
        row.iSubItem = 1;
        row.pszText = frags;
        list.SetItem(row);
    }

    ListViewWidget* View() { return qobject_cast<ListViewWidget*>(Item(kListView)); }

    // The text colour the view is given for a cell, as #aarrggbb; none when it draws as the
    // theme's text.
    std::optional<std::string> Foreground(int row, int column)
    {
        const QVariant brush = View()->topLevelItem(row)->data(column, Qt::ForegroundRole);
        if (!brush.isValid())
            return std::nullopt;
        return Name(qvariant_cast<QBrush>(brush).color());
    }

    // What a screen reader is told about a cell besides its text.
    std::string AccessibleDescription(int row, int column)
    {
        QAccessibleTableInterface* table = Accessible(kListView)->tableInterface();
        if (!table)
            return "<no table>";
        // The view lays out new rows when the event loop next runs; a reader asks after that.
        if (!RunUntil([&] { return table->rowCount() == list.GetItemCount(); }))
            return "<rows not laid out>";
        QAccessibleInterface* cell = table->cellAt(row, column);
        return cell ? cell->text(QAccessible::Description).toStdString() : "<no cell>";
    }

    static std::string Name(const QColor& color)
    {
        return color.name(QColor::HexArgb).toStdString();
    }
    std::string Placeholder() { return Name(View()->palette().color(QPalette::PlaceholderText)); }

    CListCtrl& list = dialog.listView;
};

TEST_F(ListViewLook, ADimmedRowIsDrawnAndHeardAsSuchInEveryColumnAndNoOtherRowIs)
{
    EXPECT_TRUE(list.SetItemLook(1, RowLook::Dimmed, "spectator"));
    EXPECT_FALSE(list.SetItemLook(3, RowLook::Dimmed, "spectator")); // no such row
    EXPECT_FALSE(list.SetItemLook(-1, RowLook::Dimmed));

    for (int column = 0; column < 2; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(Foreground(1, column), Placeholder());
        EXPECT_EQ(AccessibleDescription(1, column), "spectator");
        for (int other : {0, 2}) {
            EXPECT_EQ(Foreground(other, column), std::nullopt);
            EXPECT_EQ(AccessibleDescription(other, column), "");
        }
    }
    EXPECT_EQ(list.GetItemLook(1), RowLook::Dimmed);
    EXPECT_EQ(list.GetItemLook(0), RowLook::Normal);
    EXPECT_EQ(list.GetItemLook(3), RowLook::Normal);

    // The colour comes from the palette when drawn, so a change of theme reaches the row.
    QPalette palette = View()->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(0x80, 0x40, 0x20));
    View()->setPalette(palette);
    EXPECT_EQ(Foreground(1, 0), "#ff804020");
    // A disabled view greys all its rows itself.
    View()->setEnabled(false);
    EXPECT_EQ(Foreground(1, 0), std::nullopt);
    View()->setEnabled(true);

    EXPECT_TRUE(list.SetItemLook(1, RowLook::Normal));
    EXPECT_EQ(Foreground(1, 0), std::nullopt);
    EXPECT_EQ(AccessibleDescription(1, 0), "");
}

TEST_F(ListViewLook, TheLookMovesWithItsRowAndDeleteAllItemsDropsIt)
{
    ASSERT_TRUE(list.SetItemLook(2, RowLook::Dimmed, "spectator"));
    LVITEM front;
    front.mask = LVIF_TEXT;
    front.iItem = 0;
    front.pszText = "Delta";
    ASSERT_EQ(list.InsertItem(front), 0);

    EXPECT_EQ(list.GetItemText(3, 0), "Charlie");
    EXPECT_EQ(list.GetItemLook(3), RowLook::Dimmed);
    EXPECT_EQ(Foreground(3, 1), Placeholder());
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(list.GetItemLook(row), RowLook::Normal);
        EXPECT_EQ(Foreground(row, 0), std::nullopt);
    }

    ASSERT_TRUE(list.DeleteAllItems());
    AddRow("Echo", "3");
    EXPECT_EQ(list.GetItemLook(0), RowLook::Normal);
    EXPECT_EQ(Foreground(0, 0), std::nullopt);
    EXPECT_EQ(AccessibleDescription(0, 0), "");
}

// The darkest pixel of a row's picture, by lightness: its text's colour where a glyph is solid.
int DarkestLightness(const QImage& picture, const QRect& row)
{
    int darkest = 255;
    const QRect shown = row.intersected(picture.rect());
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x)
            darkest = std::min(darkest, QColor(picture.pixel(x, y)).lightness());
    return darkest;
}

TEST_F(ListViewLook, TheDimmedRowPaintsLighterThanTheOthersButStillShowsItsText)
{
    ASSERT_TRUE(list.SetItemLook(1, RowLook::Dimmed, "spectator"));
    list.SelectItem(-1);
    const QImage picture = View()->viewport()->grab().toImage();

    auto rowRect = [&](int row) { return View()->visualItemRect(View()->topLevelItem(row)); };
    const int background = QColor(picture.pixel(rowRect(0).bottomRight())).lightness();
    const int normal = DarkestLightness(picture, rowRect(0));
    const int dimmed = DarkestLightness(picture, rowRect(1));
    EXPECT_EQ(normal, DarkestLightness(picture, rowRect(2)));
    EXPECT_GT(dimmed, normal);
    EXPECT_LT(dimmed, background); // its text is there to read
}

} // namespace
