// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_BUSEND_H
#define CLOCKWINDOW_BUSEND_H

#include <QDBusConnection>
#include <QObject>

namespace ClockWindow {

// Tells when a bus connection has gone: the bus daemon ended or dropped us.
// The clock lives for its session; with the session's bus gone nobody can
// reach it any more.
class BusEnd : public QObject
{
    Q_OBJECT
public:
    explicit BusEnd(const QDBusConnection &bus, QObject *parent = nullptr);

signals:
    void ended();

private slots:
    void onDisconnected();
};

} // namespace ClockWindow

#endif
