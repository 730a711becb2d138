// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmformat.h"

#include "daynames.h"
#include "ztalarmevent.h"

#include <kalendtime.h>

#include <QStringList>

namespace ClockApp {

namespace {

// The marks that reorder the text around them: left in a title they would
// turn the rest of the line, and the columns after it, around on a terminal.
bool isBidiControl(QChar c)
{
    const ushort u = c.unicode();
    return u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e)
        || (u >= 0x2066 && u <= 0x2069);
}

// One alarm stays on one line whatever its title holds, and reads in the
// order it is written: direction controls show as \uXXXX.
QString singleLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            out.append(QLatin1Char(' '));
        else if (isBidiControl(c))
            out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
        else
            out.append(c);
    }
    return out;
}

} // namespace

QString formatDays(const QList<int> &days)
{
    if (days.isEmpty())
        return QStringLiteral("once");
    bool present[7] = {};
    bool unknown = false;
    for (int day : days) {
        if (day >= 0 && day <= 7)
            present[day % 7] = true;
        else
            unknown = true;
    }
    QStringList names;
    for (int day : weekOrder) {
        if (present[day])
            names.append(QLatin1String(dayNames[day].shortName));
    }
    if (unknown)
        names.append(QStringLiteral("?"));
    return names.join(QLatin1Char(','));
}

QString formatAlarmTime(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QStringLiteral("--:--");
}

time_t triggerSeconds(const Clock::ZtAlarmEvent &alarm)
{
    return time_t(alarm.getTriggerContextPropetyValue() / Dravo::Kalend::nanosecondsPerSecond);
}

QString formatAlarmLine(const Clock::ZtAlarmEvent &alarm, const QString &timeLeft)
{
    return formatAlarmLine(alarm, timeLeft, QString::number(alarm.getCookie()), formatAlarmTime(alarm.getAlarmTime()),
                           alarm.isEnabled() ? QStringLiteral("on ") : QStringLiteral("off"),
                           formatDays(alarm.getRecurrence()));
}

QString formatAlarmLine(const Clock::ZtAlarmEvent &alarm, const QString &timeLeft, const QString &cookie,
                        const QString &time, const QString &state, const QString &days)
{
    // The record keeps an empty title as one space.
    QString title = alarm.getTitle();
    if (title == QLatin1String(" "))
        title.clear();
    QString line = QStringLiteral("%1  %2  %3  %4  \"%5\"").arg(cookie, time, state, days, singleLine(title));
    if (!timeLeft.isEmpty())
        line += QStringLiteral("  ") + timeLeft;
    return line;
}

} // namespace ClockApp
