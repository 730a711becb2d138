// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "busname.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace PlatformSupport {

BusNameResult ownBusName(const QDBusConnection &connection, const QString &name, QString *busError)
{
    // interface() yields null without a bus connection, which is reported as Failed with a fixed
    // reason.
    QDBusConnectionInterface *bus = connection.interface();
    if (!bus) {
        if (busError)
            *busError = QStringLiteral("not connected to a bus");
        return BusNameResult::Failed;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus->registerService(name, QDBusConnectionInterface::DontQueueService,
                             QDBusConnectionInterface::DontAllowReplacement);
    // An invalid reply means the call itself failed; the bus error message is copied out only when
    // busError is given.
    if (!reply.isValid()) {
        if (busError)
            *busError = reply.error().message();
        return BusNameResult::Failed;
    }
    // Every reply other than ServiceRegistered counts as Taken, since the request neither queues
    // nor replaces an owner.
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? BusNameResult::Owned
                                                                         : BusNameResult::Taken;
}

} // namespace PlatformSupport
