// SPDX-License-Identifier: GPL-2.0-or-later
// The notification service's two methods we use, GetCapabilities (before each notification, to
// learn whether the body may hold markup) and Notify, called asynchronously.
#include "ui/features/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kCallTimeoutMilliseconds = 5000;

QDBusMessage Call(const QString& service, const QString& method)
{
    return QDBusMessage::createMethodCall(service, kPath, kInterface, method);
}

} // namespace

DesktopNotifier::DesktopNotifier(std::function<void()> askAttention)
    : askAttention(std::move(askAttention))
{}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Notify(const QString& summary, const QString& body)
{
    waiting = Message{summary, body};
    if (!callOnItsWay)
        SendNext();
}

void DesktopNotifier::SendNext()
{
    if (!waiting)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Fail();
        return;
    }
    // Asked every time: another daemon may have taken the name since the last notification, and
    // whether it reads markup in the body is for it to say.
    callOnItsWay = true;
    auto* call = new QDBusPendingCallWatcher(
        bus.asyncCall(Call(kService, QStringLiteral("GetCapabilities")), kCallTimeoutMilliseconds),
        this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopNotifier::OnCapabilities);
}

void DesktopNotifier::OnCapabilities(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    callOnItsWay = false;
    const QDBusPendingReply<QStringList> reply = *call;
    if (reply.isError()) {
        Fail();
        return;
    }
    if (!waiting)
        return;
    // The notification goes to the very daemon that answered, by its unique name, so that the
    // body is escaped for the one that reads it; our id of the last one is a former daemon's.
    const QString answered = reply.reply().service();
    if (answered != service) {
        service = answered;
        replacesId = 0;
    }
    const bool bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
    const Message message = *std::exchange(waiting, std::nullopt);
    QDBusMessage notify = Call(service.isEmpty() ? kService : service, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.tallyhawk.Tallyhawk"));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)); // normal
    notify << QStringLiteral("Tallyhawk") << replacesId << QStringLiteral("tallyhawk")
           << message.summary << (bodyMarkup ? message.body.toHtmlEscaped() : message.body)
           << QStringList() << hints << -1;
    callOnItsWay = true;
    auto* sent = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(notify, kCallTimeoutMilliseconds), this);
    connect(sent, &QDBusPendingCallWatcher::finished, this, &DesktopNotifier::OnNotified);
}

void DesktopNotifier::OnNotified(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    callOnItsWay = false;
    const QDBusPendingReply<unsigned> reply = *call;
    if (reply.isError()) {
        // The service may have gone; whoever answers next starts afresh.
        service.clear();
        replacesId = 0;
        Fail();
        return;
    }
    replacesId = reply.value();
    SendNext();
}

void DesktopNotifier::Fail()
{
    waiting.reset();
    askAttention();
}
