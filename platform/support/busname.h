// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef PLATFORMSUPPORT_BUSNAME_H
#define PLATFORMSUPPORT_BUSNAME_H

#include <QDBusConnection>
#include <QString>

namespace PlatformSupport {

enum class BusNameResult {
    Owned,
    Taken,  // another connection owns it
    Failed, // the bus did not answer; busError says why
};

// Asks for the name in one call, neither queueing for it nor taking it over:
// of two programs started at once exactly one gets it, and the other knows at
// once. (Asking whether the name is free first leaves a gap between question
// and registration.)
BusNameResult ownBusName(const QDBusConnection &connection, const QString &name, QString *busError = nullptr);

} // namespace PlatformSupport

#endif
