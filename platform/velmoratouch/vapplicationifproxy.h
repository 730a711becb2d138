// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VAPPLICATIONIFPROXY_H
#define VAPPLICATIONIFPROXY_H

#include <QDBusAbstractInterface>
#include <QDBusPendingReply>
#include <QStringList>

// Proxy of the application interface that every launchable application
// exports on the session bus under its own service name.
class VApplicationIfProxy : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    static const char *staticInterfaceName() { return "com.velmora.Application"; }
    static const char *objectPath() { return "/com/velmora/Application"; }

    VApplicationIfProxy(const QString &service, QObject *parent = nullptr);
    ~VApplicationIfProxy() override;

public slots:
    // Asks the application to come up; returns at once.
    QDBusPendingReply<> launch();
    QDBusPendingReply<> launch(const QStringList &parameters);
};

#endif
