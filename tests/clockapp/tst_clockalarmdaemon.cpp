// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// What clock-alarm tells a person when the time daemon does not do what was
// asked: no session bus, no daemon, a change refused with the daemon's
// reason, a change whose answer was lost, and the daemon's notes about a
// store it set aside.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QtTest>

#include "fakekalend.h"
#include "testbus.h"

namespace {

ProgramRun runClockAlarm(const QStringList &args, const QProcessEnvironment &env = TestBus::childEnvironment())
{
    return runProgram(QStringLiteral("clock-alarm"), args, env);
}

QString describe(const ProgramRun &run)
{
    return QStringLiteral("exit %1, stdout [%2], stderr [%3]").arg(run.code).arg(run.out, run.err);
}

} // namespace

class ClockAlarmDaemonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noSessionBus_data();
    void noSessionBus();
    void noDaemon();
    void refusalSaysWhy();
    void lostAnswer_data();
    void lostAnswer();
    void listShowsWhatWasSetAside();
    void daemonEndingAtStart();

private:
    TestBus m_bus;
};

void ClockAlarmDaemonTest::initTestCase()
{
    QVERIFY(m_bus.start());
}

void ClockAlarmDaemonTest::noSessionBus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("addressSet");
    QTest::addRow("list, no address") << QStringList{QStringLiteral("list")} << false;
    QTest::addRow("list, a bus that is gone") << QStringList{QStringLiteral("list")} << true;
    QTest::addRow("add") << QStringList{QStringLiteral("add"), QStringLiteral("07:00")} << true;
    QTest::addRow("remove") << QStringList{QStringLiteral("remove"), QStringLiteral("1")} << true;
}

// Without a session bus the daemon is not the problem: the message says
// what is missing and how to run clock-alarm so that it is there.
void ClockAlarmDaemonTest::noSessionBus()
{
    QFETCH(QStringList, args);
    QFETCH(bool, addressSet);
    QProcessEnvironment env = TestBus::childEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Without an address libdbus looks for the bus in the runtime folder
    // (where the test's own bus is) and for an X11 session's bus.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("DISPLAY"));
    if (addressSet)
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/clock-alarm/bus"));
    const ProgramRun run = runClockAlarm(args, env);
    QVERIFY2(run.code == 1 && run.out.isEmpty(), qPrintable(describe(run)));
    QVERIFY2(run.err.startsWith(QStringLiteral("clock-alarm: no session bus (")), qPrintable(run.err));
    QVERIFY2(run.err.endsWith(QStringLiteral("or in a session of its own with dbus-run-session -- clock-alarm ...\n")),
             qPrintable(run.err));
    QVERIFY(!run.err.contains(QStringLiteral("kalendd running")));
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
}

// A bus without the daemon and unable to start it.
void ClockAlarmDaemonTest::noDaemon()
{
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.dravo.kalend")));
    for (const QStringList &args : QList<QStringList>{{QStringLiteral("list")}, {QStringLiteral("add"), QStringLiteral("07:00")}}) {
        const ProgramRun run = runClockAlarm(args);
        QVERIFY2(run.code == 1 && run.out.isEmpty(), qPrintable(describe(run)));
        QVERIFY2(run.err.startsWith(QStringLiteral("clock-alarm: the time daemon kalendd is not running and the session "
                                                   "bus cannot start it (")),
                 qPrintable(run.err));
        QVERIFY2(run.err.endsWith(QStringLiteral("start it with \"kalendd &\", or install its package so that the bus "
                                                 "starts it\n")),
                 qPrintable(run.err));
    }
}

// A change the daemon refuses names the daemon's reason.
void ClockAlarmDaemonTest::refusalSaysWhy()
{
    TestKalendd daemon({QStringLiteral("--max-events-per-user"), QStringLiteral("1")});
    QVERIFY(daemon.start());
    const ProgramRun first = runClockAlarm({QStringLiteral("add"), QStringLiteral("07:00")});
    QVERIFY2(first.code == 0, qPrintable(describe(first)));
    const ProgramRun second = runClockAlarm({QStringLiteral("add"), QStringLiteral("08:00")});
    QCOMPARE(second.code, 1);
    QCOMPARE(second.err, QStringLiteral("clock-alarm: the time daemon did not store the alarm: A user stores at most 1 "
                                        "events; cancel some first\n"));
    QVERIFY(second.out.isEmpty());
}

void ClockAlarmDaemonTest::lostAnswer_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("message");
    QTest::addRow("add") << QStringList{QStringLiteral("add"), QStringLiteral("07:00")} << "add_event"
                         << "clock-alarm: the time daemon ended before it answered: the alarm may have been stored; "
                            "see clock-alarm list\n";
    QTest::addRow("remove") << QStringList{QStringLiteral("remove"), QStringLiteral("4")} << "cancel"
                            << "clock-alarm: the time daemon ended before it answered: alarm 4 may have been removed; "
                               "see clock-alarm list\n";
    // Asked again, a snooze would come on top of the first.
    QTest::addRow("snooze") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("30")}
                            << "snooze"
                            << "clock-alarm: the time daemon ended before it answered: alarm 4 may have been snoozed; "
                               "see clock-alarm list\n";
    QTest::addRow("dismiss") << QStringList{QStringLiteral("dismiss"), QStringLiteral("4")} << "dismiss"
                             << "clock-alarm: the time daemon ended before it answered: alarm 4 may have been "
                                "dismissed; see clock-alarm list\n";
    QTest::addRow("skip") << QStringList{QStringLiteral("skip"), QStringLiteral("4")} << "skip"
                          << "clock-alarm: the time daemon ended before it answered: the next ring of alarm 4 may "
                             "have been skipped; see clock-alarm list\n";
    QTest::addRow("unskip") << QStringList{QStringLiteral("unskip"), QStringLiteral("4")} << "cancel_skip"
                            << "clock-alarm: the time daemon ended before it answered: the skip of alarm 4 may have "
                               "been taken back; see clock-alarm list\n";
    QTest::addRow("unsnooze") << QStringList{QStringLiteral("unsnooze"), QStringLiteral("4")} << "cancel_snooze"
                              << "clock-alarm: the time daemon ended before it answered: the snooze of alarm 4 may "
                                 "have been taken back; see clock-alarm list\n";
}

// The daemon got the change and ended before its answer went out (killed
// after it committed): the change may well be kept, so clock-alarm says so
// instead of reporting a failure that a person would retry. The ring
// requests are changes too.
void ClockAlarmDaemonTest::lostAnswer()
{
    QFETCH(QStringList, args);
    QFETCH(QString, method);
    QFETCH(QString, message);

    FakeKalendService service;
    QVERIFY(service.start());
    service.daemon().setQueryAnswer({4u});
    service.daemon().setEndAfterChange(true);
    // Snoozed, and skipping a later ring: there is something to take back.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    service.daemon().setRingState({{QStringLiteral("state"), QStringLiteral("snoozed")},
                                   {QStringLiteral("until"), now + 3600},
                                   {QStringLiteral("skip"), now + 2 * 86400}});

    const ProgramRun run = runClockAlarm(args);
    QCOMPARE(run.code, 1);
    QCOMPARE(run.err, message);
    QVERIFY(run.out.isEmpty());
    const QList<FakeKalend::Call> calls = service.daemon().calls();
    QVERIFY(!calls.isEmpty());
    QCOMPARE(calls.last().method, method);
}

// A store the daemon set aside at start shows as a note under the list.
void ClockAlarmDaemonTest::listShowsWhatWasSetAside()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString store = dir.filePath(QStringLiteral("events.db"));
    QFile file(store);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray("\x13\x37 not a store\n", 16)) == 16);
    file.close();

    TestKalendd daemon({QStringLiteral("--state"), store});
    QVERIFY(daemon.start());
    const ProgramRun run = runClockAlarm({QStringLiteral("list")});
    QVERIFY2(run.code == 0, qPrintable(describe(run)));
    QCOMPARE(run.out, QStringLiteral("no alarms\n"));
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("events.db.set-aside-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("clock-alarm: note from kalendd: The store \"") + store
                                + QStringLiteral("\" held what this daemon cannot take")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(dir.filePath(aside.first())), qPrintable(run.err));
}

// A daemon that the bus starts but that ends at once (a store it cannot
// use): every command says so, the ring commands too, and none calls it a
// refusal of the daemon's.
void ClockAlarmDaemonTest::daemonEndingAtStart()
{
    QTemporaryDir services;
    QVERIFY(services.isValid());
    QFile file(services.filePath(QStringLiteral("org.dravo.kalend.service")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[D-BUS Service]\nName=org.dravo.kalend\nExec=/bin/false\n");
    file.close();
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    TestBus failing;
    QVERIFY(failing.startWithServices(services.path()));
    const QProcessEnvironment env = TestBus::childEnvironment();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("XDG_DATA_HOME", data);

    const QList<QStringList> commands = {{QStringLiteral("list")},
                                         {QStringLiteral("snooze"), QStringLiteral("1")},
                                         {QStringLiteral("dismiss"), QStringLiteral("1")},
                                         {QStringLiteral("skip"), QStringLiteral("1")},
                                         {QStringLiteral("unskip"), QStringLiteral("1")},
                                         {QStringLiteral("unsnooze"), QStringLiteral("1")}};
    for (const QStringList &args : commands) {
        const ProgramRun run = runClockAlarm(args, env);
        QVERIFY2(run.code == 1 && run.out.isEmpty(), qPrintable(args.join(QLatin1Char(' ')) + QLatin1Char(' ') + describe(run)));
        QVERIFY2(run.err.startsWith(QStringLiteral("clock-alarm: the time daemon kalendd ended as soon as the session "
                                                   "bus started it (")),
                 qPrintable(args.join(QLatin1Char(' ')) + QLatin1Char(' ') + run.err));
    }
}

QTEST_GUILESS_MAIN(ClockAlarmDaemonTest)
#include "tst_clockalarmdaemon.moc"
