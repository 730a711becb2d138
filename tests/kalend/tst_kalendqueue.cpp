// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The daemon's event queue in process, with the wall clock fixed: triggers
// after clock and zone changes, the one timer, ringing, refused changes and
// the state file.

#include "eventqueue.h"
#include "fakeclock.h"
#include "kalendevent.h"
#include "kalendtestpatterns.h"
#include "schedule.h"
#include "stringpool.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <functional>
#include <ctime>

using Dravo::Kalend::Event;
using Dravo::Kalend::EventQueue;
using Dravo::Kalend::EventState;
using Dravo::Kalend::QueueClock;
using Dravo::Kalend::QueueDependencies;
using Dravo::Kalend::QueueError;
using Dravo::Kalend::QueueTimer;
using Dravo::Kalend::Recurrence;
using Dravo::Kalend::Schedule;
using Dravo::Kalend::StringPool;


namespace {

const QDateTime startTime(QDate(2026, 3, 4), QTime(8, 0)); // a Wednesday, local time

void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

QVariant daily(int hour, int minute, bool singleShot = false)
{
    Event e;
    e.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    addDailyPattern(e, hour, minute);
    if (singleShot)
        e.setSingleShotFlag();
    return e.dbus_output("test");
}

QVariant ticker(qint64 at)
{
    Event e;
    e.setTicker(long(at));
    return e.dbus_output("test");
}

Triggers triggers(const EventQueue &queue)
{
    Triggers out;
    const QVariantMap map = queue.triggerMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), it.value().toULongLong());
    return out;
}

quint32 add(EventQueue &queue, const QVariant &form)
{
    quint32 cookie = 0;
    QueueError error;
    if (!queue.add(form, &cookie, &error))
        qWarning("add failed: %s", qPrintable(error.message));
    return cookie;
}

// Time that the test moves by hand: the queue's wall clock, and its timer,
// which expires when the wall clock passes its deadline or when the test
// says so, never by itself.
class ManualTime
{
public:
    explicit ManualTime(qint64 nowSecs)
        : m_state(std::make_shared<State>())
    {
        m_state->nowMs = nowSecs * 1000;
    }

    // The queue's clock and timers: the trigger timer, and the timer that
    // paces the publications, which expires only when the test says so.
    QueueDependencies dependencies()
    {
        QueueDependencies made;
        made.clock = std::unique_ptr<QueueClock>(new Clock(m_state));
        made.timers = [state = m_state](QueueTimer::Purpose purpose) {
            Timer **slot = purpose == QueueTimer::Purpose::Trigger ? &state->timer : &state->publishTimer;
            auto timer = new Timer(state, slot);
            *slot = timer;
            return std::unique_ptr<QueueTimer>(timer);
        };
        return made;
    }
    // Milliseconds the publication timer is armed for, -1 when it is not.
    int publishArmedMs() const
    {
        const Timer *timer = m_state->publishTimer;
        return timer && timer->active ? timer->intervalMs : -1;
    }
    void expirePublish()
    {
        Timer *timer = m_state->publishTimer;
        QVERIFY(timer && timer->active);
        timer->active = false;
        timer->expired();
    }
    // The processor time of the queue's thread moves only by this.
    void spendCpuUs(qint64 us) { m_state->cpuUs += us; }

    qint64 nowSecs() const { return m_state->nowMs / 1000; }
    // The clock reads this many microseconds past its millisecond.
    void setMicroseconds(qint64 us) { m_state->extraUs = us; }
    // Microseconds the trigger timer was last armed for.
    qint64 armedUs() const { return m_state->timer ? m_state->timer->intervalUs : -1; }

    // The wall clock jumps there; then the timer expires if that is past
    // its deadline, as often as it is re-armed into the past.
    void setNowSecs(qint64 secs)
    {
        m_state->nowMs = secs * 1000;
        while (m_state->timer && m_state->timer->active && m_state->timer->deadlineMs <= m_state->nowMs)
            expire();
    }

    // The wall clock is set there, as a person or a time service sets it:
    // the timer, which runs on its own clock, does not notice.
    void jumpTo(qint64 secs) { m_state->nowMs = secs * 1000; }

    // The timer expires now, whatever the wall clock says.
    void expire()
    {
        Timer *timer = m_state->timer;
        QVERIFY(timer && timer->active);
        timer->active = false;
        timer->expired();
    }

private:
    struct Timer;
    struct State
    {
        qint64 nowMs = 0;
        qint64 extraUs = 0;
        qint64 cpuUs = 0;
        Timer *timer = nullptr;
        Timer *publishTimer = nullptr;
    };
    struct Clock : QueueClock
    {
        explicit Clock(std::shared_ptr<State> state) : state(std::move(state)) {}
        qint64 nowMs() const override { return state->nowMs; }
        qint64 nowUs() const override { return state->nowMs * 1000 + state->extraUs; }
        qint64 threadCpuUs() const override { return state->cpuUs; }
        std::shared_ptr<State> state;
    };
    struct Timer : QueueTimer
    {
        Timer(std::shared_ptr<State> state, Timer **slot) : state(std::move(state)), slot(slot) {}
        ~Timer() override { *slot = nullptr; }
        void start(int ms) override
        {
            active = true;
            intervalMs = ms;
            deadlineMs = state->nowMs + ms;
        }
        void startUs(qint64 us) override
        {
            intervalUs = us;
            QueueTimer::startUs(us);
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }
        int interval() const override { return intervalMs; }
        std::shared_ptr<State> state;
        Timer **slot;
        bool active = false;
        int intervalMs = 0;
        qint64 intervalUs = -1;
        qint64 deadlineMs = 0;
    };

    std::shared_ptr<State> m_state;
};

// Every line logged while it lives, "category: message", in place of the
// test's own handler.
class LogCapture
{
public:
    LogCapture() { s_lines.clear(); m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        s_lines.append(QLatin1String(context.category) + QStringLiteral(": ") + message);
    }
    static QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

QStringList LogCapture::s_lines;

} // namespace

class TestEventQueue : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void triggersFollowClockAndZone();
    void oneTimerForTheEarliest();
    void ringsWhenTheWallClockSaysSo();
    void armedToTheMicrosecond();
    void ringing_data();
    void ringing();
    void ringingLineHasItsCategory_data();
    void ringingLineHasItsCategory();
    void burstPublishedOnce_data();
    void burstPublishedOnce();
    void publicationsPaced();
    void pauseFollowsPublishingCost_data();
    void pauseFollowsPublishingCost();
    void refusedChangesChangeNothing();
    void refusedChangeIsUndone_data();
    void refusedChangeIsUndone();
    void stateFileKeepsEverything();
    void tickerLimit_data();
    void tickerLimit();
    void computedTriggerLimit();
    void eventCaps_data();
    void eventCaps();
    void eventsPerUser();
    void clockSet_data();
    void clockSet();
    void clockSetBackAfterRinging_data();
    void clockSetBackAfterRinging();
    void ringsOnceAcrossDaylightSaving_data();
    void ringsOnceAcrossDaylightSaving();
    void zoneChangeRingsAtTheNewWallTime();
    void attributeTextsShared();
    void poolDropsTextsNoLongerHeld();
};

void TestEventQueue::init()
{
    REQUIRE_FAKE_CLOCK();
    setZone("Europe/Helsinki");
    QVERIFY(FakeClock::set(startTime));
    QCOMPARE(QDateTime::currentDateTime(), startTime);
}

void TestEventQueue::cleanup()
{
    setZone("Europe/Helsinki");
    QLoggingCategory::setFilterRules(QString());
}

void TestEventQueue::triggersFollowClockAndZone()
{
    EventQueue queue;
    QSignalSpy published(&queue, &EventQueue::triggerMapChanged);
    queue.start();
    QVERIFY(published.wait());
    QCOMPARE(published.count(), 1);
    QVERIFY(published.takeFirst().at(0).toMap().isEmpty());

    // Three changes in a row are published once.
    QCOMPARE(add(queue, daily(7, 30)), 1u);
    const qint64 far = now() + 30 * 86400;
    QCOMPARE(add(queue, ticker(far)), 2u);
    QCOMPARE(add(queue, ticker(0)), 3u);
    QVERIFY(published.wait());
    QCOMPARE(published.count(), 1);
    const QMap<QString, quint64> expected = {{QStringLiteral("1"), triggerNs("2026-03-05T07:30:00+02:00")}, {QStringLiteral("2"), triggerNs(far)}};
    QCOMPARE(triggers(queue), expected);
    QCOMPARE(published.last().at(0).toMap(), queue.triggerMap());

    // The clock jumps two days ahead, past two of the pattern's triggers:
    // the latest of them rings once, late, and the pattern moves on from
    // now; the absolute ticker stays where it was.
    QVERIFY(FakeClock::set(QDateTime(QDate(2026, 3, 6), QTime(9, 0))));
    queue.onTimeOrSettingsChanged();
    QCOMPARE(triggers(queue), (QMap<QString, quint64>{{QStringLiteral("1"), triggerNs("2026-03-06T07:30:00+02:00")}, {QStringLiteral("2"), triggerNs(far)}}));
    QTest::ignoreMessage(QtInfoMsg, "kalendd: event 1 rang");
    QTRY_COMPARE(triggers(queue), (QMap<QString, quint64>{{QStringLiteral("1"), triggerNs("2026-03-07T07:30:00+02:00")}, {QStringLiteral("2"), triggerNs(far)}}));
    QTRY_COMPARE(published.last().at(0).toMap(), queue.triggerMap());
    QVERIFY(published.count() >= 2);

    // A new zone: 07:30 now means 07:30 in Tokyo (09:00 in Helsinki is
    // already 16:00 there).
    setZone("Asia/Tokyo");
    queue.onTimeOrSettingsChanged();
    QCOMPARE(triggers(queue), (QMap<QString, quint64>{{QStringLiteral("1"), triggerNs("2026-03-07T07:30:00+09:00")}, {QStringLiteral("2"), triggerNs(far)}}));

    // Back home and back in time: today's 07:30 is ahead again.
    setZone("Europe/Helsinki");
    QVERIFY(FakeClock::set(QDateTime(QDate(2026, 3, 4), QTime(6, 0))));
    queue.onTimeOrSettingsChanged();
    QCOMPARE(triggers(queue), (QMap<QString, quint64>{{QStringLiteral("1"), triggerNs("2026-03-04T07:30:00+02:00")}, {QStringLiteral("2"), triggerNs(far)}}));
}

void TestEventQueue::oneTimerForTheEarliest()
{
    EventQueue queue;
    queue.start();
    QCOMPARE(queue.armedInterval(), -1);
    QueueError error;

    const quint32 ten = add(queue, ticker(now() + 10));
    QCOMPARE(queue.armedInterval(), 10000);
    const quint32 five = add(queue, ticker(now() + 5));
    QCOMPARE(queue.armedInterval(), 5000);
    add(queue, ticker(0));
    QCOMPARE(queue.armedInterval(), 5000);
    QVERIFY(queue.cancel(five, &error));
    QCOMPARE(queue.armedInterval(), 10000);

    // Sixty days do not fit the timer: it waits as long as it can and
    // looks again then.
    const quint32 far = add(queue, ticker(now() + 60 * 86400));
    QCOMPARE(queue.armedInterval(), 10000);
    QVERIFY(queue.cancel(ten, &error));
    QCOMPARE(queue.armedInterval(), INT_MAX);
    QVERIFY(queue.cancel(far, &error));
    QCOMPARE(queue.armedInterval(), -1);

    // A ticker already past is due at once.
    add(queue, ticker(now() - 3600));
    QCOMPARE(queue.armedInterval(), 0);
}

// A trigger is on the second; a wait in whole milliseconds from a clock
// read mid-millisecond would ring up to one late.
void TestEventQueue::armedToTheMicrosecond()
{
    ManualTime time(now());
    time.setMicroseconds(400);
    EventQueue queue(time.dependencies());
    queue.start();
    add(queue, ticker(time.nowSecs() + 10));
    QCOMPARE(time.armedUs(), qint64(10 * 1000000 - 400));
    // A timer that counts in milliseconds rounds up: never early.
    QCOMPARE(queue.armedInterval(), 10000);
}

void TestEventQueue::ringsWhenTheWallClockSaysSo()
{
    ManualTime time(now());
    EventQueue queue(time.dependencies());
    queue.start();
    const qint64 due = now() + 1;
    const quint32 single = add(queue, ticker(due));
    Event repeating;
    repeating.setTicker(long(due));
    addDailyPattern(repeating, 9, 0);
    const quint32 recurring = add(queue, repeating.dbus_output("test"));
    QCOMPARE(queue.armedInterval(), 1000);

    // The timer runs on its own clock; while the wall clock has not reached
    // the trigger, an expiry only re-arms.
    time.expire();
    QCOMPARE(triggers(queue), (QMap<QString, quint64>{{QStringLiteral("1"), triggerNs(due)}, {QStringLiteral("2"), triggerNs(due)}}));
    QCOMPARE(queue.armedInterval(), 1000);

    QTest::ignoreMessage(QtInfoMsg, "kalendd: event 1 rang");
    QTest::ignoreMessage(QtInfoMsg, "kalendd: event 2 rang");
    time.setNowSecs(due + 1);
    QCOMPARE(triggers(queue).size(), 1);
    QCOMPARE(triggers(queue), (QMap<QString, quint64>{{QStringLiteral("2"), triggerNs("2026-03-04T09:00:00+02:00")}}));

    QVariantMap attributes;
    QueueError error;
    QVERIFY(queue.attributes(single, &attributes, &error));
    QCOMPARE(attributes.value(QStringLiteral("STATE")).toString(), QStringLiteral("SERVED"));
    QVERIFY(queue.attributes(recurring, &attributes, &error));
    QCOMPARE(attributes.value(QStringLiteral("STATE")).toString(), QStringLiteral("WAITING"));
    QVERIFY(queue.events().value(recurring).tickerRung);
    QCOMPARE(queue.armedInterval(),
             int((QDateTime(QDate(2026, 3, 4), QTime(9, 0)).toSecsSinceEpoch() - time.nowSecs()) * 1000));
}

void TestEventQueue::ringing_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<EventPtr>("event");
    QTest::addColumn<QString>("state");
    QTest::addColumn<quint64>("next"); // 0: no trigger left

    const QDateTime before0801(QDate(2026, 3, 4), QTime(8, 0, 58));
    const long ticker = long(startTime.toSecsSinceEpoch() + 2);
    auto make = [](std::function<void(Event &)> build) {
        EventPtr e(new Event);
        build(*e);
        return e;
    };

    QTest::addRow("ticker only") << startTime << make([&](Event &e) { e.setTicker(ticker); }) << "SERVED" << quint64(0);
    QTest::addRow("single-shot: the pattern does not go on") << startTime << make([&](Event &e) {
        e.setTicker(ticker);
        addDailyPattern(e, 9, 0);
        e.setSingleShotFlag();
    }) << "SERVED" << quint64(0);
    QTest::addRow("ticker, then the pattern") << startTime << make([&](Event &e) {
        e.setTicker(ticker);
        addDailyPattern(e, 9, 0);
    }) << "WAITING" << triggerNs("2026-03-04T09:00:00+02:00");
    QTest::addRow("clock one-shot") << before0801
                                    << EventPtr(new Event(clockAlarm(QStringLiteral("One-shot"), 8, 1))) << QStringLiteral("SERVED") << quint64(0);
    QTest::addRow("clock recurring") << before0801
                                     << EventPtr(new Event(clockAlarm(QStringLiteral("Weekdays"), 8, 1, {1, 2, 3, 4, 5})))
                                     << "WAITING" << triggerNs("2026-03-05T08:01:00+02:00");
}

// Each event is due two seconds after it is added; the queue's wall clock
// is moved past that and its timer finds it due.
void TestEventQueue::ringing()
{
    QFETCH(QDateTime, start);
    QFETCH(EventPtr, event);
    QFETCH(QString, state);
    QFETCH(quint64, next);

    QVERIFY(FakeClock::set(start));
    ManualTime time(start.toSecsSinceEpoch());
    EventQueue queue(time.dependencies());
    queue.start();
    const quint32 cookie = add(queue, event->dbus_output("test"));
    QVERIFY(cookie != 0);
    const QString key = QString::number(cookie);
    const quint64 due = triggerNs(start.addSecs(2));
    QCOMPARE(triggers(queue), (Triggers{{key, due}}));

    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("kalendd: event %1 rang").arg(cookie)));
    time.setNowSecs(start.addSecs(3).toSecsSinceEpoch());
    const Triggers after = next ? Triggers{{key, next}} : Triggers{};
    QCOMPARE(triggers(queue), after);
    QVariantMap attributes;
    QueueError error;
    QVERIFY(queue.attributes(cookie, &attributes, &error));
    QCOMPARE(attributes.value(QStringLiteral("STATE")).toString(), state);
    QList<quint32> cookies;
    QVERIFY(queue.query(QVariantMap(), &cookies, &error));
    QCOMPARE(cookies, QList<quint32>{cookie});
}

void TestEventQueue::ringingLineHasItsCategory_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("lines");

    const QStringList rang{QStringLiteral("dravo.kalendd: kalendd: event 1 rang")};
    QTest::addRow("no rules") << QString() << rang;
    QTest::addRow("debug lines off elsewhere") << QStringLiteral("*.debug=false\ndefault.info=false") << rang;
    QTest::addRow("the daemon's info off") << QStringLiteral("dravo.kalendd.info=false") << QStringList();
}

// Filter rules reach the daemon's lines through their own category.
void TestEventQueue::ringingLineHasItsCategory()
{
    QFETCH(QString, rules);
    QFETCH(QStringList, lines);

    ManualTime time(now());
    EventQueue queue(time.dependencies());
    queue.start();
    add(queue, ticker(now() + 1));
    QLoggingCategory::setFilterRules(rules);
    {
        LogCapture capture;
        time.setNowSecs(now() + 2);
        QCOMPARE(capture.lines(), lines);
    }
    QVERIFY(triggers(queue).isEmpty());
}

void TestEventQueue::burstPublishedOnce_data()
{
    QTest::addColumn<int>("changes");

    QTest::addRow("one") << 1;
    QTest::addRow("a hundred") << 100;
}

// Changes made within one turn of the event loop are published together,
// once, with the map after the last of them; later changes are published
// again.
void TestEventQueue::burstPublishedOnce()
{
    QFETCH(int, changes);

    EventQueue queue;
    QSignalSpy published(&queue, &EventQueue::triggerMapChanged);
    queue.start();
    QVERIFY(published.wait());
    published.clear();

    QueueError error;
    quint32 cookie = 0;
    for (int i = 0; i < changes; ++i) {
        // Every other change replaces the event added just before it.
        const bool replacing = i % 2 == 1;
        QVERIFY(replacing ? queue.replace(ticker(now() + 60 + i), cookie, &cookie, &error)
                          : queue.add(ticker(now() + 60 + i), &cookie, &error));
    }
    QVERIFY(published.wait());
    QCOMPARE(published.count(), 1);
    QCOMPARE(published.first().at(0).toMap(), queue.triggerMap());
    QCOMPARE(queue.triggerMap().size(), (changes + 1) / 2);
    QCOMPARE(queue.triggerMap().value(QString::number(cookie)).toULongLong(), triggerNs(now() + 60 + changes - 1));

    QVERIFY(queue.cancel(cookie, &error));
    QVERIFY(published.wait());
    QCOMPARE(published.count(), 2);
    QVERIFY(!published.last().at(0).toMap().contains(QString::number(cookie)));
}

// A change after a quiet spell is published at the next turn of the event
// loop; changes during the pause after a publication are gathered and
// published once when it is over, never later; a pause without changes
// leaves the queue idle again.
void TestEventQueue::publicationsPaced()
{
    ManualTime time(now());
    EventQueue queue(time.dependencies());
    QSignalSpy published(&queue, &EventQueue::triggerMapChanged);
    QCOMPARE(time.publishArmedMs(), -1);

    queue.start();
    QVERIFY(queue.publicationPending());
    QCOMPARE(time.publishArmedMs(), 0);
    QCOMPARE(published.count(), 0);
    time.expirePublish();
    QCOMPARE(published.count(), 1);
    QVERIFY(!queue.publicationPending());
    const int pause = time.publishArmedMs();
    QVERIFY2(pause > 0, qPrintable(QString::number(pause)));

    // In the pause: gathered, and the pause is not pushed back.
    const quint32 first = add(queue, ticker(now() + 60));
    QVERIFY(queue.publicationPending());
    QCOMPARE(time.publishArmedMs(), pause);
    const quint32 second = add(queue, ticker(now() + 120));
    QCOMPARE(time.publishArmedMs(), pause);
    QCOMPARE(published.count(), 1);
    time.expirePublish();
    QCOMPARE(published.count(), 2);
    QCOMPARE(published.last().at(0).toMap(), queue.triggerMap());
    QCOMPARE(published.last().at(0).toMap().keys(),
             (QStringList{QString::number(first), QString::number(second)}));
    QVERIFY(!queue.publicationPending());
    QCOMPARE(time.publishArmedMs(), pause);

    // A pause without changes publishes nothing and ends the pacing.
    time.expirePublish();
    QCOMPARE(published.count(), 2);
    QCOMPARE(time.publishArmedMs(), -1);

    // Quiet again: the next change goes out at the next turn.
    QueueError error;
    QVERIFY(queue.cancel(first, &error));
    QCOMPARE(time.publishArmedMs(), 0);
    time.expirePublish();
    QCOMPARE(published.count(), 3);
    QCOMPARE(published.last().at(0).toMap().keys(), QStringList{QString::number(second)});

    // A refused change publishes nothing.
    time.expirePublish();
    quint32 unused = 0;
    QVERIFY(!queue.replace(ticker(now() + 5), first, &unused, &error));
    QCOMPARE(error.name, EventQueue::unknownCookieError());
    QVERIFY(!queue.publicationPending());
    QCOMPARE(time.publishArmedMs(), -1);
}

void TestEventQueue::pauseFollowsPublishingCost_data()
{
    QTest::addColumn<qint64>("costUs");
    QTest::addColumn<int>("pauseMs");

    QTest::addRow("cheap: the least pause") << qint64(500) << 5;
    QTest::addRow("one millisecond: nine more") << qint64(1000) << 9;
    QTest::addRow("ten milliseconds: ninety more") << qint64(10000) << 90;
    QTest::addRow("slow: capped") << qint64(100000) << 200;
}

// Publishing a large map costs the daemon processor time: the pause after
// it grows with that cost, up to a cap, so that publishing takes at most a
// tenth of the daemon's time.
void TestEventQueue::pauseFollowsPublishingCost()
{
    QFETCH(qint64, costUs);
    QFETCH(int, pauseMs);

    ManualTime time(now());
    EventQueue queue(time.dependencies());
    connect(&queue, &EventQueue::triggerMapChanged, this, [&] { time.spendCpuUs(costUs); });
    queue.start();
    time.expirePublish();
    QCOMPARE(time.publishArmedMs(), pauseMs);

    // The next publication's cost counts for the pause after it.
    time.expirePublish();
    add(queue, ticker(now() + 60));
    costUs = 0;
    time.expirePublish();
    QCOMPARE(time.publishArmedMs(), 5);
}

void TestEventQueue::refusedChangesChangeNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A link to nothing where the store's folders would be made.
    const QString path = dir.filePath(QStringLiteral("blocked/later/state.json"));
    QFile blocking(dir.filePath(QStringLiteral("blocked")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), blocking.fileName()));

    EventQueue queue;
    QString loadError;
    QVERIFY2(queue.useStateFile(path, &loadError), qPrintable(loadError));
    QSignalSpy published(&queue, &EventQueue::triggerMapChanged);
    queue.start();
    QVERIFY(published.wait());
    published.clear();

    // The folder cannot be made: the change cannot be kept, so it is refused.
    quint32 cookie = 0;
    QueueError error;
    QVERIFY(!queue.add(daily(7, 30), &cookie, &error));
    QCOMPARE(error.name, QStringLiteral("org.dravo.kalend.Error.StateNotSaved"));
    QVERIFY2(error.message.contains(path), qPrintable(error.message));
    QVERIFY(queue.events().isEmpty());
    QVERIFY(!queue.publicationPending());

    QVERIFY(blocking.remove());
    QVERIFY(queue.add(daily(7, 30), &cookie, &error));
    QCOMPARE(cookie, 1u);
    QVERIFY(queue.publicationPending());
    QVERIFY(published.wait());
    QCOMPARE(published.count(), 1);

    Event broken;
    broken.addRecurrence()->addMinute(61);
    QVERIFY(!queue.add(broken.dbus_output("test"), &cookie, &error));
    QCOMPARE(error.name, QStringLiteral("org.dravo.kalend.Error.InvalidArgument"));
    QVERIFY2(error.message.startsWith(QStringLiteral("Malformed event: ")) && error.message.contains(QStringLiteral("61")), qPrintable(error.message));
    QVERIFY(!queue.replace(broken.dbus_output("test"), 1, &cookie, &error));
    QCOMPARE(error.name, QStringLiteral("org.dravo.kalend.Error.InvalidArgument"));
    QVERIFY(!queue.replace(daily(8, 0), 7, &cookie, &error));
    QCOMPARE(error.name, QStringLiteral("org.dravo.kalend.Error.UnknownCookie"));

    QueueError none;
    QVERIFY(!queue.cancel(7, &none));
    QVERIFY(none.name.isEmpty());

    QCOMPARE(queue.events().keys(), QList<quint32>{1});
    QVERIFY(!queue.publicationPending());
    QCOMPARE(published.count(), 1);
    QVERIFY(queue.add(daily(7, 45), &cookie, &error));
    QCOMPARE(cookie, 2u);
}

void TestEventQueue::refusedChangeIsUndone_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<quint32>("cookie");

    QTest::addRow("add") << "add" << 0u;
    QTest::addRow("replace the earliest") << "replace" << 2u;
    QTest::addRow("replace one without a trigger") << "replace" << 3u;
    QTest::addRow("cancel the earliest") << "cancel" << 2u;
    QTest::addRow("cancel the last") << "cancel" << 4u;
}

// Events are kept, then the state file's folder goes away: the refused
// change leaves the events, their triggers, the timer and the cookies as
// they were.
void TestEventQueue::refusedChangeIsUndone()
{
    QFETCH(QString, request);
    QFETCH(quint32, cookie);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kept")));
    EventQueue queue;
    QString loadError;
    QVERIFY2(queue.useStateFile(dir.filePath(QStringLiteral("kept/state.json")), &loadError), qPrintable(loadError));
    queue.start();
    QCOMPARE(add(queue, daily(7, 30)), 1u);
    QCOMPARE(add(queue, ticker(now() + 60)), 2u);
    QCOMPARE(add(queue, ticker(0)), 3u);
    QCOMPARE(add(queue, daily(9, 15)), 4u);

    const QMap<QString, quint64> triggersBefore = triggers(queue);
    const QList<quint32> cookiesBefore = queue.events().keys();
    const int armedBefore = queue.armedInterval();
    QCOMPARE(armedBefore, 60000);
    QVariantMap attributesBefore;
    QueueError error;
    if (cookie)
        QVERIFY(queue.attributes(cookie, &attributesBefore, &error));

    QVERIFY(QDir(dir.path()).rename(QStringLiteral("kept"), QStringLiteral("gone")));
    QTRY_VERIFY(!queue.publicationPending());
    quint32 newCookie = 0;
    bool done = true;
    if (request == QStringLiteral("add"))
        done = queue.add(ticker(now() + 5), &newCookie, &error);
    else if (request == QStringLiteral("replace"))
        done = queue.replace(ticker(now() + 5), cookie, &newCookie, &error);
    else
        done = queue.cancel(cookie, &error);
    QVERIFY(!done);
    QCOMPARE(error.name, QStringLiteral("org.dravo.kalend.Error.StateNotSaved"));

    QCOMPARE(queue.events().keys(), cookiesBefore);
    QCOMPARE(triggers(queue), triggersBefore);
    QCOMPARE(queue.armedInterval(), armedBefore);
    QVERIFY(!queue.publicationPending());
    if (cookie) {
        QVariantMap attributesAfter;
        QVERIFY(queue.attributes(cookie, &attributesAfter, &error));
        QCOMPARE(attributesAfter, attributesBefore);
    }

    // Back in place: the next cookie is the one the refused change had taken.
    QVERIFY(QDir(dir.path()).rename(QStringLiteral("gone"), QStringLiteral("kept")));
    QCOMPARE(add(queue, ticker(now() + 5)), 5u);
    QCOMPARE(queue.armedInterval(), 5000);
    QVERIFY(queue.cancel(5, &error));
    QCOMPARE(triggers(queue), triggersBefore);
    QCOMPARE(queue.armedInterval(), armedBefore);
}

void TestEventQueue::stateFileKeepsEverything()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.json"));
    QString loadError;
    const qint64 due = now() + 1;
    {
        ManualTime time(now());
        EventQueue queue(time.dependencies());
        QVERIFY(queue.useStateFile(path, &loadError));
        queue.start();
        add(queue, daily(7, 30, true));           // 1 waits
        add(queue, ticker(due));                  // 2 rings and is served
        Event both;
        both.setTicker(long(due));
        both.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Ticker and pattern"));
        Recurrence *r = both.addRecurrence();
        r->addHour(21);
        r->addMinute(15);
        r->everyDayOfWeek();
        r->everyDayOfMonth();
        r->addMonth(3);
        both.addButton()->setSnooze(300);
        both.setTimeoutSnooze(300);
        both.setMaximalTimeoutSnoozeCounter(3);
        add(queue, both.dbus_output("test"));     // 3 rings, its ticker is used up
        QueueError error;
        add(queue, ticker(0));                    // 4 is cancelled
        QVERIFY(queue.cancel(4, &error));

        QTest::ignoreMessage(QtInfoMsg, "kalendd: event 2 rang");
        QTest::ignoreMessage(QtInfoMsg, "kalendd: event 3 rang");
        time.setNowSecs(due);
        QCOMPARE(triggers(queue).size(), 2);

        ManualTime restarted(due);
        EventQueue reloaded(restarted.dependencies());
        QVERIFY2(reloaded.useStateFile(path, &loadError), qPrintable(loadError));
        QCOMPARE(reloaded.events().keys(), queue.events().keys());
        for (quint32 cookie : queue.events().keys()) {
            const auto &a = queue.events()[cookie];
            const auto &b = reloaded.events()[cookie];
            QVERIFY(a.event == b.event);
            QCOMPARE(b.state, a.state);
            QCOMPARE(b.tickerRung, a.tickerRung);
        }
        QCOMPARE(stateName(reloaded.events()[2].state), QStringLiteral("SERVED"));
        QVERIFY(reloaded.events()[3].tickerRung);
        reloaded.start();
        QCOMPARE(reloaded.triggerMap(), queue.triggerMap());
        // Cookies go on from where they were, past the cancelled one.
        QCOMPARE(add(reloaded, ticker(0)), 5u);
    }
}

void TestEventQueue::tickerLimit_data()
{
    QTest::addColumn<qint64>("ticker");
    QTest::addColumn<bool>("accepted");

    // 2^64 - 1 ns is 2554-07-21 23:34:33.709551615 UTC.
    const qint64 last = QDateTime(QDate(2554, 7, 21), QTime(23, 34, 33), Qt::UTC).toSecsSinceEpoch();
    QTest::addRow("the last second the map carries") << last << true;
    QTest::addRow("a second later") << last + 1 << false;
    QTest::addRow("year 2603") << QDateTime(QDate(2603, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() << false;
    QTest::addRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC).toSecsSinceEpoch() << false;
}

// A ticker whose nanosecond count does not fit the map's 64 bits would be
// published wrapped round, centuries early: it is refused.
void TestEventQueue::tickerLimit()
{
    QFETCH(qint64, ticker);
    QFETCH(bool, accepted);

    EventQueue queue;
    queue.start();
    quint32 cookie = 0;
    QueueError error;
    QCOMPARE(queue.add(::ticker(ticker), &cookie, &error), accepted);
    if (accepted) {
        QCOMPARE(queue.triggerMap().value(QStringLiteral("1")).toULongLong(), quint64(ticker) * 1000000000ULL);
    } else {
        QCOMPARE(error.name, QStringLiteral("org.dravo.kalend.Error.InvalidArgument"));
        QVERIFY2(error.message.contains(QStringLiteral("2554-07-21")), qPrintable(error.message));
        QVERIFY(queue.events().isEmpty());
    }
}

// Near the end of what the map carries, an occurrence after it is no
// trigger, while one before it still is.
void TestEventQueue::computedTriggerLimit()
{
    QVERIFY(FakeClock::setSecsSinceEpoch(Schedule::lastInstant - 3600));
    EventQueue queue;
    queue.start();
    const QTime before = QDateTime::fromSecsSinceEpoch(Schedule::lastInstant - 1800).time();
    const QTime after = QDateTime::fromSecsSinceEpoch(Schedule::lastInstant + 60).time();
    QCOMPARE(add(queue, daily(before.hour(), before.minute())), 1u);
    QCOMPARE(add(queue, daily(after.hour(), after.minute())), 2u);
    const qint64 expected = (Schedule::lastInstant - 1800) / 60 * 60;
    QCOMPARE(triggers(queue), (QMap<QString, quint64>{{QStringLiteral("1"), triggerNs(expected)}}));
    QCOMPARE(queue.events().value(2).due, Schedule::never);
}

void TestEventQueue::eventCaps_data()
{
    QTest::addColumn<QVariant>("form");
    QTest::addColumn<QString>("error"); // empty: accepted

    const QString invalid = QStringLiteral("org.dravo.kalend.Error.InvalidArgument");
    auto withTitle = [](const QString &title) {
        Event e;
        e.setAttribute(QStringLiteral("TITLE"), title);
        e.setTicker(0);
        return e.dbus_output("test");
    };
    // "TITLE" and 59 bytes: the cap of 64 exactly.
    QTest::addRow("attributes at the size cap") << withTitle(QString(59, QLatin1Char('a'))) << QString();
    QTest::addRow("a byte over") << withTitle(QString(60, QLatin1Char('a'))) << "org.dravo.kalend.Error.EventTooLarge";
    QTest::addRow("sizes in UTF-8 bytes") << withTitle(QString(30, QChar(0xe4))) << "org.dravo.kalend.Error.EventTooLarge";

    auto withPatterns = [](int count) {
        Event e;
        for (int i = 0; i < count; ++i)
            addDailyPattern(e, i, 0);
        return e.dbus_output("test");
    };
    QTest::addRow("patterns at the cap") << withPatterns(3) << QString();
    QTest::addRow("a pattern over") << withPatterns(4) << "org.dravo.kalend.Error.TooManyPatterns";

    auto onDays = [](const QList<int> &days, const QList<int> &months) {
        Event e;
        Recurrence *r = e.addRecurrence();
        r->addHour(7);
        r->addMinute(0);
        r->everyDayOfWeek();
        for (int day : days)
            r->addDayOfMonth(day);
        for (int month : months)
            r->addMonth(month);
        return e.dbus_output("test");
    };
    QTest::addRow("31 February never comes") << onDays({31}, {2}) << invalid;
    QTest::addRow("31 February, April nor June") << onDays({31}, {2, 4, 6}) << invalid;
    QTest::addRow("29 February comes") << onDays({29}, {2}) << QString();
    QTest::addRow("31 June or July") << onDays({31}, {6, 7}) << QString();
    QTest::addRow("no month at all") << onDays({1}, {}) << invalid;
    Event noHour;
    Recurrence *r = noHour.addRecurrence();
    r->addMinute(0);
    r->everyDayOfWeek();
    r->everyDayOfMonth();
    r->everyMonth();
    QTest::addRow("no hour") << noHour.dbus_output("test") << invalid;
}

void TestEventQueue::eventCaps()
{
    QFETCH(QVariant, form);
    QFETCH(QString, error);

    QueueDependencies dependencies;
    dependencies.limits.maxEventBytes = 64;
    dependencies.limits.maxPatterns = 3;
    EventQueue queue(std::move(dependencies));
    queue.start();
    quint32 cookie = 0;
    QueueError failure;
    QCOMPARE(queue.add(form, &cookie, &failure), error.isEmpty());
    QCOMPARE(failure.name, error);
    if (!error.isEmpty()) {
        QVERIFY(!failure.message.isEmpty());
        // A replacement is held to the same and leaves the old event.
        QCOMPARE(add(queue, ticker(0)), 1u);
        QVERIFY(!queue.replace(form, 1, &cookie, &failure));
        QCOMPARE(failure.name, error);
        QCOMPARE(queue.events().keys(), QList<quint32>{1});
    }
}

// Each user stores up to the cap; replacing one's own event keeps the
// count, anybody's cancel frees a place.
void TestEventQueue::eventsPerUser()
{
    QueueDependencies dependencies;
    dependencies.limits.maxEventsPerUser = 2;
    EventQueue queue(std::move(dependencies));
    queue.start();
    const uint alice = 1000;
    const uint bob = 1001;
    quint32 cookie = 0;
    QueueError error;
    QVERIFY(queue.add(ticker(0), &cookie, &error, alice));
    QVERIFY(queue.add(ticker(0), &cookie, &error, alice));
    QVERIFY(!queue.add(ticker(0), &cookie, &error, alice));
    QCOMPARE(error.name, QStringLiteral("org.dravo.kalend.Error.TooManyEvents"));
    QVERIFY2(error.message.contains(QStringLiteral("2")), qPrintable(error.message));
    QVERIFY(queue.add(ticker(0), &cookie, &error, bob));
    QCOMPARE(cookie, 3u);

    // Alice may replace her own, not take over Bob's.
    QVERIFY(queue.replace(ticker(0), 2, &cookie, &error, alice));
    QCOMPARE(cookie, 4u);
    QVERIFY(!queue.replace(ticker(0), 3, &cookie, &error, alice));
    QCOMPARE(error.name, QStringLiteral("org.dravo.kalend.Error.TooManyEvents"));
    QCOMPARE(queue.eventsOf(alice), 2);
    QCOMPARE(queue.eventsOf(bob), 1);

    // Bob replaces one of Alice's: it is his now, and she has room again.
    QVERIFY(queue.replace(ticker(0), 1, &cookie, &error, bob));
    QCOMPARE(queue.eventsOf(alice), 1);
    QCOMPARE(queue.eventsOf(bob), 2);
    QVERIFY(queue.cancel(3, &error));
    QCOMPARE(queue.eventsOf(bob), 1);
    QVERIFY(queue.add(ticker(0), &cookie, &error, alice));
    QCOMPARE(queue.eventsOf(alice), 2);
    QCOMPARE(queue.events().keys(), (QList<quint32>{4, 5, 6}));
}

namespace {

qint64 secsAt(const char *iso)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t.toSecsSinceEpoch();
}

int rangLines(const QStringList &lines)
{
    return int(lines.filter(QStringLiteral(" rang")).size());
}

// The clock was set: the daemon hears of it and its timer, due at once
// when something is overdue, expires at the next turn.
void clockWasSet(ManualTime &time, EventQueue &queue, qint64 to)
{
    time.jumpTo(to);
    queue.onTimeOrSettingsChanged();
    time.setNowSecs(to);
}

} // namespace

void TestEventQueue::clockSet_data()
{
    QTest::addColumn<QList<int>>("weekdays"); // of a 07:30 alarm; none: every day
    QTest::addColumn<qint64>("setTo");        // from Wednesday 07:00
    QTest::addColumn<int>("rings");
    QTest::addColumn<qint64>("next");

    const QList<int> everyDay;
    QTest::addRow("forward past the alarm: once, late") << everyDay << secsAt("2026-03-04T08:30:00+02:00") << 1
                                                        << secsAt("2026-03-05T07:30:00+02:00");
    QTest::addRow("three days forward: still once") << everyDay << secsAt("2026-03-07T09:00:00+02:00") << 1
                                                    << secsAt("2026-03-08T07:30:00+02:00");
    QTest::addRow("weekdays, forward over the weekend") << QList<int>{1, 2, 3, 4, 5} << secsAt("2026-03-09T08:00:00+02:00")
                                                        << 1 << secsAt("2026-03-10T07:30:00+02:00");
    QTest::addRow("forward, short of the alarm") << everyDay << secsAt("2026-03-04T07:29:00+02:00") << 0
                                                 << secsAt("2026-03-04T07:30:00+02:00");
    QTest::addRow("back, before it rang") << everyDay << secsAt("2026-03-04T06:00:00+02:00") << 0
                                          << secsAt("2026-03-04T07:30:00+02:00");
}

// A clock set forward past an alarm rings it once, late, however many of
// its occurrences were passed over; one that passes nothing rings nothing.
void TestEventQueue::clockSet()
{
    QFETCH(QList<int>, weekdays);
    QFETCH(qint64, setTo);
    QFETCH(int, rings);
    QFETCH(qint64, next);

    ManualTime time(secsAt("2026-03-04T07:00:00+02:00"));
    EventQueue queue(time.dependencies());
    queue.start();
    Event alarm;
    addDailyPattern(alarm, 7, 30, weekdays);
    const quint32 cookie = add(queue, alarm.dbus_output("test"));
    QCOMPARE(triggers(queue), (Triggers{{QString::number(cookie), triggerNs("2026-03-04T07:30:00+02:00")}}));

    LogCapture capture;
    clockWasSet(time, queue, setTo);
    QCOMPARE(rangLines(capture.lines()), rings);
    QCOMPARE(triggers(queue), (Triggers{{QString::number(cookie), triggerNs(next)}}));
    QCOMPARE(queue.armedInterval(), int((next - setTo) * 1000));
    // Nothing more until then.
    time.setNowSecs(next - 1);
    QCOMPARE(rangLines(capture.lines()), rings);
    time.setNowSecs(next);
    QCOMPARE(rangLines(capture.lines()), rings + 1);
}

void TestEventQueue::clockSetBackAfterRinging_data()
{
    QTest::addColumn<qint64>("setTo"); // after the 07:30 alarm rang on Wednesday
    QTest::addColumn<qint64>("next");

    QTest::addRow("five minutes back") << secsAt("2026-03-04T07:25:00+02:00") << secsAt("2026-03-05T07:30:00+02:00");
    QTest::addRow("an hour back") << secsAt("2026-03-04T06:31:00+02:00") << secsAt("2026-03-05T07:30:00+02:00");
    QTest::addRow("eleven hours back") << secsAt("2026-03-03T21:00:00+02:00") << secsAt("2026-03-05T07:30:00+02:00");
    QTest::addRow("back, but after it") << secsAt("2026-03-04T07:45:00+02:00") << secsAt("2026-03-05T07:30:00+02:00");
    // Longer steps back correct the date: that day's alarm rings as on any day.
    QTest::addRow("a day back") << secsAt("2026-03-03T07:00:00+02:00") << secsAt("2026-03-03T07:30:00+02:00");
    QTest::addRow("thirteen hours back") << secsAt("2026-03-03T19:00:00+02:00") << secsAt("2026-03-04T07:30:00+02:00");
}

// A clock set back after an alarm rang re-arms the timer for its next
// occurrence; set back by less than half a day, it does not ring the one
// that rang again.
void TestEventQueue::clockSetBackAfterRinging()
{
    QFETCH(qint64, setTo);
    QFETCH(qint64, next);

    ManualTime time(secsAt("2026-03-04T07:00:00+02:00"));
    EventQueue queue(time.dependencies());
    queue.start();
    Event alarm;
    addDailyPattern(alarm, 7, 30);
    const quint32 cookie = add(queue, alarm.dbus_output("test"));
    LogCapture capture;
    time.setNowSecs(secsAt("2026-03-04T08:00:00+02:00"));
    QCOMPARE(rangLines(capture.lines()), 1);

    clockWasSet(time, queue, setTo);
    QCOMPARE(rangLines(capture.lines()), 1);
    QCOMPARE(triggers(queue), (Triggers{{QString::number(cookie), triggerNs(next)}}));
    QCOMPARE(queue.armedInterval(), int((next - setTo) * 1000));
    time.setNowSecs(next - 1);
    QCOMPARE(rangLines(capture.lines()), 1);
    time.setNowSecs(next);
    QCOMPARE(rangLines(capture.lines()), 2);
}

void TestEventQueue::ringsOnceAcrossDaylightSaving_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QTime>("alarm");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QList<qint64>>("rings");

    // Helsinki: 2026-03-29 03:00 EET -> 04:00 EEST; 2026-10-25 04:00 EEST -> 03:00 EET.
    QTest::addRow("Helsinki, overlap: the first 03:30 only")
        << QByteArray("Europe/Helsinki") << QTime(3, 30) << secsAt("2026-10-25T02:00:00+03:00")
        << secsAt("2026-10-25T05:00:00+02:00") << QList<qint64>{secsAt("2026-10-25T03:30:00+03:00")};
    QTest::addRow("Helsinki, gap: 03:30 at the gap's end")
        << QByteArray("Europe/Helsinki") << QTime(3, 30) << secsAt("2026-03-29T02:00:00+02:00")
        << secsAt("2026-03-29T06:00:00+03:00") << QList<qint64>{secsAt("2026-03-29T04:00:00+03:00")};
    QTest::addRow("Helsinki, gap: 04:00 itself once")
        << QByteArray("Europe/Helsinki") << QTime(4, 0) << secsAt("2026-03-29T02:00:00+02:00")
        << secsAt("2026-03-29T06:00:00+03:00") << QList<qint64>{secsAt("2026-03-29T04:00:00+03:00")};
    // New York: 2026-11-01 02:00 EDT -> 01:00 EST.
    QTest::addRow("New York, overlap: the first 01:30 only")
        << QByteArray("America/New_York") << QTime(1, 30) << secsAt("2026-11-01T00:00:00-04:00")
        << secsAt("2026-11-01T03:00:00-05:00") << QList<qint64>{secsAt("2026-11-01T01:30:00-04:00")};
    QTest::addRow("New York, around the overlap, 02:30 once")
        << QByteArray("America/New_York") << QTime(2, 30) << secsAt("2026-11-01T00:00:00-04:00")
        << secsAt("2026-11-01T04:00:00-05:00") << QList<qint64>{secsAt("2026-11-01T02:30:00-05:00")};
}

// Minute by minute across a daylight-saving change, a daily alarm rings
// once, at the wall time set (the end of a gap that swallows it).
void TestEventQueue::ringsOnceAcrossDaylightSaving()
{
    QFETCH(QByteArray, zone);
    QFETCH(QTime, alarm);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QList<qint64>, rings);

    setZone(zone.constData());
    ManualTime time(from);
    EventQueue queue(time.dependencies());
    queue.start();
    Event event;
    addDailyPattern(event, alarm.hour(), alarm.minute());
    add(queue, event.dbus_output("test"));
    LogCapture capture;
    QList<qint64> rang;
    for (qint64 t = from; t <= to; t += 60) {
        const int before = rangLines(capture.lines());
        time.setNowSecs(t);
        if (rangLines(capture.lines()) > before)
            rang.append(t);
    }
    QCOMPARE(rang, rings);
}

// After a zone change a 07:30 alarm rings at 07:30 in the new zone.
void TestEventQueue::zoneChangeRingsAtTheNewWallTime()
{
    ManualTime time(secsAt("2026-03-04T07:00:00+02:00")); // 05:00 in London
    EventQueue queue(time.dependencies());
    queue.start();
    Event alarm;
    addDailyPattern(alarm, 7, 30);
    const quint32 cookie = add(queue, alarm.dbus_output("test"));
    LogCapture capture;
    setZone("Europe/London");
    queue.onTimeOrSettingsChanged();
    QCOMPARE(triggers(queue), (Triggers{{QString::number(cookie), triggerNs("2026-03-04T07:30:00Z")}}));
    time.setNowSecs(secsAt("2026-03-04T07:30:00+02:00"));
    QCOMPARE(rangLines(capture.lines()), 0);
    time.setNowSecs(secsAt("2026-03-04T07:30:00Z"));
    QCOMPARE(rangLines(capture.lines()), 1);
}

// Events with the same attribute names and values hold one copy of each
// text; what the queue answers is unchanged by it.
void TestEventQueue::attributeTextsShared()
{
    EventQueue queue;
    queue.start();
    Event sent;
    sent.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    sent.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Morning"));
    const quint32 first = add(queue, sent.dbus_output("test"));
    const quint32 second = add(queue, sent.dbus_output("test"));
    sent.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Evening"));
    const quint32 third = add(queue, sent.dbus_output("test"));

    const QMap<QString, QString> a = queue.events().value(first).event.attributes();
    const QMap<QString, QString> b = queue.events().value(second).event.attributes();
    const QMap<QString, QString> c = queue.events().value(third).event.attributes();
    QCOMPARE(a, b);
    for (auto x = a.cbegin(), y = b.cbegin(); x != a.cend(); ++x, ++y) {
        QVERIFY2(x.key().isSharedWith(y.key()), qPrintable(x.key()));
        QVERIFY2(x.value().isSharedWith(y.value()), qPrintable(x.value()));
    }
    QVERIFY(c.firstKey().isSharedWith(a.firstKey()));
    QCOMPARE(c.value(QStringLiteral("TITLE")), QStringLiteral("Evening"));
    QVERIFY(!c.last().isSharedWith(a.last()));

    QVariantMap answered;
    QueueError error;
    QVERIFY(queue.attributes(third, &answered, &error));
    QCOMPARE(answered, (QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("clock")},
                                    {QStringLiteral("TITLE"), QStringLiteral("Evening")},
                                    {QStringLiteral("STATE"), QStringLiteral("WAITING")}}));
}

// The pool keeps what is in use; texts that only it holds go when it has
// grown to twice its size after the last pruning.
void TestEventQueue::poolDropsTextsNoLongerHeld()
{
    StringPool pool;
    const QString kept = pool.shared(QStringLiteral("kept"));
    QVERIFY(pool.shared(QString::fromLatin1("kept")).isSharedWith(kept));
    for (int i = 0; i < 1000; ++i)
        pool.shared(QStringLiteral("gone %1").arg(i));
    // Pruned along the way: one text in use, so the pool never grew past
    // its least pruning size.
    QVERIFY2(pool.size() <= 256, qPrintable(QString::number(pool.size())));
    pool.prune();
    QCOMPARE(pool.size(), 1);
    QVERIFY(pool.shared(QString::fromLatin1("kept")).isSharedWith(kept));
}

QTEST_GUILESS_MAIN(TestEventQueue)
#include "tst_kalendqueue.moc"
