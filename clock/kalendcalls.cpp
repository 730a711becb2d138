// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "kalendcalls.h"

namespace Clock {

// Every call goes out with exactly the daemon's arguments: a cookie is
// always sent as its 32 bits read unsigned, so -1 travels as 4294967295.

QDBusPendingCall query_async(Dravo::Kalend::Interface &daemon, const QMap<QString, QVariant> &criteria)
{
    // A map wrapped in a plain QVariant travels as a{sv}, which the daemon expects.
    return daemon.asyncCall(QStringLiteral("query"), QVariant(criteria));
}

QDBusPendingCall add_event_async(Dravo::Kalend::Interface &daemon, const Dravo::Kalend::Event &event)
{
    return daemon.asyncCall(
        QStringLiteral("add_event"),
        event.dbus_output("QDBusPendingCall Dravo::Kalend::Interface::add_event_async(const Dravo::Kalend::Event&)"));
}

QDBusPendingCall replace_event_async(Dravo::Kalend::Interface &daemon, const Dravo::Kalend::Event &event,
                                     uint32_t oldCookie)
{
    return daemon.asyncCall(
        QStringLiteral("replace_event"),
        event.dbus_output(
            "QDBusPendingCall Dravo::Kalend::Interface::replace_event_async(const Dravo::Kalend::Event&, uint32_t)"),
        QVariant::fromValue<uint>(oldCookie));
}

QDBusPendingCall cancel_async(Dravo::Kalend::Interface &daemon, uint32_t cookie)
{
    return daemon.asyncCall(QStringLiteral("cancel"), QVariant::fromValue<uint>(cookie));
}

QDBusPendingCall query_attributes_async(Dravo::Kalend::Interface &daemon, uint32_t cookie)
{
    return daemon.asyncCall(QStringLiteral("query_attributes"), QVariant::fromValue<uint>(cookie));
}

} // namespace Clock
