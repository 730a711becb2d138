// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "vapplicationifproxy.h"

#include <QDBusConnection>

// The interface name is given up front, so QtDBus never introspects the
// service: constructing the proxy must not block on an application that is
// not running.
VApplicationIfProxy::VApplicationIfProxy(const QString &service, QObject *parent)
    : QDBusAbstractInterface(service, QString::fromLatin1(objectPath()), staticInterfaceName(),
                             QDBusConnection::sessionBus(), parent)
{
}

VApplicationIfProxy::~VApplicationIfProxy() = default;

QDBusPendingReply<> VApplicationIfProxy::launch()
{
    return asyncCall(QStringLiteral("launch"));
}

QDBusPendingReply<> VApplicationIfProxy::launch(const QStringList &parameters)
{
    return asyncCall(QStringLiteral("launch"), parameters);
}
