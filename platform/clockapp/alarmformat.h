// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_ALARMFORMAT_H
#define CLOCKAPP_ALARMFORMAT_H

#include <QList>
#include <QString>
#include <QTime>

#include <ctime>

namespace Clock {
class ZtAlarmEvent;
}

// How clock-alarm writes an alarm: one line per alarm, readable by a person
// and easy to pick apart in a script.
namespace ClockApp {

// "mon,tue,wed" in week order from Monday, each day once; "once" for an
// alarm that does not repeat. 7 is Sunday as well; anything else shows as "?".
QString formatDays(const QList<int> &days);

// "07:30"; "--:--" for a time the daemon held in a form that did not read.
QString formatAlarmTime(const QTime &time);

// The next trigger of the record in whole seconds since the epoch.
time_t triggerSeconds(const Clock::ZtAlarmEvent &alarm);

// COOKIE  HH:MM  on|off  DAYS  "TITLE"[  TIME-LEFT]
QString formatAlarmLine(const Clock::ZtAlarmEvent &alarm, const QString &timeLeft = QString());
// The same line with the cookie, time, state and days as given (written in a
// person's language); the title is made safe for one line as above.
QString formatAlarmLine(const Clock::ZtAlarmEvent &alarm, const QString &timeLeft, const QString &cookie,
                        const QString &time, const QString &state, const QString &days);

} // namespace ClockApp

#endif
