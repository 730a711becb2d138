// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmlist.h"

#include <utility.h>

#include <QTimer>

namespace ClockWindow {

AlarmList::AlarmList(QObject *parent)
    : QObject(parent)
{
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
    if (m_available)
        m_alarms = alarms;
    emit changed();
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
