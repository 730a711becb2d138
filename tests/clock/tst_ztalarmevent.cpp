// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <clocklogging.h>
#include <fakeclock.h>
#include <utility.h>
#include <ztalarmevent.h>

#include <QtTest>

using Clock::ZtAlarmEvent;

// Tests ZtAlarmEvent's defaults, setters, the link from alarm time to trigger, copying, snooze
// size, and the clock category's debug trace.
class TestZtAlarmEvent : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void settersStoreAndReturnTrue();
    void title_data();
    void title();
    void alarmTimeMovesTriggerToToday_data();
    void alarmTimeMovesTriggerToToday();
    void triggerLeavesAlarmTime();
    void recurrence_data();
    void recurrence();
    void copiesAreIndependent();
    void snoozeIsOneByte_data();
    void snoozeIsOneByte();
    void traceByDefault_data();
    void traceByDefault();
};

// A new event has cookie -1, null times, empty texts, is enabled and not recurring, snoozes for
// 10, and has a trigger context value of 0.
void TestZtAlarmEvent::defaults()
{
    const ZtAlarmEvent alarm;
    QCOMPARE(alarm.getCookie(), -1L);
    QVERIFY(alarm.getAlarmTime().isNull());
    QVERIFY(alarm.getTrigger().isNull());
    QVERIFY(alarm.getTitle().isEmpty());
    QVERIFY(alarm.getSound().isEmpty());
    QVERIFY(alarm.isEnabled());
    QVERIFY(!alarm.isRecurring());
    QVERIFY(alarm.getRecurrence().isEmpty());
    QCOMPARE(int(alarm.getSnooze()), 10);
    QCOMPARE(alarm.getTriggerContextPropetyValue(), 0ULL);
}

// Every setter returns true and stores its value; none of them changes the alarm time or the
// trigger context value.
void TestZtAlarmEvent::settersStoreAndReturnTrue()
{
    ZtAlarmEvent alarm;
    const QDateTime trigger(QDate(2026, 5, 1), QTime(6, 15));
    // The smallest 32-bit value survives as a cookie.
    QVERIFY(alarm.setCookie(-2147483647L - 1));
    QVERIFY(alarm.setTrigger(trigger));
    QVERIFY(alarm.setSound(QStringLiteral("/usr/share/sounds/ring-tones/Tone.aac")));
    QVERIFY(alarm.setApplicationID(QStringLiteral("clock")));
    QVERIFY(alarm.setEnabled(false));
    QVERIFY(alarm.setRecurrence({1, 2}));
    QVERIFY(alarm.setSnooze(5));
    QVERIFY(alarm.setTitle(QStringLiteral("Work")));

    QCOMPARE(alarm.getCookie(), -2147483647L - 1);
    QCOMPARE(alarm.getTrigger(), trigger);
    QCOMPARE(alarm.getSound(), QStringLiteral("/usr/share/sounds/ring-tones/Tone.aac"));
    QVERIFY(!alarm.isEnabled());
    QCOMPARE(alarm.getRecurrence(), (QList<int>{1, 2}));
    QCOMPARE(int(alarm.getSnooze()), 5);
    QCOMPARE(alarm.getTitle(), QStringLiteral("Work"));
    // None of them touches a field of another.
    QVERIFY(alarm.getAlarmTime().isNull());
    QCOMPARE(alarm.getTriggerContextPropetyValue(), 0ULL);

    QVERIFY(alarm.setEnabled(true));
    QVERIFY(alarm.isEnabled());
}

// Null and empty titles are both stored as a single blank; any other text is kept as given,
// blanks-only text included.
void TestZtAlarmEvent::title_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stored");
    QTest::addRow("null") << QString() << " ";
    QTest::addRow("empty") << QString(QStringLiteral("")) << QStringLiteral(" ");
    QTest::addRow("text") << "Wake up" << "Wake up";
    QTest::addRow("blank kept") << "  " << "  ";
    QTest::addRow("non-ASCII") << QStringLiteral("Her\u00e4tys") << QStringLiteral("Her\u00e4tys");
}

void TestZtAlarmEvent::title()
{
    QFETCH(QString, title);
    QFETCH(QString, stored);
    ZtAlarmEvent alarm;
    QVERIFY(alarm.setTitle(title));
    QCOMPARE(alarm.getTitle(), stored);
}

// setAlarmTime sets the trigger to today's date at the given time, even when that time has already
// passed today: at 09:00 an alarm time of 07:30 gives today at 07:30, not tomorrow.
void TestZtAlarmEvent::alarmTimeMovesTriggerToToday_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QDateTime>("trigger");
    const QDate day(2026, 3, 4);
    QTest::addRow("already past") << QDateTime(day, QTime(9, 0)) << QTime(7, 30) << QDateTime(day, QTime(7, 30));
    QTest::addRow("later today") << QDateTime(day, QTime(9, 0)) << QTime(21, 45, 10) << QDateTime(day, QTime(21, 45, 10));
    QTest::addRow("just before midnight") << QDateTime(day, QTime(23, 59, 59)) << QTime(0, 0)
                                          << QDateTime(day, QTime(0, 0));
}

void TestZtAlarmEvent::alarmTimeMovesTriggerToToday()
{
    REQUIRE_FAKE_CLOCK();
    QFETCH(QDateTime, now);
    QFETCH(QTime, time);
    QFETCH(QDateTime, trigger);
    QVERIFY(FakeClock::set(now));
    QCOMPARE(QDateTime::currentDateTime(), now);

    ZtAlarmEvent alarm;
    // An old trigger is set first, so each row shows it being replaced.
    QVERIFY(alarm.setTrigger(QDateTime(QDate(2020, 1, 1), QTime(1, 1))));
    QVERIFY(alarm.setAlarmTime(time));
    QCOMPARE(alarm.getAlarmTime(), time);
    QCOMPARE(alarm.getTrigger(), trigger);
    // The new trigger is in local time.
    QCOMPARE(alarm.getTrigger().timeSpec(), Qt::LocalTime);
}

// The link runs one way only: setTrigger leaves the alarm time alone.
void TestZtAlarmEvent::triggerLeavesAlarmTime()
{
    ZtAlarmEvent alarm;
    QVERIFY(alarm.setAlarmTime(QTime(6, 0)));
    const QDateTime trigger(QDate(2030, 12, 24), QTime(18, 0));
    QVERIFY(alarm.setTrigger(trigger));
    QCOMPARE(alarm.getAlarmTime(), QTime(6, 0));
    QCOMPARE(alarm.getTrigger(), trigger);
}

// Any non-empty list counts as recurring. The values are not range-checked, sorted or
// deduplicated.
void TestZtAlarmEvent::recurrence_data()
{
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<bool>("recurring");
    QTest::addRow("empty") << QList<int>() << false;
    QTest::addRow("sunday") << QList<int>{0} << true;
    QTest::addRow("out of range") << QList<int>{42} << true;
    QTest::addRow("negative") << QList<int>{-1} << true;
    QTest::addRow("order and repeats kept") << QList<int>{6, 1, 6, 7} << true;
}

void TestZtAlarmEvent::recurrence()
{
    QFETCH(QList<int>, days);
    QFETCH(bool, recurring);
    ZtAlarmEvent alarm;
    // {3} is set first, so the empty row shows that the list is replaced, not added to.
    QVERIFY(alarm.setRecurrence({3}));
    QVERIFY(alarm.setRecurrence(days));
    QCOMPARE(alarm.isRecurring(), recurring);
    QCOMPARE(alarm.getRecurrence(), days);
}

// Copy construction and assignment give independent events. Neither a change to the copy nor a
// change to the list a getter returns reaches the original.
void TestZtAlarmEvent::copiesAreIndependent()
{
    ZtAlarmEvent original;
    original.setCookie(42);
    original.setAlarmTime(QTime(7, 30));
    original.setTitle(QStringLiteral("Original"));
    original.setSound(QStringLiteral("a.aac"));
    original.setRecurrence({1, 2, 3});
    original.setSnooze(15);
    original.setEnabled(false);

    ZtAlarmEvent copy(original);
    QCOMPARE(copy.getCookie(), 42L);
    QCOMPARE(copy.getAlarmTime(), QTime(7, 30));
    QCOMPARE(copy.getTrigger(), original.getTrigger());
    QCOMPARE(copy.getTitle(), QStringLiteral("Original"));
    QCOMPARE(copy.getSound(), QStringLiteral("a.aac"));
    QCOMPARE(copy.getRecurrence(), (QList<int>{1, 2, 3}));
    QCOMPARE(int(copy.getSnooze()), 15);
    QVERIFY(!copy.isEnabled());

    QList<int> days = copy.getRecurrence();
    days.append(5);
    copy.setRecurrence(days);
    copy.setTitle(QStringLiteral("Copy"));
    copy.setCookie(7);
    copy.setEnabled(true);
    QCOMPARE(original.getRecurrence(), (QList<int>{1, 2, 3}));
    QCOMPARE(original.getTitle(), QStringLiteral("Original"));
    QCOMPARE(original.getCookie(), 42L);
    QVERIFY(!original.isEnabled());

    // The list handed out is a copy too.
    QList<int> handedOut = original.getRecurrence();
    handedOut[0] = 6;
    QCOMPARE(original.getRecurrence(), (QList<int>{1, 2, 3}));

    ZtAlarmEvent assigned;
    // Changes to the assigned event leave its source, copy, unchanged.
    assigned = copy;
    assigned.setRecurrence({});
    assigned.setSnooze(1);
    QCOMPARE(copy.getRecurrence(), (QList<int>{1, 2, 3, 5}));
    QCOMPARE(int(copy.getSnooze()), 15);
    QCOMPARE(assigned.getTitle(), QStringLiteral("Copy"));
    QCOMPARE(assigned.getCookie(), 7L);
}

void TestZtAlarmEvent::snoozeIsOneByte_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addRow("zero") << 0;
    QTest::addRow("one") << 1;
    QTest::addRow("largest") << 255;
}

void TestZtAlarmEvent::snoozeIsOneByte()
{
    // Checked at compile time: getSnooze returns a one-byte type, so 255 is the largest row.
    static_assert(sizeof(ZtAlarmEvent().getSnooze()) == 1, "snooze is one byte");
    QFETCH(int, minutes);
    ZtAlarmEvent alarm;
    // Every row fits in 0..255, so the cast keeps the value.
    QVERIFY(alarm.setSnooze((unsigned char)minutes));
    QCOMPARE(int(alarm.getSnooze()), minutes);
}

namespace {
// Debug messages of the clock logging category, collected while the handler is installed.
QStringList clockLines;
// Keeps only debug messages of the clock category, so warnings and other categories are not
// recorded.
void recordClockLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "tarvik.clock") == 0)
        clockLines << message;
}
// How many times formattedArgument ran.
int formatted = 0;
// Its side effect shows whether qCDebug evaluated its arguments; a disabled category skips the
// whole streaming expression.
int formattedArgument()
{
    ++formatted;
    return 42;
}
} // namespace

// rules is given to setFilterRules, and written tells whether the clock's debug lines reach the
// handler. Turning off another category leaves this one on.
void TestZtAlarmEvent::traceByDefault_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("written");

    QTest::addRow("no rules") << QString() << true;
    QTest::addRow("another category off") << QStringLiteral("tarvik.alarmitem.debug=false") << true;
    QTest::addRow("the trace off") << QStringLiteral("tarvik.clock.debug=false") << false;
    QTest::addRow("every debug line off") << QStringLiteral("*.debug=false") << false;
}

// The test runs without rules of its environment, as a host that sets none:
// the trace reaches the host's message handler word for word, and only a
// filter rule keeps it out, before anything is formatted. Warnings stay.
void TestZtAlarmEvent::traceByDefault()
{
    QFETCH(QString, rules);
    QFETCH(bool, written);

    // An empty string clears every rule.
    QLoggingCategory::setFilterRules(rules);
    const bool debugEnabled = Clock::lcClock().isDebugEnabled();
    const bool warningEnabled = Clock::lcClock().isWarningEnabled();
    clockLines.clear();
    formatted = 0;
    // The previous handler comes back before any QCOMPARE, so failures print through it.
    const QtMessageHandler previous = qInstallMessageHandler(recordClockLines);
    // An hour ahead keeps the short clock form; the test only needs some text.
    const time_t alarmTime = ::time(nullptr) + 3600;
    QString text;
    Clock::Utility::timeLeftForAlarmToTrigger(alarmTime, text);
    qCDebug(Clock::lcClock) << formattedArgument();
    qInstallMessageHandler(previous);
    // Rules are cleared for the next row.
    QLoggingCategory::setFilterRules(QString());

    QCOMPARE(debugEnabled, written);
    QVERIFY(warningEnabled);
    const QStringList expected = written
        ? QStringList{QStringLiteral("static void Clock::Utility::timeLeftForAlarmToTrigger(const time_t&, QString&) "
                                     "alarmTime %1").arg(qint64(alarmTime)),
                      QStringLiteral("42")}
        : QStringList();
    QCOMPARE(clockLines, expected);
    // Zero shows that, with the category off, the argument was never even evaluated.
    QCOMPARE(formatted, written ? 1 : 0);
    QVERIFY(!text.isEmpty());
}

QTEST_GUILESS_MAIN(TestZtAlarmEvent)
#include "tst_ztalarmevent.moc"
