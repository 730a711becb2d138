// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_QUEUECLOCK_H
#define KALEND_QUEUECLOCK_H

#include <QtGlobal>

namespace Dravo {
namespace Kalend {

// The queue's wall clock: milliseconds since the epoch. Injected, so that
// tests move time by hand instead of waiting for it.
class QueueClock
{
public:
    virtual ~QueueClock() = default;
    virtual qint64 nowMs() const = 0;
    // The same clock in microseconds; what arms the trigger timer.
    virtual qint64 nowUs() const { return nowMs() * 1000; }
    // Processor time of the calling thread in microseconds, what publishing
    // the trigger map costs is measured in.
    virtual qint64 threadCpuUs() const;
};

// The system's wall clock.
class SystemClock : public QueueClock
{
public:
    qint64 nowMs() const override;
    qint64 nowUs() const override;
};

} // namespace Kalend
} // namespace Dravo

#endif
