// SPDX-License-Identifier: GPL-2.0-or-later
// The Find a Game window made from the monitor dialog, and what its rows lead to.
#include "ui/features/FindGameFeature.h"

#include "framework/MessageBox.h"
#include "framework/Wnd.h"
#include "net/HostLookup.h"
#include "status/ServerAddressText.h"
#include "ui/features/ServerBook.h"
#include "ui/features/ServerToOpen.h"
#include "ui/features/ServerUrl.h"

#include <QApplication>

namespace {

// Holds a row's server both as the name to open and as the numeric address to watch, so opening it
// needs no look-up.
struct RowServer
{
    ServerToOpen server;
    in_addr address;
};

// The row's "a.b.c.d:port", as the sweep wrote it.
std::optional<RowServer> ServerOfRow(const ServerSummary& row)
{
    const auto split = SplitServerAddress(row.address);
    // A row with no port, or with port 0, leads nowhere.
    if (!split || !split->port)
        return std::nullopt;
    // Only a numeric IPv4 host passes. For a row with a name or any other address, Watch and
    // Observe do nothing.
    const std::optional<in_addr> address = NumericIpv4(split->host);
    if (!address)
        return std::nullopt;
    return RowServer{{split->host, *split->port}, *address};
}

} // namespace

FindGameFeature::FindGameFeature(const FeatureOwner& owner) : owner(owner)
{}

FindGameFeature::~FindGameFeature()
{
    // The window may already be gone with the owner's widget. The QPointer then holds null, and
    // deleting it does nothing.
    delete window.data();
}

void FindGameFeature::Show()
{
    // This is taken before the window is made, so Refresh runs only for a new window and a window
    // shown again keeps its rows.
    const bool made = !window;
    if (made) {
        window =
            new FindGameWindow({
                                   .watch = [this](const ServerSummary& row) { Watch(row); },
                                   .observe = [this](const ServerSummary& row) { Observe(row); },
                                   .notify = [this](const QString& summary,
                                                    const QString& body) { Notify(summary, body); },
                                   .makeResolver = owner.makeResolver,
                               },
                               owner.window->GetSafeHwnd());
        // An empty list leaves the window with its own default masters.
        if (!masters.empty())
            window->SetMasters(masters);
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (made)
        window->Refresh();
}

void FindGameFeature::Watch(const ServerSummary& row)
{
    const std::optional<RowServer> chosen = ServerOfRow(row);
    if (!chosen)
        return;
    // This is the book's team setup if the book has an entry under the row's name; otherwise none
    // is passed to openServer.
    std::optional<TeamSetup> setup;
    if (const std::optional<ServerBookEntry> entry = ServerBook().Find(chosen->server.Name()))
        setup = entry->teamSetup;
    owner.openServer(chosen->server, chosen->address, setup);
}

void FindGameFeature::Observe(const ServerSummary& row)
{
    const std::optional<RowServer> chosen = ServerOfRow(row);
    const std::optional<QUrl> url =
        chosen ? ServerUrl(chosen->server.host, chosen->server.port, QStringLiteral("/observe"))
               : std::nullopt;
    if (!url)
        return;
    if (!observeLauncher)
        observeLauncher = std::make_unique<ObserveLauncher>([] {
            // Nested event loop: the watch and the window's round go on while the box is open.
            AfxMessageBox("No QuakeWorld client on this desktop opens qw:// links.");
        });
    observeLauncher->Open(*url);
}

void FindGameFeature::Notify(const QString& summary, const QString& body)
{
    if (!notifier)
        notifier = std::make_unique<DesktopNotifier>([this] {
            if (window)
                QApplication::alert(window);
        });
    notifier->Notify(summary, body);
}
