// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <contextproperty.h>
#include <contextprovider.h>
#include <fakeclock.h>
#include <testbus.h>
#include <utility.h>
#include <ztalarmevent.h>

#include <QDBusConnection>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <time.h>

using Clock::Utility;
using Clock::ZtAlarmEvent;

namespace {

// Upper bound, in milliseconds, for each wait on a bus notification.
const int waitMs = 10000;
// The debug line logged by every call to subscribeToContextFramework.
const char subscribeLine[] = "void Clock::Utility::subscribeToContextFramework()";

// Wraps the value as qulonglong, the type the rows' nanosecond trigger times are published in.
QVariant ns(unsigned long long value)
{
    return QVariant::fromValue<qulonglong>(value);
}

// Nanoseconds since the epoch for a local date-time plus a sub-second part. For example,
// 1300000000 seconds with fraction 500000000 gives 1300000000500000000.
unsigned long long nsOf(const QDateTime &local, unsigned long long fraction = 0)
{
    return quint64(local.toSecsSinceEpoch()) * 1000000000ULL + fraction;
}

} // namespace

// The utility's state is process-wide and only ever moves forward, so the
// tests run in the order of its life: before the subscription, before the
// first value, then with a provider on the private bus.
class TestUtility : public QObject
{
    Q_OBJECT

private slots:
    // Starts the private bus and opens a second session-bus connection named "provider", which
    // every ContextProvider in this file publishes on.
    void initTestCase();

    void constants_data();
    void constants();
    void singleton();
    void metaObject();
    void nothingBeforeTheFirstNotification();
    void notificationsReplaceTheMap();
    void lookups_data();
    void lookups();
    void isAlarmTimeBroken_data();
    void isAlarmTimeBroken();
    void checkAndUpdateAlarm_data();
    void checkAndUpdateAlarm();
    void providerGoneEmptiesTheMap();
    void secondSubscriptionAddsAProperty();

private:
    // Publishes the map (if it differs) and waits for the utility to take it.
    bool publish(const QVariant &value);

    // Kept running for the whole test run.
    TestBus m_bus;
    // Publisher of Alarm.Trigger. It is first made in notificationsReplaceTheMap and reset in
    // providerGoneEmptiesTheMap to make the provider go away.
    std::unique_ptr<ContextProvider> m_provider;
};

void TestUtility::initTestCase()
{
    QVERIFY(m_bus.start());
    QVERIFY(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("provider")).isConnected());
}

bool TestUtility::publish(const QVariant &value)
{
    // Nothing is awaited when the same value is already out, since no notification may follow. The
    // type is compared too, because QVariant equality can hold across types.
    if (m_provider->value() == value && m_provider->value().userType() == value.userType())
        return true;
    // The spy exists before setValue, so a quick notification is not missed.
    QSignalSpy spy(Utility::getInstance(), &Utility::valueChanged);
    m_provider->setValue(value);
    // Exactly one notification per value published.
    return spy.wait(waitMs) && spy.count() == 1;
}

// Pins each public string constant of Utility to its text.
void TestUtility::constants_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::addRow("defaultAlarmTime") << Utility::defaultAlarmTime << "08:00:00";
    QTest::addRow("defaultClockType") << Utility::defaultClockType << "analog";
    QTest::addRow("settingsOrganization") << Utility::settingsOrganization << "Tarvik";
    QTest::addRow("settingsApplication") << Utility::settingsApplication << "Clock";
    QTest::addRow("snoozeTimeKey") << Utility::snoozeTimeKey << "Clock/SnoozeTime";
    QTest::addRow("defaultToneKey") << Utility::defaultToneKey << "Clock/DefaultTone";
    QTest::addRow("customProfileFile") << Utility::customProfileFile << "/etc/modusd/97.custom.ini";
    QTest::addRow("vendorProfileFile") << Utility::vendorProfileFile << "/etc/modusd/93.tarvik.ini";
    QTest::addRow("fallbackToneKey") << Utility::fallbackToneKey << "fallback/clock.alert.tone";
    QTest::addRow("defaultAlarmTimeKey") << Utility::defaultAlarmTimeKey << "Clock/DefaultAlarmTime";
    QTest::addRow("lastVisitedTabKey") << Utility::lastVisitedTabKey << "Clock/LastVisitedTab";
    QTest::addRow("clockTabValue") << Utility::clockTabValue << "ClockTab";
    QTest::addRow("alarmTabValue") << Utility::alarmTabValue << "AlarmTab";
    QTest::addRow("alarmTriggerKey") << Utility::alarmTriggerKey << "Alarm.Trigger";
    QTest::addRow("alertToneKey") << Utility::alertToneKey << "clock.alert.tone";
    QTest::addRow("clockTypeKey") << Utility::clockTypeKey << "/apps/clock/clocktype";
    QTest::addRow("defaultToneFile") << Utility::defaultToneFile << "/usr/share/sounds/ring-tones/Clock alert 1.aac";
}

void TestUtility::constants()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(value, expected);
}

// getInstance returns the same object on every call, and that object has no parent.
void TestUtility::singleton()
{
    Utility *first = Utility::getInstance();
    QVERIFY(first);
    QCOMPARE(Utility::getInstance(), first);
    QVERIFY(!first->parent());
}

// Utility adds exactly one signal and then one public slot to its meta-object. qt_metacast accepts
// its own class name and QObject's, and returns null for any other name.
void TestUtility::metaObject()
{
    Utility *utility = Utility::getInstance();
    const QMetaObject *meta = utility->metaObject();
    QCOMPARE(meta->className(), "Clock::Utility");
    QCOMPARE(meta->methodCount() - meta->methodOffset(), 2);
    const QMetaMethod signal = meta->method(meta->methodOffset());
    const QMetaMethod slot = meta->method(meta->methodOffset() + 1);
    QCOMPARE(signal.methodSignature(), QByteArray("valueChanged()"));
    QCOMPARE(signal.methodType(), QMetaMethod::Signal);
    QCOMPARE(slot.methodSignature(), QByteArray("onValueChanged()"));
    QCOMPARE(slot.methodType(), QMetaMethod::Slot);
    QCOMPARE(slot.access(), QMetaMethod::Public);
    QCOMPARE(utility->qt_metacast("Clock::Utility"), static_cast<void *>(utility));
    QCOMPARE(utility->qt_metacast("QObject"), static_cast<void *>(static_cast<QObject *>(utility)));
    QVERIFY(!utility->qt_metacast("Clock::Other"));
}

// Must run before any provider exists. On an empty map a lookup returns false and leaves its out
// value, 99 here, unchanged.
void TestUtility::nothingBeforeTheFirstNotification()
{
    QVERIFY(!Utility::isSubscribedToContextFramework());
    QVERIFY(Utility::alarmTriggerMap().isEmpty());
    unsigned long long trigger = 99;
    QVERIFY(!Utility::containsTriggerTime(42, trigger));
    QCOMPARE(trigger, 99ULL);

    Utility *utility = Utility::getInstance();
    QSignalSpy spy(utility, &Utility::valueChanged);
    QTest::ignoreMessage(QtDebugMsg, subscribeLine);
    // Subscribing makes one ContextProperty child for the Alarm.Trigger key, yet
    // isSubscribedToContextFramework stays false until a first value arrives.
    utility->subscribeToContextFramework();
    QCOMPARE(utility->findChildren<ContextProperty *>().size(), 1);
    QCOMPARE(utility->findChildren<ContextProperty *>().constFirst()->key(), QStringLiteral("Alarm.Trigger"));

    // Nobody publishes yet: the subscription waits silently.
    QCoreApplication::processEvents();
    QVERIFY(!Utility::isSubscribedToContextFramework());
    QVERIFY(Utility::alarmTriggerMap().isEmpty());
    QCOMPARE(spy.count(), 0);
}

void TestUtility::notificationsReplaceTheMap()
{
    Utility *utility = Utility::getInstance();
    QSignalSpy spy(utility, &Utility::valueChanged);

    // The provider arrives with its value; the subscription fetches it.
    QVariantMap first{{QStringLiteral("42"), ns(1300000000500000000ULL)}, {QStringLiteral("-7"), ns(5)}};
    // The provider starts with a value. The subscription made in the previous test picks it up
    // without another subscribe call. Keys are cookies written as decimal text, a negative one
    // included.
    m_provider = std::make_unique<ContextProvider>(QStringLiteral("Alarm.Trigger"), first,
                                                   QDBusConnection(QStringLiteral("provider")));
    // On failure, errorString tells why the registration failed.
    QVERIFY2(m_provider->isRegistered(), qPrintable(m_provider->errorString()));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 1);
    QVERIFY(Utility::isSubscribedToContextFramework());
    QCOMPARE(Utility::alarmTriggerMap(), first);

    // Replaced whole: "42" goes although the new map does not mention it.
    const QVariantMap second{{QStringLiteral("-7"), ns(6)}, {QStringLiteral("8"), ns(8)}};
    m_provider->setValue(second);
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(Utility::alarmTriggerMap(), second);

    // Anything but a map empties it, and is still announced.
    m_provider->setValue(QStringLiteral("not a map"));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 3);
    QVERIFY(Utility::alarmTriggerMap().isEmpty());
    QVERIFY(Utility::isSubscribedToContextFramework());

    // Empty again: announced although the map does not change.
    m_provider->setValue(QVariant::fromValue<qulonglong>(12));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 4);
    QVERIFY(Utility::alarmTriggerMap().isEmpty());

    // Back to the first map: a count of five shows that each setValue gave exactly one
    // notification.
    m_provider->setValue(first);
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 5);
    QCOMPARE(Utility::alarmTriggerMap(), first);
}

// cookie is looked up. nanoseconds is what containsTriggerTime must write when the key is found,
// and seconds is what getAlarmTriggerTimeSecs must write. Seconds are whole: 1300000000500000000
// ns gives 1300000000 and 999999999 ns gives 0. The "not a number" row holds a string value, yet
// it counts as found, with 0 written to both.
void TestUtility::lookups_data()
{
    QTest::addColumn<long>("cookie");
    QTest::addColumn<bool>("found");
    QTest::addColumn<unsigned long long>("nanoseconds");
    QTest::addColumn<long>("seconds");
    QTest::addRow("42") << 42L << true << 1300000000500000000ULL << 1300000000L;
    QTest::addRow("negative") << -3L << true << 2000000000999999999ULL << 2000000000L;
    QTest::addRow("zero") << 0L << true << 999999999ULL << 0L;
    QTest::addRow("largest") << 2147483647L << true << 4000000000000000000ULL << 4000000000L;
    QTest::addRow("smallest") << (-2147483647L - 1) << true << 1ULL << 0L;
    QTest::addRow("not a number") << 5L << true << 0ULL << 0L;
    QTest::addRow("absent") << 43L << false << 0ULL << 0L;
    QTest::addRow("absent, sign differs") << 3L << false << 0ULL << 0L;
}

void TestUtility::lookups()
{
    QFETCH(long, cookie);
    QFETCH(bool, found);
    QFETCH(unsigned long long, nanoseconds);
    QFETCH(long, seconds);

    // The keys "+43" and "043" show that cookie 43 is matched only by its plain decimal text.
    // Likewise 3 does not match "-3".
    const QVariantMap map{{QStringLiteral("42"), ns(1300000000500000000ULL)},
                          {QStringLiteral("-3"), ns(2000000000999999999ULL)},
                          {QStringLiteral("0"), ns(999999999ULL)},
                          {QStringLiteral("2147483647"), ns(4000000000000000000ULL)},
                          {QStringLiteral("-2147483648"), ns(1)},
                          {QStringLiteral("5"), QStringLiteral("soon")},
                          {QStringLiteral("+43"), ns(1)},
                          {QStringLiteral("043"), ns(1)}};
    // From the second row on, the same map is already out, so publish returns at once.
    QVERIFY(publish(map));

    const unsigned long long untouched = 123456789ULL;
    unsigned long long trigger = untouched;
    QCOMPARE(Utility::containsTriggerTime(cookie, trigger), found);
    // The trigger is written only when the cookie is found.
    QCOMPARE(trigger, found ? nanoseconds : untouched);

    long secs = 777;
    QCOMPARE(Utility::getAlarmTriggerTimeSecs(cookie, secs), found);
    // secs is written in every row, with 0 when the cookie is absent, unlike the trigger above.
    QCOMPARE(secs, seconds);

    // Lookups never add a key.
    QCOMPARE(Utility::alarmTriggerMap(), map);
}

// broken means the trigger's hour and minute, in the zone the process uses at the call, differ
// from alarmTime; seconds and the fraction do not count. The rows run under Europe/Helsinki, UTC+2
// on 4 March 2026, so 07:30:59 there is 05:30 UTC, 14:30 in Tokyo (UTC+9) and 11:00 in Kolkata
// (UTC+5:30). announced is false when TZ is changed without calling tzset.
void TestUtility::isAlarmTimeBroken_data()
{
    QTest::addColumn<QDateTime>("trigger");
    QTest::addColumn<unsigned long long>("fraction");
    QTest::addColumn<QTime>("alarmTime");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<bool>("announced"); // tzset() called after the change

    const QDateTime morning(QDate(2026, 3, 4), QTime(7, 30, 59));
    QTest::addRow("same minute") << morning << 999999999ULL << QTime(7, 30) << QByteArray() << false << true;
    QTest::addRow("seconds ignored") << morning << 0ULL << QTime(7, 30, 10) << QByteArray() << false << true;
    QTest::addRow("next minute") << morning << 0ULL << QTime(7, 31) << QByteArray() << true << true;
    QTest::addRow("other hour") << morning << 0ULL << QTime(8, 30) << QByteArray() << true << true;
    // Only the time of day is compared, so the next day's midnight matches 00:00.
    QTest::addRow("midnight") << QDateTime(QDate(2026, 3, 5), QTime(0, 0)) << 0ULL << QTime(0, 0) << QByteArray()
                              << false << true;
    // In July, Helsinki is on UTC+3, and the trigger still reads 07:30 locally.
    QTest::addRow("summer time") << QDateTime(QDate(2026, 7, 1), QTime(7, 30)) << 0ULL << QTime(7, 30)
                                 << QByteArray() << false << true;
    // After 2037 Qt guesses summer time from 2037's calendar; the C library
    // reads the zone's rules (summer time began on 28 March 2038 at 3:00).
    QTest::addRow("after 2037, summer time begun") << QDateTime(QDate(2038, 3, 28), QTime(3, 40), Qt::UTC) << 0ULL
                                                  << QTime(6, 40) << QByteArray() << false << true;
    // 03:40 UTC is 06:40 under summer time (UTC+3); 05:40 would need standard time, so that alarm
    // time is an hour off.
    QTest::addRow("after 2037, an hour off") << QDateTime(QDate(2038, 3, 28), QTime(3, 40), Qt::UTC) << 0ULL
                                            << QTime(5, 40) << QByteArray() << true << true;
    // The zone of the process now decides, not the one the alarm was set in.
    QTest::addRow("seen from UTC") << morning << 0ULL << QTime(7, 30) << QByteArray("UTC") << true << true;
    QTest::addRow("UTC time of day") << morning << 0ULL << QTime(5, 30) << QByteArray("UTC") << false << true;
    QTest::addRow("seen from Tokyo") << morning << 0ULL << QTime(14, 30) << QByteArray("Asia/Tokyo") << false << true;
    QTest::addRow("half-hour zone") << morning << 0ULL << QTime(11, 0) << QByteArray("Asia/Kolkata") << false << true;
    // Only TZ rewritten, as a process sees a zone change: still the zone now.
    QTest::addRow("UTC, TZ only") << morning << 0ULL << QTime(7, 30) << QByteArray("UTC") << true << false;
    QTest::addRow("UTC time of day, TZ only") << morning << 0ULL << QTime(5, 30) << QByteArray("UTC") << false << false;
    QTest::addRow("Tokyo, TZ only") << morning << 0ULL << QTime(14, 30) << QByteArray("Asia/Tokyo") << false << false;
}

// The runner must set TZ to Europe/Helsinki, because every row's expected answer is worked out
// from that zone.
void TestUtility::isAlarmTimeBroken()
{
    QFETCH(QDateTime, trigger);
    QFETCH(unsigned long long, fraction);
    QFETCH(QTime, alarmTime);
    QFETCH(QByteArray, zone);
    QFETCH(bool, broken);
    QFETCH(bool, announced);

    const QByteArray helsinki = qgetenv("TZ");
    QCOMPARE(helsinki, QByteArray("Europe/Helsinki"));
    // Publishes cookie 11 with the row's trigger time in nanoseconds.
    QVERIFY(publish(QVariantMap{{QStringLiteral("11"), ns(nsOf(trigger, fraction))}}));

    if (!zone.isEmpty()) {
        qputenv("TZ", zone);
        // tzset makes the C library read TZ again.
        if (announced)
            tzset();
    }
    const bool result = Utility::isAlarmTimeBroken(11, alarmTime);
    // The zone is restored before QCOMPARE, which returns on failure, so a failing row cannot
    // leave a changed zone behind for the rows that follow.
    qputenv("TZ", helsinki);
    tzset();

    QCOMPARE(result, broken);
    // No published trigger: never broken.
    QVERIFY(!Utility::isAlarmTimeBroken(12, QTime(3, 3)));
}

// expected is the trigger after the call. A disabled one-off alarm whose trigger is at or before
// now moves forward by exactly one calendar day: three days back becomes two days back, still
// past. A trigger after now, an enabled alarm or a recurring one is left alone.
void TestUtility::checkAndUpdateAlarm_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<int>>("recurrence");
    QTest::addColumn<QDateTime>("trigger");
    QTest::addColumn<QDateTime>("expected");

    const QDateTime now(QDate(2026, 3, 4), QTime(8, 0));
    const QList<int> once;
    QTest::addRow("due now") << now << false << once << now << now.addDays(1);
    QTest::addRow("a second ago") << now << false << once << now.addSecs(-1) << now.addSecs(-1).addDays(1);
    QTest::addRow("a minute ahead") << now << false << once << now.addSecs(60) << now.addSecs(60);
    QTest::addRow("a second ahead") << now << false << once << now.addSecs(1) << now.addSecs(1);
    QTest::addRow("three days back") << now << false << once << now.addDays(-3) << now.addDays(-2);
    QTest::addRow("enabled, past") << now << true << once << now.addDays(-3) << now.addDays(-3);
    QTest::addRow("enabled, due now") << now << true << once << now << now;
    QTest::addRow("recurring, past") << now << false << QList<int>{1, 3} << now.addDays(-3) << now.addDays(-3);
    QTest::addRow("recurring, due now") << now << false << QList<int>{0} << now << now;
    // Same time of day on the next calendar day, across the spring change.
    const QDateTime beforeSpring(QDate(2026, 3, 28), QTime(9, 15));
    // Now is an hour after the trigger on 28 March, and summer time begins the next night. The
    // result, 29 March at 09:15, is only 23 hours later.
    QTest::addRow("over the clock change") << beforeSpring.addSecs(3600) << false << once << beforeSpring
                                           << QDateTime(QDate(2026, 3, 29), QTime(9, 15));
}

// Only the trigger may change: cookie, title, enabled state, recurrence and the published trigger
// map must all stay as they were.
void TestUtility::checkAndUpdateAlarm()
{
    REQUIRE_FAKE_CLOCK();
    QFETCH(QDateTime, now);
    QFETCH(bool, enabled);
    QFETCH(QList<int>, recurrence);
    QFETCH(QDateTime, trigger);
    QFETCH(QDateTime, expected);

    QVERIFY(FakeClock::set(now));
    // The fake clock must also be what QDateTime::currentDateTime sees.
    QCOMPARE(QDateTime::currentDateTime(), now);

    ZtAlarmEvent alarm;
    alarm.setCookie(42);
    alarm.setTitle(QStringLiteral("Stale"));
    alarm.setEnabled(enabled);
    alarm.setRecurrence(recurrence);
    alarm.setTrigger(trigger);
    const QVariantMap mapBefore = Utility::alarmTriggerMap();

    Utility::checkAndUpdateAlarm(alarm);
    QCOMPARE(alarm.getTrigger(), expected);
    // The time of day must survive; a shift by a fixed number of seconds across the clock change
    // would fail here.
    QCOMPARE(alarm.getTrigger().time(), trigger.time());
    QCOMPARE(alarm.isEnabled(), enabled);
    QCOMPARE(alarm.getRecurrence(), recurrence);
    QCOMPARE(alarm.getCookie(), 42L);
    QCOMPARE(alarm.getTitle(), QStringLiteral("Stale"));
    QCOMPARE(Utility::alarmTriggerMap(), mapBefore);
}

// A non-empty map is published first, so emptying it can be seen.
void TestUtility::providerGoneEmptiesTheMap()
{
    QVERIFY(publish(QVariantMap{{QStringLiteral("1"), ns(1)}}));
    QSignalSpy spy(Utility::getInstance(), &Utility::valueChanged);
    // Dropping the provider must bring exactly one notification and an empty map, while the
    // subscription flag stays true.
    m_provider.reset();
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 1);
    QVERIFY(Utility::alarmTriggerMap().isEmpty());
    QVERIFY(Utility::isSubscribedToContextFramework());
    unsigned long long trigger = 5;
    QVERIFY(!Utility::containsTriggerTime(1, trigger));

    // A restarted provider is picked up again.
    const QVariantMap map{{QStringLiteral("2"), ns(2)}};
    // A new provider on the same connection, with a different map.
    m_provider = std::make_unique<ContextProvider>(QStringLiteral("Alarm.Trigger"), map,
                                                   QDBusConnection(QStringLiteral("provider")));
    QVERIFY(m_provider->isRegistered());
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(Utility::alarmTriggerMap(), map);
}

// Runs last, because it leaves two properties attached. A second subscribe adds a new
// ContextProperty instead of reusing the first.
void TestUtility::secondSubscriptionAddsAProperty()
{
    Utility *utility = Utility::getInstance();
    QTest::ignoreMessage(QtDebugMsg, subscribeLine);
    utility->subscribeToContextFramework();
    QCOMPARE(utility->findChildren<ContextProperty *>().size(), 2);

    // Both properties stay connected: each notification comes twice, and
    // the map follows the provider.
    QSignalSpy spy(utility, &Utility::valueChanged);
    // The new property's first value comes as a notification of its own.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, waitMs); // the new one's first value
    const QVariantMap map{{QStringLiteral("3"), ns(3)}};
    m_provider->setValue(map);
    // One setValue now gives two notifications, one per property, so the count goes from 1 to 3.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, waitMs);
    QCOMPARE(Utility::alarmTriggerMap(), map);
}

QTEST_GUILESS_MAIN(TestUtility)
#include "tst_utility.moc"
