// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCK_ALARMPROPERTIES_H
#define CLOCK_ALARMPROPERTIES_H

#include "clock_export.h"

#include <QTime>

#include "ztalarmevent.h"

namespace Clock {

// One entry of the ordering of alarms by next trigger.
struct AlarmProperties
{
    long cookie = -1;
    unsigned long long triggerValue = 0;
    bool enabled = false;
    ZtAlarmEvent alarmEvent;
    QTime alarmTime;
};

// Enabled before disabled; enabled by trigger value, disabled by time of day.
struct CLOCK_EXPORT SortTrigger
{
    bool operator()(const AlarmProperties &a, const AlarmProperties &b) const;
};

} // namespace Clock

#endif
