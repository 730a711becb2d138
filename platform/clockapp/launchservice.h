// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_LAUNCHSERVICE_H
#define CLOCKAPP_LAUNCHSERVICE_H

#include <QObject>
#include <QStringList>

namespace ClockApp {

// The application interface that launchers call on "com.tarvik.clock"; its
// path and interface name are the ones VApplicationIfProxy calls.
// This stand-in has no window to raise: it tells whoever runs it.
class LaunchService : public QObject
{
    Q_OBJECT
public:
    static const char *serviceName() { return "com.tarvik.clock"; }

    explicit LaunchService(QObject *parent = nullptr);

public slots:
    Q_SCRIPTABLE void launch();
    Q_SCRIPTABLE void launch(const QStringList &parameters);
};

// Owns the service name on the session bus and answers launch requests until
// SIGINT or SIGTERM. Returns the exit status.
int runLaunchService();

} // namespace ClockApp

#endif
