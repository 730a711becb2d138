// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The store against the stand-in time daemon on a private bus, and against
// a bus without any daemon. The test and the daemon share one fixed clock:
// Wednesday 4 March 2026, 08:00 in Helsinki.

#include <QtTest>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include <memory>

#include "fakeclock.h"
#include "kalendcalls.h"
#include "kalendevent.h"
#include "kalendinterface.h"
#include "messagelog.h"
#include "testbus.h"
#include "triggerwait.h"
#include "utility.h"
#include "ztalarm.h"
#include "ztalarmevent.h"

using Clock::ZtAlarm;
using Clock::ZtAlarmEvent;

namespace {

// These must match the store's trace lines exactly, including the full signature and the two
// spaces before "entered" or "exited".
const QString sortEntered =
    QStringLiteral("bool Clock::ZtAlarm::queryAndSortAlarmCookies(QList<Clock::ZtAlarmEvent>&)  entered");
const QString sortExited =
    QStringLiteral("bool Clock::ZtAlarm::queryAndSortAlarmCookies(QList<Clock::ZtAlarmEvent>&)  exited");
// Trace lines from the event conversion. storeLines() removes them so that counts cover only the
// store's own lines.
const QString toEventEntered = QStringLiteral("ZtAlarmEvent::toDravoKalendEvent entered");
const QString toEventExited = QStringLiteral("ZtAlarmEvent::toDravoKalendEvent exited");

// A failure line: the literal, then the bus error's message in double quotes.
QRegularExpression failureLine(const QString &literal)
{
    // Escaping keeps '.', ':' and the spaces of the literal literal. The message must then be a
    // non-empty quoted string after one more space, which together give the two spaces the tests
    // check with startsWith.
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(literal) + QStringLiteral(" \".+\"$"));
}

// Builds an alarm owned by the "clock" application. queryListsOnlyClockEvents shows that the
// store's query returns only events with that owner.
ZtAlarmEvent clockAlarm(const QString &title, const QTime &time, const QList<int> &days, bool enabled)
{
    ZtAlarmEvent alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setTitle(title);
    alarm.setSound(QStringLiteral("/usr/share/sounds/ring-tones/Clock alert 1.aac"));
    alarm.setAlarmTime(time);
    alarm.setRecurrence(days);
    alarm.setEnabled(enabled);
    return alarm;
}

// wednesday and now match the clock pinned in initTestCase. Every expected trigger in this file is
// derived from them.
const QDate wednesday(2026, 3, 4);
const QDateTime now(wednesday, QTime(8, 0));
// The weekday number for Friday, in the form setRecurrence and getRecurrence use for days.
const int friday = 5;

// Integer division drops any sub-second part, so it compares with toSecsSinceEpoch() values.
qint64 secondsOf(unsigned long long nanoseconds)
{
    return qint64(nanoseconds / 1000000000ULL);
}

QStringList storeLines(const MessageLog &log)
{
    // The conversion's own trace lines are not the store's.
    QStringList lines = log.lines();
    lines.removeAll(toEventEntered);
    lines.removeAll(toEventExited);
    return lines;
}

} // namespace

// All slots share one bus and one daemon process. Each slot first calls withDaemon() or
// withoutDaemon() to put the daemon in the state it needs, so the slots do not depend on the order
// they run in.
class TestZtAlarm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void queryWithoutDaemon();
    void listingWithoutDaemon();
    void getWithoutDaemon();
    void writesWithoutDaemon();
    void busErrorWithoutDaemon_data();
    void busErrorWithoutDaemon();

    void queryWithNoAlarms();
    void recurringRoundTrip();
    void oneShotRoundTrip_data();
    void oneShotRoundTrip();
    void updateReplaces();
    void removeDeletes();
    void queryListsOnlyClockEvents();
    void enabledRuleFromDaemon();
    void listingOrder();

private:
    void withoutDaemon();
    void withDaemon();
    void removeAllClockAlarms();
    long addDirectly(Dravo::Kalend::Event &event);

    // Started once in initTestCase and never restarted.
    TestBus m_bus;
    // Started and stopped on demand by withDaemon() and withoutDaemon(), and stopped finally in
    // cleanupTestCase.
    TestKalendd m_kalendd;
};

// The clock is set and checked before the bus starts, so everything started later sees the same
// now.
void TestZtAlarm::initTestCase()
{
    REQUIRE_FAKE_CLOCK();
    QVERIFY(FakeClock::set(now));
    QCOMPARE(QDateTime::currentDateTime(), now);
    QVERIFY(m_bus.start());
    Clock::Utility::getInstance()->subscribeToContextFramework();
}

void TestZtAlarm::cleanupTestCase()
{
    m_kalendd.stop();
}

// The name can stay registered briefly after the process stops, so QTRY_VERIFY polls until the bus
// drops it.
void TestZtAlarm::withoutDaemon()
{
    m_kalendd.stop();
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QVERIFY(bus);
    QTRY_VERIFY(!bus->isServiceRegistered(QStringLiteral("org.dravo.kalend")));
}

// A running daemon is reused, so consecutive slots share its stored events unless they clear them.
void TestZtAlarm::withDaemon()
{
    if (m_kalendd.process().state() == QProcess::Running)
        return;
    // The daemon runs on the test's clock.
    QVERIFY(m_kalendd.start(true));
}

// failed starts as true, so QVERIFY(!failed) proves that query() reset it. The final query
// confirms no clock alarm remains.
void TestZtAlarm::removeAllClockAlarms()
{
    ZtAlarm store;
    bool failed = true;
    const QList<long> cookies = store.query(failed);
    QVERIFY(!failed);
    for (long cookie : cookies)
        QVERIFY(store.remove(cookie));
    QVERIFY(store.query(failed).isEmpty());
}

// Writes an event straight to the daemon without ZtAlarm, for records the store would not write
// itself. The uint reply is read as signed 32-bit before widening, so a value above the signed
// range comes back negative. Callers check for >= 0.
long TestZtAlarm::addDirectly(Dravo::Kalend::Event &event)
{
    Dravo::Kalend::Interface daemon(nullptr);
    const QDBusReply<uint> reply = Clock::add_event_async(daemon, event);
    if (!reply.isValid()) {
        qWarning("add_event failed: %s", qPrintable(reply.error().message()));
        return -1;
    }
    return long(qint32(reply.value()));
}

// Without a daemon, query() reports failure only through the flag and an empty list. ignoreMessage
// both silences the three debug lines and requires them.
void TestZtAlarm::queryWithoutDaemon()
{
    withoutDaemon();
    MessageLog log;
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarm::query entered");
    QTest::ignoreMessage(QtDebugMsg, failureLine(QStringLiteral("Failed to query. Reason : ")));
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarm::query exited");
    ZtAlarm store;
    bool failed = false;
    QVERIFY(store.query(failed).isEmpty());
    QVERIFY(failed);

    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("ZtAlarm::query entered"));
    // Two spaces: the literal ends with one and the bus message is appended after another.
    QVERIFY(lines.at(1).startsWith(QStringLiteral("Failed to query. Reason :  \"")));
    QCOMPARE(lines.at(2), QStringLiteral("ZtAlarm::query exited"));
}

void TestZtAlarm::busErrorWithoutDaemon_data()
{
    // Covers three cases: a store created while the daemon ran, one created after it went, and one
    // created after other reads hit the missing daemon.
    QTest::addColumn<int>("made"); // 0: before the daemon went, 1: while it is away, 2: right after reads

    QTest::addRow("store made before the daemon went") << 0;
    QTest::addRow("store made while it is away") << 1;
    QTest::addRow("store made right after reads") << 2;
}

// Whenever the store was made, a call while no daemon runs fails with what
// the bus answers a plain call to the daemon's name.
void TestZtAlarm::busErrorWithoutDaemon()
{
    QFETCH(int, made);

    withDaemon();
    std::unique_ptr<ZtAlarm> store;
    if (made == 0)
        store = std::make_unique<ZtAlarm>();
    withoutDaemon();
    if (made == 2) {
        // Two failing reads through a separate store, so the store under test is created after
        // earlier bus failures.
        ZtAlarm reader;
        reader.get(1);
        reader.get(2);
    }
    if (!store)
        store = std::make_unique<ZtAlarm>();

    // A plain call built from the interface's own service, path and interface names. Its error
    // reply is the reference the store's message must quote.
    QDBusMessage plain = QDBusMessage::createMethodCall(
        QString::fromLatin1(Dravo::Kalend::Interface::serviceName()), QString::fromLatin1(Dravo::Kalend::Interface::objectPath()),
        QString::fromLatin1(Dravo::Kalend::Interface::staticInterfaceName()), QStringLiteral("query"));
    plain << QVariant(QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("clock")}});
    const QDBusMessage busAnswer = QDBusConnection::sessionBus().call(plain);
    QCOMPARE(busAnswer.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(busAnswer.errorName(), QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"));

    MessageLog log;
    bool failed = false;
    QVERIFY(store->query(failed).isEmpty());
    QVERIFY(failed);
    // The store's failure line carries the bus error message unchanged, whenever the store was
    // created.
    QCOMPARE(log.startingWith(QStringLiteral("Failed to query. Reason : ")),
             QStringList{QStringLiteral("Failed to query. Reason :  \"%1\"").arg(busAnswer.errorMessage())});
}

// On failure, queryAndSortAlarmCookies returns true and does not touch the caller's list. It never
// logs its exit line, so the log has four lines and index 2 is the failure line.
void TestZtAlarm::listingWithoutDaemon()
{
    withoutDaemon();
    ZtAlarmEvent first = clockAlarm(QStringLiteral("first"), QTime(6, 0), {}, true);
    first.setCookie(3);
    ZtAlarmEvent second = clockAlarm(QStringLiteral("second"), QTime(5, 0), {1}, false);
    second.setCookie(4);
    QList<ZtAlarmEvent> alarms{first, second};

    MessageLog log;
    QTest::ignoreMessage(QtDebugMsg, qPrintable(sortEntered));
    QTest::ignoreMessage(QtDebugMsg, failureLine(QStringLiteral("Failed to query. Reason : ")));
    ZtAlarm store;
    QCOMPARE(store.queryAndSortAlarmCookies(alarms), true);

    // The caller's list is left exactly as it was.
    QCOMPARE(alarms.size(), 2);
    QCOMPARE(alarms.at(0).getCookie(), 3L);
    QCOMPARE(alarms.at(0).getTitle(), QStringLiteral("first"));
    QCOMPARE(alarms.at(1).getCookie(), 4L);
    QCOMPARE(alarms.at(1).getRecurrence(), QList<int>{1});

    const QStringList lines = log.lines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), sortEntered);
    QCOMPARE(lines.at(1), QStringLiteral("ZtAlarm::query entered"));
    QCOMPARE(lines.at(3), QStringLiteral("ZtAlarm::query exited"));
    QVERIFY(!lines.contains(sortExited));
}

// get() on a missing daemon still returns an event carrying the asked cookie. The rest holds
// defaults: enabled, trigger value 0, null title and null trigger.
void TestZtAlarm::getWithoutDaemon()
{
    withoutDaemon();
    MessageLog log;
    QTest::ignoreMessage(QtDebugMsg, "Failed in getting attributes for cookie :  12345");
    ZtAlarm store;
    const ZtAlarmEvent alarm = store.get(12345);
    QCOMPARE(log.lines(),
             QStringList({QStringLiteral("ZtAlarmEvent::fromDravoKalendEvent entered"),
                          QStringLiteral("Failed in getting attributes for cookie :  12345"),
                          QStringLiteral("ZtAlarmEvent::fromDravoKalendEvent exited")}));
    const ZtAlarmEvent blank;
    QCOMPARE(alarm.getCookie(), 12345L);
    QCOMPARE(alarm.isEnabled(), true);
    QCOMPARE(alarm.getTriggerContextPropetyValue(), 0ULL);
    QCOMPARE(alarm.getSnooze(), blank.getSnooze());
    QVERIFY(alarm.getTitle().isNull());
    QVERIFY(alarm.getTrigger().isNull());
}

// Every write fails cleanly. add() returns -1 and leaves the alarm's own cookie, update() returns
// -1 with a single line, and remove() returns false. remove's log is compared unfiltered because
// it logs no conversion trace.
void TestZtAlarm::writesWithoutDaemon()
{
    withoutDaemon();
    ZtAlarm store;
    ZtAlarmEvent alarm = clockAlarm(QStringLiteral("nowhere"), QTime(6, 0), {}, true);
    alarm.setCookie(77);

    MessageLog log;
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarm::add entered");
    QTest::ignoreMessage(QtDebugMsg, failureLine(QStringLiteral("Failed to add event. Reason : ")));
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarm::add exited");
    QCOMPARE(store.add(alarm), -1L);
    QCOMPARE(alarm.getCookie(), 77L);
    QStringList lines = storeLines(log);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("ZtAlarm::add entered"));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("Failed to add event. Reason :  \"")));
    QCOMPARE(lines.at(2), QStringLiteral("ZtAlarm::add exited"));

    log.clear();
    QTest::ignoreMessage(QtDebugMsg, failureLine(QStringLiteral("Failed to replace event. Reason : ")));
    QCOMPARE(store.update(alarm, 77), -1L);
    lines = storeLines(log);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("Failed to replace event. Reason :  \"")));

    log.clear();
    QTest::ignoreMessage(QtDebugMsg, failureLine(QStringLiteral("Failed to delete event. Reason : ")));
    QCOMPARE(store.remove(77), false);
    lines = log.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("Failed to delete event. Reason :  \"")));
}

// On success with nothing stored, queryAndSortAlarmCookies returns false and clears whatever the
// list held before.
void TestZtAlarm::queryWithNoAlarms()
{
    withDaemon();
    removeAllClockAlarms();
    MessageLog log;
    ZtAlarm store;
    bool failed = true;
    QVERIFY(store.query(failed).isEmpty());
    QCOMPARE(failed, false);
    QCOMPARE(log.lines(), QStringList({QStringLiteral("ZtAlarm::query entered"), QStringLiteral("ZtAlarm::query exited")}));

    QList<ZtAlarmEvent> alarms{ZtAlarmEvent()};
    QCOMPARE(store.queryAndSortAlarmCookies(alarms), false);
    QVERIFY(alarms.isEmpty());
}

// The time is on Wednesday's clock. add() writes the computed trigger into the caller's alarm but
// keeps its cookie (4242) rather than the returned one.
void TestZtAlarm::recurringRoundTrip()
{
    withDaemon();
    // Friday is not today, so the trigger must move to that date.
    const QDateTime expected(QDate(2026, 3, 6), QTime(6, 30));
    ZtAlarmEvent alarm = clockAlarm(QStringLiteral("Gym"), QTime(6, 30), {friday}, true);
    alarm.setSnooze(7);
    alarm.setCookie(4242);

    ZtAlarm store;
    const long cookie = store.add(alarm);
    QVERIFY(cookie >= 0);
    QCOMPARE(alarm.getCookie(), 4242L);
    QCOMPARE(alarm.getTrigger(), expected);
    // The daemon publishes triggers after the add returns, so reads of the trigger value wait
    // until it appears.
    QVERIFY(waitForTriggers([cookie] { return hasTrigger(cookie); }));

    const ZtAlarmEvent read = store.get(cookie);
    QCOMPARE(read.getCookie(), cookie);
    QCOMPARE(read.getTitle(), QStringLiteral("Gym"));
    QCOMPARE(read.getSound(), QStringLiteral("/usr/share/sounds/ring-tones/Clock alert 1.aac"));
    QCOMPARE(int(read.getSnooze()), 7);
    QCOMPARE(read.getAlarmTime(), QTime(6, 30));
    QCOMPARE(read.getRecurrence(), QList<int>{friday});
    QCOMPARE(read.getTrigger(), expected);
    QVERIFY(read.isEnabled());
    // The trigger value read back equals the one the daemon published for this cookie.
    QCOMPARE(read.getTriggerContextPropetyValue(), triggerOf(cookie));
    // The daemon scheduled the very instant the record names.
    QCOMPARE(secondsOf(read.getTriggerContextPropetyValue()), expected.toSecsSinceEpoch());
}

void TestZtAlarm::oneShotRoundTrip_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDateTime>("rings");
    // 09:15 is still ahead of now (08:00), so the alarm rings the same day.
    QTest::addRow("later today") << QTime(9, 15) << QDateTime(wednesday, QTime(9, 15));
    // 07:00 has passed at 08:00, so the daemon schedules it for the next day.
    QTest::addRow("passed today: tomorrow") << QTime(7, 0) << QDateTime(QDate(2026, 3, 5), QTime(7, 0));
}

void TestZtAlarm::oneShotRoundTrip()
{
    QFETCH(QTime, time);
    QFETCH(QDateTime, rings);
    withDaemon();
    ZtAlarmEvent alarm = clockAlarm(QStringLiteral("Tea"), time, {}, true);
    ZtAlarm store;
    const long cookie = store.add(alarm);
    QVERIFY(cookie >= 0);
    QVERIFY(waitForTriggers([cookie] { return hasTrigger(cookie); }));

    const ZtAlarmEvent read = store.get(cookie);
    QCOMPARE(read.getTitle(), QStringLiteral("Tea"));
    QCOMPARE(read.getAlarmTime(), time);
    QVERIFY(!read.isRecurring());
    QVERIFY(read.isEnabled());
    // The stored trigger is what the record held: today at that time.
    QCOMPARE(read.getTrigger(), QDateTime(wednesday, time));
    QCOMPARE(read.getTriggerContextPropetyValue(), triggerOf(cookie));
    QCOMPARE(secondsOf(triggerOf(cookie)), rings.toSecsSinceEpoch());
    QVERIFY(store.remove(cookie));
}

// update() may hand back a different cookie. On success it logs nothing of its own, which
// storeLines(log) being empty checks.
void TestZtAlarm::updateReplaces()
{
    withDaemon();
    ZtAlarm store;
    ZtAlarmEvent alarm = clockAlarm(QStringLiteral("Before"), QTime(11, 0), {}, true);
    const long cookie = store.add(alarm);
    QVERIFY(cookie >= 0);
    QVERIFY(waitForTriggers([cookie] { return hasTrigger(cookie); }));

    ZtAlarmEvent changed = clockAlarm(QStringLiteral("After"), QTime(5, 5), {}, false);
    MessageLog log;
    const long replacement = store.update(changed, cookie);
    QVERIFY(replacement >= 0);
    QCOMPARE(storeLines(log), QStringList());
    // Switched off: no longer armed.
    QVERIFY(waitForTriggers([cookie, replacement] { return !hasTrigger(cookie) && !hasTrigger(replacement); }));

    const ZtAlarmEvent read = store.get(replacement);
    QCOMPARE(read.getTitle(), QStringLiteral("After"));
    QCOMPARE(read.getAlarmTime(), QTime(5, 5));
    QVERIFY(!read.isEnabled());

    bool failed = true;
    const QList<long> cookies = store.query(failed);
    QVERIFY(cookies.contains(replacement));
    // The old cookie must be gone only when update() really issued a new one.
    if (replacement != cookie)
        QVERIFY(!cookies.contains(cookie));
}

// remove() logs a success line. Afterwards get() fails and logs a failure line, returning an event
// with a null title.
void TestZtAlarm::removeDeletes()
{
    withDaemon();
    ZtAlarm store;
    ZtAlarmEvent alarm = clockAlarm(QStringLiteral("Gone"), QTime(12, 0), {}, true);
    const long cookie = store.add(alarm);
    QVERIFY(cookie >= 0);
    QVERIFY(waitForTriggers([cookie] { return hasTrigger(cookie); }));

    const QString line = QStringLiteral("Delete cookie  %1  successfully ").arg(cookie);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
    QVERIFY(store.remove(cookie));
    QVERIFY(waitForTriggers([cookie] { return !hasTrigger(cookie); }));
    bool failed = true;
    QVERIFY(!store.query(failed).contains(cookie));
    QVERIFY(!failed);

    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Failed in getting attributes for cookie :  %1").arg(cookie)));
    QCOMPARE(store.get(cookie).getTitle(), QString());

    // The daemon answers false for a cookie it no longer has; the call went
    // through all the same.
    Dravo::Kalend::Interface daemon(nullptr);
    // Cancelling directly shows the daemon answers false for an unknown cookie. remove() still
    // returns true and logs the same success line, so its result reflects the call going through
    // rather than the answer.
    const QDBusReply<bool> answer = Clock::cancel_async(daemon, uint32_t(cookie));
    QVERIFY(answer.isValid());
    QCOMPARE(answer.value(), false);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
    QVERIFY(store.remove(cookie));
}

// query() returns only events owned by "clock". Those owned by another application or by no one
// are skipped, and so is each record loaded by queryAndSortAlarmCookies.
void TestZtAlarm::queryListsOnlyClockEvents()
{
    withDaemon();
    removeAllClockAlarms();
    ZtAlarm store;
    ZtAlarmEvent alarm = clockAlarm(QStringLiteral("Mine"), QTime(7, 0), {}, false);
    const long mine = store.add(alarm);
    QVERIFY(mine >= 0);

    Dravo::Kalend::Event foreign;
    foreign.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("calendar"));
    foreign.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Dentist"));
    foreign.setTicker(0);
    const long other = addDirectly(foreign);
    QVERIFY(other >= 0);

    Dravo::Kalend::Event unnamed;
    unnamed.setAttribute(QStringLiteral("TITLE"), QStringLiteral("No owner"));
    unnamed.setTicker(0);
    const long orphan = addDirectly(unnamed);
    QVERIFY(orphan >= 0);

    bool failed = true;
    QCOMPARE(store.query(failed), QList<long>{mine});
    QVERIFY(!failed);

    QList<ZtAlarmEvent> alarms;
    QCOMPARE(store.queryAndSortAlarmCookies(alarms), false);
    QCOMPARE(alarms.size(), 1);
    QCOMPARE(alarms.at(0).getCookie(), mine);

    // The foreign events are cancelled so they do not stay in the shared daemon for later slots.
    Dravo::Kalend::Interface daemon(nullptr);
    QDBusReply<bool> gone = Clock::cancel_async(daemon, uint32_t(other));
    QVERIFY(gone.isValid());
    gone = Clock::cancel_async(daemon, uint32_t(orphan));
    QVERIFY(gone.isValid());
}

// Covers the four combinations of armed or not and "enabled" 1 or 0. isEnabled() follows the
// "enabled" attribute, not whether the daemon armed the event.
void TestZtAlarm::enabledRuleFromDaemon()
{
    withDaemon();
    removeAllClockAlarms();
    ZtAlarm store;

    // Not armed, switched on: a dormant event whose "enabled" says 1.
    ZtAlarmEvent dormantOn = clockAlarm(QStringLiteral("dormant on"), QTime(5, 0), {}, false);
    Dravo::Kalend::Event dormantEvent;
    dormantOn.toDravoKalendEvent(dormantEvent);
    dormantEvent.setAttribute(QStringLiteral("enabled"), QStringLiteral("1"));
    const long notArmedOn = addDirectly(dormantEvent);
    // Not armed, switched off: what the store writes for a disabled alarm.
    ZtAlarmEvent off = clockAlarm(QStringLiteral("off"), QTime(5, 30), {}, false);
    const long notArmedOff = store.add(off);
    // Read after add(), which sets the trigger on the caller's alarm.
    const QDateTime offTrigger = off.getTrigger();
    // Armed, switched on.
    ZtAlarmEvent on = clockAlarm(QStringLiteral("on"), QTime(13, 0), {}, true);
    const long armedOn = store.add(on);
    // Armed but marked off: scheduled, with "enabled" 0.
    ZtAlarmEvent armed = clockAlarm(QStringLiteral("armed off"), QTime(14, 0), {}, true);
    Dravo::Kalend::Event armedEvent;
    armed.toDravoKalendEvent(armedEvent);
    armedEvent.setAttribute(QStringLiteral("enabled"), QStringLiteral("0"));
    const long armedOff = addDirectly(armedEvent);

    QVERIFY(notArmedOn >= 0 && notArmedOff >= 0 && armedOn >= 0 && armedOff >= 0);
    // Published after the two dormant ones were stored, so the map is complete.
    QVERIFY(waitForTriggers([=] { return hasTrigger(armedOn) && hasTrigger(armedOff); }));
    // Both dormant events got no published trigger.
    QVERIFY(!hasTrigger(notArmedOn));
    QVERIFY(!hasTrigger(notArmedOff));

    const ZtAlarmEvent a = store.get(armedOn);
    QVERIFY(a.isEnabled());
    QCOMPARE(a.getTriggerContextPropetyValue(), triggerOf(armedOn));

    const ZtAlarmEvent b = store.get(armedOff);
    QVERIFY(!b.isEnabled());
    QCOMPARE(b.getTriggerContextPropetyValue(), triggerOf(armedOff));

    const ZtAlarmEvent c = store.get(notArmedOn);
    QVERIFY(c.isEnabled());
    // With nothing published, the trigger value is the record's trigger in whole seconds times one
    // billion.
    QCOMPARE(c.getTriggerContextPropetyValue(),
             qulonglong(dormantOn.getTrigger().toSecsSinceEpoch()) * 1000000000ULL);

    const ZtAlarmEvent d = store.get(notArmedOff);
    QVERIFY(!d.isEnabled());
    QCOMPARE(d.getTriggerContextPropetyValue(), qulonglong(offTrigger.toSecsSinceEpoch()) * 1000000000ULL);
    removeAllClockAlarms();
}

// Alarms are added out of order. The enabled ones must sort by the instant they ring, so "3
// tomorrow 07:00" follows "2 today 11:00" despite its earlier time of day. The disabled ones then
// sort by time of day, with the recurrence of "5 off 04:00" playing no part.
void TestZtAlarm::listingOrder()
{
    withDaemon();
    removeAllClockAlarms();
    ZtAlarm store;

    // Names say where each must end up: armed ones by the instant they
    // ring, whatever their time of day, then the others by time of day.
    ZtAlarmEvent fourth = clockAlarm(QStringLiteral("4 friday 07:45"), QTime(7, 45), {friday}, true);
    ZtAlarmEvent sixth = clockAlarm(QStringLiteral("6 off 05:00"), QTime(5, 0), {}, false);
    ZtAlarmEvent second = clockAlarm(QStringLiteral("2 today 11:00"), QTime(11, 0), {}, true);
    ZtAlarmEvent fifth = clockAlarm(QStringLiteral("5 off 04:00"), QTime(4, 0), {2}, false);
    ZtAlarmEvent third = clockAlarm(QStringLiteral("3 tomorrow 07:00"), QTime(7, 0), {}, true);
    ZtAlarmEvent first = clockAlarm(QStringLiteral("1 today 09:00"), QTime(9, 0), {}, true);

    QList<long> armed;
    for (ZtAlarmEvent *alarm : {&fourth, &sixth, &second, &fifth, &third, &first}) {
        const long cookie = store.add(*alarm);
        QVERIFY(cookie >= 0);
        if (alarm->isEnabled())
            armed << cookie;
    }
    // Only enabled alarms are waited for, since the disabled ones never get a published trigger.
    QVERIFY(waitForTriggers([&] {
        return std::all_of(armed.cbegin(), armed.cend(), [](long cookie) { return hasTrigger(cookie); });
    }));

    MessageLog log;
    QList<ZtAlarmEvent> alarms;
    QCOMPARE(store.queryAndSortAlarmCookies(alarms), false);
    QStringList titles;
    for (const ZtAlarmEvent &alarm : qAsConst(alarms))
        titles << alarm.getTitle();
    QCOMPARE(titles, QStringList({QStringLiteral("1 today 09:00"), QStringLiteral("2 today 11:00"), QStringLiteral("3 tomorrow 07:00"), QStringLiteral("4 friday 07:45"),
                                  QStringLiteral("5 off 04:00"), QStringLiteral("6 off 05:00")}));
    QCOMPARE(secondsOf(alarms.at(2).getTriggerContextPropetyValue()),
             QDateTime(QDate(2026, 3, 5), QTime(7, 0)).toSecsSinceEpoch());
    // One "trigger time is" line per listed alarm, six in all, between the sort's entry and exit
    // lines.
    QCOMPARE(log.startingWith(QStringLiteral("trigger time is :  ")).size(), 6);
    QCOMPARE(log.lines().constFirst(), sortEntered);
    QCOMPARE(log.lines().constLast(), sortExited);
    removeAllClockAlarms();
}

// Unlike the comparator test, this needs a QCoreApplication so that D-Bus replies and QTRY polling
// have an event loop.
QTEST_GUILESS_MAIN(TestZtAlarm)
#include "tst_ztalarm.moc"
