// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_WAKETIMER_H
#define KALEND_WAKETIMER_H

#include "queuetimer.h"

#include <QString>

#include <ctime>
#include <memory>

class QSocketNotifier;

namespace Dravo {
namespace Kalend {

// The queue's trigger timer on the wall clock (a timerfd): on
// CLOCK_REALTIME_ALARM where the daemon has the right to it
// (CAP_WAKE_ALARM, raised from its permitted set when needed), so that a due alarm wakes a suspended system; otherwise
// on CLOCK_REALTIME, which a suspended system sleeps through.
class WakeTimer : public QueueTimer
{
public:
    // On the best clock available to this process.
    WakeTimer();
    // On `clock` (CLOCK_REALTIME_ALARM or CLOCK_REALTIME), falling back to
    // CLOCK_REALTIME when that cannot be had.
    explicit WakeTimer(clockid_t clock);
    ~WakeTimer() override;

    void start(int ms) override;
    void startUs(qint64 us) override;
    void stop() override;
    bool isActive() const override { return m_active; }
    int interval() const override { return m_interval; }

    // The clock the timer runs on.
    clockid_t clock() const { return m_clock; }

    // The best clock this process may arm a timer on, found out once:
    // CLOCK_REALTIME_ALARM with CAP_WAKE_ALARM (and a kernel that has
    // alarm timers), else CLOCK_REALTIME.
    static clockid_t bestClock();
    // Raises CAP_WAKE_ALARM into this process's effective set where its
    // permitted set holds it (as the package grants it); whether the
    // effective set holds it now. Timers on the alarm clock do this
    // themselves when refused.
    static bool raiseWakeAlarm();
    // Why the alarm clock was not had (an errno value), 0 when it was.
    static int alarmClockRefusal();
    // Whether a real-time clock in `rtcFolder` (sysfs) can wake the system,
    // without which a timer on the alarm clock wakes nothing.
    static bool hasWakeAlarm(const QString &rtcFolder = QStringLiteral("/sys/class/rtc"));
    // What the daemon says at start about the clock it waits on.
    static QString describe(clockid_t clock, int refusal = 0, bool wakeAlarm = true);

private:
    void onReadable();

    clockid_t m_clock = CLOCK_REALTIME;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_active = false;
    int m_interval = 0;
};

} // namespace Kalend
} // namespace Dravo

#endif
