// SPDX-License-Identifier: GPL-2.0-or-later
// The Servers dialog run from the window, and the book kept up to date by the watch.
#include "ui/features/ServersFeature.h"

#include "framework/Wnd.h"
#include "report/ByteText.h"
#include "res/ResourceIds.h"
#include "status/ReadableText.h"
#include "ui/features/ServersDlg.h"

#include <QKeySequence>
#include <QShortcut>
#include <QString>
#include <algorithm>

void ServersFeature::InstallShortcut(QWidget* window)
{
    // Parented to the window, which owns and deletes it; the context limits it to while that
    // window is active.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [this] { RunDialog(); });
}

void ServersFeature::RunDialog()
{
    // Lives only for the modal run; the owner's resolver factory gives each look-up its resolver.
    CServersDlg dialog(book, owner.makeResolver, owner.window);
    // Nested event loop: the watch goes on behind the dialog.
    if (dialog.DoModal() != IDOK || !dialog.ChosenServer())
        return;
    const CServersDlg::Chosen chosen = *dialog.ChosenServer();
    std::optional<TeamSetup> setup;
    // Searched by Name(), "host:port"; a server the book does not hold opens with no setup.
    if (const std::optional<ServerBookEntry> entry = book.Find(chosen.server.Name()))
        setup = entry->teamSetup;
    owner.openServer(chosen.server, chosen.address, setup);
}

void ServersFeature::OnWatchStarted()
{
    // Assigned before the check, so a watch without a name clears the last one and its replies
    // update nothing.
    watchedName = owner.serverNameInFields();
    const std::optional<WatchedServer> server = owner.serverInFields();
    if (!watchedName || !server)
        return;
    book.NoteWatched(*watchedName, server->Text(), std::chrono::system_clock::now());
    // After NoteWatched, because SaveTeamSetup changes only a server the book already holds.
    book.SaveTeamSetup(*watchedName, owner.teamSetup());
}

void ServersFeature::OnStandingsShown(const AnsweredReply& reply)
{
    if (!watchedName)
        return;
    const StatusModel& model = reply.standings.model;
    const std::string hostname = ReadableTextUtf8(ServerHostname(model.serverInfo));
    // An empty server counts 0 players, and a negative count is held at 0.
    const int players = model.serverEmpty ? 0 : std::max(model.playerCount, 0);
    // The book writes only when these values differ from what it holds, so every reply may call
    // it.
    book.NoteServerState(*watchedName, hostname, players,
                         ServerInfoNumber(model.serverInfo, "maxclients"));
}

void ServersFeature::OnWatchStopped()
{
    if (!watchedName)
        return;
    // Teams typed during the watch are this server's too.
    book.SaveTeamSetup(*watchedName, owner.teamSetup());
    watchedName.reset();
}
