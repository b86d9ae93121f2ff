// SPDX-License-Identifier: GPL-2.0-or-later
// Sharing what the window shows: the standings and the server's address on the clipboard, and
// the Observe button, which opens the server in the person's QuakeWorld client.
#include "ui/features/ShareFeature.h"

#include "framework/MessageBox.h"
#include "ui/features/ServerUrl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace {

constexpr const char* kObserveNotice =
    "This is Gonna Be an Observe Game Option when I get around to it -Vesk";

// Takes Ctrl+C (the platform's copy keys) from the widget it filters before the widget's own
// handling, which would copy the current cell's text.
class CopyKeyFilter : public QObject
{
public:
    CopyKeyFilter(QObject* parent, std::function<void()> copy)
        : QObject(parent), copy(std::move(copy))
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool copyKey =
            (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
        if (!copyKey)
            return QObject::eventFilter(watched, event);
        // An accepted override keeps the keys from every shortcut: they come as a key press.
        if (event->type() == QEvent::KeyPress)
            copy();
        event->accept();
        return true;
    }

private:
    std::function<void()> copy;
};

void ShowObserveNotice()
{
    // Nested event loop: the watch cycle goes on while the notice is open.
    AfxMessageBox(kObserveNotice);
}

} // namespace

ShareFeature::ShareFeature(const FeatureOwner& owner) : owner(owner)
{}

void ShareFeature::InstallCopyKey(QWidget* playerList)
{
    // The filter belongs to the list and ends with it.
    playerList->installEventFilter(new CopyKeyFilter(playerList, [this] { CopyStandings(); }));
}

void ShareFeature::OnStandingsShown(const AnsweredReply& reply)
{
    shownReply = reply;
}

bool ShareFeature::CanCopyStandings() const
{
    // Copying copies what the window shows, so there must be standings on screen.
    return owner.shownServer().has_value();
}

bool ShareFeature::CanCopyServerAddress() const
{
    return owner.serverInFields().has_value();
}

void ShareFeature::CopyStandings()
{
    // The menus grey the entry without standings; Ctrl+C does nothing then.
    if (!owner.shownServer() || !shownReply)
        return;
    QGuiApplication::clipboard()->setMimeData(StandingsMimeData(*shownReply).release());
}

void ShareFeature::CopyServerAddress()
{
    if (const std::optional<WatchedServer> server = owner.serverInFields())
        QGuiApplication::clipboard()->setMimeData(
            ServerAddressMimeData(server->host, server->port).release());
}

void ShareFeature::Observe()
{
    const std::optional<WatchedServer> server = owner.serverInFields();
    const std::optional<QUrl> url =
        server ? ServerUrl(server->host, server->port, QStringLiteral("/observe")) : std::nullopt;
    if (!url) {
        ShowObserveNotice();
        return;
    }
    if (!observeLauncher)
        observeLauncher = std::make_unique<ObserveLauncher>(ShowObserveNotice);
    observeLauncher->Open(*url);
}
