// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Uses the clock's alarm record and its ordering from the installed library.
#include <alarmproperties.h>
#include <ztalarmevent.h>

#include <cstdio>

int main()
{
    Clock::ZtAlarmEvent alarm;
    alarm.setTitle(QStringLiteral("Consumer"));
    alarm.setAlarmTime(QTime(7, 30));
    if (alarm.getTitle() != QLatin1String("Consumer") || alarm.getAlarmTime() != QTime(7, 30)) {
        std::puts("clock-consumer: the alarm record lost what was set");
        return 1;
    }
    Clock::AlarmProperties early;
    early.enabled = true;
    early.triggerValue = 100;
    Clock::AlarmProperties late = early;
    late.triggerValue = 200;
    if (!Clock::SortTrigger()(early, late) || Clock::SortTrigger()(late, early)) {
        std::puts("clock-consumer: the earlier trigger does not sort first");
        return 1;
    }
    std::puts("clock-consumer: ok");
    return 0;
}
