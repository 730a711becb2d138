// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// What clock-alarm says of an alarm's ring state, in the person's language
// and the locale's forms of time and day.

#include "ringstatetext.h"
#include "vlocale.h"

#include <QtTest>

#include <ctime>

using ClockApp::ringStateText;
using ClockApp::unskippedText;
using ClockApp::unsnoozedText;

namespace {

// Parses an ISO date and time with its offset and returns seconds since the epoch. Because every
// string carries "+02:00", the instant is the same whatever the process time zone is. The zone set
// in initTestCase then only affects how the code under test shows the instant.
qint64 at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch();
}

// Builds the ring-state map that ringStateText, unsnoozedText and unskippedText read. A zero due,
// until or skip stands for "not set": a snoozed row with until 0 expects no text. The snooze count
// is fixed at 1 in every row.
QVariantMap state(const char *name, qint64 due = 0, qint64 until = 0, qint64 skip = 0)
{
    return {{QStringLiteral("state"), QString::fromLatin1(name)},
            {QStringLiteral("due"), due},
            {QStringLiteral("until"), until},
            {QStringLiteral("snoozes"), 1u},
            {QStringLiteral("skip"), skip}};
}

// The en_US rows expect this narrow no-break space between the minutes and "AM", so each expected
// string is joined around it instead of written with a plain space.
const QString narrowSpace(QChar(0x202f));

} // namespace

// Data-driven checks of the three text functions across several locales. Each row fixes "now", the
// locale and the ring map, and compares the exact string that comes back.
class TestRingStateText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void otherDayShowsTheDate();
    void takenBack_data();
    void takenBack();
};

void TestRingStateText::initTestCase()
{
    // Local time must be Helsinki before any row formats an instant. Then 07:30+02:00 shows as
    // 7:30, and "today" versus "another day" is decided on the Helsinki calendar. tzset makes the
    // C library reread TZ, which setting the variable alone does not do.
    qputenv("TZ", "Europe/Helsinki");
    tzset();
}

void TestRingStateText::texts_data()
{
    // Each row gives a locale name, a ring map as built by state(), and the expected text. An
    // empty QString means the function must say nothing.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariantMap>("ring");
    QTest::addColumn<QString>("text");

    // Now is Wednesday 4 March 2026, 07:35 in Helsinki.
    const qint64 due = at("2026-03-04T07:30:00+02:00");
    // Ten minutes after due and five after now, on the same day, so only the time is shown
    // ("7:40").
    const qint64 until = at("2026-03-04T07:40:00+02:00");
    // Six days after now. The expected text names only the weekday, with no date or time.
    const qint64 tuesday = at("2026-03-10T07:30:00+02:00");
    // Earlier than now, so the skip is already over and the row expects an empty text.
    const qint64 passed = at("2026-03-04T07:00:00+02:00");
    // Neither an upcoming ring with nothing skipped nor a dismissed one has a state worth saying,
    // so both expect empty text.
    QTest::addRow("upcoming") << QStringLiteral("en_US") << state("upcoming") << QString();
    QTest::addRow("dismissed") << QStringLiteral("en_US") << state("dismissed", due) << QString();
    QTest::addRow("ringing") << QStringLiteral("en_US") << state("ringing", due) << QStringLiteral("ringing");
    QTest::addRow("snoozed") << QStringLiteral("en_US") << state("snoozed", due, until)
                             << QStringLiteral("snoozed until 7:40") + narrowSpace + QStringLiteral("AM");
    QTest::addRow("missed") << QStringLiteral("en_US") << state("missed", due)
                            << QStringLiteral("missed at 7:30") + narrowSpace + QStringLiteral("AM");
    QTest::addRow("skips") << QStringLiteral("en_US") << state("upcoming", 0, 0, tuesday)
                           << QStringLiteral("skips Tuesday");
    // When both apply, the missed part comes first and the skip part follows, after the locale's
    // list separator (", " in English).
    QTest::addRow("missed and skips") << QStringLiteral("en_US") << state("missed", due, 0, tuesday)
                                      << QStringLiteral("missed at 7:30") + narrowSpace
            + QStringLiteral("AM, skips Tuesday");
    QTest::addRow("a skip that passed says nothing") << QStringLiteral("en_US") << state("upcoming", 0, 0, passed)
                                                     << QString();
    // "snoozed" without an until instant cannot say until when, so it expects nothing rather than
    // a partial sentence.
    QTest::addRow("snoozed without an instant says nothing") << QStringLiteral("en_US") << state("snoozed", due)
                                                             << QString();
    QTest::addRow("Finnish, snoozed") << QStringLiteral("fi_FI") << state("snoozed", due, until)
                                      << QStringLiteral("torkuttu klo 7.40 asti");
    // German uses 24-hour time with a leading zero ("07:30"), and there is no AM/PM marker or
    // narrow space.
    QTest::addRow("German, 24 hours") << QStringLiteral("de_DE") << state("missed", due)
                                      << QStringLiteral("verpasst um 07:30");
    QTest::addRow("German, the day") << QStringLiteral("de_DE") << state("upcoming", 0, 0, tuesday)
                                     << QStringLiteral("überspringt Dienstag");
    // Finnish says "klo" before a time; its date with time has it already.
    const qint64 tomorrow = at("2026-03-05T07:40:00+02:00");
    // The day before now, at the due time, for the "missed on another day" rows.
    const qint64 yesterday = at("2026-03-03T07:30:00+02:00");
    // The until instant is the next day, so the date comes before the time. The Finnish "klo"
    // appears once, from the date-time form, and not a second time from the sentence.
    QTest::addRow("Finnish, snoozed to another day") << QStringLiteral("fi_FI") << state("snoozed", due, tomorrow)
                                                     << QStringLiteral("torkuttu 5.3.2026 klo 7.40 asti");
    QTest::addRow("Finnish, missed another day") << QStringLiteral("fi_FI") << state("missed", yesterday)
                                                 << QStringLiteral("jäi huomaamatta 3.3.2026 klo 7.30");
    // Nor is a date "um" in German, or "kl." in Swedish.
    QTest::addRow("German, missed another day") << QStringLiteral("de_DE") << state("missed", yesterday)
                                                << QStringLiteral("verpasst am 03.03.2026, 07:30");
    // Swedish writes the month as a word, and there is no "kl." before the time.
    QTest::addRow("Swedish, missed another day") << QStringLiteral("sv_SE") << state("missed", yesterday)
                                                 << QStringLiteral("missad 3 mars 2026 07:30");
    // Arabic parts are joined by its own comma.
    QTest::addRow("Arabic, missed and skips") << QStringLiteral("ar_EG") << state("missed", due, 0, tuesday)
                                              << QStringLiteral("فائت في ٧:٣٠ ص، يتخطى الثلاثاء");
}

// One row: sets up the locale, fixes "now" at 07:35 on the due day, and compares the whole text.
void TestRingStateText::texts()
{
    QFETCH(QString, locale);
    QFETCH(QVariantMap, ring);
    QFETCH(QString, text);

    // The catalog is installed and the locale made default before the call. That way the
    // translated words and the number, time and date forms all follow the row's locale.
    VLocale chosen(locale);
    chosen.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(chosen);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(at("2026-03-04T07:35:00+02:00"));
    // "now" is passed in, not read from the clock. So whether a skip has passed, or an instant
    // falls on another day, is the same on every run.
    QCOMPARE(ringStateText(ring, now, chosen), text);
}

// Unlike the literal rows, this expects the locale's own medium date plus short time for a missed
// ring one day earlier. It then checks that the month, day and year really are in the text.
void TestRingStateText::otherDayShowsTheDate()
{
    VLocale english(QStringLiteral("en_US"));
    english.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(english);
    const QDateTime due = QDateTime::fromSecsSinceEpoch(at("2026-03-03T07:30:00+02:00"));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(at("2026-03-04T07:35:00+02:00"));
    const QString text = ringStateText(state("missed", due.toSecsSinceEpoch()), now, english);
    // The whole string is built from formatDateTime, so a change in the locale data does not break
    // the test. Only "missed at " is fixed.
    QCOMPARE(text, QStringLiteral("missed at ") + english.formatDateTime(due, VLocale::DateMedium, VLocale::TimeShort));
    QVERIFY2(text.contains(QStringLiteral("Mar 3, 2026")), qPrintable(text));
}

void TestRingStateText::takenBack_data()
{
    // command picks which function is called. before and after are the ring maps on either side of
    // taking the snooze or skip back. text is what is said afterwards.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QVariantMap>("before");
    QTest::addColumn<QVariantMap>("after");
    QTest::addColumn<QString>("text");

    // Now is Wednesday 4 March 2026, 07:35 in Helsinki. Snoozed ahead of
    // time: the 07:50 ring moved to 08:05; snoozed after it rang: 07:30's.
    const qint64 rang = at("2026-03-04T07:30:00+02:00");
    const qint64 rangUntil = at("2026-03-04T07:40:00+02:00");
    // Due fifteen minutes after now: it was snoozed before it rang, so the unsnooze text says when
    // it rings ("rings at 7:50").
    const qint64 ahead = at("2026-03-04T07:50:00+02:00");
    const qint64 aheadUntil = at("2026-03-04T08:05:00+02:00");
    const qint64 tuesday = at("2026-03-10T07:30:00+02:00");
    const QVariantMap upcoming = state("upcoming");
    // After unsnoozing ahead of time, the ring is "upcoming" with no due. The time in the text
    // comes from the before map's due.
    QTest::addRow("unsnooze ahead of time") << QStringLiteral("en_US") << QStringLiteral("unsnooze")
                                            << state("snoozed", ahead, aheadUntil) << upcoming
                                            << QStringLiteral("rings at 7:50") + narrowSpace + QStringLiteral("AM");
    QTest::addRow("unsnooze, the skip stays")
        << QStringLiteral("en_US") << QStringLiteral("unsnooze") << state("snoozed", ahead, aheadUntil, tuesday)
        << state("upcoming", 0, 0, tuesday)
        << QStringLiteral("rings at 7:50") + narrowSpace + QStringLiteral("AM, skips Tuesday");
    // Due is before now, so the ring already rang. There is no next time to give, and only "no
    // longer snoozed" is said, whether it goes back to upcoming or to dismissed.
    QTest::addRow("unsnooze after a ring") << QStringLiteral("en_US") << QStringLiteral("unsnooze")
                                           << state("snoozed", rang, rangUntil) << state("upcoming", rang)
                                           << QStringLiteral("no longer snoozed");
    QTest::addRow("unsnooze a one-time alarm after its ring")
        << QStringLiteral("en_US") << QStringLiteral("unsnooze") << state("snoozed", rang, rangUntil)
        << state("dismissed", rang) << QStringLiteral("no longer snoozed");
    // Taking back a skip says the ring happens after all on the skipped day, by weekday name as in
    // "skips Tuesday".
    QTest::addRow("unskip") << QStringLiteral("en_US") << QStringLiteral("unskip")
                            << state("upcoming", 0, 0, tuesday) << upcoming << QStringLiteral("rings Tuesday");
    // The snooze is still in the after map, so its part comes first and the unskip part follows,
    // after the separator.
    QTest::addRow("unskip, the snooze stays")
        << QStringLiteral("en_US") << QStringLiteral("unskip") << state("snoozed", ahead, aheadUntil, tuesday)
        << state("snoozed", ahead, aheadUntil)
        << QStringLiteral("snoozed until 8:05") + narrowSpace + QStringLiteral("AM, rings Tuesday");
    QTest::addRow("German, unskip") << QStringLiteral("de_DE") << QStringLiteral("unskip")
                                    << state("upcoming", 0, 0, tuesday) << upcoming
                                    << QStringLiteral("klingelt am Dienstag");
    QTest::addRow("German, unsnooze after a ring")
        << QStringLiteral("de_DE") << QStringLiteral("unsnooze") << state("snoozed", rang, rangUntil)
        << state("upcoming", rang) << QStringLiteral("schlummert nicht mehr");
    QTest::addRow("Finnish, unsnooze ahead of time")
        << QStringLiteral("fi_FI") << QStringLiteral("unsnooze") << state("snoozed", ahead, aheadUntil) << upcoming
        << QStringLiteral("soi klo 7.50");
    // 07:50 on the next day, with the snooze lasting 900 seconds (15 minutes). The unsnooze text
    // then needs the date in front of the time.
    const qint64 tomorrow = at("2026-03-05T07:50:00+02:00");
    QTest::addRow("Finnish, unsnooze, rings another day")
        << QStringLiteral("fi_FI") << QStringLiteral("unsnooze") << state("snoozed", tomorrow, tomorrow + 900)
        << upcoming << QStringLiteral("soi 5.3.2026 klo 7.50");
    QTest::addRow("Arabic, unsnooze, the skip stays")
        << QStringLiteral("ar_EG") << QStringLiteral("unsnooze") << state("snoozed", ahead, aheadUntil, tuesday)
        << state("upcoming", 0, 0, tuesday) << QStringLiteral("يرن في ٧:٥٠ ص، يتخطى الثلاثاء");
    QTest::addRow("Arabic, unskip, the snooze stays")
        << QStringLiteral("ar_EG") << QStringLiteral("unskip") << state("snoozed", ahead, aheadUntil, tuesday)
        << state("snoozed", ahead, aheadUntil) << QStringLiteral("مؤجل حتى ٨:٠٥ ص، يرن الثلاثاء");
}

// Runs one row and calls unskippedText or unsnoozedText, depending on the command column.
void TestRingStateText::takenBack()
{
    QFETCH(QString, locale);
    QFETCH(QString, command);
    QFETCH(QVariantMap, before);
    QFETCH(QVariantMap, after);
    QFETCH(QString, text);

    VLocale chosen(locale);
    chosen.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(chosen);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(at("2026-03-04T07:35:00+02:00"));
    if (command == QLatin1String("unskip")) {
        // unskippedText does not get the before map. The skipped instant is taken from its "skip"
        // key, and the function is given only that and the after map.
        const QDateTime skipped = QDateTime::fromSecsSinceEpoch(before.value(QStringLiteral("skip")).toLongLong());
        QCOMPARE(unskippedText(after, skipped, now, chosen), text);
    } else {
        QCOMPARE(unsnoozedText(before, after, now, chosen), text);
    }
}

// Only strings are compared here, so no GUI application object is created.
QTEST_GUILESS_MAIN(TestRingStateText)
#include "tst_ringstatetext.moc"
