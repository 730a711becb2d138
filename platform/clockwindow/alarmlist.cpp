// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmlist.h"

#include "ringinterface.h"

#include <utility.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusReply>
#include <QTimer>

namespace ClockWindow {

namespace {

QString daemonService()
{
    return QStringLiteral("org.dravo.kalend");
}

QString daemonPath()
{
    return QStringLiteral("/org/dravo/kalend");
}

} // namespace

AlarmList::AlarmList(QObject *parent)
    : QObject(parent)
    , m_ring(new OrgDravoKalendRingInterface(daemonService(), daemonPath(),
                                             QDBusConnection::sessionBus()))
{
    // A state that changes without a new trigger (a ring that counts as
    // missed, a skip that passed) reaches the list only through this signal.
    connect(m_ring.get(), &OrgDravoKalendRingInterface::ring_state_changed, this, &AlarmList::onRingStateChanged);
}

AlarmList::~AlarmList() = default;

std::future<AlarmList::Reading> AlarmList::readAhead()
{
    // The reading looks up trigger times in the utility's map: the utility
    // is made here, on the thread it belongs to, and the map is not written
    // before start() has the reading (only its subscription writes it).
    Clock::Utility::getInstance();
    return std::async(std::launch::async, [] {
        Clock::ZtAlarm store;
        OrgDravoKalendRingInterface ring(daemonService(), daemonPath(),
                                         QDBusConnection::sessionBus());
        return read(store, ring);
    });
}

void AlarmList::start(std::future<Reading> ahead)
{
    const bool readAlready = ahead.valid();
    Reading first;
    if (readAlready)
        first = ahead.get();
    Clock::Utility *utility = Clock::Utility::getInstance();
    connect(utility, &Clock::Utility::valueChanged, this, &AlarmList::onValueChanged, Qt::UniqueConnection);
    utility->subscribeToContextFramework();
    if (readAlready) {
        m_stale = false;
        take(std::move(first));
    } else {
        refresh();
    }
}

void AlarmList::setFollowing(bool following)
{
    m_following = following;
    if (m_following && m_stale)
        refresh();
}

AlarmList::Reading AlarmList::read(Clock::ZtAlarm &store, OrgDravoKalendRingInterface &ring)
{
    Reading reading;
    // The store answers true when the daemon could not be asked.
    reading.available = !store.queryAndSortAlarmCookies(reading.alarms);
    if (reading.available) {
        // A daemon without ring states still lists its alarms.
        const QDBusReply<QVariantMap> states = ring.ring_states();
        reading.ringStates = states.isValid() ? states.value() : QVariantMap();
    }
    return reading;
}

void AlarmList::refresh()
{
    m_stale = false;
    take(read(m_store, *m_ring));
}

void AlarmList::take(Reading reading)
{
    // A failed read leaves the list shown as it was, marked unavailable.
    m_available = reading.available;
    if (m_available) {
        m_alarms = std::move(reading.alarms);
        m_ringStates = std::move(reading.ringStates);
    }
    emit changed();
}

QVariantMap AlarmList::ringState(long cookie) const
{
    return qdbus_cast<QVariantMap>(m_ringStates.value(QString::number(cookie)));
}

void AlarmList::onRingStateChanged(uint cookie, const QVariantMap &state)
{
    m_ringStates.insert(QString::number(cookie), state);
    // A ring's own state comes just before the ring: one row to redo, not
    // the whole list, so that the ringing window is not kept waiting.
    if (m_following)
        emit ringStateChanged(long(cookie));
    else
        m_stale = true;
}

void AlarmList::onValueChanged()
{
    if (!m_following) {
        m_stale = true;
        return;
    }
    // Read at the next turn of the loop, once for a burst of new values: a
    // ring that came with the value is shown before the list is read again.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshQueued = false;
        if (m_following)
            refresh();
        else
            m_stale = true;
    });
}

} // namespace ClockWindow
