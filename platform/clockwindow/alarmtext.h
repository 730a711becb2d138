// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_ALARMTEXT_H
#define CLOCKWINDOW_ALARMTEXT_H

#include <QList>
#include <QString>
#include <QTime>

class VLocale;

namespace Clock {
class ZtAlarmEvent;
}

namespace ClockWindow {

// How the window words an alarm, in the locale it is given: the time in the
// locale's own form and digits, the days in the locale's names (ICU), the
// time-left text of the clock code.
class AlarmText
{
public:
    explicit AlarmText(const VLocale &locale);

    // "7:30 AM", "07:30", "٧:٣٠ ص"; "--:--" for a time that did not read.
    QString time(const QTime &time) const;
    // Weekday as the record numbers it, 0 Sunday to 6 Saturday (7 Sunday too).
    QString dayName(int weekday, bool full) const;
    // The seven weekdays in the order of the locale's week.
    QList<int> week() const;
    // "Once", "Every day", or the short names in week order.
    QString days(const QList<int> &days) const;
    // For an enabled alarm with a trigger ahead, the clock code's
    // "Alarm in 9:00"; else empty.
    QString timeLeft(const Clock::ZtAlarmEvent &alarm) const;
    // The title as a person sees it: the record keeps an empty one as " ".
    static QString title(const Clock::ZtAlarmEvent &alarm);
    // Everything a screen reader says for the row, in reading order.
    QString summary(const Clock::ZtAlarmEvent &alarm) const;

private:
    const VLocale &m_locale;
};

} // namespace ClockWindow

#endif
