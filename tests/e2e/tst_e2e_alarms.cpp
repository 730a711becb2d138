// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The whole system as it runs on the handset: statusmenu-host with the alarm
// plug-in, kalendd and clock-alarm on a private bus. The test, the host and
// the daemon read one fixed wall clock (Wednesday 4 March 2026 in Helsinki
// unless a case moves it), so the minute and day boundaries are exact.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "fakeclock.h"
#include "menuhost.h"
#include "testbus.h"
#include "testlocale.h"
#include "ztalarm.h"
#include "ztalarmevent.h"

namespace {

const QDate wednesday(2026, 3, 4);
const int saturday = 6;
const char clockService[] = "com.tarvik.clock";
const char launchLine[] = "clock-alarm: launch requested";
const char noBusWarning[] = "Could not launch com.tarvik.clock - DBus not connected?";

// statusmenu-host with the real plug-in, printing its item.
class Host : public MenuHost
{
public:
    explicit Host(const QProcessEnvironment &env) : MenuHost(env) {}

    bool start() { return startWithAlarmItem(); }

    // Reads up to the line `expected`. On failure `problem` tells what came
    // instead.
    bool waitForLine(const QString &expected, QString &problem)
    {
        QStringList seen;
        for (;;) {
            const QString line = nextLine();
            if (line.isNull()) {
                problem = QStringLiteral("waited in vain for [%1] after [%2]; seen: [%3]")
                              .arg(expected, m_shown, seen.join(QStringLiteral("] [")));
                return false;
            }
            if (line == expected) {
                m_shown = line;
                return true;
            }
            seen << line;
            // The host prints the item whole, once a render is done, and
            // only when the line changes: the old line again (a print on
            // request) is all that may come before the expected one.
            if (line != m_shown) {
                problem = QStringLiteral("wanted [%1] after [%2], got [%3]").arg(expected, m_shown, line);
                return false;
            }
        }
    }

    QString shown() const { return m_shown; }

private:
    QString m_shown;
};

#define WAIT_FOR_LINE(host, expected)                                                                                  \
    do {                                                                                                               \
        QString problem_;                                                                                              \
        QVERIFY2((host).waitForLine((expected), problem_), qPrintable(problem_));                                      \
    } while (0)

using Run = ProgramRun;

Run runClockAlarm(const QStringList &arguments)
{
    return runProgram(QStringLiteral("clock-alarm"), arguments, TestBus::childEnvironment(true));
}

// Runs clock-alarm for a command that prints the alarm's (new) cookie.
long clockAlarmCookie(const QStringList &arguments)
{
    static const QRegularExpression cookieLine(QStringLiteral("^([0-9]+)\n$"));
    const Run run = runClockAlarm(arguments);
    const QRegularExpressionMatch match = cookieLine.match(run.out);
    if (run.code != 0 || !run.err.isEmpty() || !match.hasMatch()) {
        qWarning("clock-alarm %s: exit %d, stdout [%s], stderr [%s]", qPrintable(arguments.join(QLatin1Char(' '))),
                 run.code, qPrintable(run.out), qPrintable(run.err));
        return -1;
    }
    return match.captured(1).toLong();
}

// Writes an alarm as the clock application does, straight through the store.
long addThroughStore(const QTime &time, const QList<int> &days, const QString &title)
{
    Clock::ZtAlarmEvent alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setTitle(title);
    alarm.setSnooze(10);
    alarm.setSound(QStringLiteral("/usr/share/sounds/ring-tones/Clock alert 1.aac"));
    alarm.setAlarmTime(time);
    alarm.setRecurrence(days);
    alarm.setEnabled(true);
    // A one-shot whose time of day has passed rings tomorrow.
    if (days.isEmpty() && alarm.getTrigger() <= QDateTime::currentDateTime())
        alarm.setTrigger(alarm.getTrigger().addDays(1));
    Clock::ZtAlarm store;
    return store.add(alarm);
}

QString dayNames(const QList<int> &days)
{
    static const char *const names[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    if (days.isEmpty())
        return QStringLiteral("once");
    QStringList list;
    for (int day : days)
        list << QLatin1String(names[day]);
    return list.join(QLatin1Char(','));
}

} // namespace

class E2eAlarmsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startsWithoutAlarm_data();
    void startsWithoutAlarm();
    void followsOneAlarm_data();
    void followsOneAlarm();
    void showsTheEarliestAlarm();
    void dateFormFollowsTheLocale();
    void tapLaunchesTheClock();
    void tapWithoutBus();

private:
    QProcessEnvironment hostEnvironment() const;

    TestBus m_bus;
    TestKalendd m_kalendd;
    QTemporaryDir m_dir;
    QString m_localeFile;
};

void E2eAlarmsTest::initTestCase()
{
    REQUIRE_FAKE_CLOCK();
    // The store traces every call; what matters here is what the host prints.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.clock.debug=false"));
    QVERIFY(m_dir.isValid());
    m_localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    QVERIFY(FakeClock::set(QDateTime(wednesday, QTime(8, 0))));
    QVERIFY(m_bus.start());
    QVERIFY(m_kalendd.start(true));
}

void E2eAlarmsTest::init()
{
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
    QVERIFY(FakeClock::set(QDateTime(wednesday, QTime(8, 0))));
    // Every case starts from an empty store.
    Clock::ZtAlarm store;
    bool failed = true;
    const QList<long> cookies = store.query(failed);
    QVERIFY(!failed);
    for (long cookie : cookies)
        QVERIFY(store.remove(cookie));
}

QProcessEnvironment E2eAlarmsTest::hostEnvironment() const
{
    return TestBus::hostEnvironment(m_localeFile);
}

void E2eAlarmsTest::startsWithoutAlarm_data()
{
    QTest::addColumn<bool>("withDisabledAlarm");
    QTest::addRow("empty store") << false;
    QTest::addRow("only a switched-off alarm") << true;
}

void E2eAlarmsTest::startsWithoutAlarm()
{
    QFETCH(bool, withDisabledAlarm);
    if (withDisabledAlarm)
        QVERIFY(clockAlarmCookie({QStringLiteral("add"), QStringLiteral("17:00"), QStringLiteral("--off"), QStringLiteral("--title"), QStringLiteral("Off")}) >= 0);

    Host host(hostEnvironment());
    QVERIFY(host.start());
    QCOMPARE(host.nextLine(), noAlarmsLine());
    host.send("print");
    QCOMPARE(host.nextLine(), noAlarmsLine());
    host.send("quit");
    QCOMPARE(host.finish(), 0);
    QCOMPARE(host.restOfOutput(), QString());
}

void E2eAlarmsTest::followsOneAlarm_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QTime>("alarmTime");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<bool>("throughStore");
    // The lines the host prints after the alarm is stored, in order.
    QTest::addColumn<QStringList>("shown");

    const QList<int> once;
    QTest::addRow("nine hours ahead: time")
        << QTime(8, 0) << wednesday << QTime(17, 0) << once << false
        << QStringList{nextAlarmLine(clockTime("5:00", "PM"))};
    QTest::addRow("nine hours ahead, written by the store")
        << QTime(8, 0) << wednesday << QTime(17, 0) << once << true
        << QStringList{nextAlarmLine(clockTime("5:00", "PM"))};
    QTest::addRow("86340 s ahead: time at once")
        << QTime(8, 0) << wednesday << QTime(7, 59) << once << false
        << QStringList{nextAlarmLine(clockTime("7:59", "AM"))};
    QTest::addRow("86341 s ahead: date, a second later time")
        << QTime(8, 0, 59) << wednesday << QTime(8, 0) << once << false
        << QStringList{nextAlarmLine(QStringLiteral("Mar 5, 2026")), nextAlarmLine(clockTime("8:00", "AM"))};
    QTest::addRow("tomorrow 00:30 seen at 23:00: time")
        << QTime(23, 0) << wednesday << QTime(0, 30) << once << false
        << QStringList{nextAlarmLine(clockTime("12:30", "AM"))};
    QTest::addRow("weekly on Saturday, three days ahead: date")
        << QTime(8, 0) << wednesday << QTime(9, 0) << QList<int>{saturday} << false
        << QStringList{nextAlarmLine(QStringLiteral("Mar 7, 2026"))};
    QTest::addRow("weekly on Saturday, written by the store")
        << QTime(8, 0) << wednesday << QTime(9, 0) << QList<int>{saturday} << true
        << QStringList{nextAlarmLine(QStringLiteral("Mar 7, 2026"))};
}

// The host is only started; every later line comes from the alarms changing
// in the daemon, nothing else prompts it.
void E2eAlarmsTest::followsOneAlarm()
{
    QFETCH(QTime, now);
    QFETCH(QDate, today);
    QFETCH(QTime, alarmTime);
    QFETCH(QList<int>, days);
    QFETCH(bool, throughStore);
    QFETCH(QStringList, shown);

    QVERIFY(FakeClock::set(QDateTime(today, now)));
    Host host(hostEnvironment());
    QVERIFY(host.start());
    WAIT_FOR_LINE(host, noAlarmsLine());

    const QString time = alarmTime.toString(QStringLiteral("HH:mm"));
    long cookie = throughStore
        ? addThroughStore(alarmTime, days, QStringLiteral("Test"))
        : clockAlarmCookie({QStringLiteral("add"), time, QStringLiteral("--days"), dayNames(days), QStringLiteral("--title"), QStringLiteral("Test")});
    QVERIFY(cookie >= 0);
    for (const QString &line : shown)
        WAIT_FOR_LINE(host, line);

    cookie = clockAlarmCookie({QStringLiteral("off"), QString::number(cookie)});
    QVERIFY(cookie >= 0);
    WAIT_FOR_LINE(host, noAlarmsLine());

    // Back on, the item goes through the same forms again.
    cookie = clockAlarmCookie({QStringLiteral("on"), QString::number(cookie)});
    QVERIFY(cookie >= 0);
    for (const QString &line : shown)
        WAIT_FOR_LINE(host, line);

    const Run removed = runClockAlarm({QStringLiteral("remove"), QString::number(cookie)});
    QCOMPARE(removed.err, QString());
    QCOMPARE(removed.code, 0);
    WAIT_FOR_LINE(host, noAlarmsLine());

    host.send("quit");
    QCOMPARE(host.finish(), 0);
    QCOMPARE(host.restOfOutput(), QString());
}

void E2eAlarmsTest::showsTheEarliestAlarm()
{
    Host host(hostEnvironment());
    QVERIFY(host.start());
    WAIT_FOR_LINE(host, noAlarmsLine());

    const QString saturdayLine = nextAlarmLine(QStringLiteral("Mar 7, 2026"));
    const QString eveningLine = nextAlarmLine(clockTime("5:00", "PM"));
    const long weekly = addThroughStore(QTime(9, 0), {saturday}, QStringLiteral("Weekend"));
    QVERIFY(weekly >= 0);
    WAIT_FOR_LINE(host, saturdayLine);
    // An earlier alarm takes over, a switched-off even earlier one does not.
    const long evening = clockAlarmCookie({QStringLiteral("add"), QStringLiteral("17:00"), QStringLiteral("--title"), QStringLiteral("Evening")});
    QVERIFY(evening >= 0);
    WAIT_FOR_LINE(host, eveningLine);
    QVERIFY(clockAlarmCookie({QStringLiteral("add"), QStringLiteral("12:00"), QStringLiteral("--off"), QStringLiteral("--title"), QStringLiteral("Noon")}) >= 0);
    // Removing the evening alarm leaves the weekly one at the head.
    const Run removed = runClockAlarm({QStringLiteral("remove"), QString::number(evening)});
    QCOMPARE(removed.code, 0);
    WAIT_FOR_LINE(host, saturdayLine);

    Clock::ZtAlarm store;
    QVERIFY(store.remove(weekly));
    WAIT_FOR_LINE(host, noAlarmsLine());

    host.send("quit");
    QCOMPARE(host.finish(), 0);
    QCOMPARE(host.restOfOutput(), QString());
}

// A locale change re-renders the date form in the new language and keeps
// the day timer: the switch to the time form still comes.
void E2eAlarmsTest::dateFormFollowsTheLocale()
{
    QVERIFY(FakeClock::set(QDateTime(wednesday, QTime(8, 0, 45))));
    Host host(hostEnvironment());
    QVERIFY(host.start());
    WAIT_FOR_LINE(host, noAlarmsLine());

    // Tomorrow 08:00 is 86355 s ahead: fifteen seconds of date form.
    QVERIFY(clockAlarmCookie({QStringLiteral("add"), QStringLiteral("08:00"), QStringLiteral("--title"), QStringLiteral("Test")}) >= 0);
    WAIT_FOR_LINE(host, nextAlarmLine(QStringLiteral("Mar 5, 2026")));
    QVERIFY(writeLocaleSettings(m_localeFile, "fi_FI"));
    const QString finnishDate = host.nextLine();
    const QStringList fields = itemFields(finnishDate);
    QVERIFY2(fields.size() == 3 && fields[2] == QLatin1String("icon-m-status-menu-alarm")
                 && fields[1].endsWith(QLatin1String(" 5.3.2026")),
             qPrintable(finnishDate));
    // The time form in Finnish: 24-hour clock.
    const QString finnishTime = host.nextLine(30000);
    QCOMPARE(finnishTime, QString(finnishDate).replace(QLatin1String("5.3.2026"), QLatin1String("8.00")));

    host.send("quit");
    QCOMPARE(host.finish(), 0);
}

void E2eAlarmsTest::tapLaunchesTheClock()
{
    ChildProcess clock(TestBus::childEnvironment(true));
    QDBusServiceWatcher watcher(QLatin1String(clockService), QDBusConnection::sessionBus(),
                                QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
    QVERIFY(clock.start(testBinary(QStringLiteral("clock-alarm")), {QStringLiteral("serve")}));
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(clockService))
            || registered.wait(20000));

    Host host(hostEnvironment());
    QVERIFY(host.start());
    WAIT_FOR_LINE(host, noAlarmsLine());
    // Each tap sends its own launch request and closes the menu; the menu
    // can be opened and tapped again.
    const int taps = 2;
    for (int tap = 0; tap < taps; ++tap) {
        if (tap > 0)
            host.send("show");
        host.send("tap");
        WAIT_FOR_LINE(host, QStringLiteral("menu closed"));
        QCOMPARE(clock.nextLine(), QLatin1String(launchLine));
    }
    host.send("quit");
    QCOMPARE(host.finish(), 0);
    QCOMPARE(host.restOfOutput(), QString());
    QVERIFY2(!host.errors().contains(QLatin1String(noBusWarning)), "the host had a bus");

    // Nothing more came to the clock than one request per tap.
    clock.terminate();
    QCOMPARE(clock.finish(), 0);
    QCOMPARE(clock.restOfOutput(), QString());
}

void E2eAlarmsTest::tapWithoutBus()
{
    QProcessEnvironment env = hostEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-such-bus")));
    Host host(env);
    QVERIFY(host.start());
    // No daemon to ask: the item has no alarm to show.
    WAIT_FOR_LINE(host, noAlarmsLine());
    host.send("tap");
    WAIT_FOR_LINE(host, QStringLiteral("menu closed"));
    host.send("quit");
    QCOMPARE(host.finish(), 0);
    QCOMPARE(host.restOfOutput(), QString());

    const QStringList warnings =
        host.errors().split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(QLatin1String("Could not launch"));
    QCOMPARE(warnings, QStringList{QLatin1String(noBusWarning)});
}

QTEST_GUILESS_MAIN(E2eAlarmsTest)
#include "tst_e2e_alarms.moc"
