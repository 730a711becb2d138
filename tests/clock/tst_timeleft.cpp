// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <fakeclock.h>
#include <utility.h>
#include <vlocale.h>

#include <QtTest>

#include <memory>

using Clock::Utility;

namespace {

// A local 08:00 on a fixed day. The fake clock is set to it, so every alarm time in the rows is a
// known offset from now.
const QDateTime fixedNow(QDate(2026, 3, 4), QTime(8, 0));

// The debug line timeLeftForAlarmToTrigger is expected to log, with the alarm time as a whole
// number of seconds. ignoreMessage swallows it, and the test fails if it never comes.
QByteArray debugLine(time_t alarmTime)
{
    return "static void Clock::Utility::timeLeftForAlarmToTrigger(const time_t&, QString&) alarmTime "
        + QByteArray::number(qlonglong(alarmTime));
}

} // namespace

class TestTimeLeft : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void timeLeft_data();
    void timeLeft();
    void followsTheDefaultLocale();

private:
    void useLocale(const QString &name);
    // The VLocale made default by useLocale, kept alive until cleanup.
    std::unique_ptr<VLocale> m_locale;
};

void TestTimeLeft::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("tst_timeleft"));
}

void TestTimeLeft::cleanup()
{
    // Runs after each test function and row, so no locale carries over to the next case.
    m_locale.reset();
}

void TestTimeLeft::useLocale(const QString &name)
{
    m_locale = std::make_unique<VLocale>(name);
    // Loads the clock translation catalogue for this locale, so the texts come out in its
    // language.
    m_locale->installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(*m_locale);
}

void TestTimeLeft::timeLeft_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("secondsAhead");
    QTest::addColumn<QString>("text");

    // One case, with the English and the Finnish text expected for it.
    struct Row
    {
        const char *name;
        qint64 seconds;
        const char *english;
        const char *finnish;
    };
    // The catalogue's plural puts the day count in; the clock form is
    // "HH:mm" whatever the locale.
    const Row rows[] = {
        {"now", 0, "Alarm in 00:00", "Her\u00e4tykseen 00:00"},
        {"59 s", 59, "Alarm in 00:00", "Her\u00e4tykseen 00:00"},
        {"60 s", 60, "Alarm in 00:01", "Her\u00e4tykseen 00:01"},
        {"3599 s", 3599, "Alarm in 00:59", "Her\u00e4tykseen 00:59"},
        {"3600 s", 3600, "Alarm in 01:00", "Her\u00e4tykseen 01:00"},
        {"13 h 7 min", 13 * 3600 + 7 * 60 + 59, "Alarm in 13:07", "Her\u00e4tykseen 13:07"},
        {"86399 s", 86399, "Alarm in 23:59", "Her\u00e4tykseen 23:59"},
        {"one day", 86400, "Alarm in about 1 day", "Her\u00e4tykseen noin 1 p\u00e4iv\u00e4"},
        {"just under a day and a half", 129599, "Alarm in about 1 day", "Her\u00e4tykseen noin 1 p\u00e4iv\u00e4"},
        {"a day and a half", 129600, "Alarm in about 2 days", "Her\u00e4tykseen noin 2 p\u00e4iv\u00e4\u00e4"},
        {"a week", 604800, "Alarm in about 7 days", "Her\u00e4tykseen noin 7 p\u00e4iv\u00e4\u00e4"},
        {"a year", 365 * 86400, "Alarm in about 365 days", "Her\u00e4tykseen noin 365 p\u00e4iv\u00e4\u00e4"},
        // Gone already: nothing left rather than a meaningless day count.
        {"a second ago", -1, "Alarm in 00:00", "Her\u00e4tykseen 00:00"},
        {"half a day ago", -43200, "Alarm in 00:00", "Her\u00e4tykseen 00:00"},
        {"three days ago", -3 * 86400, "Alarm in 00:00", "Her\u00e4tykseen 00:00"},
    };
    // Each Row becomes two data rows, one per locale. Under a day the minutes are cut, not
    // rounded: 13*3600+7*60+59 s shows 13:07. From one day on, the count is rounded to the nearest
    // day with halves going up: 129599 s is 1 day and 129600 s is 2 days.
    for (const Row &row : rows) {
        QTest::addRow("en_US, %s", row.name) << "en_US" << row.seconds << QString::fromUtf8(row.english);
        QTest::addRow("fi_FI, %s", row.name) << "fi_FI" << row.seconds << QString::fromUtf8(row.finnish);
    }
}

void TestTimeLeft::timeLeft()
{
    REQUIRE_FAKE_CLOCK();
    QFETCH(QString, locale);
    QFETCH(qint64, secondsAhead);
    QFETCH(QString, text);

    QVERIFY(FakeClock::set(fixedNow));
    // The function is given a time_t, so the C library's time() must also see the fake clock.
    QCOMPARE(qint64(::time(nullptr)), fixedNow.toSecsSinceEpoch());
    useLocale(locale);

    const time_t alarmTime = time_t(fixedNow.toSecsSinceEpoch() + secondsAhead);
    // Starting from "stale" shows that the function replaces the text rather than appending to it.
    QString result = QStringLiteral("stale");
    // Must be set before the call; the test fails if the line is not logged.
    QTest::ignoreMessage(QtDebugMsg, debugLine(alarmTime).constData());
    Utility::timeLeftForAlarmToTrigger(alarmTime, result);
    QCOMPARE(result, text);
}

// One text variable is reused across two locales. The language follows whichever VLocale is the
// default at the moment of each call.
void TestTimeLeft::followsTheDefaultLocale()
{
    REQUIRE_FAKE_CLOCK();
    QVERIFY(FakeClock::set(fixedNow));
    const time_t alarmTime = time_t(fixedNow.toSecsSinceEpoch() + 2 * 86400);
    QString text;

    useLocale(QStringLiteral("fi_FI"));
    QTest::ignoreMessage(QtDebugMsg, debugLine(alarmTime).constData());
    Utility::timeLeftForAlarmToTrigger(alarmTime, text);
    QCOMPARE(text, QStringLiteral("Her\u00e4tykseen noin 2 p\u00e4iv\u00e4\u00e4"));

    useLocale(QStringLiteral("en_US"));
    QTest::ignoreMessage(QtDebugMsg, debugLine(alarmTime).constData());
    Utility::timeLeftForAlarmToTrigger(alarmTime, text);
    QCOMPARE(text, QStringLiteral("Alarm in about 2 days"));
}

QTEST_GUILESS_MAIN(TestTimeLeft)
#include "tst_timeleft.moc"
