// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "queueclock.h"

#include <QDateTime>

#include <ctime>

namespace Dravo {
namespace Kalend {

// Reads CLOCK_THREAD_CPUTIME_ID, so time the thread spends waiting or off the processor is not
// counted.
qint64 QueueClock::threadCpuUs() const
{
    struct timespec ts = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Whole seconds become microseconds and nanoseconds are truncated: 2 s and 1 500 999 ns give 2
    // 001 500.
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Reads CLOCK_REALTIME itself rather than using the base class's nowMs() * 1000, so the
// sub-millisecond part is kept.
qint64 SystemClock::nowUs() const
{
    struct timespec ts = {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

} // namespace Kalend
} // namespace Dravo
