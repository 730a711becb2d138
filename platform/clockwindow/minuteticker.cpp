// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "minuteticker.h"

#include <QDateTime>

namespace ClockWindow {

namespace {

constexpr qint64 msecsPerMinute = 60000;

} // namespace

MinuteTicker::MinuteTicker(QObject *parent, std::function<qint64()> now)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
    m_timer.setSingleShot(true);
    // A minute boundary is a wall-clock instant; a coarse timer could fire
    // early and tick a minute that has not begun.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        arm();
        emit minutePassed();
    });
}

void MinuteTicker::setActive(bool active)
{
    if (active == isActive())
        return;
    if (active)
        arm();
    else
        m_timer.stop();
}

bool MinuteTicker::isActive() const
{
    return m_timer.isActive();
}

int MinuteTicker::msecsToNextMinute() const
{
    const qint64 now = m_now();
    // Before the epoch % gives a negative remainder; the next boundary is
    // still the next multiple of a minute.
    qint64 into = now % msecsPerMinute;
    if (into < 0)
        into += msecsPerMinute;
    return int(msecsPerMinute - into);
}

int MinuteTicker::pendingInterval() const
{
    return m_timer.isActive() ? m_timer.interval() : -1;
}

void MinuteTicker::arm()
{
    m_timer.start(msecsToNextMinute());
}

} // namespace ClockWindow
