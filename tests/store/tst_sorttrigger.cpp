// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QtTest>

#include <algorithm>

#include "alarmproperties.h"

using Clock::AlarmProperties;
using Clock::SortTrigger;

namespace {

// Copies the cookie into both the record and its alarmEvent, so ordering() can check that each
// event stays with its own fields while std::sort moves entries around.
AlarmProperties entry(long cookie, bool enabled, unsigned long long trigger, const QTime &time)
{
    AlarmProperties e;
    e.cookie = cookie;
    e.enabled = enabled;
    e.triggerValue = trigger;
    e.alarmTime = time;
    e.alarmEvent.setCookie(cookie);
    return e;
}

// An input row for ordering(). It has no cookie field because ordering() gives each row the cookie
// index + 1.
struct Row
{
    bool enabled;
    unsigned long long trigger;
    QTime time;
};

} // namespace

// Registers QList<Row> as a metatype, which addColumn and QFETCH need before the list can be a
// data column.
Q_DECLARE_METATYPE(QList<Row>)

class TestSortTrigger : public QObject
{
    Q_OBJECT

private slots:
    void pairs_data();
    void pairs();
    void ordering_data();
    void ordering();
    void equalTriggersAreEquivalent();
};

// Each row is a pair a, b with the expected results of before(a, b) and before(b, a). When both
// are false, the comparator treats the pair as equivalent. The rows test the three cases: both
// enabled, one enabled, and both disabled.
void TestSortTrigger::pairs_data()
{
    QTest::addColumn<bool>("aEnabled");
    QTest::addColumn<qulonglong>("aTrigger");
    QTest::addColumn<QTime>("aTime");
    QTest::addColumn<bool>("bEnabled");
    QTest::addColumn<qulonglong>("bTrigger");
    QTest::addColumn<QTime>("bTime");
    QTest::addColumn<bool>("aFirst");
    QTest::addColumn<bool>("bFirst");

    // In the enabled rows, early and late run against the trigger order, so a comparator that
    // looked at the time of day would fail those rows.
    const QTime early(6, 0), late(22, 0);
    // Enabled against enabled: trigger values only, whatever the time of day.
    QTest::addRow("enabled, earlier trigger, later time")
        << true << 100ULL << late << true << 200ULL << early << true << false;
    // Equal triggers give false in both directions even though the times differ, so time of day
    // does not break ties between enabled entries.
    QTest::addRow("enabled, equal triggers") << true << 100ULL << early << true << 100ULL << late << false << false;
    // A zero trigger is an ordinary smallest value for enabled entries, not a marker for being
    // unset.
    QTest::addRow("enabled, zero trigger") << true << 0ULL << late << true << 1ULL << early << true << false;
    // Raw unsigned 64-bit comparison: nanoseconds against a small value are not rescaled.
    QTest::addRow("enabled, unsigned compare")
        << true << 18446744073709551615ULL << early << true << 1300000000ULL << late << false << true;
    // The smaller raw integer goes first, whatever magnitude each value appears to carry.
    QTest::addRow("enabled, seconds against nanoseconds")
        << true << 1800000000ULL << early << true << 1300000000000000000ULL << early << true << false;
    // Enabled against disabled: the enabled one, always.
    QTest::addRow("enabled before disabled")
        << true << 18446744073709551615ULL << late << false << 0ULL << early << true << false;
    // Null times on both sides change nothing once one entry is enabled.
    QTest::addRow("enabled with null time before disabled")
        << true << 5ULL << QTime() << false << 1ULL << QTime() << true << false;
    // Disabled against disabled: time of day only, whatever the triggers.
    QTest::addRow("disabled, earlier time, later trigger")
        << false << 900ULL << early << false << 100ULL << late << true << false;
    // Equal times with different triggers are equivalent, because triggers are ignored between
    // disabled entries.
    QTest::addRow("disabled, same time") << false << 100ULL << early << false << 900ULL << early << false << false;
    // A null QTime sorts ahead of midnight, the earliest valid time.
    QTest::addRow("disabled, null time first") << false << 1ULL << QTime() << false << 0ULL << QTime(0, 0) << true << false;
    QTest::addRow("disabled, midnight before a minute past")
        << false << 0ULL << QTime(0, 0) << false << 0ULL << QTime(0, 1) << true << false;
    // Times one millisecond apart still order, so the comparison keeps full QTime precision.
    QTest::addRow("disabled, milliseconds count")
        << false << 0ULL << QTime(7, 0, 0, 1) << false << 0ULL << QTime(7, 0, 0, 0) << false << true;
}

void TestSortTrigger::pairs()
{
    QFETCH(bool, aEnabled);
    QFETCH(qulonglong, aTrigger);
    QFETCH(QTime, aTime);
    QFETCH(bool, bEnabled);
    QFETCH(qulonglong, bTrigger);
    QFETCH(QTime, bTime);
    QFETCH(bool, aFirst);
    QFETCH(bool, bFirst);

    const AlarmProperties a = entry(1, aEnabled, aTrigger, aTime);
    const AlarmProperties b = entry(2, bEnabled, bTrigger, bTime);
    // The comparator is a const default-constructed object, so its call operator has to be const.
    const SortTrigger before;
    QCOMPARE(before(a, b), aFirst);
    QCOMPARE(before(b, a), bFirst);
    // A strict ordering: nothing goes before itself.
    QVERIFY(!before(a, a));
    QVERIFY(!before(b, b));
}

void TestSortTrigger::ordering_data()
{
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QList<long>>("expected"); // cookies (row index + 1) in sorted order

    QTest::addRow("all disabled: earliest time of day first")
        << QList<Row>{{false, 10ULL, QTime(9, 0)}, {false, 999999ULL, QTime(5, 30)}, {false, 0ULL, QTime(23, 59)},
                      {false, 5ULL, QTime(7, 15)}}
        << QList<long>{2, 4, 1, 3};
    // The enabled entry has the largest trigger and the latest time, yet it still sorts first.
    QTest::addRow("one enabled among disabled comes first")
        << QList<Row>{{false, 1ULL, QTime(6, 0)}, {false, 2ULL, QTime(7, 0)}, {true, 18446744073709551615ULL, QTime(23, 59)},
                      {false, 0ULL, QTime(0, 0)}}
        << QList<long>{3, 4, 1, 2};
    // Among the enabled rows, triggers rise 0, then the 12-prefixed value, then the 13-prefixed
    // value, giving 4, 2, 1. The disabled row 3 comes last even though its trigger is zero.
    QTest::addRow("zero trigger first among enabled")
        << QList<Row>{{true, 1300000000000000000ULL, QTime(1, 0)}, {true, 1200000000000000000ULL, QTime(2, 0)},
                      {false, 0ULL, QTime(0, 30)}, {true, 0ULL, QTime(23, 0)}}
        << QList<long>{4, 2, 1, 3};
    // The disabled rows go null time (2), then midnight (1), then one second past midnight (4),
    // all after the enabled row 3.
    QTest::addRow("null time first among disabled")
        << QList<Row>{{false, 0ULL, QTime(0, 0)}, {false, 7ULL, QTime()}, {true, 9ULL, QTime(12, 0)},
                      {false, 3ULL, QTime(0, 0, 1)}}
        << QList<long>{3, 2, 1, 4};
    // Traced: the enabled rows by trigger are 200 (4), 250 (5) and 300 (2); the disabled rows by
    // time are 06:30 (3) and 08:00 (1). Row 5's null time does not matter because it is enabled.
    QTest::addRow("enabled by trigger then disabled by time")
        << QList<Row>{{false, 100ULL, QTime(8, 0)}, {true, 300ULL, QTime(6, 0)}, {false, 50ULL, QTime(6, 30)},
                      {true, 200ULL, QTime(9, 0)}, {true, 250ULL, QTime()}}
        << QList<long>{4, 5, 2, 3, 1};
    // The empty case runs the loop in ordering() once, through qMax(1, 0).
    QTest::addRow("empty") << QList<Row>{} << QList<long>{};
}

void TestSortTrigger::ordering()
{
    QFETCH(QList<Row>, rows);
    QFETCH(QList<long>, expected);

    QList<AlarmProperties> list;
    for (int i = 0; i < rows.size(); ++i)
        list << entry(i + 1, rows.at(i).enabled, rows.at(i).trigger, rows.at(i).time);

    // The result must not depend on where the entries start out.
    for (int shift = 0; shift < qMax(1, list.size()); ++shift) {
        QList<AlarmProperties> shuffled = list;
        std::rotate(shuffled.begin(), shuffled.begin() + (shuffled.isEmpty() ? 0 : shift), shuffled.end());
        std::reverse(shuffled.begin(), shuffled.end());
        std::sort(shuffled.begin(), shuffled.end(), SortTrigger());
        QList<long> cookies;
        QList<long> eventCookies;
        for (const AlarmProperties &e : qAsConst(shuffled)) {
            cookies << e.cookie;
            // Comparing event cookies too catches a sort that moves the plain fields but leaves
            // alarmEvent behind.
            eventCookies << e.alarmEvent.getCookie();
        }
        QCOMPARE(cookies, expected);
        QCOMPARE(eventCookies, expected);
    }
}

// std::sort is not stable, so only c's position is fixed. The other two are compared as a set.
void TestSortTrigger::equalTriggersAreEquivalent()
{
    // Two enabled alarms with one trigger may come out either way; what
    // matters is that neither is placed before the other.
    const AlarmProperties a = entry(1, true, 42ULL, QTime(6, 0));
    const AlarmProperties b = entry(2, true, 42ULL, QTime(7, 0));
    const AlarmProperties c = entry(3, true, 41ULL, QTime(8, 0));
    QList<AlarmProperties> list{a, b, c};
    std::sort(list.begin(), list.end(), SortTrigger());
    QCOMPARE(list.at(0).cookie, 3L);
    QCOMPARE(QSet<long>({list.at(1).cookie, list.at(2).cookie}), QSet<long>({1, 2}));
}

QTEST_APPLESS_MAIN(TestSortTrigger)
#include "tst_sorttrigger.moc"
