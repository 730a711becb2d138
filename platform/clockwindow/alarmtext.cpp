// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmtext.h"

#include <utility.h>
#include <vlocale.h>
#include <ztalarmevent.h>

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <ctime>

namespace ClockWindow {

namespace {

// A Sunday: the day names are those of the dates after it.
const QDate sunday(2026, 3, 1);
constexpr unsigned long long nanosecondsPerSecond = 1000000000ULL;

} // namespace

AlarmText::AlarmText(const VLocale &locale)
    : m_locale(locale)
{
}

QString AlarmText::time(const QTime &time) const
{
    if (!time.isValid())
        return QStringLiteral("--:--");
    // Noon of a fixed day: only the time of day is printed.
    return m_locale.formatDateTime(QDateTime(sunday, time), VLocale::DateNone, VLocale::TimeShort);
}

QString AlarmText::dayName(int weekday, bool full) const
{
    const int day = ((weekday % 7) + 7) % 7;
    return m_locale.formatDateTimeICU(QDateTime(sunday.addDays(day), QTime(12, 0)),
                                      full ? QStringLiteral("EEEE") : QStringLiteral("EEE"));
}

QList<int> AlarmText::week() const
{
    // Qt counts Monday 1 to Sunday 7; the record counts Sunday 0.
    const int first = int(QLocale(m_locale.name()).firstDayOfWeek()) % 7;
    QList<int> days;
    for (int i = 0; i < 7; ++i)
        days << (first + i) % 7;
    return days;
}

QString AlarmText::days(const QList<int> &days) const
{
    if (days.isEmpty()) {
        //% "Once"
        return qtTrId("qtn_cloc_repeat_once");
    }
    QList<int> set;
    for (int day : days) {
        if (day >= 0 && day <= 7 && !set.contains(day % 7))
            set << day % 7;
    }
    if (set.size() == 7) {
        //% "Every day"
        return qtTrId("qtn_cloc_repeat_every_day");
    }
    QStringList names;
    for (int day : week()) {
        if (set.contains(day))
            names << dayName(day, false);
    }
    //% ", "
    return names.join(qtTrId("qtn_cloc_list_separator"));
}

QString AlarmText::timeLeft(const Clock::ZtAlarmEvent &alarm) const
{
    if (!alarm.isEnabled())
        return QString();
    const time_t trigger = time_t(alarm.getTriggerContextPropetyValue() / nanosecondsPerSecond);
    // A trigger behind us has no time left to tell (the clock code would
    // count days the wrong way round).
    if (trigger <= std::time(nullptr))
        return QString();
    QString text;
    Clock::Utility::timeLeftForAlarmToTrigger(trigger, text);
    return text;
}

QString AlarmText::title(const Clock::ZtAlarmEvent &alarm)
{
    const QString title = alarm.getTitle();
    return title.trimmed().isEmpty() ? QString() : title;
}

QString AlarmText::summary(const Clock::ZtAlarmEvent &alarm) const
{
    QStringList parts{time(alarm.getAlarmTime())};
    if (!title(alarm).isEmpty())
        parts << title(alarm);
    parts << days(alarm.getRecurrence());
    if (alarm.isEnabled()) {
        const QString left = timeLeft(alarm);
        if (!left.isEmpty())
            parts << left;
    } else {
        //% "Off"
        parts << qtTrId("qtn_cloc_alarm_off");
    }
    return parts.join(qtTrId("qtn_cloc_list_separator"));
}

} // namespace ClockWindow
