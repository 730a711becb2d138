// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// What the daemon's tests build their events and expected triggers from.
#ifndef KALENDTESTPATTERNS_H
#define KALENDTESTPATTERNS_H

#include "kalendevent.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QTime>

// The published trigger map, key by key, as numbers.
using Triggers = QMap<QString, quint64>;
// An event as a data-table column.
using EventPtr = QSharedPointer<Dravo::Kalend::Event>;
Q_DECLARE_METATYPE(EventPtr)

// The pattern the clock gives an alarm: a time of day on the listed
// weekdays (every day when none), every day of the month, every month,
// filling gaps.
inline Dravo::Kalend::Recurrence *addDailyPattern(Dravo::Kalend::Event &event, int hour, int minute,
                                                  const QList<int> &weekdays = {})
{
    Dravo::Kalend::Recurrence *r = event.addRecurrence();
    r->addHour(hour);
    r->addMinute(minute);
    if (weekdays.isEmpty())
        r->everyDayOfWeek();
    for (int day : weekdays)
        r->addDayOfWeek(day);
    r->everyDayOfMonth();
    r->everyMonth();
    r->setFillingGapsFlag();
    return r;
}

// An enabled clock alarm as the clock sends it: one-shot without weekdays.
inline Dravo::Kalend::Event clockAlarm(const QString &title, int hour, int minute, const QList<int> &weekdays = {})
{
    Dravo::Kalend::Event e;
    e.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    e.setAttribute(QStringLiteral("TITLE"), title);
    e.setAttribute(QStringLiteral("enabled"), QStringLiteral("1"));
    e.setAttribute(QStringLiteral("sound"), QStringLiteral("/usr/share/sounds/alarm.wav"));
    e.setAttribute(QStringLiteral("snooze"), QStringLiteral("10"));
    e.setAttribute(QStringLiteral("alarmtime"), QTime(hour, minute).toString(QStringLiteral("hh:mm")));
    addDailyPattern(e, hour, minute, weekdays);
    if (weekdays.isEmpty())
        e.setSingleShotFlag();
    e.setAlarmFlag();
    e.addButton()->setSnooze(600);
    e.setTimeoutSnooze(600);
    e.setMaximalTimeoutSnoozeCounter(3);
    e.setAttribute(QStringLiteral("PLUGIN"), QStringLiteral("libclockalarm"));
    return e;
}

// A trigger as the published map holds it: nanoseconds since the epoch.
inline quint64 triggerNs(qint64 secs)
{
    return quint64(secs) * 1000000000ULL;
}

inline quint64 triggerNs(const QDateTime &t)
{
    return triggerNs(t.toSecsSinceEpoch());
}

inline quint64 triggerNs(const char *iso)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return triggerNs(t);
}

#endif
