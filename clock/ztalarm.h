// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCK_ZTALARM_H
#define CLOCK_ZTALARM_H

#include "clock_export.h"

#include <QList>

#include "kalendevent.h"
#include "kalendinterface.h"
#include "ztalarmevent.h"

namespace Clock {

// The clock's alarm store: a thin, synchronous layer over the time daemon.
class CLOCK_EXPORT ZtAlarm
{
public:
    ZtAlarm();
    ~ZtAlarm();

    ZtAlarmEvent get(const long &cookie);
    QList<long> query(bool &failed);
    // Enabled alarms first by next trigger, then disabled ones by time of
    // day. Returns true when the daemon could not be queried.
    bool queryAndSortAlarmCookies(QList<ZtAlarmEvent> &alarms);

    // Cookie of the new event, -1 on failure.
    long add(ZtAlarmEvent &alarm);
    // Cookie of the replacing event, -1 on failure.
    long update(ZtAlarmEvent &alarm, const long &cookie);
    bool remove(const long &cookie);

private:
    Dravo::Kalend::Interface daemonInterface;
    Dravo::Kalend::Event outgoingEvent;
};

} // namespace Clock

#endif
