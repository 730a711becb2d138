// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Next trigger of a pattern or an event, in local time (Europe/Helsinki:
// summer time starts 2026-03-29 03:00 -> 04:00 and ends 2026-10-25
// 04:00 -> 03:00).

#include "kalendevent.h"
#include "kalendtestpatterns.h"
#include "schedule.h"

#include <QDateTime>
#include <QtTest>

#include <ctime>
#include <functional>

using Dravo::Kalend::Event;
using Dravo::Kalend::Recurrence;
using Dravo::Kalend::Schedule;

Q_DECLARE_METATYPE(Recurrence)

namespace {

using Ints = QList<int>;

// Empty lists stand for "every value" so that the table stays readable.
Recurrence pattern(const Ints &hours, const Ints &minutes, const Ints &weekdays = {}, const Ints &monthDays = {},
                   const Ints &months = {}, bool fillGaps = true)
{
    Recurrence r;
    for (int h : hours)
        r.addHour(h);
    for (int m : minutes)
        r.addMinute(m);
    if (weekdays.isEmpty())
        r.everyDayOfWeek();
    for (int d : weekdays)
        r.addDayOfWeek(d);
    if (monthDays.isEmpty())
        r.everyDayOfMonth();
    for (int d : monthDays)
        r.addDayOfMonth(d);
    if (months.isEmpty())
        r.everyMonth();
    for (int m : months)
        r.addMonth(m);
    if (fillGaps)
        r.setFillingGapsFlag();
    return r;
}

qint64 at(const char *iso)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t.toSecsSinceEpoch();
}

QString show(qint64 t)
{
    if (t == Schedule::never)
        return QStringLiteral("never");
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(Qt::ISODate);
}

void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestKalendSchedule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setZone("Europe/Helsinki"); }
    void cleanup() { setZone("Europe/Helsinki"); }

    void nextOccurrence_data();
    void nextOccurrence();
    void followsTheTimeZone();
    void nextTrigger_data();
    void nextTrigger();
};

void TestKalendSchedule::nextOccurrence_data()
{
    QTest::addColumn<Recurrence>("pattern");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<qint64>("expected");

    const Recurrence daily0730 = pattern({7}, {30});
    QTest::addRow("later today") << daily0730 << at("2026-03-04T06:00:00+02:00") << at("2026-03-04T07:30:00+02:00");
    QTest::addRow("one second before") << daily0730 << at("2026-03-04T07:29:59+02:00") << at("2026-03-04T07:30:00+02:00");
    QTest::addRow("exactly then: tomorrow") << daily0730 << at("2026-03-04T07:30:00+02:00") << at("2026-03-05T07:30:00+02:00");
    QTest::addRow("passed today: tomorrow") << daily0730 << at("2026-03-04T08:00:00+02:00") << at("2026-03-05T07:30:00+02:00");
    QTest::addRow("across the year end") << pattern({0}, {0}) << at("2026-12-31T23:59:00+02:00") << at("2027-01-01T00:00:00+02:00");

    // 2026-03-04 is a Wednesday.
    QTest::addRow("Monday and Friday from Wednesday") << pattern({7}, {30}, {1, 5}) << at("2026-03-04T06:00:00+02:00")
                                                      << at("2026-03-06T07:30:00+02:00");
    QTest::addRow("Wednesday only, passed: next week") << pattern({7}, {30}, {3}) << at("2026-03-04T08:00:00+02:00")
                                                       << at("2026-03-11T07:30:00+02:00");
    QTest::addRow("7 is Sunday") << pattern({7}, {30}, {7}) << at("2026-03-04T06:00:00+02:00")
                                 << at("2026-03-08T07:30:00+02:00");
    QTest::addRow("0 is Sunday") << pattern({7}, {30}, {0}) << at("2026-03-04T06:00:00+02:00")
                                 << at("2026-03-08T07:30:00+02:00");
    QTest::addRow("several times a day, next today") << pattern({6, 18}, {15, 45}) << at("2026-03-04T06:20:00+02:00")
                                                     << at("2026-03-04T06:45:00+02:00");
    QTest::addRow("several times a day, next tomorrow") << pattern({6, 18}, {15, 45}) << at("2026-03-04T18:50:00+02:00")
                                                        << at("2026-03-05T06:15:00+02:00");
    QTest::addRow("Christmas morning") << pattern({7}, {0}, {}, {25}, {12}) << at("2026-03-04T06:00:00+02:00")
                                       << at("2026-12-25T07:00:00+02:00");
    QTest::addRow("the 31st skips short months") << pattern({7}, {0}, {}, {31}) << at("2026-04-01T00:00:00+03:00")
                                                 << at("2026-05-31T07:00:00+03:00");
    QTest::addRow("Friday the 13th: this month") << pattern({9}, {0}, {5}, {13}) << at("2026-03-04T06:00:00+02:00")
                                                 << at("2026-03-13T09:00:00+02:00");
    QTest::addRow("Friday the 13th: November") << pattern({9}, {0}, {5}, {13}) << at("2026-03-14T06:00:00+02:00")
                                               << at("2026-11-13T09:00:00+02:00");
    QTest::addRow("29 February: next leap year") << pattern({7}, {0}, {}, {29}, {2}) << at("2026-03-04T06:00:00+02:00")
                                                 << at("2028-02-29T07:00:00+02:00");
    QTest::addRow("30 February: never") << pattern({7}, {0}, {}, {30}, {2}) << at("2026-03-04T06:00:00+02:00")
                                        << Schedule::never;
    Recurrence noHours;
    noHours.addMinute(0);
    noHours.everyDayOfWeek();
    noHours.everyDayOfMonth();
    noHours.everyMonth();
    QTest::addRow("no hour named: never") << noHours << at("2026-03-04T06:00:00+02:00") << Schedule::never;

    // Spring forward: 2026-03-29 03:00 EET is 04:00 EEST; 03:xx does not exist.
    QTest::addRow("gap, filled: end of the gap") << pattern({3}, {30}) << at("2026-03-28T12:00:00+02:00")
                                                 << at("2026-03-29T04:00:00+03:00");
    QTest::addRow("gap start, filled") << pattern({3}, {0}) << at("2026-03-28T12:00:00+02:00")
                                       << at("2026-03-29T04:00:00+03:00");
    QTest::addRow("gap, not filled: day skipped")
        << pattern({3}, {30}, {}, {}, {}, false) << at("2026-03-28T12:00:00+02:00") << at("2026-03-30T03:30:00+03:00");
    QTest::addRow("gap, filled, on a weekday-only pattern")
        << pattern({3}, {30}, {0}) << at("2026-03-28T12:00:00+02:00") << at("2026-03-29T04:00:00+03:00");
    QTest::addRow("just before the gap") << pattern({2}, {59}) << at("2026-03-28T12:00:00+02:00")
                                         << at("2026-03-29T02:59:00+02:00");
    QTest::addRow("end of the gap itself") << pattern({4}, {0}) << at("2026-03-28T12:00:00+02:00")
                                           << at("2026-03-29T04:00:00+03:00");
    QTest::addRow("gap-filled times ring once")
        << pattern({3}, {0, 30}) << at("2026-03-29T04:00:00+03:00") << at("2026-03-30T03:00:00+03:00");

    // Fall back: 2026-10-25 04:00 EEST is 03:00 EET; 03:xx happens twice.
    QTest::addRow("repeated hour: first occurrence") << pattern({3}, {30}) << at("2026-10-24T12:00:00+03:00")
                                                     << at("2026-10-25T03:30:00+03:00");
    QTest::addRow("repeated hour: no second ring") << pattern({3}, {30}) << at("2026-10-25T03:30:00+03:00")
                                                   << at("2026-10-26T03:30:00+02:00");
    QTest::addRow("repeated hour: inside the second pass")
        << pattern({3}, {30}) << at("2026-10-25T03:10:00+02:00") << at("2026-10-26T03:30:00+02:00");
    QTest::addRow("after the repeated hour") << pattern({4}, {0}) << at("2026-10-25T03:45:00+02:00")
                                             << at("2026-10-25T04:00:00+02:00");
}

void TestKalendSchedule::nextOccurrence()
{
    QFETCH(Recurrence, pattern);
    QFETCH(qint64, after);
    QFETCH(qint64, expected);
    QCOMPARE(show(Schedule::nextOccurrence(pattern, after)), show(expected));
}

void TestKalendSchedule::followsTheTimeZone()
{
    const Recurrence daily0730 = pattern({7}, {30});
    const qint64 after = at("2026-03-04T00:00:00Z");
    QCOMPARE(show(Schedule::nextOccurrence(daily0730, after)), show(at("2026-03-04T07:30:00+02:00")));
    setZone("Asia/Tokyo");
    // 00:00 UTC is 09:00 in Tokyo: today's 07:30 there has passed.
    QCOMPARE(show(Schedule::nextOccurrence(daily0730, after)), show(at("2026-03-05T07:30:00+09:00")));
    setZone("UTC");
    QCOMPARE(show(Schedule::nextOccurrence(daily0730, after)), show(at("2026-03-04T07:30:00Z")));
}

void TestKalendSchedule::nextTrigger_data()
{
    QTest::addColumn<QSharedPointer<Event>>("event");
    QTest::addColumn<bool>("tickerRung");
    QTest::addColumn<qint64>("expected");

    const qint64 now = at("2026-03-04T08:00:00+02:00");
    auto make = [](std::function<void(Event &)> build) {
        QSharedPointer<Event> e(new Event);
        build(*e);
        return e;
    };

    QTest::addRow("nothing: never") << make([](Event &) {}) << false << Schedule::never;
    QTest::addRow("ticker") << make([&](Event &e) { e.setTicker(now + 90); }) << false << now + 90;
    QTest::addRow("ticker in the past: due at once") << make([&](Event &e) { e.setTicker(now - 90); }) << false
                                                     << now - 90;
    QTest::addRow("ticker rung, no pattern: never") << make([&](Event &e) { e.setTicker(now + 90); }) << true
                                                    << Schedule::never;
    QTest::addRow("ticker 0 keeps a pattern dormant") << make([&](Event &e) {
        e.setTicker(0);
        addDailyPattern(e, 9, 0);
    }) << false << Schedule::never;
    QTest::addRow("earliest of two patterns") << make([&](Event &e) {
        addDailyPattern(e, 21, 0);
        addDailyPattern(e, 9, 0);
    }) << false << at("2026-03-04T09:00:00+02:00");
    QTest::addRow("ticker before the pattern") << make([&](Event &e) {
        e.setTicker(now + 60);
        addDailyPattern(e, 9, 0);
    }) << false << now + 60;
    QTest::addRow("pattern before the ticker") << make([&](Event &e) {
        e.setTicker(now + 7200);
        addDailyPattern(e, 9, 0);
    }) << false << at("2026-03-04T09:00:00+02:00");
    QTest::addRow("ticker rung: the pattern goes on") << make([&](Event &e) {
        e.setTicker(now - 60);
        addDailyPattern(e, 9, 0);
    }) << true << at("2026-03-04T09:00:00+02:00");
}

void TestKalendSchedule::nextTrigger()
{
    QFETCH(QSharedPointer<Event>, event);
    QFETCH(bool, tickerRung);
    QFETCH(qint64, expected);
    QCOMPARE(show(Schedule::nextTrigger(*event, tickerRung, at("2026-03-04T08:00:00+02:00"))), show(expected));
}

QTEST_GUILESS_MAIN(TestKalendSchedule)
#include "tst_kalendschedule.moc"
