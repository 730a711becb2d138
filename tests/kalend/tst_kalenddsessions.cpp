// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Two sessions of one user, each with its own bus, and one store: one
// daemon serves it at a time, the second says which one does, and every
// daemon ends with the session bus it serves, so that none is left behind.

#include "kalendevent.h"
#include "kalendtestpatterns.h"
#include "testbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString daemonName = QStringLiteral("org.dravo.kalend");
const QString daemonPath = QStringLiteral("/org/dravo/kalend");

QProcessEnvironment sessionEnvironment(const TestBus &bus)
{
    QProcessEnvironment env = TestBus::childEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), bus.directory());
    return env;
}

// The session's daemon owns its name on that session's bus.
bool waitForName(const QDBusConnection &bus, const QString &name, ChildProcess &process)
{
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && process.isRunning()) {
        if (bus.interface()->isServiceRegistered(name))
            return true;
        QThread::msleep(10);
    }
    return false;
}

QDBusMessage call(const QDBusConnection &bus, const QString &method, const QVariantList &args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(daemonName, daemonPath, daemonName, method);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, 20000);
}

QList<uint> cookiesOn(const QDBusConnection &bus)
{
    QList<uint> result;
    const QDBusMessage reply = call(bus, QStringLiteral("query"), {QVariantMap()});
    for (const QVariant &v : qdbus_cast<QVariantList>(reply.arguments().value(0)))
        result.append(v.toUInt());
    return result;
}

uint addOn(const QDBusConnection &bus, const QString &title)
{
    const QDBusMessage reply = call(bus, QStringLiteral("add_event"), {clockAlarm(title, 7, 30).dbus_output("test")});
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0;
}

} // namespace

class TestKalenddSessions : public QObject
{
    Q_OBJECT
private slots:
    void oneDaemonPerStore();
    void serviceEndsWithItsBus_data();
    void serviceEndsWithItsBus();
};

void TestKalenddSessions::oneDaemonPerStore()
{
    TestBus first;
    TestBus second;
    QVERIFY(first.start());
    QVERIFY(second.start());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList args{QStringLiteral("--state"), dir.filePath(QStringLiteral("events.db"))};
    QDBusConnection busA = QDBusConnection::connectToBus(first.address(), QStringLiteral("session A"));
    QDBusConnection busB = QDBusConnection::connectToBus(second.address(), QStringLiteral("session B"));
    QVERIFY(busA.isConnected() && busB.isConnected());

    ChildProcess daemonA(sessionEnvironment(first));
    QVERIFY(daemonA.start(TestKalendd::binary(), args));
    QVERIFY(waitForName(busA, daemonName, daemonA));
    QCOMPARE(addOn(busA, QStringLiteral("Morning")), 1u);
    const QString ownerA = busA.interface()->serviceOwner(daemonName).value();
    QVERIFY(ownerA.startsWith(QLatin1Char(':')));

    // The second session's daemon refuses the store and names the first.
    const ProgramRun refused = runProgram(QStringLiteral("kalendd"), args, sessionEnvironment(second));
    QCOMPARE(refused.code, 1);
    const QString expected = QStringLiteral("another kalendd serves this store: pid %1, bus name %2 on the bus %3")
                                 .arg(daemonA.process().processId())
                                 .arg(ownerA, first.address());
    QVERIFY2(refused.err.contains(expected), qPrintable(refused.err));
    QVERIFY(!busB.interface()->isServiceRegistered(daemonName));
    QCOMPARE(cookiesOn(busA), QList<uint>{1});

    // The first session ends: its daemon with it, which frees the store.
    first.stop();
    QCOMPARE(daemonA.finish(), 0);
    QVERIFY2(daemonA.errors().contains(QStringLiteral("kalendd: the session bus has gone; ending")),
             qPrintable(daemonA.errors()));

    // Nothing lost, no cookie handed out twice.
    ChildProcess daemonB(sessionEnvironment(second));
    QVERIFY(daemonB.start(TestKalendd::binary(), args));
    QVERIFY(waitForName(busB, daemonName, daemonB));
    QCOMPARE(cookiesOn(busB), QList<uint>{1});
    QCOMPARE(addOn(busB, QStringLiteral("Evening")), 2u);

    // A killed daemon holds nothing: the kernel drops its lock.
    daemonB.process().kill();
    QVERIFY(daemonB.process().waitForFinished(20000));
    QTRY_VERIFY_WITH_TIMEOUT(!busB.interface()->isServiceRegistered(daemonName), 20000);
    ChildProcess daemonC(sessionEnvironment(second));
    QVERIFY(daemonC.start(TestKalendd::binary(), args));
    QVERIFY(waitForName(busB, daemonName, daemonC));
    QCOMPARE(cookiesOn(busB), (QList<uint>{1, 2}));

    second.stop();
    QCOMPARE(daemonC.finish(), 0);
}

void TestKalenddSessions::serviceEndsWithItsBus_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("lastName");
    // The last name each takes as it starts: the daemon publishes
    // "Alarm.Trigger" after it owns its own.
    QTest::addRow("the time daemon") << "kalendd" << QStringList{QStringLiteral("--memory")}
                                     << "com.velmora.Property.Alarm.Trigger";
    QTest::addRow("the clock's service") << "clock-alarm" << QStringList{QStringLiteral("serve")} << "com.tarvik.clock";
    QTest::addRow("the clock") << "clock" << QStringList{QStringLiteral("--service")} << "com.tarvik.clock";
}

// A service started for a session, by hand or by the bus, ends when that
// session's bus goes, with a line that says why: also when the bus goes
// between its last name and its event loop.
void TestKalenddSessions::serviceEndsWithItsBus()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, lastName);

    TestBus session;
    QVERIFY(session.start());
    const QString connectionName = QStringLiteral("session of ") + QString::fromLatin1(QTest::currentDataTag());
    QDBusConnection bus = QDBusConnection::connectToBus(session.address(), connectionName);
    QVERIFY(bus.isConnected());
    ChildProcess service(sessionEnvironment(session));
    QVERIFY(service.start(testBinary(program), args));
    QVERIFY(waitForName(bus, lastName, service));

    session.stop();
    const int status = service.finish();
    const QString errors = service.errors();
    QDBusConnection::disconnectFromBus(connectionName);
    QVERIFY2(status == 0, qPrintable(QStringLiteral("exit status %1: %2").arg(status).arg(errors)));
    QVERIFY2(errors.contains(program + QStringLiteral(": the session bus has gone; ending")), qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestKalenddSessions)
#include "tst_kalenddsessions.moc"
