// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The store against a crafted daemon: answers that the real daemon does not
// give (attribute maps without "STATE", odd texts, unknown cookies, cookies
// with the top bit set) and a record of exactly what the store sends.

#include <QScopeGuard>
#include <QtTest>

#include "fakekalend.h"
#include "kalendevent.h"
#include "messagelog.h"
#include "testbus.h"
#include "triggerwait.h"
#include "utility.h"
#include "ztalarm.h"
#include "ztalarmevent.h"

#include <ctime>

using Clock::ZtAlarm;
using Clock::ZtAlarmEvent;
using Dravo::Kalend::Event;

namespace {

// The cookie most single-record tests read; the trigger map names it by its decimal text "41".
const uint cookie = 41;
// A nanosecond trigger that differs from attributeTriggerNs, so a test can tell whether the store
// took the trigger map's entry or the record's own "trigger" attribute.
const unsigned long long mapTrigger = 1300000000500000000ULL;
// Seconds since the epoch, stored as text in each clock record's "trigger" attribute.
const QString attributeTrigger = QStringLiteral("1700000000");
// attributeTrigger times 10^9: 1700000000 s becomes 1700000000000000000 ns. enabledRule expects
// this value when the cookie is missing from the map, so the record's seconds must be scaled to
// nanoseconds.
const unsigned long long attributeTriggerNs = 1700000000000000000ULL;

// Builds the attributes of a clock record and lays extra over them: a valid value adds or replaces
// its key, and an invalid QVariant removes the key. For example, {"trigger", QVariant()} gives a
// record without any trigger.
QVariantMap clockAttributes(const QVariantMap &extra)
{
    QVariantMap attributes{{QStringLiteral("APPLICATION"), QStringLiteral("clock")},
                           {QStringLiteral("TITLE"), QStringLiteral("Morning")},
                           {QStringLiteral("sound"), QStringLiteral("/usr/share/sounds/ring-tones/Clock alert 1.aac")},
                           {QStringLiteral("snooze"), QStringLiteral("10")},
                           {QStringLiteral("alarmtime"), QStringLiteral("07:30")},
                           {QStringLiteral("trigger"), attributeTrigger},
                           {QStringLiteral("PLUGIN"), QStringLiteral("libclockalarm")}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        if (it.value().isValid())
            attributes.insert(it.key(), it.value());
        else
            attributes.remove(it.key());
    }
    return attributes;
}

// Parses an event from the form it had on the bus. On failure it only warns and returns the
// default event, so the comparisons that follow fail instead of the test stopping here.
Event decode(const QVariant &busForm)
{
    Event event;
    QString error;
    if (!Event::fromDBus(busForm, event, &error))
        qWarning("unreadable event: %s", qPrintable(error));
    return event;
}

// Builds a record that has not been written to the daemon, with just the fields the write tests
// vary.
ZtAlarmEvent alarmAt(const QTime &time, const QList<int> &days, bool enabled)
{
    ZtAlarmEvent alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setTitle(QStringLiteral("Alarm"));
    alarm.setAlarmTime(time);
    alarm.setRecurrence(days);
    alarm.setEnabled(enabled);
    return alarm;
}

} // namespace

class TestZtAlarmFakeDaemon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void enabledRule_data();
    void enabledRule();
    void triggerEntryReadOnce_data();
    void triggerEntryReadOnce();
    void fields_data();
    void fields();
    void readRecordWritesItsTrigger_data();
    void readRecordWritesItsTrigger();
    void readRecordKeepsItsTimeOfDayAcrossAZoneChange();
    void readTraceLines();
    void failedRead();
    void cookiesOnTheBus();
    void addAnswer_data();
    void addAnswer();
    void removeIgnoresDaemonAnswer();
    void eachWriteSendsOnlyItsRecord();
    void sortedListing();
    void emptyListing();

private:
    // Publishes a trigger map through the fake service and waits until the map the utility reads
    // has the same keys. Each value must also match once converted to unsigned 64 bits. Values
    // that convert alike, such as 0 and the text "soon", count as equal, so a caller publishing
    // such entries must change some other entry to make the wait see the new map.
    bool publish(const QVariantMap &triggers);

    // The private bus that the fake service and the store's calls run on.
    TestBus m_bus;
    // Fake calendar daemon. It records each call it receives and answers with the attributes,
    // query answer, cookie and cancel answer that the tests set.
    FakeKalendService m_service;
};

bool TestZtAlarmFakeDaemon::publish(const QVariantMap &triggers)
{
    m_service.publishTriggers(triggers);
    return waitForTriggers([&triggers] {
        const QVariantMap now = Clock::Utility::alarmTriggerMap();
        if (now.keys() != triggers.keys())
            return false;
        for (auto it = triggers.cbegin(); it != triggers.cend(); ++it) {
            if (now.value(it.key()).toULongLong() != it.value().toULongLong())
                return false;
        }
        return true;
    });
}

// The bus starts before the utility subscribes to the trigger property and before the fake service
// registers on it. A failed start ends the whole test case.
void TestZtAlarmFakeDaemon::initTestCase()
{
    QVERIFY(m_bus.start());
    Clock::Utility::getInstance()->subscribeToContextFramework();
    QVERIFY(m_service.start());
}

// Resets the daemon before each test function and each data row, so recorded calls, records and
// answers never carry over. The published trigger map is not reset; tests that depend on it
// publish their own.
void TestZtAlarmFakeDaemon::init()
{
    m_service.daemon().clearCalls();
    m_service.daemon().clearAttributes();
    m_service.daemon().setQueryAnswer({});
    m_service.daemon().setNextCookie(1);
    m_service.daemon().setCancelAnswer(true);
}

void TestZtAlarmFakeDaemon::cleanupTestCase()
{
    m_service.stop();
}

// Rows spell out the rule for isEnabled. When STATE is exactly "WAITING" and "enabled" is present,
// a record is enabled only if "enabled" is the text "1". In every other case, including a
// lowercase "waiting" and a missing "enabled", it is enabled just when its cookie is in the
// trigger map.
void TestZtAlarmFakeDaemon::enabledRule_data()
{
    QTest::addColumn<QVariantMap>("extra"); // an invalid value removes the attribute
    QTest::addColumn<bool>("inMap");
    QTest::addColumn<bool>("enabled");
    // The expected trigger is the map's entry when the cookie is listed. Otherwise it is the
    // attribute's seconds in nanoseconds, or 0 when the record has no trigger attribute.
    QTest::addColumn<qulonglong>("triggerValue");

    // An invalid QVariant, which clockAttributes reads as "remove this key".
    const QVariant absent;
    QTest::addRow("no STATE, in the map") << QVariantMap{{QStringLiteral("enabled"), QStringLiteral("0")}} << true << true << qulonglong(mapTrigger);
    QTest::addRow("no STATE, not in the map")
        << QVariantMap{{QStringLiteral("enabled"), QStringLiteral("1")}} << false << false << qulonglong(attributeTriggerNs);
    QTest::addRow("WAITING and 0, in the map")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAITING")}, {QStringLiteral("enabled"), QStringLiteral("0")}} << true << false << qulonglong(mapTrigger);
    QTest::addRow("WAITING and 1, in the map")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAITING")}, {QStringLiteral("enabled"), QStringLiteral("1")}} << true << true << qulonglong(mapTrigger);
    QTest::addRow("WAITING and 1, not in the map")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAITING")}, {QStringLiteral("enabled"), QStringLiteral("1")}} << false << true << qulonglong(attributeTriggerNs);
    QTest::addRow("WAITING and 0, not in the map")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAITING")}, {QStringLiteral("enabled"), QStringLiteral("0")}} << false << false << qulonglong(attributeTriggerNs);
    QTest::addRow("WAITING without enabled, in the map")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAITING")}, {QStringLiteral("enabled"), absent}} << true << true << qulonglong(mapTrigger);
    QTest::addRow("WAITING without enabled, not in the map")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAITING")}, {QStringLiteral("enabled"), absent}} << false << false << qulonglong(attributeTriggerNs);
    QTest::addRow("another STATE and 1, not in the map")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("SERVED")}, {QStringLiteral("enabled"), QStringLiteral("1")}} << false << false << qulonglong(attributeTriggerNs);
    QTest::addRow("another STATE and 0, in the map")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("SERVED")}, {QStringLiteral("enabled"), QStringLiteral("0")}} << true << true << qulonglong(mapTrigger);
    QTest::addRow("STATE in other letters")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("waiting")}, {QStringLiteral("enabled"), QStringLiteral("0")}} << true << true << qulonglong(mapTrigger);
    QTest::addRow("only the text 1 counts")
        << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAITING")}, {QStringLiteral("enabled"), QStringLiteral("true")}} << true << false << qulonglong(mapTrigger);
    // The record has no "trigger" attribute and the cookie is not in the map, so there is no
    // source for a trigger and the expected value is 0.
    QTest::addRow("no trigger attribute, not in the map")
        << QVariantMap{{QStringLiteral("trigger"), absent}} << false << false << qulonglong(0);
}

void TestZtAlarmFakeDaemon::enabledRule()
{
    QFETCH(QVariantMap, extra);
    QFETCH(bool, inMap);
    QFETCH(bool, enabled);
    QFETCH(qulonglong, triggerValue);

    m_service.daemon().setAttributes(cookie, clockAttributes(extra));
    // Another cookie keeps the map non-empty, so that a lookup must tell keys apart.
    QVariantMap triggers{{QStringLiteral("4"), qulonglong(5)}, {QStringLiteral("-41"), qulonglong(6)}};
    // Only rows that place the cookie in the map add "41"; the other two entries are always there.
    if (inMap)
        triggers.insert(QStringLiteral("41"), qulonglong(mapTrigger));
    QVERIFY(publish(triggers));

    ZtAlarm store;
    // A store built fresh reads the record through the daemon and the trigger map as they are now.
    const ZtAlarmEvent alarm = store.get(long(cookie));
    QCOMPARE(alarm.getCookie(), long(cookie));
    QCOMPARE(alarm.isEnabled(), enabled);
    QCOMPARE(alarm.getTriggerContextPropetyValue(), triggerValue);
}

// The expected values are what QVariant's toULongLong gives each entry. A double 1.3e18 becomes
// 1300000000000000000, true becomes 1, non-numeric text and a list become 0. The signed -5 wraps
// to 2^64 - 5, which is 0xFFFFFFFFFFFFFFFB.
void TestZtAlarmFakeDaemon::triggerEntryReadOnce_data()
{
    QTest::addColumn<QVariant>("entry");
    QTest::addColumn<qulonglong>("triggerValue"); // QVariant's conversion to unsigned 64 bits

    QTest::addRow("unsigned 64 bits") << QVariant::fromValue<qulonglong>(mapTrigger) << qulonglong(mapTrigger);
    QTest::addRow("unsigned 32 bits") << QVariant::fromValue<uint>(4000000000u) << qulonglong(4000000000u);
    QTest::addRow("signed 64 bits") << QVariant::fromValue<qlonglong>(qlonglong(mapTrigger)) << qulonglong(mapTrigger);
    QTest::addRow("text of digits") << QVariant(QString::number(mapTrigger)) << qulonglong(mapTrigger);
    QTest::addRow("floating point") << QVariant(1.3e18) << qulonglong(1300000000000000000ULL);
    QTest::addRow("bytes of digits") << QVariant(QByteArray("1300000000")) << qulonglong(1300000000ULL);
    QTest::addRow("truth value") << QVariant(true) << qulonglong(1);
    QTest::addRow("zero") << QVariant::fromValue<qulonglong>(0) << qulonglong(0);
    QTest::addRow("text that is no number") << QVariant(QStringLiteral("soon")) << qulonglong(0);
    QTest::addRow("negative") << QVariant::fromValue<qlonglong>(-5) << qulonglong(0xFFFFFFFFFFFFFFFBULL);
    QTest::addRow("list") << QVariant(QVariantList{QVariant::fromValue<qulonglong>(mapTrigger)}) << qulonglong(0);
}

// Every reader of "Alarm.Trigger" reads an entry one way: a cookie in the
// map is published whatever its value's type, and the record reading takes
// the number that containsTriggerTime and getAlarmTriggerTimeSecs give.
void TestZtAlarmFakeDaemon::triggerEntryReadOnce()
{
    QFETCH(QVariant, entry);
    QFETCH(qulonglong, triggerValue);

    m_service.daemon().setAttributes(cookie, clockAttributes({}));
    // Counts up across rows, so the "999" entry differs in every row and publish waits for this
    // row's map rather than an earlier one that converts to the same numbers.
    static qulonglong generation = 0;
    QVERIFY(publish({{QStringLiteral("41"), entry}, {QStringLiteral("999"), ++generation}}));

    // A start value no row expects, so the check shows that containsTriggerTime wrote its result,
    // even when that result is 0.
    unsigned long long looked = 12345;
    QVERIFY(Clock::Utility::containsTriggerTime(long(cookie), looked));
    QCOMPARE(qulonglong(looked), triggerValue);
    long seconds = -1;
    QVERIFY(Clock::Utility::getAlarmTriggerTimeSecs(long(cookie), seconds));
    // The seconds are the nanoseconds divided as integers by 10^9. For example,
    // 1300000000500000000 gives 1300000000, and the half second is dropped.
    QCOMPARE(seconds, long(triggerValue / 1000000000ULL));

    ZtAlarm store;
    const ZtAlarmEvent alarm = store.get(long(cookie));
    // The record has no STATE and its cookie is listed, so it is enabled whatever the entry's
    // value, even 0.
    QVERIFY(alarm.isEnabled());
    QCOMPARE(alarm.getTriggerContextPropetyValue(), triggerValue);
}

// Each row gives the attributes laid over the defaults, the recurrence the record holds before
// reading, and the field values expected after the read.
void TestZtAlarmFakeDaemon::fields_data()
{
    QTest::addColumn<QVariantMap>("extra");
    QTest::addColumn<QList<int>>("before"); // recurrence of the record before reading
    QTest::addColumn<QString>("title");
    QTest::addColumn<QTime>("alarmTime");
    QTest::addColumn<QDateTime>("trigger");
    QTest::addColumn<int>("snooze");
    QTest::addColumn<QList<int>>("recurrence");

    const QVariant absent;
    // The same instant as attributeTrigger, as a local date-time.
    const QDateTime stored = QDateTime::fromSecsSinceEpoch(1700000000);
    // The recurrence text is read one character per entry, so "135" gives days 1, 3 and 5.
    QTest::addRow("complete") << QVariantMap{{QStringLiteral("recurrence"), QStringLiteral("135")}, {QStringLiteral("snooze"), QStringLiteral("5")}} << QList<int>{} << QStringLiteral("Morning")
                              << QTime(7, 30) << stored << 5 << QList<int>{1, 3, 5};
    QTest::addRow("empty title stays empty")
        << QVariantMap{{QStringLiteral("TITLE"), QStringLiteral("")}} << QList<int>{} << QStringLiteral("") << QTime(7, 30) << stored << 10 << QList<int>{};
    QTest::addRow("empty recurrence text empties the list")
        << QVariantMap{{QStringLiteral("recurrence"), QStringLiteral("")}} << QList<int>{2} << QStringLiteral("Morning") << QTime(7, 30) << stored << 10
        << QList<int>{};
    // Without a "recurrence" key the record keeps the list it held before reading.
    QTest::addRow("no recurrence key leaves the list")
        << QVariantMap{} << QList<int>{2, 4} << "Morning" << QTime(7, 30) << stored << 10 << QList<int>{2, 4};
    // A character that is not a digit reads as -1, so "1a" gives {1, -1}, and in the next row "-1"
    // gives {-1, 1}.
    QTest::addRow("a letter reads as -1") << QVariantMap{{QStringLiteral("recurrence"), QStringLiteral("1a")}} << QList<int>{6} << QStringLiteral("Morning")
                                          << QTime(7, 30) << stored << 10 << QList<int>{1, -1};
    QTest::addRow("minus one written reads back as two entries")
        << QVariantMap{{QStringLiteral("recurrence"), QStringLiteral("-1")}} << QList<int>{} << QStringLiteral("Morning") << QTime(7, 30) << stored << 10
        << QList<int>{-1, 1};
    QTest::addRow("alarm time that does not parse")
        << QVariantMap{{QStringLiteral("alarmtime"), QStringLiteral("25:00")}} << QList<int>{} << QStringLiteral("Morning") << QTime() << stored << 10
        << QList<int>{};
    QTest::addRow("empty alarm time") << QVariantMap{{QStringLiteral("alarmtime"), QStringLiteral("")}} << QList<int>{} << QStringLiteral("Morning") << QTime()
                                      << stored << 10 << QList<int>{};
    // The time of day reads as Qt's "hh:mm" format reads it, edges included.
    const struct
    {
        const char *text;
        QTime time;
    } alarmTimes[] = {{"00:00", QTime(0, 0)}, {"23:59", QTime(23, 59)},  {"24:00", QTime()},
                      {"07:60", QTime()},     {"7:30", QTime()},         {" 07:30", QTime()},
                      {"07:30 ", QTime()},    {"0730", QTime()},         {"07:30:00", QTime()},
                      {"07.30", QTime()},     {"+7:30", QTime(7, 30)},   {"\u0661\u0662:\u0663\u0660", QTime()}};
    // Each row checks that the text reads as Qt's "hh:mm" format reads it. Single-digit hours,
    // spaces, seconds and non-ASCII digits give an invalid time, while "+7:30" is expected to give
    // 07:30.
    for (const auto &row : alarmTimes) {
        QTest::addRow("alarm time \"%s\"", row.text)
            << QVariantMap{{QStringLiteral("alarmtime"), QString::fromUtf8(row.text)}} << QList<int>{} << QStringLiteral("Morning") << row.time
            << stored << 10 << QList<int>{};
    }
    // 300 minus 256 is 44: only the low byte of the snooze number survives.
    QTest::addRow("snooze keeps its low byte")
        << QVariantMap{{QStringLiteral("snooze"), QStringLiteral("300")}} << QList<int>{} << QStringLiteral("Morning") << QTime(7, 30) << stored << 44
        << QList<int>{};
    QTest::addRow("snooze that is no number")
        << QVariantMap{{QStringLiteral("snooze"), QStringLiteral("ten")}} << QList<int>{} << QStringLiteral("Morning") << QTime(7, 30) << stored << 0
        << QList<int>{};
    // With no "trigger" attribute the trigger reads as second 0 of the epoch.
    QTest::addRow("no trigger: the epoch") << QVariantMap{{QStringLiteral("trigger"), absent}} << QList<int>{} << QStringLiteral("Morning")
                                           << QTime(7, 30) << QDateTime::fromSecsSinceEpoch(0) << 10 << QList<int>{};
    // 4294967295 seconds is read as it stands, however far ahead it lies.
    QTest::addRow("unwritable trigger reads back as 2106")
        << QVariantMap{{QStringLiteral("trigger"), QStringLiteral("4294967295")}} << QList<int>{} << QStringLiteral("Morning") << QTime(7, 30)
        << QDateTime::fromSecsSinceEpoch(4294967295LL) << 10 << QList<int>{};
}

void TestZtAlarmFakeDaemon::fields()
{
    QFETCH(QVariantMap, extra);
    QFETCH(QList<int>, before);
    QFETCH(QString, title);
    QFETCH(QTime, alarmTime);
    QFETCH(QDateTime, trigger);
    QFETCH(int, snooze);
    QFETCH(QList<int>, recurrence);

    m_service.daemon().setAttributes(cookie, clockAttributes(extra));

    ZtAlarmEvent alarm;
    // Sets a recurrence before reading, so the rows show whether the read replaces the list,
    // empties it or keeps it.
    alarm.setRecurrence(before);
    // Reads by cookie straight from the daemon, without a store or the trigger map.
    alarm.fromDravoKalendEvent(long(cookie));

    QCOMPARE(alarm.getTitle(), title);
    // The sound comes from the default attributes, with its spaces kept.
    QCOMPARE(alarm.getSound(), QStringLiteral("/usr/share/sounds/ring-tones/Clock alert 1.aac"));
    QCOMPARE(alarm.getAlarmTime(), alarmTime);
    QCOMPARE(alarm.getTrigger(), trigger);
    // The trigger is read as local time, not as UTC.
    QCOMPARE(alarm.getTrigger().timeSpec(), Qt::LocalTime);
    QCOMPARE(int(alarm.getSnooze()), snooze);
    QCOMPARE(alarm.getRecurrence(), recurrence);
}

void TestZtAlarmFakeDaemon::readRecordWritesItsTrigger_data()
{
    QTest::addColumn<QString>("enabled");
    QTest::newRow("switched off") << QStringLiteral("0");
    QTest::newRow("switched on") << QStringLiteral("1");
}

// A record read from the daemon keeps its trigger in seconds until it is
// asked for; written back, it still names that instant, and a one-shot
// rings at its local time of day.
void TestZtAlarmFakeDaemon::readRecordWritesItsTrigger()
{
    QFETCH(QString, enabled);
    m_service.daemon().setAttributes(cookie, clockAttributes({{QStringLiteral("STATE"), QStringLiteral("WAITING")},
                                                              {QStringLiteral("enabled"), enabled}}));
    ZtAlarm store;
    ZtAlarmEvent alarm = store.get(long(cookie));
    // With STATE "WAITING", the "enabled" text alone decides whether the record is enabled.
    QCOMPARE(alarm.isEnabled(), enabled == QLatin1String("1"));
    const QDateTime trigger = QDateTime::fromSecsSinceEpoch(attributeTrigger.toLongLong());

    Event event;
    // Converting back to an event writes the trigger as the same seconds text it was read from.
    alarm.toDravoKalendEvent(event);
    QCOMPARE(event.attribute(QStringLiteral("trigger")), attributeTrigger);
    QCOMPARE(alarm.getTrigger(), trigger);
    QCOMPARE(alarm.getTrigger().timeSpec(), Qt::LocalTime);
    // An enabled record becomes one recurrence whose masks carry a single bit for the trigger's
    // local hour and minute. For example, 00:13 gives hour bit 0 and minute bit 13. A disabled
    // record has no recurrence and sets a ticker instead.
    if (alarm.isEnabled()) {
        QCOMPARE(int(event.recurrences().size()), 1);
        QCOMPARE(event.recurrences().front().hours(), 1u << trigger.time().hour());
        // The minute mask has 64 bits, as minutes 0 to 59 need more than 32.
        QCOMPARE(event.recurrences().front().minutes(), quint64(1) << trigger.time().minute());
    } else {
        QVERIFY(event.recurrences().empty());
        QVERIFY(event.hasTicker());
    }
}

// Read as a local date-time, the trigger keeps the date and time of day it
// had when read, as Qt's local date-times do, also when the zone changes
// before it is used: written back, a one-shot alarm keeps its hour.
void TestZtAlarmFakeDaemon::readRecordKeepsItsTimeOfDayAcrossAZoneChange()
{
    // Saves TZ so the guard can put it back on every exit from this test, including a failed
    // comparison, which returns early. tzset makes the C library read the zone again.
    const QByteArray saved = qgetenv("TZ");
    const auto restore = qScopeGuard([&saved] {
        qputenv("TZ", saved);
        tzset();
    });
    // In Helsinki in November, at UTC+2, 22:13:20 UTC is 00:13:20 on the 15th.
    qputenv("TZ", "Europe/Helsinki");
    tzset();
    m_service.daemon().setAttributes(cookie, clockAttributes({{QStringLiteral("STATE"), QStringLiteral("WAITING")},
                                                              {QStringLiteral("enabled"), QStringLiteral("1")}}));
    ZtAlarm store;
    // The record is read while Helsinki is the zone, so its trigger takes that local date and
    // time.
    ZtAlarmEvent alarm = store.get(long(cookie));
    // 2023-11-14 22:13:20 UTC
    const QDateTime asRead(QDate(2023, 11, 15), QTime(0, 13, 20));
    QCOMPARE(QDateTime::fromSecsSinceEpoch(attributeTrigger.toLongLong()), asRead);

    // In Tokyo, at UTC+9, the same instant would be 07:13:20. The checks below expect the record
    // to keep 00:13:20 instead.
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    QCOMPARE(alarm.getTrigger().date(), asRead.date());
    QCOMPARE(alarm.getTrigger().time(), asRead.time());
    Event event;
    alarm.toDravoKalendEvent(event);
    QCOMPARE(int(event.recurrences().size()), 1);
    // Hour bit 0 and minute bit 13 come from the 00:13 read in Helsinki, not from the Tokyo hour.
    QCOMPARE(event.recurrences().front().hours(), 1u << 0);
    QCOMPARE(event.recurrences().front().minutes(), quint64(1) << 13);
}

void TestZtAlarmFakeDaemon::readTraceLines()
{
    // Recurrence "12" is read as days 1 and 2, which the comparison below confirms.
    m_service.daemon().setAttributes(cookie, clockAttributes({{QStringLiteral("recurrence"), QStringLiteral("12")}}));
    // Captures the debug lines that follow. Each ignoreMessage both keeps a line out of the output
    // and makes the test fail if that line never comes.
    MessageLog log;
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarmEvent::fromDravoKalendEvent entered");
    // The map in the debug stream's own rendering, every key with its value.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral(
                             "^Attributes :  QMap\\(.*\\(\"TITLE\", QVariant\\(QString, \"Morning\"\\)\\)"
                             ".*\\(\"recurrence\", QVariant\\(QString, \"12\"\\)\\).*\\)$")));
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarmEvent::fromDravoKalendEvent exited");
    ZtAlarm store;
    QCOMPARE(store.get(long(cookie)).getRecurrence(), QList<int>({1, 2}));
    const QStringList lines = log.lines();
    // Exactly three lines come out: entered, the attribute map and exited.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(1).startsWith(QStringLiteral("Attributes :  QMap(")));
    // Every key of the default record must appear quoted in the map line, whatever order the map
    // prints them in.
    for (const QString &key : clockAttributes({}).keys())
        QVERIFY2(lines.at(1).contains(QStringLiteral("\"%1\"").arg(key)), qPrintable(key));
}

// Cookie 99 has no record, since init cleared them all, so reading it fails.
void TestZtAlarmFakeDaemon::failedRead()
{
    MessageLog log;
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarmEvent::fromDravoKalendEvent entered");
    QTest::ignoreMessage(QtDebugMsg, "Failed in getting attributes for cookie :  99");
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarmEvent::fromDravoKalendEvent exited");
    ZtAlarm store;
    const ZtAlarmEvent alarm = store.get(99);
    // The failure gives the same three lines, entered, the failure and exited, and nothing else.
    QCOMPARE(log.lines(),
             QStringList({QStringLiteral("ZtAlarmEvent::fromDravoKalendEvent entered"), QStringLiteral("Failed in getting attributes for cookie :  99"),
                          QStringLiteral("ZtAlarmEvent::fromDravoKalendEvent exited")}));

    const ZtAlarmEvent blank;
    // Even a failed read sets the cookie it was asked for; every other field keeps the default a
    // new record has.
    QCOMPARE(alarm.getCookie(), 99L);
    QCOMPARE(alarm.isEnabled(), blank.isEnabled());
    QCOMPARE(alarm.getTriggerContextPropetyValue(), 0ULL);
    QCOMPARE(alarm.getSnooze(), blank.getSnooze());
    QVERIFY(alarm.getTitle().isNull());
    QVERIFY(alarm.getTrigger().isNull());
    QVERIFY(alarm.getAlarmTime().isNull());

    // A record read again keeps what it had when the daemon cannot answer.
    ZtAlarmEvent kept = alarmAt(QTime(6, 15), {2}, false);
    // This record is filled in first, so the failed read below can show what it keeps.
    kept.setTitle(QStringLiteral("Kept"));
    kept.setCookie(5);
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarmEvent::fromDravoKalendEvent entered");
    QTest::ignoreMessage(QtDebugMsg, "Failed in getting attributes for cookie :  -7");
    QTest::ignoreMessage(QtDebugMsg, "ZtAlarmEvent::fromDravoKalendEvent exited");
    kept.fromDravoKalendEvent(-7);
    // The cookie changes to -7 although the read fails; title, time, recurrence and the enabled
    // state stay as they were.
    QCOMPARE(kept.getCookie(), -7L);
    QCOMPARE(kept.getTitle(), QStringLiteral("Kept"));
    QCOMPARE(kept.getAlarmTime(), QTime(6, 15));
    QCOMPARE(kept.getRecurrence(), QList<int>{2});
    QCOMPARE(kept.isEnabled(), false);
}

void TestZtAlarmFakeDaemon::cookiesOnTheBus()
{
    FakeKalend &daemon = m_service.daemon();
    // The daemon answers with unsigned 32-bit cookies, two of them with the top bit set.
    daemon.setQueryAnswer({4294967295u, 7u, 0u, 2147483648u});
    daemon.setAttributes(4294967295u, clockAttributes({{QStringLiteral("TITLE"), QStringLiteral("Top")}}));
    daemon.setNextCookie(12);

    ZtAlarm store;
    bool failed = true;
    // The store reads each cookie as a signed 32-bit number: 4294967295 becomes -1 and 2147483648
    // becomes -2147483648. The query itself reads no records.
    QCOMPARE(store.query(failed), QList<long>({-1, 7, 0, -2147483648L}));
    QCOMPARE(failed, false);

    // The record's default cookie -1 leaves as all 32 bits set.
    QCOMPARE(store.get(-1).getTitle(), QStringLiteral("Top"));
    // Writing over cookie -1 sends 4294967295 as the old cookie and returns the cookie the daemon
    // gives, 12.
    ZtAlarmEvent alarm = alarmAt(QTime(6, 0), {}, false);
    QCOMPARE(store.update(alarm, -1), 12L);
    QTest::ignoreMessage(QtDebugMsg, "Delete cookie  -1  successfully ");
    QVERIFY(store.remove(-1));

    const QList<FakeKalend::Call> calls = daemon.calls();
    // Four calls in order: the query filtered to the clock application, one attribute read, one
    // replacement and one cancel.
    QCOMPARE(calls.size(), 4);
    QCOMPARE(calls.at(0).method, QStringLiteral("query"));
    QCOMPARE(calls.at(0).arguments, (QVariantList{QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("clock")}}}));
    QCOMPARE(calls.at(1).method, QStringLiteral("query_attributes"));
    QCOMPARE(calls.at(1).arguments, QVariantList{4294967295u});
    QCOMPARE(calls.at(2).method, QStringLiteral("replace_event"));
    QCOMPARE(calls.at(2).arguments.size(), 2);
    // The replacement's second argument is the old cookie, in the same unsigned form.
    QCOMPARE(calls.at(2).arguments.at(1), QVariant(4294967295u));
    QCOMPARE(calls.at(3).method, QStringLiteral("cancel"));
    QCOMPARE(calls.at(3).arguments, QVariantList{4294967295u});
}

// Each row pairs the daemon's unsigned answer with the signed cookie the store returns for it.
void TestZtAlarmFakeDaemon::addAnswer_data()
{
    QTest::addColumn<uint>("answer");
    QTest::addColumn<long>("cookie");
    QTest::addRow("small") << 5u << 5L;
    QTest::addRow("zero") << 0u << 0L;
    QTest::addRow("top bit") << 2147483648u << -2147483648L;
    QTest::addRow("all bits") << 4294967295u << -1L;
}

void TestZtAlarmFakeDaemon::addAnswer()
{
    QFETCH(uint, answer);
    QFETCH(long, cookie);
    m_service.daemon().setNextCookie(answer);
    ZtAlarm store;
    ZtAlarmEvent alarm = alarmAt(QTime(6, 0), {}, true);
    QCOMPARE(store.add(alarm), cookie);
    // Update returns the daemon's answer, not the old cookie 3 it was given.
    QCOMPARE(store.update(alarm, 3), cookie);
}

void TestZtAlarmFakeDaemon::removeIgnoresDaemonAnswer()
{
    // Even when the daemon refuses the cancel, remove returns true and logs success.
    m_service.daemon().setCancelAnswer(false);
    ZtAlarm store;
    MessageLog log;
    QTest::ignoreMessage(QtDebugMsg, "Delete cookie  5  successfully ");
    QVERIFY(store.remove(5));
    // The success line is the only one logged.
    QCOMPARE(log.lines(), QStringList{QStringLiteral("Delete cookie  5  successfully ")});
}

void TestZtAlarmFakeDaemon::eachWriteSendsOnlyItsRecord()
{
    ZtAlarm store;
    ZtAlarmEvent recurring = alarmAt(QTime(6, 30), {1, 5}, true);
    recurring.setCookie(4242);
    ZtAlarmEvent dormant = alarmAt(QTime(7, 45), {}, false);
    ZtAlarmEvent once = alarmAt(QTime(9, 10), {}, true);

    // The daemon answers 20 to every write in this test, so both adds and the update return 20.
    m_service.daemon().setNextCookie(20);
    QCOMPARE(store.add(recurring), 20L);
    // Adding a record does not change the cookie held in that record.
    QCOMPARE(recurring.getCookie(), 4242L);
    QCOMPARE(store.add(dormant), 20L);
    QCOMPARE(store.update(once, 20), 20L);

    // One call per write, each carrying only its own record.
    const QList<FakeKalend::Call> calls = m_service.daemon().calls();
    QCOMPARE(calls.size(), 3);

    // What went out is exactly the conversion of each record on its own.
    const QList<ZtAlarmEvent> records{recurring, dormant, once};
    // Each sent event is compared with a fresh conversion of a copy of its record, so the listed
    // records stay as they were written.
    for (int i = 0; i < 3; ++i) {
        const Event sent = decode(calls.at(i).arguments.at(0));
        ZtAlarmEvent copy = records.at(i);
        Event expected;
        copy.toDravoKalendEvent(expected);
        QCOMPARE(sent.attributes(), expected.attributes());
        QCOMPARE(sent.flags(), expected.flags());
        QCOMPARE(sent.hasTicker(), expected.hasTicker());
        QCOMPARE(int(sent.recurrences().size()), int(expected.recurrences().size()));
        // Every write carries one button and a snooze counter limit of 3, whatever the record.
        QCOMPARE(int(sent.buttons().size()), 1);
        QCOMPARE(sent.maximalTimeoutSnoozeCounter(), 3);
    }
    // The dormant record, which has no days, is sent with no recurrence, no "recurrence" attribute
    // and a ticker.
    const Event second = decode(calls.at(1).arguments.at(0));
    QVERIFY(second.recurrences().empty());
    QVERIFY(!second.attributes().contains(QStringLiteral("recurrence")));
    QVERIFY(second.hasTicker());
    // The one-shot record is sent with one recurrence at hour bit 9, no ticker and the SingleShot
    // flag.
    const Event third = decode(calls.at(2).arguments.at(0));
    QCOMPARE(int(third.recurrences().size()), 1);
    QCOMPARE(third.recurrences().front().hours(), quint32(1u << 9));
    QVERIFY(!third.hasTicker());
    QVERIFY(third.flags() & Event::SingleShot);
}

void TestZtAlarmFakeDaemon::sortedListing()
{
    FakeKalend &daemon = m_service.daemon();
    // 10 and 11 armed (in the map), 12 and 13 dormant; 99 cannot be read.
    daemon.setAttributes(10, clockAttributes({{QStringLiteral("alarmtime"), QStringLiteral("05:00")}}));
    // 12 and 13 carry their own trigger seconds, 100 and 200; 13 also has an empty time of day,
    // which reads as invalid.
    daemon.setAttributes(11, clockAttributes({{QStringLiteral("alarmtime"), QStringLiteral("23:00")}}));
    daemon.setAttributes(12, clockAttributes({{QStringLiteral("alarmtime"), QStringLiteral("06:00")}, {QStringLiteral("trigger"), QStringLiteral("100")}}));
    daemon.setAttributes(13, clockAttributes({{QStringLiteral("alarmtime"), QStringLiteral("")}, {QStringLiteral("trigger"), QStringLiteral("200")}}));
    // The query lists the cookies out of order, with the unreadable 99 among them.
    daemon.setQueryAnswer({12u, 10u, 99u, 13u, 11u});
    QVERIFY(publish({{QStringLiteral("10"), qulonglong(2000000000000000000ULL)}, {QStringLiteral("11"), qulonglong(1000000000000000000ULL)}}));

    MessageLog log;
    const QString entered = QStringLiteral("bool Clock::ZtAlarm::queryAndSortAlarmCookies(QList<Clock::ZtAlarmEvent>&)  entered");
    const QString exited = QStringLiteral("bool Clock::ZtAlarm::queryAndSortAlarmCookies(QList<Clock::ZtAlarmEvent>&)  exited");
    QTest::ignoreMessage(QtDebugMsg, qPrintable(entered));
    // Trigger lines follow the query's order. 12's 100 seconds become 100000000000 ns, 10 takes
    // its map entry, and 99 gives 0.
    QTest::ignoreMessage(QtDebugMsg, "trigger time is :  100000000000");
    QTest::ignoreMessage(QtDebugMsg, "trigger time is :  2000000000000000000");
    QTest::ignoreMessage(QtDebugMsg, "trigger time is :  0");
    QTest::ignoreMessage(QtDebugMsg, "trigger time is :  200000000000");
    QTest::ignoreMessage(QtDebugMsg, "trigger time is :  1000000000000000000");
    QTest::ignoreMessage(QtDebugMsg, qPrintable(exited));

    ZtAlarm store;
    // The list starts with a stale entry, and the five records replace it.
    QList<ZtAlarmEvent> alarms{ZtAlarmEvent()};
    QCOMPARE(store.queryAndSortAlarmCookies(alarms), false);

    QList<long> order;
    for (const ZtAlarmEvent &alarm : qAsConst(alarms))
        order << alarm.getCookie();
    // The unreadable record keeps its defaults (enabled, trigger 0) and so
    // comes first; then the armed ones by trigger, then the dormant by time of day.
    QCOMPARE(order, QList<long>({99, 11, 10, 13, 12}));
    // 99 is first with trigger 0, and 11 comes next because its map entry, 1e18, is smaller than
    // 10's 2e18.
    QCOMPARE(alarms.at(0).getTriggerContextPropetyValue(), 0ULL);
    QCOMPARE(alarms.at(1).getTriggerContextPropetyValue(), 1000000000000000000ULL);
    QVERIFY(!alarms.at(3).isEnabled());

    // Trigger lines come in the order of the query's answer, inside entered/exited.
    const QStringList triggerLines = log.startingWith(QStringLiteral("trigger time is : "));
    QCOMPARE(triggerLines,
             QStringList({QStringLiteral("trigger time is :  100000000000"), QStringLiteral("trigger time is :  2000000000000000000"),
                          QStringLiteral("trigger time is :  0"), QStringLiteral("trigger time is :  200000000000"),
                          QStringLiteral("trigger time is :  1000000000000000000")}));
    // The entered line is first and the exited line is last, with every trigger line between them.
    QCOMPARE(log.indexOf(entered), 0);
    QCOMPARE(log.lines().constLast(), exited);
}

// The query answer from init is empty, so the listing reads no records.
void TestZtAlarmFakeDaemon::emptyListing()
{
    MessageLog log;
    ZtAlarm store;
    QList<ZtAlarmEvent> alarms{ZtAlarmEvent(), ZtAlarmEvent()};
    QCOMPARE(store.queryAndSortAlarmCookies(alarms), false);
    // The list ends empty: both of the entries it started with are dropped.
    QVERIFY(alarms.isEmpty());
    // Only four lines are logged: the query's own entered and exited nested inside the listing's,
    // with no trigger lines.
    QCOMPARE(log.lines(),
             QStringList({QStringLiteral("bool Clock::ZtAlarm::queryAndSortAlarmCookies(QList<Clock::ZtAlarmEvent>&)  entered"),
                          QStringLiteral("ZtAlarm::query entered"), QStringLiteral("ZtAlarm::query exited"),
                          QStringLiteral("bool Clock::ZtAlarm::queryAndSortAlarmCookies(QList<Clock::ZtAlarmEvent>&)  exited")}));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestZtAlarmFakeDaemon)
#include "tst_ztalarm_fakedaemon.moc"
