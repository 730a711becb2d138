// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Ringing in the daemon's queue, on a clock and timer the test moves: rings
// handed to the application, unanswered rings snoozing by themselves and
// then missed, snooze, dismiss and skip as requests, the snoozed instant in
// the trigger map, and what a restart finds: states kept, and what came
// due while the daemon was not running rung late or counted as missed.

#include "eventqueue.h"
#include "eventstore.h"
#include "kalendevent.h"
#include "kalendtestpatterns.h"
#include "ringdelivery.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

using Dravo::Kalend::Event;
using Dravo::Kalend::EventQueue;
using Dravo::Kalend::EventState;
using Dravo::Kalend::QueueClock;
using Dravo::Kalend::QueueDependencies;
using Dravo::Kalend::QueueError;
using Dravo::Kalend::QueueTimer;
using Dravo::Kalend::RingDelivery;
using Dravo::Kalend::RingState;
using Dravo::Kalend::RingStates;

namespace {

// Parses an ISO date-time with its UTC offset into epoch seconds, so each constant names one
// instant whatever TZ the test runs with.
qint64 at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch();
}

// Wednesday 4 March 2026 in Helsinki.
const qint64 wed0729 = at("2026-03-04T07:29:00+02:00");
// These follow each other one day apart, each at 7:30 in Helsinki.
const qint64 wed0730 = at("2026-03-04T07:30:00+02:00");
const qint64 thu0730 = at("2026-03-05T07:30:00+02:00");
const qint64 fri0730 = at("2026-03-06T07:30:00+02:00");

// What the queue hands to applications, and a way to report a ring as not
// taken.
struct FakeDelivery : RingDelivery
{
    // A copy of one ring call; rings holds them in call order.
    struct Ring
    {
        quint32 cookie;
        qint64 ringId;
        QVariantMap attributes;
        qint64 due;
    };
    struct Stop
    {
        quint32 cookie;
        QString state;
    };
    // Records the call before running onRing, so a hook already sees this ring in the list.
    void ring(quint32 cookie, qint64 ringId, const QVariantMap &attributes, qint64 due) override
    {
        rings->append({cookie, ringId, attributes, due});
        if (onRing)
            onRing(cookie);
    }
    // The attributes are ignored; only the cookie and the state the ring ended in are kept.
    void stop(quint32 cookie, const QVariantMap &, const QString &state) override { stops->append({cookie, state}); }

    // The queue owns the FakeDelivery. The test reads these lists through the raw pointer that
    // Time::dependencies gives back.
    std::shared_ptr<QList<Ring>> rings = std::make_shared<QList<Ring>>();
    std::shared_ptr<QList<Stop>> stops = std::make_shared<QList<Stop>>();
    // An optional hook run at each ring; one slot uses it to look at the store at the moment of
    // handover.
    std::function<void(quint32)> onRing;
};

// The queue's wall clock and timers, moved by the test only.
class Time
{
public:
    explicit Time(qint64 nowSecs) : m_state(std::make_shared<State>()) { m_state->nowMs = nowSecs * 1000; }

    // The clock and every timer share m_state, so setNow moves them together. Only the latest
    // timer made for the Trigger purpose is remembered, and timers for other purposes never
    // expire. The queue owns the FakeDelivery, and *delivery stays valid only while that queue
    // lives.
    QueueDependencies dependencies(FakeDelivery **delivery)
    {
        QueueDependencies made;
        made.clock = std::unique_ptr<QueueClock>(new Clock(m_state));
        made.timers = [state = m_state](QueueTimer::Purpose purpose) {
            auto timer = new Timer(state, purpose == QueueTimer::Purpose::Trigger);
            if (purpose == QueueTimer::Purpose::Trigger)
                state->trigger = timer;
            return std::unique_ptr<QueueTimer>(timer);
        };
        auto fake = new FakeDelivery;
        *delivery = fake;
        made.delivery = std::unique_ptr<RingDelivery>(fake);
        return made;
    }

    // The wall clock moves there, and the trigger timer expires as often
    // as it is due.
    void setNow(qint64 secs)
    {
        m_state->nowMs = secs * 1000;
        // Each pass clears active before calling expired(). If the queue re-arms the timer with 0
        // ms, or with any deadline already reached, the timer fires again on the next pass. The
        // 100 passes bound a queue that keeps re-arming at the same instant.
        for (int i = 0; i < 100 && m_state->trigger && m_state->trigger->active
                        && m_state->trigger->deadlineMs <= m_state->nowMs;
             ++i) {
            m_state->trigger->active = false;
            m_state->trigger->expired();
        }
    }
    // The wall clock is set there; the timer has not noticed yet.
    void setClock(qint64 secs) { m_state->nowMs = secs * 1000; }
    // Milliseconds the trigger timer waits, -1 when it is not armed.
    int armedMs() const { return m_state->trigger && m_state->trigger->active ? m_state->trigger->intervalMs : -1; }

private:
    struct Timer;
    // State shared by the clock and the timers.
    struct State
    {
        qint64 nowMs = 0;
        // The Trigger timer in use, or null once it has been destroyed.
        Timer *trigger = nullptr;
    };
    struct Clock : QueueClock
    {
        explicit Clock(std::shared_ptr<State> state) : state(std::move(state)) {}
        qint64 nowMs() const override { return state->nowMs; }
        // CPU time always reads 0 here.
        qint64 threadCpuUs() const override { return 0; }
        std::shared_ptr<State> state;
    };
    struct Timer : QueueTimer
    {
        Timer(std::shared_ptr<State> state, bool trigger) : state(std::move(state)), trigger(trigger) {}
        // The timer forgets itself, so setNow and armedMs never reach a destroyed timer. A newer
        // Trigger timer that replaced it is left in place.
        ~Timer() override
        {
            if (trigger && state->trigger == this)
                state->trigger = nullptr;
        }
        // One-shot: the deadline is fixed at start. For example, start(600000) at 07:30 is due at
        // 07:40, and setNow clears active before firing it.
        void start(int ms) override
        {
            active = true;
            intervalMs = ms;
            deadlineMs = state->nowMs + ms;
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }
        int interval() const override { return intervalMs; }
        std::shared_ptr<State> state;
        bool trigger;
        bool active = false;
        int intervalMs = 0;
        qint64 deadlineMs = 0;
    };
    std::shared_ptr<State> m_state;
};

// On refusal, a warning is printed and 0 is returned; the tests use the returned cookie as it is.
quint32 add(EventQueue &queue, const Event &event)
{
    quint32 cookie = 0;
    QueueError error;
    if (!queue.add(event.dbus_output("test"), &cookie, &error))
        qWarning("add failed: %s", qPrintable(error.message));
    return cookie;
}

// The trigger the map publishes for the cookie, in seconds; -1 for none.
qint64 published(const EventQueue &queue, quint32 cookie)
{
    const QVariant value = queue.triggerMap().value(QString::number(cookie));
    // The map holds nanoseconds, so 90000000000 reads as 90. An absent cookie gives -1.
    return value.isValid() ? qint64(value.toULongLong() / 1000000000ULL) : -1;
}

QString stateOf(const EventQueue &queue, quint32 cookie)
{
    QVariantMap state;
    QueueError error;
    // A refused query yields the error's name in place of a state, so a test can compare either
    // against one string.
    return queue.ringState(cookie, &state, &error) ? state.value(QStringLiteral("state")).toString() : error.name;
}

QString attribute(const EventQueue &queue, quint32 cookie, const char *key)
{
    QVariantMap attributes;
    QueueError error;
    // A failure leaves the map empty, so a missing attribute and an unknown cookie both give an
    // empty string.
    queue.attributes(cookie, &attributes, &error);
    return attributes.value(QString::fromLatin1(key)).toString();
}

const QList<int> weekdays = {1, 2, 3, 4, 5};

// The host's zone for one test; the C library reads it when the queue is
// told of the change, as after a change of the system's zone.
class ZoneGuard
{
public:
    // Restores Helsinki even when a check fails part way, so later slots keep the zone that
    // initTestCase set. tzset makes the C library take it up at once.
    ~ZoneGuard()
    {
        qputenv("TZ", "Europe/Helsinki");
        tzset();
    }
    // Only the environment changes here, with no tzset.
    void moveTo(const char *zone) { qputenv("TZ", zone); }
};

qint64 ringField(const EventQueue &queue, quint32 cookie, const char *key)
{
    QVariantMap state;
    QueueError error;
    // -2 marks a refused query, apart from -1, which published() uses for "no trigger".
    return queue.ringState(cookie, &state, &error) ? state.value(QString::fromLatin1(key)).toLongLong() : -2;
}

} // namespace

class TestRingQueue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void unansweredRingSnoozesThenCountsAsMissed();
    void snoozedOneTimeAlarmWaitsAgain();
    void dismissMovesRepeatingAlarmOn();
    void eventOfOneTickerAnsweredAhead_data();
    void eventOfOneTickerAnsweredAhead();
    void ownSnoozeLength_data();
    void ownSnoozeLength();
    void snoozeWhileSnoozedNeverComesEarly_data();
    void snoozeWhileSnoozedNeverComesEarly();
    void skipAndCancelSkip();
    void changeKeepsWhatStillApplies_data();
    void changeKeepsWhatStillApplies();
    void requestsRefused_data();
    void requestsRefused();
    void undeliveredRingIsMissedAndLogged();
    void goneWhileRingingStopsTheApplication();
    void ringSettingsMoveTheDeadline();
    void restartKeepsStatesAndSettings();
    void ringHandedOverBeforeTheFileIsWritten();
    void downtime_data();
    void downtime();
    void zoneChangeKeepsSkipAndEarlySnooze();
    void clockSetForwardRingsTheLatestOccurrenceOnce();
    void ringingWhenStopped_data();
    void ringingWhenStopped();
};

void TestRingQueue::initTestCase()
{
    // The alarms' wall times are Helsinki's.
    qputenv("TZ", "Europe/Helsinki");
    // tzset makes the C library re-read TZ after it changes in the environment.
    tzset();
}

void TestRingQueue::unansweredRingSnoozesThenCountsAsMissed()
{
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    QSignalSpy changes(&queue, &EventQueue::ringStateChanged);
    // Before the ring, the published trigger is that morning's occurrence.
    QCOMPARE(published(queue, cookie), wed0730);

    time.setNow(wed0730);
    QCOMPARE(delivery->rings->size(), 1);
    const FakeDelivery::Ring ring = delivery->rings->at(0);
    QCOMPARE(ring.cookie, cookie);
    QCOMPARE(ring.due, wed0730);
    // The ring id is the second the ring was handed out, which here equals due.
    QCOMPARE(ring.ringId, wed0730);
    QCOMPARE(ring.attributes.value(QStringLiteral("APPLICATION")).toString(), QStringLiteral("clock"));
    QCOMPARE(ring.attributes.value(QStringLiteral("TITLE")).toString(), QStringLiteral("Work"));
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("ringing"));
    // Exactly one state change so far, for the start of ringing.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(0).toUInt(), cookie);
    QCOMPARE(changes.at(0).at(1).toMap().value(QStringLiteral("due")).toLongLong(), wed0730);
    // The repeating alarm's next occurrence while it rings.
    QCOMPARE(published(queue, cookie), thu0730);
    // The timer waits for the ring's end (10 minutes), not for tomorrow.
    QCOMPARE(time.armedMs(), 10 * 60 * 1000);

    // Unanswered three times: snoozed by itself for the alarm's own 10
    // minutes each time, the snoozed instant published like any trigger.
    for (int round = 1; round <= 3; ++round) {
        // Round r starts ringing 20 minutes after round r-1: 07:30, 07:50, 08:10. Each ring ends
        // unanswered after 10 minutes, snoozes itself for 10 and rings again, so the fourth ring
        // starts at 08:30.
        const qint64 rang = wed0730 + (round - 1) * 20 * 60;
        time.setNow(rang + 10 * 60);
        QCOMPARE(stateOf(queue, cookie), QStringLiteral("snoozed"));
        QCOMPARE(published(queue, cookie), rang + 20 * 60);
        QCOMPARE(delivery->stops->size(), round);
        QCOMPARE(delivery->stops->last().state, QStringLiteral("snoozed"));
        time.setNow(rang + 20 * 60);
        QCOMPARE(stateOf(queue, cookie), QStringLiteral("ringing"));
        QCOMPARE(delivery->rings->size(), round + 1);
        // Still the same occurrence.
        QCOMPARE(delivery->rings->last().due, wed0730);
    }
    // At 08:40 the fourth ring ends unanswered with all three snoozes used, so it counts as missed
    // instead of snoozing again.
    time.setNow(wed0730 + 70 * 60);
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("missed"));
    QCOMPARE(delivery->stops->last().state, QStringLiteral("missed"));
    QCOMPARE(published(queue, cookie), thu0730);
    QVariantMap state;
    QueueError error;
    QVERIFY(queue.ringState(cookie, &state, &error));
    QCOMPARE(state.value(QStringLiteral("due")).toLongLong(), wed0730);
    QCOMPARE(state.value(QStringLiteral("snoozes")).toUInt(), 3u);
    // The repeating event itself keeps waiting, now for Thursday.
    QCOMPARE(attribute(queue, cookie, "STATE"), QStringLiteral("WAITING"));
}

void TestRingQueue::snoozedOneTimeAlarmWaitsAgain()
{
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    Event once = clockAlarm(QStringLiteral("Tea"), 7, 30);
    once.setSingleShotFlag();
    const quint32 cookie = add(queue, once);
    // The trigger fires at its 07:30 deadline while the clock already reads 07:31, so the snooze
    // below counts from 07:31.
    time.setNow(wed0730 + 60);
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("ringing"));
    // Rung once: served, nothing published, as before ringing had states.
    QCOMPARE(attribute(queue, cookie, "STATE"), QStringLiteral("SERVED"));
    QCOMPARE(published(queue, cookie), -1);

    qint64 until = 0;
    QueueError error;
    QVERIFY2(queue.snooze(cookie, 5, &until, &error), qPrintable(error.message));
    // Counted from the moment of the call, not from due: 07:31 plus 5 minutes is 07:36.
    QCOMPARE(until, wed0730 + 60 + 5 * 60);
    QCOMPARE(published(queue, cookie), until);
    // The snooze gives the served one-time event a trigger again, so it waits once more.
    QCOMPARE(attribute(queue, cookie, "STATE"), QStringLiteral("WAITING"));
    // The application was ringing, so it is told that the ring was snoozed.
    QCOMPARE(delivery->stops->size(), 1);
    QCOMPARE(delivery->stops->at(0).state, QStringLiteral("snoozed"));

    // Dismissed while snoozed: the one-time alarm ends; the application was
    // not ringing, so there is nothing to stop.
    QVERIFY2(queue.dismiss(cookie, &error), qPrintable(error.message));
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("dismissed"));
    QCOMPARE(published(queue, cookie), -1);
    QCOMPARE(attribute(queue, cookie, "STATE"), QStringLiteral("SERVED"));
    // Still one stop: dismissing an alarm while it is snoozed sends none.
    QCOMPARE(delivery->stops->size(), 1);
    time.setNow(until + 3600);
    // The snoozed instant passes without a second ring.
    QCOMPARE(delivery->rings->size(), 1);
}

void TestRingQueue::dismissMovesRepeatingAlarmOn()
{
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    time.setNow(wed0730);
    qint64 until = 0;
    QueueError error;
    QVERIFY(queue.snooze(cookie, 0, &until, &error));
    // No length given, so the alarm's own 10 minutes apply, counted from the 07:30 ring.
    QCOMPARE(until, wed0730 + 10 * 60);
    QCOMPARE(published(queue, cookie), until);
    time.setNow(until);
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("ringing"));
    QVERIFY2(queue.dismiss(cookie, &error), qPrintable(error.message));
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("dismissed"));
    QCOMPARE(published(queue, cookie), thu0730);
    // One stop for the snooze and one for the dismissal.
    QCOMPARE(delivery->stops->size(), 2);
    QCOMPARE(delivery->stops->at(1).state, QStringLiteral("dismissed"));
    // Nothing rings before tomorrow, and nothing goes unanswered.
    QCOMPARE(time.armedMs(), int((thu0730 - until) * 1000));
}

// An event with only a ticker (a reminder of another application, no
// pattern) snoozed before it rings rings once, at the snoozed instant;
// snoozed and then dismissed, not at all.
void TestRingQueue::eventOfOneTickerAnsweredAhead_data()
{
    QTest::addColumn<bool>("dismiss");
    QTest::addColumn<int>("rings");
    QTest::addColumn<QString>("state");
    // The columns say whether to dismiss after snoozing, how many rings to expect, and the state
    // afterwards.
    QTest::addRow("snoozed") << false << 1 << QStringLiteral("ringing");
    QTest::addRow("snoozed, then dismissed") << true << 0 << QStringLiteral("dismissed");
}

void TestRingQueue::eventOfOneTickerAnsweredAhead()
{
    QFETCH(bool, dismiss);
    QFETCH(int, rings);
    QFETCH(QString, state);
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    Event reminder;
    reminder.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("org.example.Reminders"));
    reminder.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Call back"));
    reminder.setTicker(wed0730);
    const quint32 cookie = add(queue, reminder);
    QCOMPARE(published(queue, cookie), wed0730);

    QueueError error;
    qint64 until = 0;
    QVERIFY2(queue.snooze(cookie, 5, &until, &error), qPrintable(error.message));
    // Snoozed ahead of its ring, the 5 minutes count from the ticker at 07:30, not from the
    // current 07:29.
    QCOMPARE(until, wed0730 + 5 * 60);
    if (dismiss)
        QVERIFY2(queue.dismiss(cookie, &error), qPrintable(error.message));
    // The second step, one second later, gives a trigger armed just after the snoozed instant its
    // chance to fire before the rings are counted.
    time.setNow(wed0730 + 5 * 60);
    time.setNow(wed0730 + 5 * 60 + 1);
    QCOMPARE(delivery->rings->size(), rings);
    QCOMPARE(stateOf(queue, cookie), state);
    // Whatever happens to that ring, the ticker does not come again.
    time.setNow(wed0730 + 3600);
    QCOMPARE(delivery->rings->size(), rings);
}

void TestRingQueue::ownSnoozeLength_data()
{
    QTest::addColumn<QString>("attribute"); // "snooze", as any client may store it
    QTest::addColumn<int>("minutes");

    // The event's own snooze, 7 minutes, stands in for a length that is none.
    QTest::addRow("as the clock sets it") << QStringLiteral("5") << 5;
    QTest::addRow("more than a byte holds") << QStringLiteral("300") << 300;
    QTest::addRow("one more than a byte holds") << QStringLiteral("256") << 256;
    QTest::addRow("a day") << QStringLiteral("1440") << 1440;
    // Lengths up to a day are taken as they stand. Anything over 1440 minutes, even 2^32, is cut
    // to a day rather than wrapped.
    QTest::addRow("a day and a minute") << QStringLiteral("1441") << 1440;
    QTest::addRow("beyond 32 bits") << QStringLiteral("4294967296") << 1440;
    QTest::addRow("zero") << QStringLiteral("0") << 7;
    QTest::addRow("not a number") << QStringLiteral("ten") << 7;
    QTest::addRow("negative") << QStringLiteral("-5") << 7;
}

// A snooze without a length of its own (Ring.snooze COOKIE 0) lasts the
// alarm's "snooze" minutes.
void TestRingQueue::ownSnoozeLength()
{
    QFETCH(QString, attribute);
    QFETCH(int, minutes);

    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    Event alarm = clockAlarm(QStringLiteral("Work"), 7, 30, weekdays);
    alarm.setAttribute(QStringLiteral("snooze"), attribute);
    // setTimeoutSnooze takes seconds: 7 * 60 gives the 7 minutes that the refused rows fall back
    // to.
    alarm.setTimeoutSnooze(7 * 60);
    const quint32 cookie = add(queue, alarm);
    time.setNow(wed0730);
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("ringing"));

    qint64 until = 0;
    QueueError error;
    QVERIFY2(queue.snooze(cookie, 0, &until, &error), qPrintable(error.message));
    // For example, "1441" is cut to 1440 minutes, giving wed0730 plus 86400 seconds.
    QCOMPARE(until, wed0730 + qint64(minutes) * 60);
    QCOMPARE(published(queue, cookie), until);
}

void TestRingQueue::snoozeWhileSnoozedNeverComesEarly_data()
{
    QTest::addColumn<bool>("rangFirst");
    QTest::addColumn<qint64>("firstUntil");
    QTest::addColumn<qint64>("secondUntil");
    // Snoozed at 7:29 ahead of the 7:30 ring, then again: 7:40, then 7:50,
    // never ten minutes from now (7:39, before the alarm's own time).
    QTest::addRow("ahead of time") << false << wed0730 + 10 * 60 << wed0730 + 20 * 60;
    // Rung at 7:30 and snoozed to 7:40; snoozed again at 7:35: from now.
    QTest::addRow("after its ring") << true << wed0730 + 10 * 60 << wed0730 + 15 * 60;
}

void TestRingQueue::snoozeWhileSnoozedNeverComesEarly()
{
    QFETCH(bool, rangFirst);
    QFETCH(qint64, firstUntil);
    QFETCH(qint64, secondUntil);
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    if (rangFirst)
        time.setNow(wed0730);
    qint64 until = 0;
    QueueError error;
    // Both snoozes ask for 10 minutes. Whether the first counts from due or from now depends on
    // whether the alarm has already rung.
    QVERIFY2(queue.snooze(cookie, 10, &until, &error), qPrintable(error.message));
    QCOMPARE(until, firstUntil);
    if (rangFirst)
        time.setNow(wed0730 + 5 * 60);
    QVERIFY2(queue.snooze(cookie, 10, &until, &error), qPrintable(error.message));
    QCOMPARE(until, secondUntil);
    QCOMPARE(published(queue, cookie), secondUntil);
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("snoozed"));
    const int ringsBefore = delivery->rings->size();
    // A second before the snoozed instant nothing more rings; at the instant exactly one ring is
    // added. ringsBefore is 1 in the row that rang first and 0 in the other.
    time.setNow(secondUntil - 1);
    QCOMPARE(delivery->rings->size(), ringsBefore);
    time.setNow(secondUntil);
    QCOMPARE(delivery->rings->size(), ringsBefore + 1);
}

void TestRingQueue::skipAndCancelSkip()
{
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    qint64 skipped = 0;
    QueueError error;
    QVERIFY2(queue.skip(cookie, &skipped, &error), qPrintable(error.message));
    // Skipping at 07:29 takes the coming occurrence, Wednesday's, and the trigger moves on to
    // Thursday.
    QCOMPARE(skipped, wed0730);
    QCOMPARE(published(queue, cookie), thu0730);
    // The skipped occurrence passes without a ring.
    time.setNow(wed0730 + 60);
    QVERIFY(delivery->rings->isEmpty());
    // A skip survives a zone check and is gone once the next rings.
    queue.onTimeOrSettingsChanged();
    QCOMPARE(published(queue, cookie), thu0730);
    // Wednesday's skip lapsed with Wednesday, so a new skip takes Thursday and Friday is
    // published.
    QVERIFY(queue.skip(cookie, &skipped, &error));
    QCOMPARE(skipped, thu0730);
    QCOMPARE(published(queue, cookie), fri0730);
    // Cancelling the skip brings the trigger back to Thursday and clears the skip field to 0.
    QVERIFY(queue.cancelSkip(cookie, &error));
    QCOMPARE(published(queue, cookie), thu0730);
    QVariantMap state;
    QVERIFY(queue.ringState(cookie, &state, &error));
    QCOMPARE(state.value(QStringLiteral("skip")).toLongLong(), 0);
}

void TestRingQueue::changeKeepsWhatStillApplies_data()
{
    QTest::addColumn<bool>("snoozeFirst");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<qint64>("trigger");
    QTest::addColumn<QString>("state");
    QTest::addColumn<qint64>("skip");
    // Work rings weekdays at 7:30; at 7:29 the person skips Wednesday's
    // ring, or snoozes it ten minutes ahead, then renames or moves it.
    QTest::addRow("skip, renamed") << false << 7 << 30 << thu0730 << "upcoming" << wed0730;
    // Moved to 8:00, the skipped 7:30 occurrence no longer exists. The skip reads 0, and the alarm
    // rings at 8:00 that same day.
    QTest::addRow("skip, moved to 8:00") << false << 8 << 0 << wed0730 + 30 * 60 << "upcoming" << qint64(0);
    // Renamed only: the snooze to 7:40 carries over to the replacement, and so does the state.
    QTest::addRow("snooze, renamed") << true << 7 << 30 << wed0730 + 10 * 60 << "snoozed" << qint64(0);
    QTest::addRow("snooze, moved to 8:00") << true << 8 << 0 << wed0730 + 30 * 60 << "upcoming" << qint64(0);
}

void TestRingQueue::changeKeepsWhatStillApplies()
{
    QFETCH(bool, snoozeFirst);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(qint64, trigger);
    QFETCH(QString, state);
    QFETCH(qint64, skip);
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    QueueError error;
    qint64 instant = 0;
    if (snoozeFirst)
        QVERIFY2(queue.snooze(cookie, 10, &instant, &error), qPrintable(error.message));
    else
        QVERIFY2(queue.skip(cookie, &instant, &error), qPrintable(error.message));
    quint32 replacement = 0;
    // replace hands back a new cookie; everything after this is checked on the replacement, not on
    // the old cookie.
    QVERIFY2(queue.replace(clockAlarm(QStringLiteral("Gym"), hour, minute, weekdays).dbus_output("test"), cookie,
                           &replacement, &error),
             qPrintable(error.message));
    QCOMPARE(published(queue, replacement), trigger);
    QCOMPARE(stateOf(queue, replacement), state);
    QVariantMap ring;
    QVERIFY(queue.ringState(replacement, &ring, &error));
    QCOMPARE(ring.value(QStringLiteral("skip")).toLongLong(), skip);
    // It rings at that trigger, not before.
    time.setNow(trigger - 1);
    QVERIFY(delivery->rings->isEmpty());
    time.setNow(trigger);
    QCOMPARE(delivery->rings->size(), 1);
}

void TestRingQueue::requestsRefused_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("error");

    QTest::addRow("snooze, no such event") << QStringLiteral("snooze") << false << EventQueue::noSuchEventError();
    QTest::addRow("dismiss, no such event") << QStringLiteral("dismiss") << false << EventQueue::noSuchEventError();
    QTest::addRow("skip, no such event") << QStringLiteral("skip") << false << EventQueue::noSuchEventError();
    QTest::addRow("state, no such event") << QStringLiteral("state") << false << EventQueue::noSuchEventError();
    QTest::addRow("dismiss what does not ring") << QStringLiteral("dismiss") << true << RingStates::notRingingError();
    QTest::addRow("cancel a snooze that is none") << QStringLiteral("cancel_snooze") << true
                                                  << RingStates::notRingingError();
    // The known event is a one-time alarm at 07:30 and the clock reads 07:29. It is neither
    // ringing nor snoozed, and it has nothing further to skip to.
    QTest::addRow("skip a one-time alarm") << QStringLiteral("skip") << true << RingStates::notRepeatingError();
    // 2880 minutes is two days. An explicit length over a day is refused, whereas an over-long
    // attribute is cut to a day.
    QTest::addRow("snooze for two days") << QStringLiteral("snooze2880") << true
                                         << QueueError::invalidArgument();
}

void TestRingQueue::requestsRefused()
{
    QFETCH(QString, request);
    QFETCH(bool, known);
    QFETCH(QString, error);

    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    Event once = clockAlarm(QStringLiteral("Tea"), 7, 30);
    once.setSingleShotFlag();
    // 99 is a cookie that no event has, since the unknown rows add nothing.
    const quint32 cookie = known ? add(queue, once) : 99;
    // Snapshots taken before the request. They show that a refused request changes no state and no
    // trigger, and that it emits no signal.
    const QVariantMap before = queue.ringStates();
    const QVariantMap triggers = queue.triggerMap();
    QSignalSpy changes(&queue, &EventQueue::ringStateChanged);

    QueueError failure;
    qint64 out = 0;
    QVariantMap state;
    bool ok = true;
    if (request == QLatin1String("snooze"))
        ok = queue.snooze(cookie, 0, &out, &failure);
    else if (request == QLatin1String("snooze2880"))
        ok = queue.snooze(cookie, 2880, &out, &failure);
    else if (request == QLatin1String("dismiss"))
        ok = queue.dismiss(cookie, &failure);
    else if (request == QLatin1String("skip"))
        ok = queue.skip(cookie, &out, &failure);
    else if (request == QLatin1String("cancel_snooze"))
        ok = queue.cancelSnooze(cookie, &failure);
    else if (request == QLatin1String("state"))
        ok = queue.ringState(cookie, &state, &failure);
    QVERIFY(!ok);
    QCOMPARE(failure.name, error);
    QVERIFY(!failure.message.isEmpty());
    QCOMPARE(queue.ringStates(), before);
    QCOMPARE(queue.triggerMap(), triggers);
    QCOMPARE(changes.size(), 0);
}

void TestRingQueue::undeliveredRingIsMissedAndLogged()
{
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    time.setNow(wed0730);
    QCOMPARE(delivery->rings->size(), 1);
    // ignoreMessage also fails the test if this warning never appears.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("kalendd: event %1 rang, but its application did not take it: "
                                                   "com.tarvik.clock did not answer; counted as missed")
                                        .arg(cookie)));
    // undelivered is the callback the queue set on its delivery. Calling it with the current ring
    // id stands in for a report from that delivery.
    delivery->undelivered(cookie, delivery->rings->at(0).ringId, QStringLiteral("com.tarvik.clock did not answer"));
    // Missed at once, without the snoozing-by-itself that an unanswered ring gets.
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("missed"));
    QCOMPARE(published(queue, cookie), thu0730);
    // No ring is left to go unanswered.
    QCOMPARE(time.armedMs(), int((thu0730 - wed0730) * 1000));
    // A late report of an earlier ring changes nothing but is still told.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("kalendd: event %1 rang, but its application did "
                                                                 "not take it: late")
                                                      .arg(cookie)));
    // Ring id 1 matches no current ring, so this report is only logged.
    delivery->undelivered(cookie, 1, QStringLiteral("late"));
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("missed"));
}

void TestRingQueue::goneWhileRingingStopsTheApplication()
{
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 first = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    const quint32 second = add(queue, clockAlarm(QStringLiteral("Gym"), 7, 30, weekdays));
    time.setNow(wed0730);
    QCOMPARE(delivery->rings->size(), 2);
    QueueError error;
    QVERIFY(queue.cancel(first, &error));
    quint32 replacement = 0;
    QVERIFY(queue.replace(clockAlarm(QStringLiteral("Gym"), 8, 0, weekdays).dbus_output("test"), second,
                          &replacement, &error));
    // Cancelling the first alarm and replacing the second each send a stop to their application.
    QCOMPARE(delivery->stops->size(), 2);
    QCOMPARE(delivery->stops->at(0).cookie, first);
    QCOMPARE(delivery->stops->at(1).cookie, second);
    // A replacement at another time ends the running ring as dismissed.
    QCOMPARE(delivery->stops->at(1).state, QStringLiteral("dismissed"));
    QCOMPARE(stateOf(queue, replacement), QStringLiteral("upcoming"));
    // Nothing of theirs goes unanswered later.
    time.setNow(wed0730 + 11 * 60);
    // 07:41 is past the 10-minute ring end, yet no further stop follows, so neither alarm was left
    // ringing.
    QCOMPARE(delivery->stops->size(), 2);
}

void TestRingQueue::ringSettingsMoveTheDeadline()
{
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    time.setNow(wed0730);
    QueueError error;
    // Changed while ringing: the timer is re-armed so that the ring ends 2 minutes after 07:30.
    // With max_snoozes 0, that end is final.
    QVERIFY2(queue.setRingSettings({{QStringLiteral("ring_minutes"), 2u}, {QStringLiteral("max_snoozes"), 0u}},
                                   &error),
             qPrintable(error.message));
    QCOMPARE(time.armedMs(), 2 * 60 * 1000);
    time.setNow(wed0730 + 2 * 60);
    // No snoozes by itself allowed: missed at once.
    QCOMPARE(stateOf(queue, cookie), QStringLiteral("missed"));
    // A ring length of 0 is refused, and the old value of 2 stays.
    QVERIFY(!queue.setRingSettings({{QStringLiteral("ring_minutes"), 0u}}, &error));
    QCOMPARE(error.name, QueueError::invalidArgument());
    QCOMPARE(queue.ringSettings().ringMinutes, 2u);
}

void TestRingQueue::restartKeepsStatesAndSettings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.db"));
    QString error;
    quint32 snoozed = 0;
    quint32 skipped = 0;
    qint64 until = 0;
    {
        Time time(wed0729);
        FakeDelivery *delivery = nullptr;
        EventQueue queue(time.dependencies(&delivery));
        // The state file is opened before start, as the daemon does.
        QVERIFY2(queue.useStateFile(path, &error), qPrintable(error));
        queue.start();
        snoozed = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
        skipped = add(queue, clockAlarm(QStringLiteral("Gym"), 18, 0, weekdays));
        QueueError failure;
        QVERIFY(queue.setRingSettings({{QStringLiteral("grace_minutes"), 45u}}, &failure));
        time.setNow(wed0730);
        // Snoozed 15 minutes from the 07:30 ring, so until is 07:45.
        QVERIFY(queue.snooze(snoozed, 15, &until, &failure));
        qint64 skippedAt = 0;
        QVERIFY(queue.skip(skipped, &skippedAt, &failure));
    }
    // A second queue one minute later, on the same file.
    Time time(wed0730 + 60);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    QVERIFY2(queue.useStateFile(path, &error), qPrintable(error));
    queue.start();
    QCOMPARE(queue.ringSettings().graceMinutes, 45u);
    QCOMPARE(stateOf(queue, snoozed), QStringLiteral("snoozed"));
    QCOMPARE(published(queue, snoozed), until);
    // Gym's skip of Wednesday 18:00 is kept, so Thursday 18:00 is published.
    QCOMPARE(published(queue, skipped), at("2026-03-05T18:00:00+02:00"));
    time.setNow(until);
    QCOMPARE(delivery->rings->size(), 1);
    // The snoozed ring is still Wednesday's occurrence.
    QCOMPARE(delivery->rings->at(0).due, wed0730);
}

// A slow or full disk must not make an alarm late: the ring goes out first,
// the file is written after.
void TestRingQueue::ringHandedOverBeforeTheFileIsWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.db"));
    QString error;
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    QVERIFY2(queue.useStateFile(path, &error), qPrintable(error));
    queue.start();
    const quint32 cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    // Reads the stored state through a second queue on the same file. That queue is never started
    // and has its own clock. A failed open returns the error text, so the comparison fails
    // visibly.
    const auto storedState = [&path, cookie] {
        Time other(wed0729);
        FakeDelivery *unused = nullptr;
        EventQueue reader(other.dependencies(&unused));
        QString readError;
        return reader.useStateFile(path, &readError) ? stateOf(reader, cookie) : readError;
    };
    QString storedAtRing;
    // Runs inside ring(), so it sees the file as it was at the moment the ring went out.
    delivery->onRing = [&](quint32) { storedAtRing = storedState(); };

    time.setNow(wed0730);
    QCOMPARE(delivery->rings->size(), 1);
    // "upcoming" while the ring is handed over, "ringing" once setNow returns.
    QCOMPARE(storedAtRing, QStringLiteral("upcoming"));
    QCOMPARE(storedState(), QStringLiteral("ringing"));
}

void TestRingQueue::downtime_data()
{
    // restart is when the daemon comes back, and ringsFor is the due of the late ring, or -1 for
    // none. next is the trigger published afterwards.
    QTest::addColumn<qint64>("restart");
    QTest::addColumn<QString>("state");
    QTest::addColumn<qint64>("ringsFor");
    QTest::addColumn<qint64>("next");

    // The daemon stops at 07:00; the grace is 30 minutes.
    QTest::addRow("back before it") << at("2026-03-04T07:20:00+02:00") << QStringLiteral("upcoming") << qint64(-1)
                                    << wed0730;
    // 07:59 is within the 30 minutes' grace, so the ring goes out now, with Wednesday's due and
    // the restart as its ring id.
    QTest::addRow("back 29 minutes late: rings late") << wed0730 + 29 * 60 << QStringLiteral("ringing") << wed0730
                                                      << thu0730;
    // At exactly 30 minutes the grace is over: the occurrence is missed and nothing rings.
    QTest::addRow("back 30 minutes late: missed") << wed0730 + 30 * 60 << QStringLiteral("missed") << qint64(-1)
                                                  << thu0730;
    // Thursday's 07:30 is 5 minutes past, so that occurrence rings late and Friday is next.
    QTest::addRow("back the next day after it: that one rings late")
        << thu0730 + 5 * 60 << QStringLiteral("ringing") << thu0730 << fri0730;
}

void TestRingQueue::downtime()
{
    QFETCH(qint64, restart);
    QFETCH(QString, state);
    QFETCH(qint64, ringsFor);
    QFETCH(qint64, next);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.db"));
    QString error;
    quint32 cookie = 0;
    {
        // The first daemon runs from 06:00 until 07:00 and stops before the 07:30 occurrence.
        Time time(at("2026-03-04T06:00:00+02:00"));
        FakeDelivery *delivery = nullptr;
        EventQueue queue(time.dependencies(&delivery));
        QVERIFY2(queue.useStateFile(path, &error), qPrintable(error));
        queue.start();
        cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
        time.setNow(at("2026-03-04T07:00:00+02:00"));
        QueueError failure;
        // Anything written marks how far the daemon got.
        QVERIFY(queue.setRingSettings({}, &failure));
    }
    Time time(restart);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    QVERIFY2(queue.useStateFile(path, &error), qPrintable(error));
    queue.start();
    // Stepping to the restart instant lets a trigger armed for that moment fire.
    time.setNow(restart);
    QCOMPARE(stateOf(queue, cookie), state);
    QCOMPARE(delivery->rings->size(), ringsFor < 0 ? 0 : 1);
    if (ringsFor >= 0) {
        QCOMPARE(delivery->rings->at(0).due, ringsFor);
        // A late ring's id is the moment it went out, the restart, not its due.
        QCOMPARE(delivery->rings->at(0).ringId, restart);
    }
    if (state == QLatin1String("missed")) {
        QVariantMap ring;
        QueueError failure;
        QVERIFY(queue.ringState(cookie, &ring, &failure));
        // A missed state still names Wednesday's occurrence as its due.
        QCOMPARE(ring.value(QStringLiteral("due")).toLongLong(), wed0730);
    }
    QCOMPARE(published(queue, cookie), next);
}

// "Skips Wednesday" and "snoozed until 7:40" mean Wednesday and 7:40 in the
// zone the person is in: after a move they follow the alarm's 7:30, which
// follows the zone.
void TestRingQueue::zoneChangeKeepsSkipAndEarlySnooze()
{
    ZoneGuard zone;
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 skipped = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
    const quint32 snoozed = add(queue, clockAlarm(QStringLiteral("Gym"), 7, 30, weekdays));
    qint64 instant = 0;
    QueueError error;
    QVERIFY(queue.skip(skipped, &instant, &error));
    QVERIFY(queue.snooze(snoozed, 10, &instant, &error));
    // Snoozed ahead of the ring, so the 10 minutes count from 07:30.
    QCOMPARE(instant, wed0730 + 10 * 60);

    // 05:29 UTC: still the night before 7:30 in New York.
    zone.moveTo("America/New_York");
    QSignalSpy changes(&queue, &EventQueue::ringStateChanged);
    // The queue re-reads the zone here, and both alarms are moved to New York's wall times.
    queue.onTimeOrSettingsChanged();
    const qint64 nyWed0730 = at("2026-03-04T07:30:00-05:00");
    const qint64 nyThu0730 = at("2026-03-05T07:30:00-05:00");
    QCOMPARE(ringField(queue, skipped, "skip"), nyWed0730);
    QCOMPARE(published(queue, skipped), nyThu0730);
    QCOMPARE(ringField(queue, snoozed, "due"), nyWed0730);
    QCOMPARE(published(queue, snoozed), nyWed0730 + 10 * 60);
    // One state change for each of the two alarms.
    QCOMPARE(changes.size(), 2);

    // Wednesday passes with one ring: the snoozed one, at 7:40.
    time.setNow(nyWed0730);
    // At New York's 07:30 nothing rings: one alarm is skipped, the other snoozed.
    QVERIFY(delivery->rings->isEmpty());
    time.setNow(nyWed0730 + 10 * 60);
    QCOMPARE(delivery->rings->size(), 1);
    QCOMPARE(delivery->rings->at(0).cookie, snoozed);
    QCOMPARE(delivery->rings->at(0).due, nyWed0730);
    // After its snoozed ring, Gym's next trigger is Thursday.
    QCOMPARE(published(queue, snoozed), nyThu0730);

    // Moved on to where Wednesday's 7:30 is over: the snooze lapses with it.
    const quint32 late = add(queue, clockAlarm(QStringLiteral("Late"), 7, 50, weekdays));
    // Snoozed ahead at New York's 07:40, to 10 minutes after its 07:50.
    QVERIFY(queue.snooze(late, 10, &instant, &error));
    zone.moveTo("Asia/Tokyo");
    // New York's 07:40 is 21:40 in Tokyo, past Wednesday's 07:50 there. The snooze lapses, and
    // Thursday's 07:50 comes next.
    queue.onTimeOrSettingsChanged();
    QCOMPARE(stateOf(queue, late), QStringLiteral("upcoming"));
    QCOMPARE(published(queue, late), at("2026-03-05T07:50:00+09:00"));
}

// The clock set days ahead: the alarm rings once, late, as the latest
// occurrence it went past, so that setting the clock back a little does not
// ring that one again.
void TestRingQueue::clockSetForwardRingsTheLatestOccurrenceOnce()
{
    Time time(wed0729);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    queue.start();
    const quint32 cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));

    // The clock jumps to Friday 08:00 without the timer firing, and the queue is told before the
    // timer runs, as after a change of the system clock.
    time.setClock(fri0730 + 30 * 60);
    queue.onTimeOrSettingsChanged();
    time.setNow(fri0730 + 30 * 60);
    // One ring for Friday, and none for Wednesday or Thursday.
    QCOMPARE(delivery->rings->size(), 1);
    QCOMPARE(delivery->rings->at(0).due, fri0730);
    QCOMPARE(ringField(queue, cookie, "due"), fri0730);
    QueueError error;
    QVERIFY2(queue.dismiss(cookie, &error), qPrintable(error.message));

    // Set back to ten seconds before Friday's 07:30. That occurrence already rang and was
    // dismissed, so passing it again adds no ring.
    time.setClock(fri0730 - 10);
    queue.onTimeOrSettingsChanged();
    time.setNow(fri0730 + 60);
    QCOMPARE(delivery->rings->size(), 1);
    // The next trigger skips the weekend and lands on Monday 9 March.
    QCOMPARE(published(queue, cookie), at("2026-03-09T07:30:00+02:00"));
}

void TestRingQueue::ringingWhenStopped_data()
{
    QTest::addColumn<qint64>("restart");
    QTest::addColumn<QString>("state");
    QTest::addColumn<qint64>("due");
    QTest::addColumn<int>("rings");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<QStringList>("logged");

    // It rang on Wednesday at 7:30 and the daemon stopped at once; ten
    // minutes a ring, ten a snooze, three snoozes, thirty minutes' grace.
    const qint64 fri1200 = at("2026-03-06T12:00:00+02:00");
    const qint64 mon0730 = at("2026-03-09T07:30:00+02:00");
    // Five minutes in, the ring's 10 minutes have not run out, so it is handed out again for the
    // same occurrence.
    QTest::addRow("back five minutes later: rings on") << wed0730 + 5 * 60 << QStringLiteral("ringing") << wed0730
                                                      << 1 << thu0730 << QStringList();
    // At 09:00 the alarm snoozes itself from the restart until 09:10, with no ring sent now.
    QTest::addRow("back while its snoozes would have run on: snoozes by itself")
        << wed0730 + 90 * 60 << QStringLiteral("snoozed") << wed0730 << 0 << wed0730 + 100 * 60 << QStringList();
    // Friday at 07:40 is inside the grace, so Friday's occurrence rings late. Wednesday's
    // unanswered ring and Thursday's missed occurrence are only logged.
    QTest::addRow("back on Friday at 7:40: Friday's rings late, Thursday's missed")
        << fri0730 + 10 * 60 << QStringLiteral("ringing") << fri0730 << 1 << mon0730
        << QStringList{QStringLiteral("event \\d+ rang at 2026-03-04T07:30:00 and went unanswered"),
                       QStringLiteral("event \\d+ came due at 2026-03-05T07:30:00 too while the daemon was not "
                                      "running; counted as missed")};
    // At noon Friday's grace is long over: that occurrence counts as missed and Monday is next.
    QTest::addRow("back on Friday at noon: missed at Friday's")
        << fri1200 << QStringLiteral("missed") << fri0730 << 0 << mon0730
        << QStringList{QStringLiteral("event \\d+ rang at 2026-03-04T07:30:00 and went unanswered"),
                       QStringLiteral("event \\d+ came due at 2026-03-05T07:30:00 too"),
                       QStringLiteral("event \\d+ came due at 2026-03-06T07:30:00 while the daemon was not "
                                      "running, more than 30 minutes ago")};
}

void TestRingQueue::ringingWhenStopped()
{
    QFETCH(qint64, restart);
    QFETCH(QString, state);
    QFETCH(qint64, due);
    QFETCH(int, rings);
    QFETCH(qint64, next);
    QFETCH(QStringList, logged);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.db"));
    QString error;
    quint32 cookie = 0;
    {
        Time time(wed0729);
        FakeDelivery *delivery = nullptr;
        EventQueue queue(time.dependencies(&delivery));
        QVERIFY2(queue.useStateFile(path, &error), qPrintable(error));
        queue.start();
        cookie = add(queue, clockAlarm(QStringLiteral("Work"), 7, 30, weekdays));
        time.setNow(wed0730);
        QCOMPARE(stateOf(queue, cookie), QStringLiteral("ringing"));
    }
    // Registered before the second queue exists, since the warnings come out while it starts and
    // catches up. Each pattern must also appear, or the test fails.
    for (const QString &line : qAsConst(logged))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(line));
    Time time(restart);
    FakeDelivery *delivery = nullptr;
    EventQueue queue(time.dependencies(&delivery));
    QVERIFY2(queue.useStateFile(path, &error), qPrintable(error));
    queue.start();
    time.setNow(restart);
    QCOMPARE(stateOf(queue, cookie), state);
    // The state's due tells which occurrence the restart settled on.
    QCOMPARE(ringField(queue, cookie, "due"), due);
    QCOMPARE(delivery->rings->size(), rings);
    if (rings > 0)
        QCOMPARE(delivery->rings->at(0).due, due);
    if (state == QLatin1String("missed")) {
        // Nothing rings again as that old occurrence.
        time.setNow(restart + 60 * 60);
        QCOMPARE(delivery->rings->size(), 0);
    }
    QCOMPARE(published(queue, cookie), next);
}

QTEST_GUILESS_MAIN(TestRingQueue)
#include "tst_kalendringqueue.moc"
