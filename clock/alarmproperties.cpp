// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmproperties.h"

namespace Clock {

bool SortTrigger::operator()(const AlarmProperties &a, const AlarmProperties &b) const
{
    if (a.enabled && b.enabled)
        return a.triggerValue < b.triggerValue;
    if (a.enabled != b.enabled)
        return a.enabled;
    // QTime orders by milliseconds since midnight with a null time as -1,
    // so an alarm without a time of day comes first among the disabled ones.
    return a.alarmTime < b.alarmTime;
}

} // namespace Clock
