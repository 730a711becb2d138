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

AlarmList::AlarmList(QObject *parent)
    : QObject(parent)
    , m_ring(new OrgDravoKalendRingInterface(QStringLiteral("org.dravo.kalend"), QStringLiteral("/org/dravo/kalend"),
                                             QDBusConnection::sessionBus()))
{
    // A state that changes without a new trigger (a ring that counts as
    // missed, a skip that passed) reaches the list only through this signal.
    connect(m_ring.get(), &OrgDravoKalendRingInterface::ring_state_changed, this, &AlarmList::onRingStateChanged);
}

AlarmList::~AlarmList() = default;

void AlarmList::start()
{
    Clock::Utility *utility = Clock::Utility::getInstance();
    connect(utility, &Clock::Utility::valueChanged, this, &AlarmList::onValueChanged, Qt::UniqueConnection);
    utility->subscribeToContextFramework();
    refresh();
}

void AlarmList::setFollowing(bool following)
{
    m_following = following;
    if (m_following && m_stale)
        refresh();
}

void AlarmList::refresh()
{
    m_stale = false;
    QList<Clock::ZtAlarmEvent> alarms;
    // The store answers true when the daemon could not be asked; the list
    // shown stays as it was then, marked unavailable.
    m_available = !m_store.queryAndSortAlarmCookies(alarms);
    if (m_available) {
        m_alarms = alarms;
        // A daemon without ring states still lists its alarms.
        const QDBusReply<QVariantMap> states = m_ring->ring_states();
        m_ringStates = states.isValid() ? states.value() : QVariantMap();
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
