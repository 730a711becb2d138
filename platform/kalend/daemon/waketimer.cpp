// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "waketimer.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/capability.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Dravo {
namespace Kalend {

namespace {

int makeTimer(clockid_t clock)
{
    int fd = ::timerfd_create(clock, TFD_NONBLOCK | TFD_CLOEXEC);
    // Refused for want of the capability in the effective set: raised from
    // the permitted set where it is there, then asked again.
    if (fd < 0 && errno == EPERM && clock == CLOCK_REALTIME_ALARM && WakeTimer::raiseWakeAlarm())
        fd = ::timerfd_create(clock, TFD_NONBLOCK | TFD_CLOEXEC);
    return fd;
}

} // namespace

namespace {

struct Choice
{
    clockid_t clock = CLOCK_REALTIME;
    int refusal = 0;
};

// Without CAP_WAKE_ALARM the kernel refuses the alarm clock (EPERM);
// without alarm timers it does not know it (EINVAL).
const Choice &choice()
{
    static const Choice best = [] {
        Choice made;
        const int fd = makeTimer(CLOCK_REALTIME_ALARM);
        if (fd < 0) {
            made.refusal = errno;
            return made;
        }
        ::close(fd);
        made.clock = CLOCK_REALTIME_ALARM;
        return made;
    }();
    return best;
}

} // namespace

bool WakeTimer::raiseWakeAlarm()
{
    // The package grants the capability as permitted only: a file whose
    // capabilities are effective at once cannot be run at all where they
    // cannot be had (a bounding set without them), and the daemon works
    // without this one.
    cap_t caps = ::cap_get_proc();
    if (!caps)
        return false;
    cap_flag_value_t permitted = CAP_CLEAR;
    cap_flag_value_t effective = CAP_CLEAR;
    bool raised = ::cap_get_flag(caps, CAP_WAKE_ALARM, CAP_EFFECTIVE, &effective) == 0 && effective == CAP_SET;
    if (!raised && ::cap_get_flag(caps, CAP_WAKE_ALARM, CAP_PERMITTED, &permitted) == 0 && permitted == CAP_SET) {
        const cap_value_t wake[] = {CAP_WAKE_ALARM};
        raised = ::cap_set_flag(caps, CAP_EFFECTIVE, 1, wake, CAP_SET) == 0 && ::cap_set_proc(caps) == 0;
    }
    ::cap_free(caps);
    return raised;
}

clockid_t WakeTimer::bestClock()
{
    return choice().clock;
}

int WakeTimer::alarmClockRefusal()
{
    return choice().refusal;
}

bool WakeTimer::hasWakeAlarm(const QString &rtcFolder)
{
    // The kernel's alarm timers wake the system through a real-time clock
    // with an alarm, which sysfs shows as a "wakealarm" file. A timer on
    // the alarm clock is had without one; it then wakes nothing.
    const QDir folder(rtcFolder);
    for (const QString &rtc : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (QFileInfo::exists(folder.filePath(rtc + QStringLiteral("/wakealarm"))))
            return true;
    }
    return false;
}

QString WakeTimer::describe(clockid_t clock, int refusal, bool wakeAlarm)
{
    if (clock == CLOCK_REALTIME_ALARM) {
        if (wakeAlarm)
            return QStringLiteral("kalendd: waiting on CLOCK_REALTIME_ALARM: a due event wakes the system from suspend");
        return QStringLiteral("kalendd: waiting on CLOCK_REALTIME_ALARM, but no real-time clock here has a wake "
                              "alarm (none in /sys/class/rtc), so a suspended system rings its events only when it "
                              "wakes");
    }
    if (refusal == EPERM || refusal == 0)
        return QStringLiteral("kalendd: waiting on CLOCK_REALTIME: no right to wake the system (CAP_WAKE_ALARM), so "
                              "a suspended system rings its events only when it wakes");
    return QStringLiteral("kalendd: waiting on CLOCK_REALTIME: the kernel gives no alarm clock (%1), so a suspended "
                          "system rings its events only when it wakes")
        .arg(QString::fromLocal8Bit(strerror(refusal)));
}

WakeTimer::WakeTimer()
    : WakeTimer(bestClock())
{
}

WakeTimer::WakeTimer(clockid_t clock)
{
    m_fd = makeTimer(clock);
    m_clock = clock;
    if (m_fd < 0 && clock != CLOCK_REALTIME) {
        m_fd = makeTimer(CLOCK_REALTIME);
        m_clock = CLOCK_REALTIME;
    }
    if (m_fd < 0)
        qFatal("kalendd: cannot make a timer: %s", strerror(errno));
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { onReadable(); });
}

WakeTimer::~WakeTimer()
{
    m_notifier.reset();
    ::close(m_fd);
}

void WakeTimer::start(int ms)
{
    startUs(qint64(ms) * 1000);
}

void WakeTimer::startUs(qint64 us)
{
    // Relative, not an instant of the kernel's wall clock: the queue reads
    // the wall clock through its own clock (which tests fix) and looks
    // again at each expiry, and a clock set reaches it through the
    // system-time notifier. Zero would disarm the timer: a timer for now
    // expires at the next turn.
    const qint64 wait = qMax<qint64>(us, 0);
    struct itimerspec in = {};
    in.it_value.tv_sec = time_t(wait / 1000000);
    in.it_value.tv_nsec = long(wait % 1000000) * 1000;
    if (wait == 0)
        in.it_value.tv_nsec = 1;
    ::timerfd_settime(m_fd, 0, &in, nullptr);
    m_active = true;
    m_interval = int(qMin<qint64>((wait + 999) / 1000, INT_MAX));
}

void WakeTimer::stop()
{
    const struct itimerspec off = {};
    ::timerfd_settime(m_fd, 0, &off, nullptr);
    m_active = false;
}

void WakeTimer::onReadable()
{
    quint64 expirations = 0;
    if (::read(m_fd, &expirations, sizeof expirations) != ssize_t(sizeof expirations))
        return; // EAGAIN: re-armed or stopped meanwhile
    m_active = false;
    if (expired)
        expired();
}

} // namespace Kalend
} // namespace Dravo
