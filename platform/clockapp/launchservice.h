// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_LAUNCHSERVICE_H
#define CLOCKAPP_LAUNCHSERVICE_H

#include <QObject>
#include <QStringList>
#include <QVariantMap>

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

// The time daemon's hand-over of a ringing alarm, on /org/dravo/kalend/Client.
// Without a window or sound here, a ring is a line on the output that says
// how to answer it from a terminal; taken, not refused, so that it rings on
// and snoozes by itself as the daemon's settings say, and a watcher of the
// service's log sees it.
class RingLog : public QObject
{
    Q_OBJECT
public:
    explicit RingLog(QObject *parent = nullptr);

public slots:
    void ring(uint cookie, const QVariantMap &attributes, qlonglong due);
    void stop(uint cookie, const QString &state);
};

// Owns the service name on the session bus and answers launch requests and
// rings until SIGINT or SIGTERM. Returns the exit status.
int runLaunchService();

} // namespace ClockApp

#endif
