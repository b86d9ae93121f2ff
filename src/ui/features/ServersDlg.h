// SPDX-License-Identifier: GPL-2.0-or-later
// CServersDlg: the "Servers" dialog (template 130), run modally by the Servers feature: a box for
// a server in any form players write one, and the recent and favourite servers. Open (Enter, a
// double click on a row) looks the server's name up without blocking the window and ends the
// dialog once it has an IPv4 address; a failure is told in the dialog. Favourite marks a row,
// Remove (Delete) forgets one. It exists only while it runs.
#pragma once

#include "framework/Dialog.h"
#include "framework/ListCtrl.h"
#include "net/HostResolver.h"
#include "ui/features/ServerBook.h"
#include "ui/features/ServerToOpen.h"

#include <functional>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <vector>

class CServersDlg : public CDialog
{
public:
    using MakeResolver = std::function<std::unique_ptr<HostResolver>()>;

    // `book` outlives the dialog; `makeResolver` gives the resolver of each look-up.
    CServersDlg(ServerBook& book, MakeResolver makeResolver, CWnd* parent = nullptr);
    ~CServersDlg() override;

    struct Chosen
    {
        ServerToOpen server;
        in_addr address{};
    };
    // The server to open and its address, after IDOK.
    const std::optional<Chosen>& ChosenServer() const { return chosen; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    const MessageMap& GetMessageMap() const override;

private:
    // Enter, or Open: the row when the list has the focus or the box is empty, else the box.
    void OnOpen();
    void OnFavourite();
    void OnRemove();
    void OnListDoubleClick(const NMHDR& header);
    void OnListKeyDown(const NMHDR& header);

    // Reads `text` and opens its server, or says what is wrong with it.
    void Open(const std::string& text);
    void OnLookedUp(const ServerToOpen& server, const HostLookupAnswer& answer);
    void ShowStatus(const std::string& text);
    // Fills the list from the book and selects the row of `selectName`, if any, else the first.
    void FillList(const std::string& selectName = {});
    // The book's entry of the selected row, or nothing.
    std::optional<ServerBookEntry> SelectedEntry() const;

    ServerBook& book;
    MakeResolver makeResolver;
    std::unique_ptr<HostResolver> resolver; // the look-up under way, if any
    std::vector<ServerBookEntry> entries;   // the list's rows, top to bottom
    CListCtrl serverList;
    std::string addressText;
    std::optional<Chosen> chosen;
};
