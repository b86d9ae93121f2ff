// SPDX-License-Identifier: GPL-2.0-or-later
// The window's own commands in the window menu and the lists' context menus: which entries each
// list offers, the ways a person opens them, an access key of its own for every entry of every
// menu, and the standings entry greyed until there are standings to copy.
#include "DialogDriver.h"
#include "EventLoopWait.h"
#include "MonitorDlgSeam.h"
#include "ShownDialogFixture.h"
#include "framework/Menu.h"
#include "res/ResourceIds.h"
#include "ui/MonitorDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using MenuEntries = std::vector<std::pair<UINT, std::string>>;

// The access key of a menu text: the character after the first '&' that does not stand for a
// literal '&' ("&&"), upper-cased; 0 when the text marks none.
char AccessKey(const std::string& text)
{
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '&')
            continue;
        if (text[at + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
        ++at;
    }
    return 0;
}

// Every entry of a menu has an access key that no other entry of that menu has, so that a
// keyboard user reaches each with one key press.
void ExpectAccessKeysOfTheirOwn(const MenuEntries& entries)
{
    std::map<char, std::string> owners;
    for (const auto& [command, text] : entries) {
        if (command == 0)
            continue;
        const char key = AccessKey(text);
        EXPECT_NE(key, 0) << '"' << text << "\" has no access key";
        const auto [owner, added] = owners.emplace(key, text);
        EXPECT_TRUE(added) << '"' << text << "\" and \"" << owner->second << "\" share " << key;
    }
}

class MonitorMenus : public ShownMainWindowFixture<CMonitorDlg>
{
protected:
    // Opens the list's context menu the way `open` does and gives the command and text of each
    // entry (0 and "" for a separator).
    MenuEntries ContextMenuEntries(int listId, const std::function<void(QWidget&)>& open)
    {
        auto* list = qobject_cast<QAbstractItemView*>(Item(listId));
        open(*list);
        std::unique_ptr<CMenu>& menu = Seam(dialog).contextMenu;
        if (!RunUntil([&menu] { return menu && menu->GetQMenu()->isVisible(); }))
            return {};
        MenuEntries entries = EntriesOf(*menu);
        menu->GetQMenu()->close();
        return entries;
    }

    std::vector<UINT> ContextMenuOf(int listId, const std::function<void(QWidget&)>& open)
    {
        std::vector<UINT> commands;
        for (const auto& [command, text] : ContextMenuEntries(listId, open))
            commands.push_back(command);
        return commands;
    }

    static MenuEntries EntriesOf(const CMenu& menu)
    {
        MenuEntries entries;
        for (int position = 0; position < menu.GetMenuItemCount(); ++position)
            entries.emplace_back(menu.GetMenuItemId(position), menu.GetMenuString(position));
        return entries;
    }

    // What the window system sends on a right click.
    static void RightClick(QWidget& list)
    {
        QWidget* viewport = qobject_cast<QAbstractItemView*>(&list)->viewport();
        const QPoint at(10, 10);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
    }
};

TEST_F(MonitorMenus, EachListOffersItsEntriesByMouseAndKeyboard)
{
    const std::vector<UINT> playerEntries{
        kCopyStandingsCommand, kCopyAddressCommand, kCopyFinalResultCommand, 0,
        kServersCommand,       kFindGameCommand,    kAlertsCommand,          kRecordMatchCommand,
        kTimelineCommand,      kMatchBarCommand,    kQueryPortCommand};
    const std::vector<UINT> infoEntries{kCopyStandingsCommand, kCopyAddressCommand,
                                        kCopyFinalResultCommand};
    EXPECT_EQ(ContextMenuOf(kPlayerListId, RightClick), playerEntries);
    EXPECT_EQ(ContextMenuOf(kInfoListId, RightClick), infoEntries);
    const auto shiftF10 = [](QWidget& list) {
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
    };
    EXPECT_EQ(ContextMenuOf(kPlayerListId, shiftF10), playerEntries);
}

TEST_F(MonitorMenus, EveryEntryOfEveryMenuHasAnAccessKeyOfItsOwn)
{
    {
        SCOPED_TRACE("window menu");
        CMenu* windowMenu = dialog.GetSystemMenu(false);
        ASSERT_GT(windowMenu->GetMenuItemCount(), 7);
        ExpectAccessKeysOfTheirOwn(EntriesOf(*windowMenu));
    }
    for (const int listId : {kPlayerListId, kInfoListId}) {
        SCOPED_TRACE(listId == kPlayerListId ? "player list" : "serverinfo list");
        const MenuEntries entries = ContextMenuEntries(listId, RightClick);
        ASSERT_FALSE(entries.empty());
        ExpectAccessKeysOfTheirOwn(entries);
    }
}

TEST_F(MonitorMenus, CopyStandingsIsGreyedUntilAReplyIsShown)
{
    CMenu* windowMenu = dialog.GetSystemMenu(false);
    const auto openWindowMenu = [this, windowMenu] {
        QTest::keyClick(dialog.GetSafeHwnd(), Qt::Key_Space, Qt::AltModifier);
        const bool opened = RunUntil([windowMenu] { return windowMenu->GetQMenu()->isVisible(); });
        windowMenu->GetQMenu()->close();
        return opened;
    };
    ASSERT_TRUE(openWindowMenu());
    EXPECT_FALSE(windowMenu->IsMenuItemEnabled(kCopyStandingsCommand));
    EXPECT_TRUE(windowMenu->IsMenuItemEnabled(kCopyAddressCommand));
    EXPECT_FALSE(windowMenu->IsMenuItemChecked(kRecordMatchCommand));

    Seam(dialog).standingsServer = WatchedServer{"127.0.0.1", 27500};
    ASSERT_TRUE(openWindowMenu());
    EXPECT_TRUE(windowMenu->IsMenuItemEnabled(kCopyStandingsCommand));
}

} // namespace
