// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef TRIGGERWAIT_H
#define TRIGGERWAIT_H

#include <QDeadlineTimer>
#include <QSignalSpy>

#include "utility.h"

// Lets the event loop deliver "Alarm.Trigger" notifications to the clock
// utility until its trigger map satisfies `ready`.
template<typename Ready>
bool waitForTriggers(Ready ready, int timeoutMs = 10000)
{
    QSignalSpy changed(Clock::Utility::getInstance(), &Clock::Utility::valueChanged);
    QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        changed.wait(int(qBound<qint64>(1, deadline.remainingTime(), 200)));
    }
    return true;
}

inline bool hasTrigger(long cookie)
{
    unsigned long long value = 0;
    return Clock::Utility::containsTriggerTime(cookie, value);
}

inline unsigned long long triggerOf(long cookie)
{
    unsigned long long value = 0;
    Clock::Utility::containsTriggerTime(cookie, value);
    return value;
}

#endif
