// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "busend.h"

#include <QString>

namespace ClockWindow {

BusEnd::BusEnd(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
{
    // The bus library hands every connection that ends a "Disconnected"
    // signal of its own local interface; QtDBus passes it on like any other.
    QDBusConnection(bus).connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                                 QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"), this,
                                 SLOT(onDisconnected()));
}

void BusEnd::onDisconnected()
{
    emit ended();
}

} // namespace ClockWindow
