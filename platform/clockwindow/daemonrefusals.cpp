// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "daemonrefusals.h"

#include <kalendinterface.h>

#include <QDBusConnectionInterface>

namespace ClockWindow {

// When the connection has no bus interface, nothing is connected and refused is never emitted.
DaemonRefusals::DaemonRefusals(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
{
    if (QDBusConnectionInterface *busInterface = bus.interface())
        connect(busInterface, &QDBusConnectionInterface::callWithCallbackFailed, this, &DaemonRefusals::onCallFailed);
}

bool DaemonRefusals::isChange(const QDBusMessage &call)
{
    // Only method calls on the time daemon's interface can count; signals, replies and calls to
    // other interfaces return false before the member is read.
    if (call.type() != QDBusMessage::MethodCallMessage
        || call.interface() != QLatin1String(Dravo::Kalend::Interface::staticInterfaceName()))
        return false;
    const QString method = call.member();
    return method == QLatin1String("add_event") || method == QLatin1String("replace_event")
        || method == QLatin1String("cancel");
}

void DaemonRefusals::onCallFailed(const QDBusError &error, const QDBusMessage &call)
{
    // Any other failed call is dropped here without a signal.
    if (isChange(call))
        emit refused(call.member(), error);
}

} // namespace ClockWindow
