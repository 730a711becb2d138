// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_ALARMLINEFORMAT_H
#define CLOCKAPP_ALARMLINEFORMAT_H

#include <QList>
#include <QString>
#include <QTime>

namespace Clock {
class ZtAlarmEvent;
}

namespace ClockApp {

// The alarm line of clock-alarm in a person's language:
//     COOKIE  HH:MM  on|off  DAYS  "TITLE"[  TIME-LEFT]
// "on", "off" and "once" come from the clock's catalogues (through qtTrId,
// so the process default locale's), the day names from ICU, and every
// number in the locale's own digits, the ones the time-left text is written
// in too: one digit system per line. In English the line is the one scripts
// have always read: lower-case day names that --days takes back.
class AlarmLineFormat
{
public:
    explicit AlarmLineFormat(const QString &localeName);

    QString line(const Clock::ZtAlarmEvent &alarm, const QString &timeLeft = QString()) const;
    // "mon,tue" in week order from Monday, each day once; the word for once
    // when the alarm does not repeat. 7 is Sunday as well; anything else "?".
    QString days(const QList<int> &days) const;
    // "07:30"; "--:--" for a time that did not read.
    QString time(const QTime &time) const;
    // "on " or "off", both as wide as the wider.
    QString state(bool enabled) const;
    // Digits 0-9 written in the locale's digits.
    QString localDigits(const QString &text) const;

private:
    bool m_english = true;
    QString m_digits;
    QString m_dayNames[7];
};

} // namespace ClockApp

#endif
