// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace DesktopNotice {

namespace {

    // The notification service's well-known bus name; the Notify call below also uses it as the
    // interface name.
    const QString Service = QStringLiteral("org.freedesktop.Notifications");
    const QString Path = QStringLiteral("/org/freedesktop/Notifications");
    // How long show blocks waiting for the service to answer before the call counts as failed.
    constexpr int TimeoutMs = 3000;
    // A named connection of its own, not the shared session bus, so that sessionBus can drop it by
    // this name when it fails and connect anew at the next call.
    const QString ConnectionName = QStringLiteral("ostrel-notices");

    // The session bus as the environment names it now; a failed attempt is dropped so that a bus that comes
    // later is found.
    QDBusConnection sessionBus()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, ConnectionName);
        if (!bus.isConnected())
            QDBusConnection::disconnectFromBus(ConnectionName);
        return bus;
    }

} // namespace

bool available()
{
    QDBusConnection bus = sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A service that is not running but is listed as activatable counts as well, since a call to
    // it makes the bus start it.
    if (bus.interface()->isServiceRegistered(Service))
        return true;
    const QDBusReply<QStringList> startable = bus.interface()->activatableServiceNames();
    return startable.isValid() && startable.value().contains(Service);
}

bool show(const QString& summary, const QString& body)
{
    if (!available())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("org.ostrel.Ostrel"));
    hints.insert(QStringLiteral("category"), QStringLiteral("x-ostrel.expiry"));
    // Notify's arguments in order: application name, replaces-id 0 (a new notice), icon, summary,
    // body, no actions, the hints, and expire timeout -1 (the server's default).
    call << QStringLiteral("Ostrel") << uint(0) << QStringLiteral("org.ostrel.Ostrel") << summary << body
         << QStringList() << hints << int(-1);
    // Blocks for at most TimeoutMs; an error reply or a timeout gives a type other than
    // ReplyMessage, so false.
    const QDBusMessage reply = sessionBus().call(call, QDBus::Block, TimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace DesktopNotice
