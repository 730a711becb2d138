// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef DRAVO_KALEND_INTERFACE_H
#define DRAVO_KALEND_INTERFACE_H

#include <QDBusAbstractInterface>

namespace Dravo {
namespace Kalend {

// Client side of the time daemon: bound to the daemon's service, object and
// interface when constructed, on the session bus or, for interfaces made in a
// run of reads, over the daemon's direct connection (see the source).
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
