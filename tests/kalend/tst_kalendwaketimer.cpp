// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The daemon's trigger timer: on the alarm clock where the process has the
// right to wake the system (raised from its permitted set where only that
// holds it), else on the ordinary wall clock; either way it expires,
// re-arms and stops like the queue's other timers.

#include "waketimer.h"

#include <QtTest>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <sys/wait.h>
#include <unistd.h>

using Dravo::Kalend::WakeTimer;

namespace {

// Whether this process may arm a timer on the alarm clock, asked of the
// kernel directly.
bool canUseAlarmClock()
{
    const int fd = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// The capability sets of this process (the C library has no wrapper;
// libcap is not needed for one bit).
bool capabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool permitsWakeAlarm()
{
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    return capabilities(data) && (data[CAP_TO_INDEX(CAP_WAKE_ALARM)].permitted & CAP_TO_MASK(CAP_WAKE_ALARM));
}

// Drops CAP_WAKE_ALARM from this process's effective set, and from its
// permitted set too when `permitted` (then it cannot be had back).
bool dropWakeAlarm(bool permitted)
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (!capabilities(data))
        return false;
    data[CAP_TO_INDEX(CAP_WAKE_ALARM)].effective &= ~CAP_TO_MASK(CAP_WAKE_ALARM);
    if (permitted)
        data[CAP_TO_INDEX(CAP_WAKE_ALARM)].permitted &= ~CAP_TO_MASK(CAP_WAKE_ALARM);
    return syscall(SYS_capset, &header, data) == 0;
}

// How a child ends, for the parent to tell.
enum ChildEnd { Chosen = 0, OtherClock, CannotDrop, StillEffective, NoAlarmTimers };

} // namespace

class TestWakeTimer : public QObject
{
    Q_OBJECT
private slots:
    void clockChosen_data();
    void clockChosen();
    void expiresStopsAndRearms_data();
    void expiresStopsAndRearms();
    void childWithSomeRights_data();
    void childWithSomeRights();
    void describesEachClock_data();
    void describesEachClock();
    void wakeAlarmFromSysfs();
};

void TestWakeTimer::clockChosen_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("expected");

    const int alarm = canUseAlarmClock() ? CLOCK_REALTIME_ALARM : CLOCK_REALTIME;
    QTest::addRow("the ordinary clock") << int(CLOCK_REALTIME) << int(CLOCK_REALTIME);
    QTest::addRow("the alarm clock, where this process may") << int(CLOCK_REALTIME_ALARM) << alarm;
}

// Asked for the alarm clock without the right to it, the timer falls back
// to the ordinary wall clock; the best clock is what the kernel allows.
void TestWakeTimer::clockChosen()
{
    QFETCH(int, asked);
    QFETCH(int, expected);

    WakeTimer timer{clockid_t(asked)};
    QCOMPARE(int(timer.clock()), expected);
    QCOMPARE(int(WakeTimer::bestClock()), canUseAlarmClock() ? int(CLOCK_REALTIME_ALARM) : int(CLOCK_REALTIME));
}

void TestWakeTimer::expiresStopsAndRearms_data()
{
    QTest::addColumn<int>("clock");

    QTest::addRow("ordinary clock") << int(CLOCK_REALTIME);
    if (canUseAlarmClock())
        QTest::addRow("alarm clock") << int(CLOCK_REALTIME_ALARM);
    else
        qInfo("no right to the alarm clock here: only the ordinary clock's timer is tried");
}

void TestWakeTimer::expiresStopsAndRearms()
{
    QFETCH(int, clock);

    WakeTimer timer{clockid_t(clock)};
    QCOMPARE(int(timer.clock()), clock);
    int expiries = 0;
    timer.expired = [&] { ++expiries; };
    QVERIFY(!timer.isActive());

    // Zero is "at once", not "disarmed".
    timer.start(0);
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 0);
    QTRY_COMPARE(expiries, 1);
    QVERIFY(!timer.isActive());

    // Stopped, it stays quiet; re-armed over a pending expiry, it expires
    // once for the new arming.
    timer.start(3600 * 1000);
    QCOMPARE(timer.interval(), 3600 * 1000);
    timer.stop();
    QVERIFY(!timer.isActive());
    timer.start(1);
    timer.start(2);
    QTRY_COMPARE(expiries, 2);
    QCoreApplication::processEvents();
    QCOMPARE(expiries, 2);
    QVERIFY(!timer.isActive());
}

void TestWakeTimer::childWithSomeRights_data()
{
    QTest::addColumn<bool>("dropPermitted");
    QTest::addColumn<int>("expected");

    // As the package grants it (permitted, not effective): the timer raises
    // it and has the alarm clock.
    QTest::addRow("permitted only") << false << int(CLOCK_REALTIME_ALARM);
    QTest::addRow("not even permitted") << true << int(CLOCK_REALTIME);
}

// A child process with the right in neither set finds only the ordinary
// clock; one with it in its permitted set only gets the alarm clock.
void TestWakeTimer::childWithSomeRights()
{
    QFETCH(bool, dropPermitted);
    QFETCH(int, expected);

    if (!dropPermitted && !permitsWakeAlarm())
        QSKIP("this process does not hold CAP_WAKE_ALARM in its permitted set (not root, or a bounding set "
              "without it), so a child cannot have it there either");
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        if (!dropWakeAlarm(dropPermitted))
            _exit(CannotDrop);
        // The kernel refuses the alarm clock now, as at the start of a
        // daemon whose file grants the capability as permitted only.
        const int probe = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
        if (probe >= 0)
            _exit(StillEffective);
        if (errno == EINVAL)
            _exit(NoAlarmTimers);
        // Asked for the alarm clock; bestClock() was settled before the
        // fork, so the timer itself is asked.
        const WakeTimer timer{CLOCK_REALTIME_ALARM};
        _exit(timer.clock() == clockid_t(expected) ? Chosen : OtherClock);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == NoAlarmTimers)
        QSKIP("this kernel has no alarm timers (CLOCK_REALTIME_ALARM): only the ordinary clock is had here");
    QCOMPARE(WEXITSTATUS(status), int(Chosen));
}

void TestWakeTimer::describesEachClock_data()
{
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<bool>("wakeAlarm");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("saysNot");

    QTest::addRow("alarm clock, wake alarm") << int(CLOCK_REALTIME_ALARM) << 0 << true
                                            << "a due event wakes the system from suspend" << "only when it wakes";
    QTest::addRow("alarm clock, no wake alarm") << int(CLOCK_REALTIME_ALARM) << 0 << false
                                               << "no real-time clock here has a wake alarm" << "wakes the system";
    QTest::addRow("no right") << int(CLOCK_REALTIME) << int(EPERM) << true << "no right to wake the system (CAP_WAKE_ALARM)"
                              << "CLOCK_REALTIME_ALARM";
    QTest::addRow("no alarm timers") << int(CLOCK_REALTIME) << int(EINVAL) << true
                                     << QStringLiteral("the kernel gives no alarm clock (%1)")
                                            .arg(QString::fromLocal8Bit(strerror(EINVAL)))
                                     << "CAP_WAKE_ALARM";
}

void TestWakeTimer::describesEachClock()
{
    QFETCH(int, clock);
    QFETCH(int, refusal);
    QFETCH(bool, wakeAlarm);
    QFETCH(QString, says);
    QFETCH(QString, saysNot);
    const QString text = WakeTimer::describe(clockid_t(clock), refusal, wakeAlarm);
    QVERIFY2(text.startsWith(QStringLiteral("kalendd: waiting on ")), qPrintable(text));
    QVERIFY2(text.contains(says), qPrintable(text));
    QVERIFY2(!text.contains(saysNot), qPrintable(text));
}

// A real-time clock can wake the system when sysfs shows its wake alarm.
void TestWakeTimer::wakeAlarmFromSysfs()
{
    QTemporaryDir rtc;
    QVERIFY(rtc.isValid());
    QVERIFY(!WakeTimer::hasWakeAlarm(rtc.path()));
    QVERIFY(!WakeTimer::hasWakeAlarm(rtc.filePath(QStringLiteral("missing"))));
    QVERIFY(QDir(rtc.path()).mkpath(QStringLiteral("rtc0")));
    QFile name(rtc.filePath(QStringLiteral("rtc0/name")));
    QVERIFY(name.open(QIODevice::WriteOnly));
    name.close();
    QVERIFY(!WakeTimer::hasWakeAlarm(rtc.path()));
    QVERIFY(QDir(rtc.path()).mkpath(QStringLiteral("rtc1")));
    QFile alarm(rtc.filePath(QStringLiteral("rtc1/wakealarm")));
    QVERIFY(alarm.open(QIODevice::WriteOnly));
    alarm.close();
    QVERIFY(WakeTimer::hasWakeAlarm(rtc.path()));
}

QTEST_GUILESS_MAIN(TestWakeTimer)
#include "tst_kalendwaketimer.moc"
