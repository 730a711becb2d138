// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef DRAVO_KALEND_INTERFACE_H
#define DRAVO_KALEND_INTERFACE_H

#include <QDBusAbstractInterface>

namespace Dravo {
namespace Kalend {

// Client side of the time daemon: bound to the daemon's service, object and
// interface on the session bus when constructed. Calls go to the daemon's
// bus name, so any interface, however old, reaches the daemon that owns the
// name now, and a call made while no daemon runs lets the bus start one.
class Interface : public QDBusAbstractInterface
{
    Q_OBJECT
public:
    static const char *serviceName() { return "org.dravo.kalend"; }
    static const char *objectPath() { return "/org/dravo/kalend"; }
    static const char *staticInterfaceName() { return "org.dravo.kalend"; }

    explicit Interface(QObject *parent = nullptr);
    ~Interface() override;
};

} // namespace Kalend
} // namespace Dravo

#endif
