// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QScopeGuard>
#include <QTimeZone>
#include <QtTest>

#include <time.h>

#include "fakeclock.h"
#include "kalendevent.h"
#include "messagelog.h"
#include "ztalarmevent.h"

using Clock::ZtAlarmEvent;
using Dravo::Kalend::Event;
using Dravo::Kalend::Recurrence;

// Declaring the metatype lets ZtAlarmEvent be a QTest data column, as attributes_data uses it.
Q_DECLARE_METATYPE(Clock::ZtAlarmEvent)
using AttributeTexts = QMap<QString, QString>;

namespace {

// Debug line that scheduling expects exactly in the rows where a recurring alarm due later today
// (or at this very second) is left unchanged.
const QString todayLine = QStringLiteral("Will trigger today..Don't touch it..");
// The entered and exited lines frame every conversion's trace, as traceLines checks.
const QString enteredLine = QStringLiteral("ZtAlarmEvent::toDravoKalendEvent entered");
const QString exitedLine = QStringLiteral("ZtAlarmEvent::toDravoKalendEvent exited");

// Wednesday 4 March 2026 in the test's time zone (Europe/Helsinki).
const QDate wednesday(2026, 3, 4);
// Four days after wednesday; rows use it to show that both 0 and 7 name Sunday.
const QDate sunday(2026, 3, 8);

// Builds a local date-time, so its meaning follows TZ, which the tests expect to be
// Europe/Helsinki.
QDateTime at(const QDate &date, int hour, int minute, int second = 0)
{
    return QDateTime(date, QTime(hour, minute, second));
}

// The alarm time and the trigger are passed separately so that a test can make their times of day
// differ.
ZtAlarmEvent makeAlarm(const QTime &alarmTime, const QDateTime &trigger, const QList<int> &days, bool enabled)
{
    ZtAlarmEvent alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setTitle(QStringLiteral("Wake up"));
    alarm.setSound(QStringLiteral("/usr/share/sounds/ring-tones/Clock alert 1.aac"));
    alarm.setAlarmTime(alarmTime);
    alarm.setTrigger(trigger);
    alarm.setRecurrence(days);
    alarm.setEnabled(enabled);
    return alarm;
}

// Flags every converted event is expected to carry; kinds_data expects SingleShot only for an
// enabled one-shot.
quint32 expectedFlags(bool singleShot)
{
    const quint32 always = Event::KeepAlive | Event::Boot | Event::Alarm | Event::Backup | Event::AlignedSnooze
        | Event::HideSnoozeButton1 | Event::Reminder;
    return singleShot ? (always | Event::SingleShot) : always;
}

} // namespace

class TestAlarmConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void scheduling_data();
    void scheduling();
    void todayInTheZoneNow_data();
    void todayInTheZoneNow();
    void kinds_data();
    void kinds();
    void patternOnADayThatSkipsTheHour_data();
    void patternOnADayThatSkipsTheHour();
    void patternOverTheZoneDatabasesGaps();
    void attributes_data();
    void attributes();
    void traceLines();
};

// Every test moves the clock through FakeClock, so the whole case depends on it.
void TestAlarmConversion::initTestCase()
{
    REQUIRE_FAKE_CLOCK();
}

void TestAlarmConversion::init()
{
    // Each test starts at Wednesday 08:00, which is the "now" seen by kinds, attributes and
    // traceLines, since they never set the clock.
    QVERIFY(FakeClock::set(at(wednesday, 8, 0)));
}

// Example from the first row: at Wednesday 10:00 with days {1, 5} and a trigger of 1 March 07:15,
// the next listed day is Friday 6 March, and the trigger keeps its 07:15.
void TestAlarmConversion::scheduling_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QDateTime>("trigger");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QDateTime>("expected");
    QTest::addColumn<bool>("today");

    // A trigger weeks in the past; rows where today's alarm time is still ahead expect it back
    // unchanged, old date and all.
    const QDateTime oldTrigger = at(QDate(2026, 2, 20), 7, 0);

    QTest::addRow("wednesday, monday and friday: friday")
        << at(wednesday, 10, 0) << QList<int>{1, 5} << at(QDate(2026, 3, 1), 7, 15) << true
        << at(QDate(2026, 3, 6), 7, 15) << false;
    QTest::addRow("listed out of order: still the nearest day")
        << at(wednesday, 10, 0) << QList<int>{5, 1, 4} << at(QDate(2026, 3, 1), 7, 15) << true
        << at(QDate(2026, 3, 5), 7, 15) << false;
    // The 07:00 alarm has passed at 08:00, so the trigger moves seven days on, to 11 March.
    QTest::addRow("wednesday only, time passed: next week")
        << at(wednesday, 8, 0) << QList<int>{3} << oldTrigger << true << at(QDate(2026, 3, 11), 7, 0) << false;
    QTest::addRow("wednesday only, still ahead: untouched, old date kept")
        << at(wednesday, 6, 0) << QList<int>{3} << oldTrigger << true << oldTrigger << true;
    // A trigger that equals now counts as still ahead; one second later (the next row) it moves a
    // week.
    QTest::addRow("wednesday only, at that very time: untouched")
        << at(wednesday, 7, 0) << QList<int>{3} << oldTrigger << true << oldTrigger << true;
    QTest::addRow("wednesday only, one second late: next week")
        << at(wednesday, 7, 0, 1) << QList<int>{3} << oldTrigger << true << at(QDate(2026, 3, 11), 7, 0) << false;
    QTest::addRow("today among other days, still ahead: untouched")
        << at(wednesday, 6, 0) << QList<int>{1, 3, 5} << oldTrigger << true << oldTrigger << true;
    QTest::addRow("today among other days, passed: the next of them")
        << at(wednesday, 9, 0) << QList<int>{1, 3, 5} << oldTrigger << true << at(QDate(2026, 3, 6), 7, 0) << false;
    // Both 7 and 0 are taken as Sunday.
    QTest::addRow("seven on a sunday is today")
        << at(sunday, 6, 0) << QList<int>{7} << oldTrigger << true << oldTrigger << true;
    QTest::addRow("zero on a sunday is today")
        << at(sunday, 6, 0) << QList<int>{0} << oldTrigger << true << oldTrigger << true;
    QTest::addRow("seven on a sunday, passed: next sunday")
        << at(sunday, 8, 0) << QList<int>{7} << oldTrigger << true << at(QDate(2026, 3, 15), 7, 0) << false;
    QTest::addRow("seven on a wednesday: sunday")
        << at(wednesday, 10, 0) << QList<int>{7} << oldTrigger << true << at(sunday, 7, 0) << false;
    // Being disabled does not stop a recurring alarm from being rescheduled.
    QTest::addRow("disabled recurring alarm is moved too")
        << at(wednesday, 10, 0) << QList<int>{1, 5} << at(QDate(2026, 3, 1), 7, 15) << false
        << at(QDate(2026, 3, 6), 7, 15) << false;
    // Days are added on the calendar, so the time of day survives the
    // change to summer time on 29 March.
    QTest::addRow("across the change to summer time")
        << at(QDate(2026, 3, 27), 10, 0) << QList<int>{1} << at(QDate(2026, 3, 1), 7, 0) << true
        << at(QDate(2026, 3, 30), 7, 0) << false;
    // One-shots keep their trigger whether enabled or not, and never log the today line.
    QTest::addRow("enabled one-shot keeps its date")
        << at(wednesday, 10, 0) << QList<int>{} << oldTrigger << true << oldTrigger << false;
    QTest::addRow("disabled one-shot keeps its date")
        << at(wednesday, 10, 0) << QList<int>{} << oldTrigger << false << oldTrigger << false;
}

void TestAlarmConversion::scheduling()
{
    QFETCH(QDateTime, now);
    QFETCH(QList<int>, days);
    QFETCH(QDateTime, trigger);
    QFETCH(bool, enabled);
    QFETCH(QDateTime, expected);
    QFETCH(bool, today);

    QVERIFY(FakeClock::set(now));
    QCOMPARE(QDateTime::currentDateTime(), now);

    // Here the alarm time equals the trigger's time of day.
    ZtAlarmEvent alarm = makeAlarm(trigger.time(), trigger, days, enabled);
    QCOMPARE(alarm.getTrigger().time(), trigger.time());
    // Saved to show that moving the trigger leaves the alarm time alone.
    const QTime alarmTime = alarm.getAlarmTime();

    // The log must exist before the conversion so it sees its debug lines; the expected message is
    // registered only when the row expects it, because QtTest fails a test whose ignored message
    // never arrives.
    MessageLog log;
    if (today)
        QTest::ignoreMessage(QtDebugMsg, qPrintable(todayLine));
    Event event;
    alarm.toDravoKalendEvent(event);

    QCOMPARE(alarm.getTrigger(), expected);
    QCOMPARE(alarm.getAlarmTime(), alarmTime);
    QCOMPARE(log.contains(todayLine), today);
    // The trigger attribute must carry the expected trigger as decimal seconds since the epoch.
    QCOMPARE(event.attribute(QStringLiteral("trigger")), QString::number(expected.toSecsSinceEpoch()));
}

// The zone changes while the clock runs (only TZ is rewritten): "today" is
// the weekday in the new zone, as is the time of day.
void TestAlarmConversion::todayInTheZoneNow_data()
{
    QTest::addColumn<QDateTime>("now"); // in Helsinki
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QTime>("alarmTime");
    QTest::addColumn<QDateTime>("expected"); // in UTC

    // Wednesday 00:30 in Helsinki is Tuesday 22:30 in UTC.
    QTest::addRow("still Tuesday in UTC") << at(wednesday, 0, 30) << QByteArray("UTC") << QList<int>{3}
                                          << QTime(23, 0) << QDateTime(wednesday, QTime(23, 0), Qt::UTC);
    // Tuesday 20:00 in Helsinki is Wednesday 03:00 in Tokyo.
    QTest::addRow("already Wednesday in Tokyo")
        << at(wednesday.addDays(-1), 20, 0) << QByteArray("Asia/Tokyo") << QList<int>{2} << QTime(7, 0)
        << QDateTime(QDate(2026, 3, 9), QTime(22, 0), Qt::UTC);
}

// Tokyo row: Tuesday 20:00 in Helsinki is Wednesday 03:00 in Tokyo, so Tuesday has passed there
// and the 07:00 alarm moves to Tuesday 10 March in Tokyo, which is 9 March 22:00 UTC.
void TestAlarmConversion::todayInTheZoneNow()
{
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, zone);
    QFETCH(QList<int>, days);
    QFETCH(QTime, alarmTime);
    QFETCH(QDateTime, expected);

    // The clock is set while TZ still names Helsinki, which is how the row's "now" is written.
    QVERIFY(FakeClock::set(now));
    // The stored trigger is an old date at the alarm time, so the expected result can only come
    // from rescheduling.
    ZtAlarmEvent alarm = makeAlarm(alarmTime, at(QDate(2026, 2, 20), alarmTime.hour(), alarmTime.minute()), days,
                                   true);
    const QByteArray helsinki = qgetenv("TZ");
    // The row data assume a Helsinki run, so the test asserts it before changing TZ.
    QCOMPARE(helsinki, QByteArray("Europe/Helsinki"));
    qputenv("TZ", zone);
    MessageLog log;
    Event event;
    alarm.toDravoKalendEvent(event);
    // The trigger is taken as epoch seconds while the new zone is still set, so the comparison
    // does not depend on the zone restored next.
    const qint64 trigger = alarm.getTrigger().toSecsSinceEpoch();
    qputenv("TZ", helsinki);
    // tzset makes the C library read TZ again, so later tests run in Helsinki.
    tzset();

    QCOMPARE(QDateTime::fromSecsSinceEpoch(trigger, Qt::UTC), expected);
    QCOMPARE(event.attribute(QStringLiteral("trigger")), QString::number(expected.toSecsSinceEpoch()));
    // In both rows the trigger moves to a later day, so the today line must not appear.
    QVERIFY(!log.contains(todayLine));
}

void TestAlarmConversion::kinds_data()
{
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("ticker");
    QTest::addColumn<bool>("singleShot");
    QTest::addColumn<bool>("pattern");
    QTest::addColumn<QString>("recurrence"); // null: attribute not written

    // A ticker is expected only for disabled alarms, SingleShot only for the enabled one-shot, a
    // pattern only for enabled alarms, and a recurrence attribute for each recurring alarm,
    // enabled or not ("15" from days {1, 5}).
    QTest::addRow("one-shot, enabled") << QList<int>{} << true << false << true << true << QString();
    QTest::addRow("one-shot, disabled") << QList<int>{} << false << true << false << false << QString();
    QTest::addRow("recurring, enabled") << QList<int>{1, 5} << true << false << false << true << QStringLiteral("15");
    QTest::addRow("recurring, disabled") << QList<int>{1, 5} << false << true << false << false << QStringLiteral("15");
}

void TestAlarmConversion::kinds()
{
    QFETCH(QList<int>, days);
    QFETCH(bool, enabled);
    QFETCH(bool, ticker);
    QFETCH(bool, singleShot);
    QFETCH(bool, pattern);
    QFETCH(QString, recurrence);

    // Wednesday 08:00; the trigger's time of day (07:15) differs from the
    // alarm time (06:45) so that the pattern shows which one it was built from.
    ZtAlarmEvent alarm = makeAlarm(QTime(6, 45), at(wednesday, 7, 15), days, enabled);

    MessageLog log;
    Event event;
    alarm.toDravoKalendEvent(event);

    // A disabled alarm carries a ticker of 0 in place of a pattern.
    QCOMPARE(event.hasTicker(), ticker);
    if (ticker)
        QCOMPARE(event.ticker(), 0L);
    QCOMPARE(event.flags(), expectedFlags(singleShot));

    QCOMPARE(int(event.recurrences().size()), pattern ? 1 : 0);
    if (pattern) {
        // The expected pattern uses the trigger's 07:15, not the alarm time 06:45, and an empty
        // day list means every weekday.
        Recurrence expected;
        expected.addHour(7);
        expected.addMinute(15);
        if (days.isEmpty()) {
            expected.everyDayOfWeek();
        } else {
            for (int day : days)
                expected.addDayOfWeek(day);
        }
        expected.everyDayOfMonth();
        expected.everyMonth();
        expected.setFillingGapsFlag();
        const Recurrence &sent = event.recurrences().front();
        // Hours and minutes are bit masks: 07:15 sets bit 7 of hours and bit 15 of minutes.
        QCOMPARE(sent.hours(), quint32(1u << 7));
        QCOMPARE(sent.minutes(), quint64(1ull << 15));
        // Only the seven weekday bits are compared here; days {1, 5} give bits 1 and 5, and no
        // days give 0x7f, while the equality below checks the whole pattern.
        QCOMPARE(sent.daysOfWeek() & 0x7fu, days.isEmpty() ? 0x7fu : quint32((1u << 1) | (1u << 5)));
        QVERIFY(sent.fillingGaps());
        QVERIFY(sent == expected);
    }

    QCOMPARE(event.attributes().contains(QStringLiteral("recurrence")), !recurrence.isNull());
    if (!recurrence.isNull())
        QCOMPARE(event.attribute(QStringLiteral("recurrence")), recurrence);
    // Only an armed recurring alarm reports its list.
    QCOMPARE(log.contains(QStringLiteral("Recurrence list :  (1, 5)")), pattern && !days.isEmpty());

    // One button whose snooze is 600 seconds, ten times 60, from the default snooze of 10, as
    // attributes_data shows.
    QCOMPARE(int(event.buttons().size()), 1);
    QCOMPARE(event.buttons().front().snooze(), 600);
    QCOMPARE(event.timeoutSnooze(), 600);
    QCOMPARE(event.maximalTimeoutSnoozeCounter(), 3);
    QCOMPARE(event.attribute(QStringLiteral("PLUGIN")), QStringLiteral("libclockalarm"));
    QCOMPARE(event.attribute(QStringLiteral("enabled")), enabled ? QStringLiteral("1") : QStringLiteral("0"));
    // The alarmtime attribute is the alarm time as hh:mm, even though the pattern came from the
    // trigger.
    QCOMPARE(event.attribute(QStringLiteral("alarmtime")), QStringLiteral("06:45"));
}

// Summer time starts in Helsinki on Sunday 28 March 2027 at 03:00, which
// becomes 04:00: an alarm at 3:30 whose next day is that Sunday still rings
// at 3:30 on every other day, whether it is written new or written again
// (renamed) with the trigger read back from the daemon, where the day's
// 3:30 became 4:30.
void TestAlarmConversion::patternOnADayThatSkipsTheHour_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<int>>("days");
    // When this column is null, setTrigger is never called.
    QTest::addColumn<QDateTime>("trigger"); // null: today at the alarm's time

    const QList<int> everyDay{0, 1, 2, 3, 4, 5, 6};
    const QDateTime saturday = at(QDate(2027, 3, 27), 12, 0);
    const QDateTime movedOn = at(QDate(2027, 3, 28), 4, 30);
    // At 3:30 on Sunday 28 March 2027 no local time exists, yet each row must send hour 3, minute
    // 30.
    QTest::addRow("every day, the day before") << saturday << everyDay << QDateTime();
    QTest::addRow("sundays, on the wednesday before") << at(QDate(2027, 3, 24), 12, 0) << QList<int>{0} << QDateTime();
    QTest::addRow("sundays as seven, on the saturday") << saturday << QList<int>{7} << QDateTime();
    // An enabled one-shot gets a pattern too, so one recurrence is expected here as well.
    QTest::addRow("one-shot, the day before") << saturday << QList<int>{} << QDateTime();
    // Unlike kinds, where the trigger's 07:15 won over 06:45, a stored 04:30 trigger here must
    // still give a 03:30 pattern.
    QTest::addRow("every day, written again the day before") << saturday << everyDay << movedOn;
    QTest::addRow("every day, written again after the change") << at(QDate(2027, 3, 28), 12, 0) << everyDay
                                                                << movedOn;
    QTest::addRow("one-shot, written again the day before") << saturday << QList<int>{} << movedOn;
}

void TestAlarmConversion::patternOnADayThatSkipsTheHour()
{
    QFETCH(QDateTime, now);
    QFETCH(QList<int>, days);
    QFETCH(QDateTime, trigger);

    QVERIFY(FakeClock::set(now));
    // Built by hand with only a time, days and enabled, so nothing else can affect the pattern.
    ZtAlarmEvent alarm;
    alarm.setAlarmTime(QTime(3, 30));
    if (!trigger.isNull()) {
        // 04:30 exists on that Sunday, so a non-null trigger must also be valid.
        QVERIFY(trigger.isValid());
        alarm.setTrigger(trigger);
    }
    alarm.setRecurrence(days);
    alarm.setEnabled(true);

    MessageLog log;
    Event event;
    alarm.toDravoKalendEvent(event);

    QCOMPARE(int(event.recurrences().size()), 1);
    const Recurrence &sent = event.recurrences().front();
    // Bit 3 of hours and bit 30 of minutes encode 03:30.
    QCOMPARE(sent.hours(), quint32(1u << 3));
    QCOMPARE(sent.minutes(), quint64(1ull << 30));
    QCOMPARE(event.attribute(QStringLiteral("alarmtime")), QStringLiteral("03:30"));
}

// Every change to summer time of a few zones (an hour at 3:00, 2:00 and
// midnight, half an hour) from 2026 to 2030, as Qt's copy of the zone
// database has them: alarms at the gap's first minute and in its middle,
// written the day before, keep their time of day; the first minute after
// the gap, which exists, is written as it is.
void TestAlarmConversion::patternOverTheZoneDatabasesGaps()
{
    const QByteArray helsinki = qgetenv("TZ");
    // The guard restores TZ and calls tzset even when a QVERIFY leaves the function early.
    const auto restore = qScopeGuard([&helsinki] {
        qputenv("TZ", helsinki);
        tzset();
    });
    // Counting the gaps lets the final check prove that each expected forward change was tried.
    int gaps = 0;
    for (const char *zoneName : {"Europe/Helsinki", "America/New_York", "Australia/Sydney", "America/Santiago",
                                 "Australia/Lord_Howe"}) {
        const QTimeZone zone(zoneName);
        QVERIFY2(zone.isValid(), zoneName);
        // TZ is switched to the same zone, so the local times set in the loop and used by the
        // conversion follow it.
        qputenv("TZ", zoneName);
        tzset();
        const auto transitions = zone.transitions(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                                                  QDateTime(QDate(2030, 12, 31), QTime(0, 0), Qt::UTC));
        for (const QTimeZone::OffsetData &transition : transitions) {
            // The gap is the new offset minus the offset one second before; only a positive gap
            // (clocks going forward) skips local times, so backward changes are passed over.
            const int before = zone.offsetFromUtc(transition.atUtc.addSecs(-1));
            const int gap = transition.offsetFromUtc - before;
            if (gap <= 0)
                continue;
            ++gaps;
            // The transition instant shown at the old offset is the first skipped local time; in
            // Helsinki, for example, +02:00 becomes +03:00, the gap is 3600 and the start is
            // 03:00.
            const QDateTime start = transition.atUtc.toOffsetFromUtc(before);
            const QDate day = start.date();
            const QTime first = start.time();
            // The first skipped minute, the middle of the gap and the first minute after it:
            // 03:00, 03:30 and 04:00 for an hour, or 15 minutes in for a half-hour gap.
            for (const QTime &time : {first, first.addSecs(gap / 2), first.addSecs(gap)}) {
                // Noon the day before puts the next daily occurrence on the day of the gap.
                QVERIFY(FakeClock::set(QDateTime(day.addDays(-1), QTime(12, 0))));
                ZtAlarmEvent alarm;
                alarm.setAlarmTime(time);
                alarm.setRecurrence({0, 1, 2, 3, 4, 5, 6});
                alarm.setEnabled(true);
                MessageLog log;
                Event event;
                alarm.toDravoKalendEvent(event);
                const Recurrence &sent = event.recurrences().front();
                const QString what = QStringLiteral("%1, %2 at %3").arg(QLatin1String(zoneName), day.toString(Qt::ISODate),
                                                                      time.toString());
                // The pattern's hour and minute bits must match the requested time, even when that
                // time does not exist on the gap day.
                QVERIFY2(sent.hours() == quint32(1u << time.hour()), qPrintable(what));
                QVERIFY2(sent.minutes() == quint64(1ull << time.minute()), qPrintable(what));
            }
        }
    }
    // One a year in each zone.
    QCOMPARE(gaps, 5 * 5);
}

void TestAlarmConversion::attributes_data()
{
    QTest::addColumn<ZtAlarmEvent>("alarm");
    QTest::addColumn<AttributeTexts>("expected");
    QTest::addColumn<int>("snoozeSeconds");

    const QDateTime trigger = at(wednesday, 9, 30); // later today, so a one-shot keeps it
    const QString triggerText = QString::number(trigger.toSecsSinceEpoch());

    // The plain row lists every attribute it sends; later rows list only what they change.
    ZtAlarmEvent plain = makeAlarm(QTime(9, 30), trigger, {}, true);
    QTest::addRow("one-shot")
        << plain
        << AttributeTexts{{QStringLiteral("APPLICATION"), QStringLiteral("clock")},
                                  {QStringLiteral("TITLE"), QStringLiteral("Wake up")},
                                  {QStringLiteral("enabled"), QStringLiteral("1")},
                                  {QStringLiteral("sound"), QStringLiteral("/usr/share/sounds/ring-tones/Clock alert 1.aac")},
                                  {QStringLiteral("snooze"), QStringLiteral("10")},
                                  {QStringLiteral("alarmtime"), QStringLiteral("09:30")},
                                  {QStringLiteral("trigger"), triggerText},
                                  {QStringLiteral("PLUGIN"), QStringLiteral("libclockalarm")}}
        << 600;

    // The recurrence attribute is the days written as digits in list order, "12345"; Wednesday is
    // listed and 09:30 is still ahead, so the trigger text is unchanged.
    ZtAlarmEvent weekdays = makeAlarm(QTime(9, 30), trigger, {1, 2, 3, 4, 5}, true);
    QTest::addRow("weekdays") << weekdays
                              << AttributeTexts{{QStringLiteral("recurrence"), QStringLiteral("12345")}, {QStringLiteral("trigger"), triggerText}}
                              << 600;

    // Even -1 is written as it is.
    ZtAlarmEvent minusOne = makeAlarm(QTime(9, 30), trigger, {-1}, false);
    QTest::addRow("minus one") << minusOne << AttributeTexts{{QStringLiteral("recurrence"), QStringLiteral("-1")}, {QStringLiteral("enabled"), QStringLiteral("0")}} << 600;

    // Order and duplicates survive: {5, 3, 5} becomes "535".
    ZtAlarmEvent repeated = makeAlarm(QTime(9, 30), trigger, {5, 3, 5}, true);
    QTest::addRow("order and repetition kept") << repeated << AttributeTexts{{QStringLiteral("recurrence"), QStringLiteral("535")}} << 600;

    ZtAlarmEvent noSnooze = plain;
    // Expected snooze seconds are the snooze times 60: 0 gives 0, and 255 gives 15300.
    noSnooze.setSnooze(0);
    QTest::addRow("snooze 0") << noSnooze << AttributeTexts{{QStringLiteral("snooze"), QStringLiteral("0")}} << 0;

    ZtAlarmEvent longSnooze = plain;
    longSnooze.setSnooze(255);
    QTest::addRow("snooze 255") << longSnooze << AttributeTexts{{QStringLiteral("snooze"), QStringLiteral("255")}} << 15300;

    // A null alarm time gives an empty alarmtime text.
    ZtAlarmEvent noTime = makeAlarm(QTime(), trigger, {}, false);
    QTest::addRow("null alarm time") << noTime << AttributeTexts{{QStringLiteral("alarmtime"), QStringLiteral("")}} << 600;

    // An invalid trigger is written as the text 4294967295.
    ZtAlarmEvent invalidTrigger = makeAlarm(QTime(7, 0), QDateTime(), {}, false);
    QTest::addRow("invalid trigger") << invalidTrigger
                                     << AttributeTexts{{QStringLiteral("trigger"), QStringLiteral("4294967295")}, {QStringLiteral("alarmtime"), QStringLiteral("07:00")}}
                                     << 600;

    // A trigger before 1970 gives that same text.
    ZtAlarmEvent beforeEpoch = makeAlarm(QTime(7, 0), at(QDate(1960, 1, 1), 7, 0), {}, false);
    QTest::addRow("trigger before 1970") << beforeEpoch << AttributeTexts{{QStringLiteral("trigger"), QStringLiteral("4294967295")}} << 600;

    // The epoch itself is written as "0", so the 4294967295 case starts only before it.
    ZtAlarmEvent epoch = makeAlarm(QTime(7, 0), QDateTime::fromSecsSinceEpoch(0), {}, false);
    QTest::addRow("trigger at 1970") << epoch << AttributeTexts{{QStringLiteral("trigger"), QStringLiteral("0")}} << 600;

    // A default record is expected enabled, with a snooze of 10, empty texts and the 4294967295
    // trigger.
    ZtAlarmEvent blank;
    QTest::addRow("default record")
        << blank
        << AttributeTexts{{QStringLiteral("APPLICATION"), QStringLiteral("")}, {QStringLiteral("TITLE"), QStringLiteral("")}, {QStringLiteral("enabled"), QStringLiteral("1")}, {QStringLiteral("sound"), QStringLiteral("")},
                                  {QStringLiteral("snooze"), QStringLiteral("10")}, {QStringLiteral("alarmtime"), QStringLiteral("")}, {QStringLiteral("trigger"), QStringLiteral("4294967295")}}
        << 600;
}

// Only the keys each row lists are compared; other attributes are not checked.
void TestAlarmConversion::attributes()
{
    QFETCH(ZtAlarmEvent, alarm);
    QFETCH(AttributeTexts, expected);
    QFETCH(int, snoozeSeconds);

    // The default record is enabled with a null trigger; it is written as is.
    Event event;
    alarm.toDravoKalendEvent(event);

    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        QVERIFY2(event.attributes().contains(it.key()), qPrintable(it.key()));
        QCOMPARE(event.attribute(it.key()), it.value());
    }
    QCOMPARE(int(event.buttons().size()), 1);
    QCOMPARE(event.buttons().front().snooze(), snoozeSeconds);
    // The button snooze and the timeout snooze must both equal the row's snooze in seconds.
    QCOMPARE(event.timeoutSnooze(), snoozeSeconds);
}

void TestAlarmConversion::traceLines()
{
    // An enabled alarm on Monday and Friday, not today, logs only its recurrence list between the
    // entered and exited lines.
    ZtAlarmEvent alarm = makeAlarm(QTime(7, 0), at(wednesday, 7, 0), {1, 5}, true);
    MessageLog log;
    QTest::ignoreMessage(QtDebugMsg, qPrintable(enteredLine));
    QTest::ignoreMessage(QtDebugMsg, "Recurrence list :  (1, 5)");
    QTest::ignoreMessage(QtDebugMsg, qPrintable(exitedLine));
    Event event;
    alarm.toDravoKalendEvent(event);
    QCOMPARE(log.lines(), QStringList({enteredLine, QStringLiteral("Recurrence list :  (1, 5)"), exitedLine}));

    // Each ignoreMessage covers one occurrence, so they are registered again, and the log is
    // cleared so that only the second conversion's lines are compared.
    log.clear();
    QTest::ignoreMessage(QtDebugMsg, qPrintable(enteredLine));
    QTest::ignoreMessage(QtDebugMsg, qPrintable(todayLine));
    QTest::ignoreMessage(QtDebugMsg, qPrintable(exitedLine));
    // Disabled, for Wednesday at 09:00 while now is 08:00: it logs the today line but no
    // recurrence list, since that list is logged only for armed recurring alarms.
    ZtAlarmEvent today = makeAlarm(QTime(9, 0), at(wednesday, 9, 0), {3}, false);
    Event other;
    today.toDravoKalendEvent(other);
    QCOMPARE(log.lines(), QStringList({enteredLine, todayLine, exitedLine}));
}

// A QCoreApplication is enough for these tests.
QTEST_GUILESS_MAIN(TestAlarmConversion)
#include "tst_alarmconversion.moc"
