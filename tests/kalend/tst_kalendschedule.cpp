// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Next trigger of a pattern or an event, in local time (Europe/Helsinki:
// summer time starts 2026-03-29 03:00 -> 04:00 and ends 2026-10-25
// 04:00 -> 03:00).

#include "kalendevent.h"
#include "kalendtestpatterns.h"
#include "schedule.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QtTest>

#include <ctime>
#include <functional>

using Dravo::Kalend::Event;
using Dravo::Kalend::Recurrence;
using Dravo::Kalend::Schedule;

// Lets Recurrence travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Recurrence)

namespace {

using Ints = QList<int>;

// Empty lists stand for "every value" so that the table stays readable.
Recurrence pattern(const Ints &hours, const Ints &minutes, const Ints &weekdays = {}, const Ints &monthDays = {},
                   const Ints &months = {}, bool fillGaps = true)
{
    // Weekdays, days of the month and months fall back to every value when their list is empty;
    // hours and minutes get only the listed values. When fillGaps is true, a time inside a
    // spring-forward gap moves to the gap's end. When it is false, the day is skipped, as the gap
    // rows show.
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

// Each string carries its own offset, so the instant it gives does not depend on TZ; the assert
// catches a string that does not parse.
qint64 at(const char *iso)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(t.isValid());
    return t.toSecsSinceEpoch();
}

// Instants are printed in UTC so that a failing QCOMPARE shows readable times, and never shows as
// "never".
QString show(qint64 t)
{
    if (t == Schedule::never)
        return QStringLiteral("never");
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(Qt::ISODate);
}

// tzset makes the C library take the new TZ at once; tests that rely on Schedule in the new zone
// also call Schedule::hostZoneChanged afterwards.
void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

// The search as it was before it was bounded: day by day over 41 years,
// every time of a matching day from three hours before `after`'s. Slow for
// rare dates, but plainly right; the bounded search must agree with it.
qint64 dayByDay(const Recurrence &pattern, qint64 after)
{
    // A pattern canRing refuses, such as one with no hour or a 30 February, gives never at once,
    // as nextOccurrence must.
    if (!Schedule::canRing(pattern))
        return Schedule::never;
    const time_t afterT = time_t(after);
    struct tm now = {};
    // localtime_r gives the C library's view of the zone, the same view Schedule is tested
    // against.
    localtime_r(&afterT, &now);
    const QDate start(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    const QDate last = start.addYears(41);
    for (QDate day = start; day.isValid() && day <= last; day = day.addDays(1)) {
        // Months use bits 1 to 12 and days of the month bits 1 to 31. Qt numbers Sunday 7, and % 7
        // maps it to bit 0: a Sunday gives 7 % 7 = 0.
        if (!(pattern.months() & (1u << day.month())) || !(pattern.daysOfMonth() & (1u << day.day()))
            || !(pattern.daysOfWeek() & (1u << (day.dayOfWeek() % 7))))
            continue;
        // On the first day the scan starts three hours before the local hour of `after`, so an
        // earlier wall time whose instant is still later is not missed. From 05:20 it starts at
        // hour 2; from 01:00 it gives -2, which qMax clamps to 0.
        const int firstHour = day == start ? now.tm_hour - 3 : 0;
        for (int hour = qMax(0, firstHour); hour < 24; ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
                // Minutes use a 64-bit mask, since bit 59 does not fit in 32 bits.
                if (!(pattern.hours() & (1u << hour)) || !(pattern.minutes() & (quint64(1) << minute)))
                    continue;
                const qint64 t = Schedule::localInstant(day.year(), day.month(), day.day(), hour, minute,
                                                        pattern.fillingGaps());
                // localInstant gives never for an unfilled gap time. Only instants strictly after
                // `after` count, so a time equal to it moves on, as in "exactly then: tomorrow".
                if (t != Schedule::never && t > after)
                    return t;
            }
        }
    }
    return Schedule::never;
}

// A few values of `count` out of [low, high], or every value when `all`.
Ints someOf(QRandomGenerator &random, int low, int high, int count)
{
    // bounded excludes its upper end, hence high + 1: a range of 0 to 23 passes 24. Values may
    // repeat.
    Ints out;
    for (int i = 0; i < count; ++i)
        out.append(int(random.bounded(low, high + 1)));
    return out;
}

// A pattern of the kinds people and programs make: a time or a few, on
// some weekdays, days of the month and months, rare dates among them.
Recurrence generatedPattern(QRandomGenerator &random)
{
    // kind runs from 0 to 5, and 3, 4 and 5 all fall to the default, so about half the patterns
    // are plain clock alarms and half are rare dates.
    const int kind = int(random.bounded(6));
    const Ints hours = someOf(random, 0, 23, 1 + int(random.bounded(3)));
    const Ints minutes = someOf(random, 0, 59, 1 + int(random.bounded(3)));
    // Half the time the weekday list is empty (every weekday), otherwise it has one to three
    // weekdays; fill is true three times in four.
    const Ints weekdays = random.bounded(2) ? Ints() : someOf(random, 0, 6, 1 + int(random.bounded(3)));
    const bool fill = random.bounded(4) != 0;
    switch (kind) {
    case 0: // 29 February, on a weekday or not
        // Weekdays run from 0 to 6 here, with 0 as Sunday, as the "0 is Sunday" row shows.
        return pattern(hours, minutes, random.bounded(2) ? Ints() : someOf(random, 0, 6, 1), {29}, {2}, fill);
    case 1: // the end of some months
        // Days 29 to 31 in two random months, which may be February or short months and then match
        // rarely or never.
        return pattern(hours, minutes, weekdays, {29, 30, 31}, someOf(random, 1, 12, 2), fill);
    case 2: // a day of the month on a weekday (Friday the 13th)
        return pattern(hours, minutes, someOf(random, 0, 6, 1), someOf(random, 1, 31, 1), {}, fill);
    default: // a clock alarm: times on weekdays
        return pattern(hours, minutes, weekdays, {}, {}, fill);
    }
}

QString describe(const Recurrence &r)
{
    // Each mask is printed in hexadecimal, so a failing random pattern can be rebuilt by hand.
    return QStringLiteral("hours %1 minutes %2 weekdays %3 days %4 months %5 fill %6")
        .arg(r.hours(), 0, 16)
        .arg(r.minutes(), 0, 16)
        .arg(r.daysOfWeek(), 0, 16)
        .arg(r.daysOfMonth(), 0, 16)
        .arg(r.months(), 0, 16)
        .arg(r.fillingGaps());
}

} // namespace

// Rows are written in Helsinki offsets, so Helsinki is the zone unless a test sets another, and
// cleanup restores it.
class TestKalendSchedule : public QObject
{
    Q_OBJECT
private slots:
    // Set once before any test, since the first table already assumes Helsinki.
    void initTestCase() { setZone("Europe/Helsinki"); }
    void cleanup()
    {
        // TZ is set first, then Schedule is told, so tests that changed the zone leave none
        // behind.
        setZone("Europe/Helsinki");
        Schedule::hostZoneChanged();
    }

    void nextOccurrence_data();
    void nextOccurrence();
    void followsTheTimeZone();
    void agreesWithDayByDaySearch_data();
    void agreesWithDayByDaySearch();
    void wallTimesAsTheZoneDatabaseHasThem_data();
    void wallTimesAsTheZoneDatabaseHasThem();
    void wallTimesOfTheSystemsZone_data();
    void wallTimesOfTheSystemsZone();
    void nextTrigger_data();
    void nextTrigger();
};

// Each row gives a pattern, the instant to search after, and the next ring or never.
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
    // At 23:59 local on 31 December, the next midnight is in the new year.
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
    // From 1 April (+03:00, summer time since 29 March), April has no 31st, so the next is 31 May.
    QTest::addRow("the 31st skips short months") << pattern({7}, {0}, {}, {31}) << at("2026-04-01T00:00:00+03:00")
                                                 << at("2026-05-31T07:00:00+03:00");
    QTest::addRow("Friday the 13th: this month") << pattern({9}, {0}, {5}, {13}) << at("2026-03-04T06:00:00+02:00")
                                                 << at("2026-03-13T09:00:00+02:00");
    QTest::addRow("Friday the 13th: November") << pattern({9}, {0}, {5}, {13}) << at("2026-03-14T06:00:00+02:00")
                                               << at("2026-11-13T09:00:00+02:00");
    // 2026 and 2027 are not leap years, so 2028 is the first with a 29 February.
    QTest::addRow("29 February: next leap year") << pattern({7}, {0}, {}, {29}, {2}) << at("2026-03-04T06:00:00+02:00")
                                                 << at("2028-02-29T07:00:00+02:00");
    // 2044 and 2072 have 29 February on a Monday; 2100 is no leap year, so
    // the next after 2072 is 2112.
    QTest::addRow("29 February on a Monday") << pattern({7}, {0}, {1}, {29}, {2}) << at("2026-03-04T06:00:00+02:00")
                                            << at("2044-02-29T07:00:00+02:00");
    QTest::addRow("29 February on a Monday, across 2100")
        << pattern({7}, {0}, {1}, {29}, {2}) << at("2072-02-29T08:00:00+02:00") << at("2112-02-29T07:00:00+02:00");
    QTest::addRow("29 February on a Monday, that very morning")
        << pattern({7}, {0}, {1}, {29}, {2}) << at("2044-02-29T06:59:59+02:00") << at("2044-02-29T07:00:00+02:00");
    // February never has a 30th, so the answer is never rather than an endless search.
    QTest::addRow("30 February: never") << pattern({7}, {0}, {}, {30}, {2}) << at("2026-03-04T06:00:00+02:00")
                                        << Schedule::never;
    // Built by hand, because pattern() only adds the hours listed; with no hour bit at all it can
    // never ring.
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
    // Unfilled, 29 March has no 03:30, so the next is 30 March, now at +03:00.
    QTest::addRow("gap, not filled: day skipped")
        << pattern({3}, {30}, {}, {}, {}, false) << at("2026-03-28T12:00:00+02:00") << at("2026-03-30T03:30:00+03:00");
    // 2026-03-29 is a Sunday (weekday 0), so filling also works when the gap day has to match a
    // weekday.
    QTest::addRow("gap, filled, on a weekday-only pattern")
        << pattern({3}, {30}, {0}) << at("2026-03-28T12:00:00+02:00") << at("2026-03-29T04:00:00+03:00");
    QTest::addRow("just before the gap") << pattern({2}, {59}) << at("2026-03-28T12:00:00+02:00")
                                         << at("2026-03-29T02:59:00+02:00");
    QTest::addRow("end of the gap itself") << pattern({4}, {0}) << at("2026-03-28T12:00:00+02:00")
                                           << at("2026-03-29T04:00:00+03:00");
    // 03:00 and 03:30 both fill to 04:00; a search from 04:00 finds the next day's 03:00, not a
    // second ring.
    QTest::addRow("gap-filled times ring once")
        << pattern({3}, {0, 30}) << at("2026-03-29T04:00:00+03:00") << at("2026-03-30T03:00:00+03:00");

    // Fall back: 2026-10-25 04:00 EEST is 03:00 EET; 03:xx happens twice.
    QTest::addRow("repeated hour: first occurrence") << pattern({3}, {30}) << at("2026-10-24T12:00:00+03:00")
                                                     << at("2026-10-25T03:30:00+03:00");
    // The second 03:30 (+02:00) is an hour after the first but is skipped, so the next ring is the
    // next day's.
    QTest::addRow("repeated hour: no second ring") << pattern({3}, {30}) << at("2026-10-25T03:30:00+03:00")
                                                   << at("2026-10-26T03:30:00+02:00");
    QTest::addRow("repeated hour: inside the second pass")
        << pattern({3}, {30}) << at("2026-10-25T03:10:00+02:00") << at("2026-10-26T03:30:00+02:00");
    // 04:00 follows the repeated hour, so it is already at +02:00.
    QTest::addRow("after the repeated hour") << pattern({4}, {0}) << at("2026-10-25T03:45:00+02:00")
                                             << at("2026-10-25T04:00:00+02:00");
}

void TestKalendSchedule::nextOccurrence()
{
    QFETCH(Recurrence, pattern);
    QFETCH(qint64, after);
    QFETCH(qint64, expected);
    // Strings are compared so that a failure prints both times readably.
    QCOMPARE(show(Schedule::nextOccurrence(pattern, after)), show(expected));
}

// after is midnight UTC, which is 02:00 in Helsinki, so today's 07:30 is still ahead. There is no
// hostZoneChanged call between the zone changes, yet each result must follow TZ.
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

// The same zones as the later table, without the ones with recent rule changes.
void TestKalendSchedule::agreesWithDayByDaySearch_data()
{
    QTest::addColumn<QByteArray>("zone");

    QTest::addRow("Helsinki") << QByteArray("Europe/Helsinki");
    QTest::addRow("New York") << QByteArray("America/New_York");
    QTest::addRow("Lord Howe: half-hour shifts") << QByteArray("Australia/Lord_Howe");
    QTest::addRow("Sao Paulo: midnight gaps") << QByteArray("America/Sao_Paulo");
    QTest::addRow("Apia: a day skipped") << QByteArray("Pacific/Apia");
    QTest::addRow("UTC") << QByteArray("UTC");
}

// Around every daylight-saving change of 2010 to 2030 in the zone (and on
// ordinary days), generated patterns get the same next occurrence from the
// bounded search as from the plain day-by-day one.
void TestKalendSchedule::agreesWithDayByDaySearch()
{
    QFETCH(QByteArray, zone);
    // The zone is set for both the C library and Schedule before any search.
    setZone(zone.constData());
    Schedule::hostZoneChanged();

    QList<qint64> afters;
    const QTimeZone tz(zone);
    QVERIFY(tz.isValid());
    const QDateTime from(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2030, 12, 31), QTime(0, 0), Qt::UTC);
    for (const QTimeZone::OffsetData &change : tz.transitions(from, to)) {
        // Seven probes around each change, from 90 minutes before to 61 after, start searches just
        // on either side of the shift.
        for (int minutes : {-90, -31, -1, 0, 1, 29, 61})
            afters.append(change.atUtc.toSecsSinceEpoch() + minutes * 60);
    }
    // The seed comes from the zone name, so each zone draws its own instants and patterns.
    QRandomGenerator random(quint32(qHash(zone)));
    for (int i = 0; i < 60; ++i)
        afters.append(from.toSecsSinceEpoch() + qint64(random.bounded(quint32(to.toSecsSinceEpoch() - from.toSecsSinceEpoch()))));

    int compared = 0;
    for (qint64 after : qAsConst(afters)) {
        // Four patterns per instant; the first disagreement stops the test and prints the instant,
        // the pattern and both answers.
        for (int i = 0; i < 4; ++i) {
            const Recurrence r = generatedPattern(random);
            const qint64 expected = dayByDay(r, after);
            const qint64 got = Schedule::nextOccurrence(r, after);
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("after %1 (%2), %3: %4, day by day %5")
                                     .arg(show(after))
                                     .arg(after)
                                     .arg(describe(r), show(got), show(expected))));
            ++compared;
        }
    }
    // Helsinki, New York, Lord Howe and Sao Paulo change twice a year.
    QVERIFY2(compared >= 60 * 4, qPrintable(QString::number(compared)));
}

// Zones with gaps, overlaps, half-hour and whole-day shifts, and recent rule changes.
void TestKalendSchedule::wallTimesAsTheZoneDatabaseHasThem_data()
{
    QTest::addColumn<QByteArray>("zone");

    QTest::addRow("Helsinki") << QByteArray("Europe/Helsinki");
    QTest::addRow("New York") << QByteArray("America/New_York");
    QTest::addRow("Lord Howe: half-hour shifts") << QByteArray("Australia/Lord_Howe");
    QTest::addRow("Sao Paulo: midnight gaps") << QByteArray("America/Sao_Paulo");
    QTest::addRow("Apia: a day skipped") << QByteArray("Pacific/Apia");
    // Rules changed in recent years.
    QTest::addRow("Mexico City") << QByteArray("America/Mexico_City");
    QTest::addRow("Almaty") << QByteArray("Asia/Almaty");
    QTest::addRow("Cairo") << QByteArray("Africa/Cairo");
    QTest::addRow("Nuuk") << QByteArray("America/Nuuk");
}

// Every quarter hour of wall time within three hours of each change of
// offset from 2010 to 2030, turned into an instant, against what the zone
// database (read through Qt's own zone files) says of that change: before
// it the old offset, after it the new; inside a gap its end, or never when
// gaps are not filled; inside an overlap its first occurrence.
void TestKalendSchedule::wallTimesAsTheZoneDatabaseHasThem()
{
    QFETCH(QByteArray, zone);
    setZone(zone.constData());
    Schedule::hostZoneChanged();
    const QTimeZone tz(zone);
    QVERIFY(tz.isValid());

    const QDateTime from(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2030, 12, 31), QTime(0, 0), Qt::UTC);
    const QTimeZone::OffsetDataList changes = tz.transitions(from, to);
    QVERIFY(!changes.isEmpty());
    int compared = 0;
    for (const QTimeZone::OffsetData &change : changes) {
        const qint64 at = change.atUtc.toSecsSinceEpoch();
        // The offset one second before the change is the old one; OffsetData gives the new one.
        const qint64 before = tz.offsetFromUtc(change.atUtc.addSecs(-1));
        const qint64 after = change.offsetFromUtc;
        // A change that keeps the offset has no gap or overlap to test.
        if (before == after)
            continue;
        // wall encodes local clock fields as if they were UTC seconds. At the change the old clock
        // reads at + before and the new one at + after. The loop runs in 15-minute steps from
        // three hours before the smaller of these, rounded down, to three hours after the larger.
        // For Helsinki in spring 2026, at is 01:00 UTC, before is 7200 and after is 10800, so
        // 03:00 to 04:00 is the gap and the loop spans 00:00 to 07:00.
        for (qint64 wall = (at + qMin(before, after)) / 900 * 900 - 3 * 3600; wall <= at + qMax(before, after) + 3 * 3600;
             wall += 900) {
            qint64 expected = 0;
            bool inGap = false;
            // Below the smaller bound only the old offset applies, and at or above the larger only
            // the new one. Between them, a growing offset is a gap, filled by the change's own
            // instant. A shrinking one is an overlap, where wall - before takes the earlier
            // reading. In Helsinki's autumn, 03:30 maps to 03:30 - 3 h = 00:30 UTC, the +03:00
            // reading.
            if (wall < at + qMin(before, after))
                expected = wall - before;
            else if (wall >= at + qMax(before, after))
                expected = wall - after;
            else if (after > before)
                inGap = true, expected = at;
            else
                expected = wall - before; // the first of two
            // Reading wall back in UTC gives the date and clock fields it encodes.
            const QDateTime fields = QDateTime::fromSecsSinceEpoch(wall, Qt::UTC);
            const QDate day = fields.date();
            const QTime time = fields.time();
            for (const bool fill : {true, false}) {
                const qint64 got = Schedule::localInstant(day.year(), day.month(), day.day(), time.hour(),
                                                          time.minute(), fill);
                // Only an unfilled gap time gives never; everywhere else fill makes no difference.
                const qint64 want = inGap && !fill ? Schedule::never : expected;
                if (got != want)
                    QFAIL(qPrintable(QStringLiteral("%1 %2 (fill %3): %4, the zone database %5")
                                         .arg(day.toString(Qt::ISODate), time.toString(QStringLiteral("HH:mm")))
                                         .arg(fill)
                                         .arg(show(got), show(want))));
                ++compared;
            }
        }
    }
    QVERIFY(compared > 0);
}

void TestKalendSchedule::wallTimesOfTheSystemsZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<qint64>("expected");

    // No summer time since the end of 2022.
    QTest::addRow("Mexico City in July") << QByteArray("America/Mexico_City") << at("2027-07-01T00:00:00Z")
                                         << at("2027-07-01T07:30:00-06:00");
    // Summer time again since 2023.
    QTest::addRow("Cairo in July") << QByteArray("Africa/Cairo") << at("2027-07-01T00:00:00Z")
                                   << at("2027-07-01T07:30:00+03:00");
    // Rule strings in TZ, which only the C library reads.
    QTest::addRow("rule string, winter") << QByteArray("EET-2EEST,M3.5.0/3,M10.5.0/4")
                                         << at("2026-03-04T00:00:00Z") << at("2026-03-04T07:30:00+02:00");
    QTest::addRow("rule string, summer") << QByteArray("EET-2EEST,M3.5.0/3,M10.5.0/4")
                                         << at("2026-07-04T00:00:00Z") << at("2026-07-04T07:30:00+03:00");
    // POSIX TZ strings count offsets west of UTC as positive, so -3:30 is three and a half hours
    // ahead of UTC.
    QTest::addRow("rule string, fixed +03:30") << QByteArray("<+0330>-3:30") << at("2026-07-04T00:00:00Z")
                                               << at("2026-07-04T07:30:00+03:30");
}

// A 7:30 alarm rings at 7:30 on the host's clock, as the C library has
// it, whatever older zone data any library carries.
void TestKalendSchedule::wallTimesOfTheSystemsZone()
{
    // There is no hostZoneChanged call here (cleanup makes one afterwards), so nextOccurrence must
    // follow TZ by itself, rule strings included.
    QFETCH(QByteArray, zone);
    QFETCH(qint64, after);
    QFETCH(qint64, expected);
    setZone(zone.constData());
    QCOMPARE(show(Schedule::nextOccurrence(pattern({7}, {30}), after)), show(expected));
}

// Each row gives an event, whether its ticker has already rung, and the expected trigger.
void TestKalendSchedule::nextTrigger_data()
{
    QTest::addColumn<QSharedPointer<Event>>("event");
    QTest::addColumn<bool>("tickerRung");
    QTest::addColumn<qint64>("expected");

    const qint64 now = at("2026-03-04T08:00:00+02:00");
    // Each row builds its own Event through the lambda, held by a QSharedPointer so the data table
    // can copy it.
    auto make = [](std::function<void(Event &)> build) {
        QSharedPointer<Event> e(new Event);
        build(*e);
        return e;
    };

    QTest::addRow("nothing: never") << make([](Event &) {}) << false << Schedule::never;
    QTest::addRow("ticker") << make([&](Event &e) { e.setTicker(now + 90); }) << false << now + 90;
    // A ticker in the past is returned as it is, not moved forward to now.
    QTest::addRow("ticker in the past: due at once") << make([&](Event &e) { e.setTicker(now - 90); }) << false
                                                     << now - 90;
    QTest::addRow("ticker rung, no pattern: never") << make([&](Event &e) { e.setTicker(now + 90); }) << true
                                                    << Schedule::never;
    QTest::addRow("ticker 0 keeps a pattern dormant") << make([&](Event &e) {
        e.setTicker(0);
        addDailyPattern(e, 9, 0);
    }) << false << Schedule::never;
    // The patterns are added latest first, so the earliest wins whatever the order.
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
    // Once the ticker has rung it no longer counts, even though it lies in the past, and the
    // pattern's next time is used.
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
    // This is the same instant as `now` in the data function, passed as the current time.
    QCOMPARE(show(Schedule::nextTrigger(*event, tickerRung, at("2026-03-04T08:00:00+02:00"))), show(expected));
}

QTEST_GUILESS_MAIN(TestKalendSchedule)
#include "tst_kalendschedule.moc"
