// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_ALARMLIST_H
#define CLOCKWINDOW_ALARMLIST_H

#include <ztalarm.h>
#include <ztalarmevent.h>

#include <QList>
#include <QObject>
#include <QVariantMap>

#include <future>
#include <memory>

class OrgDravoKalendRingInterface;

namespace ClockWindow {

// The clock's alarms as the store lists them, in the item's order, read
// again on each new "Alarm.Trigger" (no polling), with what each one's last
// ring did (the daemon's ring states, followed through its signal). While
// not followed (the window hidden), a change only marks the list stale; it
// is read when followed again.
class AlarmList : public QObject
{
    Q_OBJECT
public:
    explicit AlarmList(QObject *parent = nullptr);
    ~AlarmList() override;

    // One reading: the store's alarms in order, and the daemon's ring states.
    struct Reading
    {
        bool available = false;
        QList<Clock::ZtAlarmEvent> alarms;
        QVariantMap ringStates;
    };
    // Reads the alarms on a thread of its own, to be handed to start(): the
    // reading is mostly waiting for the daemon, which a window being built
    // meanwhile need not do.
    static std::future<Reading> readAhead();

    // Subscribes to "Alarm.Trigger" and reads the alarms once, or takes the
    // reading made ahead.
    void start(std::future<Reading> ahead = std::future<Reading>());
    void setFollowing(bool following);
    bool isFollowing() const { return m_following; }

    // Reads the alarms now.
    void refresh();

    QList<Clock::ZtAlarmEvent> alarms() const { return m_alarms; }
    // Whether the last read reached the daemon.
    bool isAvailable() const { return m_available; }
    // The store the list reads, for the window's changes.
    Clock::ZtAlarm &store() { return m_store; }
    // The daemon's ring state of an alarm (org.dravo.kalend.Ring); empty
    // when the daemon could not say.
    QVariantMap ringState(long cookie) const;
    // The daemon's ring calls, for the window's skip and snooze actions.
    OrgDravoKalendRingInterface &ring() { return *m_ring; }

signals:
    void changed();
    // Only this alarm's ring state is new; the list is as it was.
    void ringStateChanged(long cookie);

private slots:
    void onValueChanged();
    void onRingStateChanged(uint cookie, const QVariantMap &state);

private:
    static Reading read(Clock::ZtAlarm &store, OrgDravoKalendRingInterface &ring);
    void take(Reading reading);

    Clock::ZtAlarm m_store;
    std::unique_ptr<OrgDravoKalendRingInterface> m_ring;
    QVariantMap m_ringStates;
    QList<Clock::ZtAlarmEvent> m_alarms;
    bool m_available = false;
    bool m_following = true;
    bool m_stale = false;
    bool m_refreshQueued = false;
};

} // namespace ClockWindow

#endif
