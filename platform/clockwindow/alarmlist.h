// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_ALARMLIST_H
#define CLOCKWINDOW_ALARMLIST_H

#include <ztalarm.h>
#include <ztalarmevent.h>

#include <QList>
#include <QObject>

namespace ClockWindow {

// The clock's alarms as the store lists them, in the item's order, read
// again on each new "Alarm.Trigger" (no polling). While not followed (the
// window hidden), a new value only marks the list stale; it is read when
// followed again.
class AlarmList : public QObject
{
    Q_OBJECT
public:
    explicit AlarmList(QObject *parent = nullptr);
    ~AlarmList() override;

    // Subscribes to "Alarm.Trigger" and reads the alarms once.
    void start();
    void setFollowing(bool following);
    bool isFollowing() const { return m_following; }

    // Reads the alarms now.
    void refresh();

    QList<Clock::ZtAlarmEvent> alarms() const { return m_alarms; }
    // Whether the last read reached the daemon.
    bool isAvailable() const { return m_available; }
    // The store the list reads, for the window's changes.
    Clock::ZtAlarm &store() { return m_store; }

signals:
    void changed();

private slots:
    void onValueChanged();

private:
    Clock::ZtAlarm m_store;
    QList<Clock::ZtAlarmEvent> m_alarms;
    bool m_available = false;
    bool m_following = true;
    bool m_stale = false;
    bool m_refreshQueued = false;
};

} // namespace ClockWindow

#endif
