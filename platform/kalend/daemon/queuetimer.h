// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_QUEUETIMER_H
#define KALEND_QUEUETIMER_H

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

namespace Dravo {
namespace Kalend {

// One single-shot timer of the queue. Its time need not be the wall
// clock's (a QTimer runs on the monotonic clock), so an expiry is only a
// reason to look at the wall clock again.
class QueueTimer
{
public:
    // What the queue wants a timer for: the earliest trigger, which may have
    // to wake a sleeping device, or the pacing of its publications.
    enum class Purpose { Trigger, Publication };

    virtual ~QueueTimer() = default;
    virtual void start(int ms) = 0;
    // To the microsecond, where the timer can: a ring is due on the second,
    // and a wait rounded to whole milliseconds would make it up to one late.
    // Otherwise rounded up, so that it never expires early.
    virtual void startUs(qint64 us)
    {
        const qint64 ms = (std::max<qint64>(us, 0) + 999) / 1000;
        start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
    }
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

    // Called on expiry; set by the timer's user.
    std::function<void()> expired;
};

using QueueTimerFactory = std::function<std::unique_ptr<QueueTimer>(QueueTimer::Purpose)>;

} // namespace Kalend
} // namespace Dravo

#endif
