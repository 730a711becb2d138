// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef DRAVO_KALEND_EVENT_H
#define DRAVO_KALEND_EVENT_H

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <list>

namespace Dravo {
namespace Kalend {

// When an event rings, as sets of hours, minutes, weekdays (0 Sunday to 6
// Saturday; 7 also Sunday), days of month and months. An empty set matches
// nothing, so a pattern names every value of a field explicitly.
class Recurrence
{
public:
    void addHour(int hour);
    void addMinute(int minute);
    void addDayOfWeek(int day);
    void everyDayOfWeek();
    void addDayOfMonth(int day);
    void everyDayOfMonth();
    void addMonth(int month);
    void everyMonth();
    // A time that a daylight-saving gap skips rings at the first moment after the gap.
    void setFillingGapsFlag();

    quint32 hours() const { return m_hours; }       // bit h for hour h
    quint64 minutes() const { return m_minutes; }   // bit m for minute m
    quint32 daysOfWeek() const { return m_wdays; }  // bit d for weekday d (0 Sunday)
    quint32 daysOfMonth() const { return m_mdays; } // bit d for day d (1..31)
    quint32 months() const { return m_months; }     // bit m for month m (1..12)
    bool fillingGaps() const { return m_fillGaps; }

    QVariantMap toMap() const;
    static bool fromMap(const QVariantMap &map, Recurrence &out, QString *error);

    bool operator==(const Recurrence &other) const;

private:
    quint32 m_hours = 0;
    quint64 m_minutes = 0;
    quint32 m_wdays = 0;
    quint32 m_mdays = 0;
    quint32 m_months = 0;
    bool m_fillGaps = false;
    // Values outside a field's range are kept so that the bus form carries
    // them and the daemon refuses the event, instead of dropping them here
    // and storing a pattern that silently never rings.
    QList<int> m_badHours, m_badMinutes, m_badWdays, m_badMdays, m_badMonths;
};

class Button
{
public:
    void setSnooze(int seconds);
    int snooze() const { return m_snooze; }

    QVariantMap toMap() const;
    static bool fromMap(const QVariantMap &map, Button &out, QString *error);
    bool operator==(const Button &other) const { return m_snooze == other.m_snooze; }

private:
    int m_snooze = 0;
};

// One event for the time daemon, built up by its setters and sent in the
// form that dbus_output() gives.
class Event
{
public:
    enum Flag {
        SingleShot = 0x01,
        KeepAlive = 0x02,
        Boot = 0x04,
        Alarm = 0x08,
        Backup = 0x10,
        AlignedSnooze = 0x20,
        HideSnoozeButton1 = 0x40,
        Reminder = 0x80
    };

    Event();
    ~Event();

    void setAttribute(const QString &key, const QString &value);
    QString attribute(const QString &key) const;
    QMap<QString, QString> attributes() const { return m_attributes; }
    // Puts in place of every attribute name and value the equal text that
    // `share` returns: one who keeps many events passes texts that they
    // already hold, so that repeated names and values are kept once.
    void shareAttributeTexts(const std::function<QString(const QString &)> &share);

    // Seconds since the epoch at which to ring; 0 keeps the event stored but dormant.
    void setTicker(long ticker);
    bool hasTicker() const { return m_hasTicker; }
    long ticker() const { return m_ticker; }

    void setSingleShotFlag();
    void setKeepAliveFlag();
    void setBootFlag();
    void setAlarmFlag();
    void setBackupFlag();
    void setAlignedSnoozeFlag();
    void hideSnoozeButton1();
    void setReminderFlag();
    quint32 flags() const { return m_flags; }

    // The returned objects belong to the event and stay valid as long as it does.
    Recurrence *addRecurrence();
    Button *addButton();
    const std::list<Recurrence> &recurrences() const { return m_recurrences; }
    const std::list<Button> &buttons() const { return m_buttons; }

    void setTimeoutSnooze(int seconds);
    int timeoutSnooze() const { return m_timeoutSnooze; }
    void setMaximalTimeoutSnoozeCounter(int count);
    int maximalTimeoutSnoozeCounter() const { return m_maxTimeoutSnoozeCounter; }

    // The bus form of the event (a string-to-variant map). `caller` names
    // the call site for the library's own diagnostics.
    QVariant dbus_output(const char *caller) const;
    // Reads a bus form back; false with a reason for anything malformed.
    static bool fromDBus(const QVariant &busForm, Event &out, QString *error);

    bool operator==(const Event &other) const;
    bool operator!=(const Event &other) const { return !(*this == other); }

private:
    QMap<QString, QString> m_attributes;
    bool m_hasTicker = false;
    long m_ticker = 0;
    quint32 m_flags = 0;
    // Lists, not deques: an event has one or two of each, and a deque takes
    // over half a kilobyte even when empty; a list's elements never move.
    std::list<Recurrence> m_recurrences;
    std::list<Button> m_buttons;
    int m_timeoutSnooze = 0;
    int m_maxTimeoutSnoozeCounter = 0;
};

} // namespace Kalend
} // namespace Dravo

#endif
