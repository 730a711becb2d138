// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCK_ZTALARMEVENT_H
#define CLOCK_ZTALARMEVENT_H

#include "clock_export.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariantMap>

namespace Dravo {
namespace Kalend {
class Event;
}
}

namespace Clock {

// One alarm of the clock as plain values. Cookies are the time daemon's
// 32-bit event identifiers, carried in a long; -1 means no event.
class CLOCK_EXPORT ZtAlarmEvent
{
public:
    ZtAlarmEvent();

    long getCookie() const;
    bool setCookie(const long &cookie);

    QTime getAlarmTime() const;
    // Also moves the trigger to today at that time, even if it has passed.
    bool setAlarmTime(const QTime &time);

    QDateTime getTrigger() const;
    bool setTrigger(const QDateTime &trigger);

    QString getTitle() const;
    // An empty title is stored as a single space.
    bool setTitle(const QString &title);

    QString getSound() const;
    bool setSound(const QString &sound);

    bool setApplicationID(const QString &id);

    bool isEnabled() const;
    bool setEnabled(bool enabled);

    bool isRecurring() const;
    QList<int> getRecurrence() const;
    bool setRecurrence(QList<int> days);

    unsigned char getSnooze() const;
    bool setSnooze(unsigned char minutes);

    // Next trigger in nanoseconds since the epoch, as last read from the
    // daemon and the "Alarm.Trigger" map.
    unsigned long long getTriggerContextPropetyValue() const;

    // Fills the record from the daemon's event with that cookie.
    void fromDravoKalendEvent(const long &cookie);
    // The part of fromDravoKalendEvent after the daemon's answer: fills the
    // record from an attribute map as "query_attributes" gives it, whatever
    // its keys and value types.
    void fromAttributes(const QVariantMap &attributes);
    // Writes the record into an empty event; moves a recurring alarm's
    // trigger to its next occurrence.
    void toDravoKalendEvent(Dravo::Kalend::Event &event);

private:
    long m_cookie;
    QTime m_alarmTime;
    QDateTime m_trigger;
    // The trigger as read from the daemon, in seconds since the epoch, until
    // someone asks for it as a local date-time (-1: m_trigger holds it). A
    // local date-time costs a look at the zone file per alarm, which reading
    // the alarms for the item never needs. m_storedOffset is the local
    // time's offset from UTC at that instant when it was read.
    qint64 m_storedTrigger;
    QString m_title;
    QString m_sound;
    QString m_applicationId;
    bool m_enabled;
    QList<int> m_recurrence;
    unsigned char m_snooze;
    // Here it takes room that alignment leaves free: the layout stays.
    int m_storedOffset;
    unsigned long long m_triggerContextValue;
};

} // namespace Clock

#endif
