// SPDX-License-Identifier: GPL-2.0-or-later
// A stand-in for the desktop's notification service on the test's private session bus (the test
// program runs under dbus-run-session): it answers GetCapabilities and Notify and records every
// Notify.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

// Answers the desktop notification interface on a session bus connection of its own, so a test can
// see what the program sends. The constructor registers the object path and then claims the
// well-known name; Registered tells whether both succeeded, and the destructor releases them in
// reverse order and closes the named connection. handleMessage answers GetCapabilities with body,
// adding body-markup when the constructor was asked for it, and records each Notify before
// replying with an id.
inline const QString kServiceName = QStringLiteral("org.freedesktop.Notifications");

struct NotifyCall
{
    QString appName;
    unsigned replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    QVariantMap hints;
};

// The notification service, on a bus connection of its own.
class NotificationService : public QDBusVirtualObject
{
public:
    explicit NotificationService(bool bodyMarkup)
        : connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                   QStringLiteral("test-notification-service"))),
          bodyMarkup(bodyMarkup)
    {
        // The && skips claiming the name when the object path cannot be registered, so either
        // failure leaves registered false.
        registered = connection.registerVirtualObject(
                         QStringLiteral("/org/freedesktop/Notifications"), this) &&
                     connection.registerService(kServiceName);
    }
    ~NotificationService() override
    {
        connection.unregisterService(kServiceName);
        connection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        // The name must match the one given to connectToBus, so this closes exactly the connection
        // the constructor opened.
        QDBusConnection::disconnectFromBus(QStringLiteral("test-notification-service"));
    }

    bool Registered() const { return registered; }
    const std::vector<NotifyCall>& Calls() const { return calls; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override
    {
        if (message.member() == QStringLiteral("GetCapabilities")) {
            QStringList capabilities{QStringLiteral("body")};
            if (bodyMarkup)
                capabilities << QStringLiteral("body-markup");
            bus.send(message.createReply(QVariant(capabilities)));
            return true;
        }
        if (message.member() == QStringLiteral("Notify")) {
            const QList<QVariant> arguments = message.arguments();
            NotifyCall call;
            call.appName = arguments.value(0).toString();
            call.replacesId = arguments.value(1).toUInt();
            call.icon = arguments.value(2).toString();
            call.summary = arguments.value(3).toString();
            call.body = arguments.value(4).toString();
            // Argument 5, the actions list, is not read; argument 6 holds the hints as a D-Bus
            // dictionary, hence qdbus_cast.
            call.hints = qdbus_cast<QVariantMap>(arguments.value(6));
            calls.push_back(call);
            // A replacing call gets its own id back; otherwise ids count up from 41, e.g. the
            // third Notify gets 43 because calls already holds it.
            const unsigned id =
                call.replacesId != 0 ? call.replacesId : 40 + unsigned(calls.size());
            bus.send(message.createReply(QVariant::fromValue(id)));
            return true;
        }
        // Any other member is reported as not handled.
        return false;
    }

private:
    QDBusConnection connection;
    bool bodyMarkup;
    bool registered = false;
    std::vector<NotifyCall> calls;
};
