// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_DAEMONREFUSALS_H
#define CLOCKWINDOW_DAEMONREFUSALS_H

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>

namespace ClockWindow {

// Why the time daemon refused a change. The clock's store answers a failed
// add, replace or cancel with -1 or false and keeps the D-Bus error to its
// log; the bus connection announces every failed call with its error,
// shortly after the caller has seen the failure. This passes on those of the
// daemon's changing calls.
class DaemonRefusals : public QObject
{
    Q_OBJECT
public:
    explicit DaemonRefusals(const QDBusConnection &bus, QObject *parent = nullptr);

    // Whether a failed call is one of the daemon's changes.
    static bool isChange(const QDBusMessage &call);

signals:
    // method: "add_event", "replace_event" or "cancel".
    void refused(const QString &method, const QDBusError &error);

private slots:
    void onCallFailed(const QDBusError &error, const QDBusMessage &call);
};

} // namespace ClockWindow

#endif
