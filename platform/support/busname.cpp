// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "busname.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>

namespace PlatformSupport {

namespace {

const char localPath[] = "/org/freedesktop/DBus/Local";
const char localInterface[] = "org.freedesktop.DBus.Local";

// DBUS_NAME_FLAG_DO_NOT_QUEUE, and neither allowing nor asking replacement.
const uint doNotQueue = 0x4;
const uint primaryOwner = 1;

} // namespace

BusNameResult ownBusName(const QDBusConnection &connection, const QString &name, QString *busError)
{
    QDBusConnectionInterface *bus = connection.interface();
    if (!bus || !connection.isConnected()) {
        if (busError)
            *busError = QStringLiteral("not connected to a bus");
        return BusNameResult::Failed;
    }
    // Not a blocking call: QtDBus 5 can leave one waiting for good when the
    // bus goes while it is under way (a session that ends as a service
    // starts). The bus's end ends this wait too. Socket notifiers wait: a
    // termination signal is handled by the loop that the caller runs next.
    QEventLoop loop;
    QDBusConnection watched(connection);
    watched.connect(QString(), QLatin1String(localPath), QLatin1String(localInterface),
                    QStringLiteral("Disconnected"), &loop, SLOT(quit()));
    QDBusPendingReply<uint> reply = bus->asyncCall(QStringLiteral("RequestName"), name, doNotQueue);
    QDBusPendingCallWatcher watcher(reply);
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (connection.isConnected() && !reply.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    watched.disconnect(QString(), QLatin1String(localPath), QLatin1String(localInterface),
                       QStringLiteral("Disconnected"), &loop, SLOT(quit()));
    if (!reply.isFinished()) {
        if (busError)
            *busError = QStringLiteral("the bus went before it answered");
        return BusNameResult::Failed;
    }
    if (reply.isError()) {
        if (busError)
            *busError = reply.error().message();
        return BusNameResult::Failed;
    }
    return reply.value() == primaryOwner ? BusNameResult::Owned : BusNameResult::Taken;
}

} // namespace PlatformSupport
