// SPDX-License-Identifier: GPL-2.0-or-later
// The Servers dialog: the address box, the look-up of a name, and the list of recent and
// favourite servers with its keys.
#include "ui/features/ServersDlg.h"

#include "framework/DataExchange.h"
#include "framework/Text.h"
#include "report/LocalTime.h"
#include "res/ResourceIds.h"

#include <QString>
#include <QWidget>

namespace {

// Shown in the status line when the dialog opens, before any press has something to report.
constexpr const char* kHint =
    "A name or an IPv4 address, HOST:PORT or a qw:// link; port 27500 when none is given.";

// Book texts are UTF-8; the framework's controls take the window's 8-bit text.
std::string WindowText(const std::string& utf8)
{
    // The UTF-8 bytes become a QString first; the framework's ToBytes then gives the window's
    // 8-bit text.
    return ToBytes(QString::fromStdString(utf8));
}

// Blank when players were never seen; "12/16" with maxclients known, "12" without it.
std::string PlayersText(const ServerBookEntry& entry)
{
    if (!entry.players)
        return {};
    return std::to_string(*entry.players) +
           (entry.maxClients ? "/" + std::to_string(*entry.maxClients) : std::string());
}

} // namespace

CServersDlg::CServersDlg(ServerBook& book, MakeResolver makeResolver, CWnd* parent)
    : CDialog(kServersDialogId, parent), book(book), makeResolver(std::move(makeResolver))
{}

CServersDlg::~CServersDlg() = default;

void CServersDlg::DoDataExchange(CDataExchange& dx)
{
    CDialog::DoDataExchange(dx);
    ExchangeControl(dx, kServerListId, serverList);
    ExchangeText(dx, kServerAddressEditId, addressText);
}

const MessageMap& CServersDlg::GetMessageMap() const
{
    // Enter presses IDOK, so OnOpen serves the key and the button alike; Delete in the list goes
    // through OnListKeyDown to OnRemove.
    static const MessageRoute routes[] = {
        OnNotify<&CServersDlg::OnOpen>(BN_CLICKED, IDOK),
        OnNotify<&CServersDlg::OnFavourite>(BN_CLICKED, kFavouriteButtonId),
        OnNotify<&CServersDlg::OnRemove>(BN_CLICKED, kRemoveServerButtonId),
        OnControlNotify<&CServersDlg::OnListDoubleClick>(NM_DBLCLK, kServerListId),
        OnControlNotify<&CServersDlg::OnListKeyDown>(LVN_KEYDOWN, kServerListId),
    };
    static const MessageMap map{routes, &CDialog::GetMessageMap()};
    return map;
}

bool CServersDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The cells written in FillList follow this column order: Name, Players, Address, Watched
    // after the Server column.
    serverList.InsertColumn(0, "Server", LVCFMT_LEFT, 165, 0);
    serverList.InsertColumn(1, "Name", LVCFMT_LEFT, 135, 1);
    serverList.InsertColumn(2, "Players", LVCFMT_LEFT, 55, 2);
    serverList.InsertColumn(3, "Address", LVCFMT_LEFT, 105, 3);
    serverList.InsertColumn(4, "Watched", LVCFMT_LEFT, 125, 4);
    ShowStatus(kHint);
    FillList();
    return true;
}

void CServersDlg::FillList(const std::string& selectName)
{
    // Read afresh on every fill, so row N of the list is always entries[N], which SelectedEntry
    // relies on.
    entries = book.Entries();
    serverList.DeleteAllItems();
    // The first row by default; -1, no selection, when the book is empty.
    int selected = entries.empty() ? -1 : 0;
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const ServerBookEntry& entry = entries[static_cast<std::size_t>(row)];
        // A star before a favourite's name; a screen reader hears the row's note instead.
        LVITEM item;
        item.mask = LVIF_TEXT;
        item.iItem = row;
        // The star is only in the shown text; the entry keeps the plain name that Open reads.
        item.pszText = WindowText((entry.favourite ? "* " : "") + entry.name);
        serverList.InsertItem(item);
        // A default lastWatched, the clock's epoch, shows as a blank Watched cell.
        const std::string cells[] = {WindowText(entry.hostname), PlayersText(entry), entry.address,
                                     entry.lastWatched.time_since_epoch().count() == 0
                                         ? std::string()
                                         : FormatLocalDateTime(entry.lastWatched)};
        for (int column = 1; column <= 4; ++column) {
            item.iSubItem = column;
            item.pszText = cells[column - 1];
            serverList.SetItem(item);
        }
        if (entry.favourite)
            serverList.SetItemLook(row, RowLook::Normal, "favourite");
        // An empty selectName matches no row, since the book keeps no empty name.
        if (entry.name == selectName)
            selected = row;
    }
    serverList.SelectItem(selected);
}

std::optional<ServerBookEntry> CServersDlg::SelectedEntry() const
{
    const int row = serverList.GetSelectedItem();
    // A row outside entries, or no selection (-1), gives nothing.
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return std::nullopt;
    return entries[static_cast<std::size_t>(row)];
}

void CServersDlg::ShowStatus(const std::string& text)
{
    if (CWnd* status = GetDlgItem(kServersStatusId))
        status->SetWindowText(text);
}

void CServersDlg::OnOpen()
{
    // Copies the box's text into addressText.
    UpdateData(Direction::Save);
    const QWidget* list = GetDlgItemWidget(kServerListId);
    const bool fromList = list != nullptr && list->hasFocus();
    // A box of blanks counts as empty; with no row selected either, the box is still read, and its
    // error is shown.
    if (fromList || addressText.find_first_not_of(" \t") == std::string::npos) {
        if (const std::optional<ServerBookEntry> entry = SelectedEntry()) {
            // The row's name goes through ReadServerToOpen again, like typed text.
            Open(entry->name);
            return;
        }
    }
    Open(addressText);
}

void CServersDlg::OnListDoubleClick(const NMHDR&)
{
    if (const std::optional<ServerBookEntry> entry = SelectedEntry())
        Open(entry->name);
}

void CServersDlg::OnListKeyDown(const NMHDR& header)
{
    if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE)
        OnRemove();
}

void CServersDlg::OnFavourite()
{
    const std::optional<ServerBookEntry> entry = SelectedEntry();
    if (!entry)
        return;
    // Toggled from the value read at the last fill; the refill then finds the row where its new
    // group puts it.
    book.SetFavourite(entry->name, !entry->favourite);
    FillList(entry->name);
    // Worded from the old value: a favourite before the press is none now.
    ShowStatus(entry->favourite ? entry->name + " is no longer a favourite."
                                : entry->name + " is a favourite: it stays at the top.");
}

void CServersDlg::OnRemove()
{
    const std::optional<ServerBookEntry> entry = SelectedEntry();
    if (!entry)
        return;
    // Taken before the refill: removing the last of 5 rows selects min(4, 3) = 3, and an emptied
    // list gets -1, no selection.
    const int row = serverList.GetSelectedItem();
    book.Remove(entry->name);
    FillList();
    serverList.SelectItem(std::min(row, serverList.GetItemCount() - 1));
    ShowStatus(entry->name + " was removed from the list.");
}

void CServersDlg::Open(const std::string& text)
{
    ::Result<ServerToOpen> server = ReadServerToOpen(text);
    if (!server) {
        // Dropping the look-up under way, as a new press does, keeps an older answer from ending
        // the dialog behind this error.
        resolver.reset();
        ShowStatus(server.Error());
        return;
    }
    // A dotted address needs no look-up: the dialog ends at once.
    if (const std::optional<in_addr> numeric = NumericIpv4(server->host)) {
        chosen = Chosen{*server, *numeric};
        EndDialog(IDOK);
        return;
    }
    ShowStatus("Looking up " + server->host + "...");
    // A new press replaces a look-up under way: its answer never comes.
    resolver = makeResolver();
    // The server is copied into the callback, since the local Result ends before the answer comes.
    resolver->Start(server->host, [this, opened = *server](const HostLookupAnswer& answer) {
        OnLookedUp(opened, answer);
    });
}

void CServersDlg::OnLookedUp(const ServerToOpen& server, const HostLookupAnswer& answer)
{
    if (answer.address) {
        chosen = Chosen{server, *answer.address};
        EndDialog(IDOK);
        return;
    }
    // Addresses without an IPv4 one are IPv6 only.
    if (!answer.addresses.empty()) {
        ShowStatus("Tallyhawk watches IPv4 servers; " + server.host +
                   " has IPv6 addresses only. tallyhawk-query asks IPv6 servers.");
        return;
    }
    // An empty failure text with no address at all reads as "no IPv4 address".
    ShowStatus("Could not look up " + server.host + ": " +
               (answer.failure.empty() ? "no IPv4 address" : answer.failure) + ".");
}
