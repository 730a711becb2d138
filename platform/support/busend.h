// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef PLATFORMSUPPORT_BUSEND_H
#define PLATFORMSUPPORT_BUSEND_H

#include <QDBusConnection>
#include <QString>

namespace PlatformSupport {

// A service lives as long as the session it serves: when the connection to
// its bus is lost (the bus ended with its session, or was killed), the
// application's event loop ends with exit status 0 after one line on
// standard error, "<program>: the session bus has gone; ending". A service
// left running would keep its store, its pipes and its timers for a session
// that no longer exists. Call once the application object exists; false
// when the connection never came up. A bus that went before the watch was
// in place ends the loop all the same.
bool quitWhenBusEnds(const QDBusConnection &bus, const QString &program);

// For a start-up step that failed, and once more just before the event
// loop runs: true, after the same line (said once per process), when the
// bus has gone (the session ended while the service started), which is an
// end like any other and no error.
bool startEndedWithBus(const QDBusConnection &bus, const QString &program);

} // namespace PlatformSupport

#endif
