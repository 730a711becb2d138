// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ztalarmevent.h"

namespace Clock {

// The conversions from and to the time daemon's events live in
// ztalarmeventconversion.cpp.

ZtAlarmEvent::ZtAlarmEvent()
    : m_cookie(-1)
    , m_storedTrigger(-1)
    , m_enabled(true)
    , m_snooze(10)
    , m_storedOffset(0)
    , m_triggerContextValue(0)
{
}

long ZtAlarmEvent::getCookie() const
{
    return m_cookie;
}

bool ZtAlarmEvent::setCookie(const long &cookie)
{
    m_cookie = cookie;
    return true;
}

QTime ZtAlarmEvent::getAlarmTime() const
{
    return m_alarmTime;
}

bool ZtAlarmEvent::setAlarmTime(const QTime &time)
{
    m_alarmTime = time;
    // Today at that time, also when the moment has passed: moving it to the
    // next occurrence happens when the alarm is written to the daemon.
    QDateTime trigger = QDateTime::currentDateTime();
    trigger.setTime(time);
    m_trigger = trigger;
    m_storedTrigger = -1;
    return true;
}

QDateTime ZtAlarmEvent::getTrigger() const
{
    if (m_storedTrigger < 0)
        return m_trigger;
    const QDateTime trigger = QDateTime::fromSecsSinceEpoch(m_storedTrigger);
    if (trigger.offsetFromUtc() == m_storedOffset)
        return trigger;
    // The zone changed since the record was read. A local date-time made
    // then would have kept its date and time of day, and so does this one.
    const QDateTime wall = QDateTime::fromSecsSinceEpoch(m_storedTrigger + m_storedOffset, Qt::UTC);
    return QDateTime(wall.date(), wall.time());
}

bool ZtAlarmEvent::setTrigger(const QDateTime &trigger)
{
    m_trigger = trigger;
    m_storedTrigger = -1;
    return true;
}

QString ZtAlarmEvent::getTitle() const
{
    return m_title;
}

bool ZtAlarmEvent::setTitle(const QString &title)
{
    // The daemon's event keeps no empty title; a blank stands in for none.
    m_title = title.isEmpty() ? QStringLiteral(" ") : title;
    return true;
}

QString ZtAlarmEvent::getSound() const
{
    return m_sound;
}

bool ZtAlarmEvent::setSound(const QString &sound)
{
    m_sound = sound;
    return true;
}

bool ZtAlarmEvent::setApplicationID(const QString &id)
{
    m_applicationId = id;
    return true;
}

bool ZtAlarmEvent::isEnabled() const
{
    return m_enabled;
}

bool ZtAlarmEvent::setEnabled(bool enabled)
{
    m_enabled = enabled;
    return true;
}

bool ZtAlarmEvent::isRecurring() const
{
    return !m_recurrence.isEmpty();
}

QList<int> ZtAlarmEvent::getRecurrence() const
{
    return m_recurrence;
}

bool ZtAlarmEvent::setRecurrence(QList<int> days)
{
    m_recurrence = days;
    return true;
}

unsigned char ZtAlarmEvent::getSnooze() const
{
    return m_snooze;
}

bool ZtAlarmEvent::setSnooze(unsigned char minutes)
{
    m_snooze = minutes;
    return true;
}

unsigned long long ZtAlarmEvent::getTriggerContextPropetyValue() const
{
    return m_triggerContextValue;
}

} // namespace Clock
