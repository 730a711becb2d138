// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// What clock-alarm says of an alarm's ring state, in the person's language
// and the locale's forms of time and day.

#include "ringstatetext.h"
#include "vlocale.h"

#include <QtTest>

#include <ctime>

using ClockApp::ringStateText;

namespace {

qint64 at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch();
}

QVariantMap state(const char *name, qint64 due = 0, qint64 until = 0, qint64 skip = 0)
{
    return {{QStringLiteral("state"), QString::fromLatin1(name)},
            {QStringLiteral("due"), due},
            {QStringLiteral("until"), until},
            {QStringLiteral("snoozes"), 1u},
            {QStringLiteral("skip"), skip}};
}

const QString narrowSpace(QChar(0x202f));

} // namespace

class TestRingStateText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void otherDayShowsTheDate();
};

void TestRingStateText::initTestCase()
{
    qputenv("TZ", "Europe/Helsinki");
    tzset();
}

void TestRingStateText::texts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QVariantMap>("ring");
    QTest::addColumn<QString>("text");

    // Now is Wednesday 4 March 2026, 07:35 in Helsinki.
    const qint64 due = at("2026-03-04T07:30:00+02:00");
    const qint64 until = at("2026-03-04T07:40:00+02:00");
    const qint64 tuesday = at("2026-03-10T07:30:00+02:00");
    const qint64 passed = at("2026-03-04T07:00:00+02:00");
    QTest::addRow("upcoming") << QStringLiteral("en_US") << state("upcoming") << QString();
    QTest::addRow("dismissed") << QStringLiteral("en_US") << state("dismissed", due) << QString();
    QTest::addRow("ringing") << QStringLiteral("en_US") << state("ringing", due) << QStringLiteral("ringing");
    QTest::addRow("snoozed") << QStringLiteral("en_US") << state("snoozed", due, until)
                             << QStringLiteral("snoozed until 7:40") + narrowSpace + QStringLiteral("AM");
    QTest::addRow("missed") << QStringLiteral("en_US") << state("missed", due)
                            << QStringLiteral("missed at 7:30") + narrowSpace + QStringLiteral("AM");
    QTest::addRow("skips") << QStringLiteral("en_US") << state("upcoming", 0, 0, tuesday)
                           << QStringLiteral("skips Tuesday");
    QTest::addRow("missed and skips") << QStringLiteral("en_US") << state("missed", due, 0, tuesday)
                                      << QStringLiteral("missed at 7:30") + narrowSpace
            + QStringLiteral("AM, skips Tuesday");
    QTest::addRow("a skip that passed says nothing") << QStringLiteral("en_US") << state("upcoming", 0, 0, passed)
                                                     << QString();
    QTest::addRow("snoozed without an instant says nothing") << QStringLiteral("en_US") << state("snoozed", due)
                                                             << QString();
    QTest::addRow("Finnish, snoozed") << QStringLiteral("fi_FI") << state("snoozed", due, until)
                                      << QStringLiteral("torkuttu klo 7.40 asti");
    QTest::addRow("German, 24 hours") << QStringLiteral("de_DE") << state("missed", due)
                                      << QStringLiteral("verpasst um 07:30");
    QTest::addRow("German, the day") << QStringLiteral("de_DE") << state("upcoming", 0, 0, tuesday)
                                     << QStringLiteral("überspringt Dienstag");
}

void TestRingStateText::texts()
{
    QFETCH(QString, locale);
    QFETCH(QVariantMap, ring);
    QFETCH(QString, text);

    VLocale chosen(locale);
    chosen.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(chosen);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(at("2026-03-04T07:35:00+02:00"));
    QCOMPARE(ringStateText(ring, now, chosen), text);
}

void TestRingStateText::otherDayShowsTheDate()
{
    VLocale english(QStringLiteral("en_US"));
    english.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(english);
    const QDateTime due = QDateTime::fromSecsSinceEpoch(at("2026-03-03T07:30:00+02:00"));
    const QDateTime now = QDateTime::fromSecsSinceEpoch(at("2026-03-04T07:35:00+02:00"));
    const QString text = ringStateText(state("missed", due.toSecsSinceEpoch()), now, english);
    QCOMPARE(text, QStringLiteral("missed at ") + english.formatDateTime(due, VLocale::DateMedium, VLocale::TimeShort));
    QVERIFY2(text.contains(QStringLiteral("Mar 3, 2026")), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestRingStateText)
#include "tst_ringstatetext.moc"
