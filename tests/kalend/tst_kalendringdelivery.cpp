// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Handing rings to applications over a private bus: by the application's
// bus name, starting it by activation when it is not running, and a ring
// nobody takes reported as not delivered, never lost without a word.

#include "busringdelivery.h"
#include "fakeringapp.h"
#include "testbus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using Dravo::Kalend::BusRingDelivery;

namespace {

// One report from a delivery. text holds the application for a delivered ring and the reason for
// an undelivered one.
struct Outcome
{
    quint32 cookie = 0;
    qint64 ringId = 0;
    QString text;
};

// Records what a delivery reports.
struct Reports
{
    QList<Outcome> delivered;
    QList<Outcome> undelivered;

    // Installs both callbacks on the delivery. They capture this, so each report lands in this
    // object's lists in the order it arrives.
    void watch(BusRingDelivery &delivery)
    {
        delivery.delivered = [this](quint32 cookie, qint64 ringId, const QString &application) {
            delivered.append({cookie, ringId, application});
        };
        delivery.undelivered = [this](quint32 cookie, qint64 ringId, const QString &reason) {
            undelivered.append({cookie, ringId, reason});
        };
    }
};

// A null application leaves APPLICATION out of the map altogether, which is the "no application"
// case. TITLE is always present.
QVariantMap attributesFor(const QString &application, const QString &title = QStringLiteral("Wake up"))
{
    QVariantMap map;
    if (!application.isNull())
        map.insert(QStringLiteral("APPLICATION"), application);
    map.insert(QStringLiteral("TITLE"), title);
    return map;
}

const qint64 due = 1772602200; // 2026-03-04 07:30 in Helsinki

} // namespace

class TestRingDelivery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void busNames_data();
    void busNames();
    void stopNeverStartsTheApplication();
    void ringReachesRunningApplication();
    void ringStartsApplicationByActivation();
    void unansweredRingIsUndelivered();
    void nobodyToHandTo_data();
    void nobodyToHandTo();

private:
    // One bus for the whole test (the process has one session bus), which
    // starts the fake application on demand from a folder of its own.
    QTemporaryDir m_services;
    TestBus m_bus;
    // The activated application appends one "ring COOKIE DUE TITLE" line per ring to this log.
    QString m_log;
};

void TestRingDelivery::initTestCase()
{
    QVERIFY(m_services.isValid());
    m_log = m_services.filePath(QStringLiteral("calls.log"));
    // Only this name gets a service file, so the bus cannot start any other name that has no
    // owner.
    const QString name = QStringLiteral("org.example.Activated");
    QFile service(m_services.filePath(name + QStringLiteral(".service")));
    QVERIFY(service.open(QIODevice::WriteOnly));
    service.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %1 %3\n")
                      .arg(name, testBinary(QStringLiteral("fake-ring-app")), m_log)
                      .toUtf8());
    service.close();
    QVERIFY(m_bus.startWithServices(m_services.path()));
}

void TestRingDelivery::busNames_data()
{
    // Each row gives an application attribute and the bus name it resolves to, or a null string
    // when it is refused. "clock" is the only short name known, and well-formed bus names pass
    // unchanged. Unique names, empty elements, elements starting with a digit, spaces, slashes and
    // wrong case are refused.
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("busName");

    QTest::addRow("the clock") << QStringLiteral("clock") << QStringLiteral("com.tarvik.clock");
    QTest::addRow("a bus name") << QStringLiteral("org.example.Calendar") << QStringLiteral("org.example.Calendar");
    QTest::addRow("dashes and digits") << QStringLiteral("org.example-2.app_1") << QStringLiteral("org.example-2.app_1");
    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("unknown short name") << QStringLiteral("calendar") << QString();
    QTest::addRow("case matters") << QStringLiteral("Clock") << QString();
    QTest::addRow("unique name") << QStringLiteral(":1.42") << QString();
    QTest::addRow("empty element") << QStringLiteral("org..example") << QString();
    QTest::addRow("element starts with a digit") << QStringLiteral("org.2example") << QString();
    QTest::addRow("a space") << QStringLiteral("org.example app") << QString();
    QTest::addRow("a slash") << QStringLiteral("org/example") << QString();
    // "a." plus 253 letters is 255 characters, the longest bus name D-Bus allows. One more letter
    // makes 256, which is refused.
    QTest::addRow("255 characters") << (QStringLiteral("a.") + QString(253, QLatin1Char('b')))
                                    << (QStringLiteral("a.") + QString(253, QLatin1Char('b')));
    QTest::addRow("256 characters") << (QStringLiteral("a.") + QString(254, QLatin1Char('b'))) << QString();
}

void TestRingDelivery::busNames()
{
    QFETCH(QString, application);
    QFETCH(QString, busName);
    // QString compares null and empty as equal, so the refused rows accept either result.
    QCOMPARE(BusRingDelivery::busNameOf(application), busName);
}

void TestRingDelivery::stopNeverStartsTheApplication()
{
    // Only built, never sent, so its fields can be checked directly.
    const QDBusMessage message = BusRingDelivery::stopMessage(QStringLiteral("com.tarvik.clock"), 12,
                                                              QStringLiteral("snoozed"));
    QCOMPARE(message.type(), QDBusMessage::MethodCallMessage);
    QCOMPARE(message.service(), QStringLiteral("com.tarvik.clock"));
    QCOMPARE(message.path(), QStringLiteral("/org/dravo/kalend/Client"));
    QCOMPARE(message.interface(), QStringLiteral("org.dravo.kalend.Client"));
    QCOMPARE(message.member(), QStringLiteral("stop"));
    QCOMPARE(message.arguments(), QVariantList({12u, QStringLiteral("snoozed")}));
    // The cookie must be a 32-bit unsigned value and not an int that merely compares equal, so
    // that the call's D-Bus signature matches.
    QCOMPARE(message.arguments().at(0).userType(), int(QMetaType::UInt));
    // With auto-start off, stopping a ring never makes the bus launch an application that is not
    // running.
    QVERIFY(!message.autoStartService());
}

void TestRingDelivery::ringReachesRunningApplication()
{
    // A second connection to the same bus plays the application. The delivery sends over the
    // session bus, so the call really crosses the bus.
    QDBusConnection appConnection = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("app"));
    FakeRingApp app;
    QVERIFY(app.serve(appConnection, QStringLiteral("org.example.RingTest")));

    BusRingDelivery delivery(QDBusConnection::sessionBus());
    Reports reports;
    reports.watch(delivery);
    delivery.ring(5, 100, attributesFor(QStringLiteral("org.example.RingTest")), due);
    // The answer comes back through the event loop, hence QTRY instead of an immediate check.
    QTRY_COMPARE(reports.delivered.size(), 1);
    QCOMPARE(reports.delivered.at(0).cookie, 5u);
    QCOMPARE(reports.delivered.at(0).ringId, 100);
    // For a delivered ring, the report carries the application's bus name.
    QCOMPARE(reports.delivered.at(0).text, QStringLiteral("org.example.RingTest"));
    QVERIFY(reports.undelivered.isEmpty());
    QCOMPARE(app.calls().size(), 1);
    const FakeRingApp::Call ring = app.calls().at(0);
    QCOMPARE(ring.method, QStringLiteral("ring"));
    QCOMPARE(ring.cookie, 5u);
    QCOMPARE(ring.due, due);
    QCOMPARE(ring.attributes.value(QStringLiteral("TITLE")).toString(), QStringLiteral("Wake up"));

    delivery.stop(5, attributesFor(QStringLiteral("org.example.RingTest")), QStringLiteral("dismissed"));
    QTRY_COMPARE(app.calls().size(), 2);
    QCOMPARE(app.calls().at(1).method, QStringLiteral("stop"));
    QCOMPARE(app.calls().at(1).cookie, 5u);
    QCOMPARE(app.calls().at(1).state, QStringLiteral("dismissed"));
    // Closing the connection frees the name for later slots.
    QDBusConnection::disconnectFromBus(QStringLiteral("app"));
}

void TestRingDelivery::ringStartsApplicationByActivation()
{
    const QString name = QStringLiteral("org.example.Activated");
    QDBusConnection connection = QDBusConnection::sessionBus();
    // The name must be unowned, so the only way to reach it is activation.
    QVERIFY(!connection.interface()->isServiceRegistered(name).value());

    BusRingDelivery delivery(connection);
    Reports reports;
    reports.watch(delivery);
    delivery.ring(9, 200, attributesFor(name, QStringLiteral("Tennis")), due);
    // Waits for either report, so that a failure prints the undelivered reason instead of only
    // timing out.
    QTRY_COMPARE_WITH_TIMEOUT(reports.delivered.size() + reports.undelivered.size(), 1, 30000);
    QVERIFY2(reports.undelivered.isEmpty(), qPrintable(reports.undelivered.value(0).text));
    QCOMPARE(reports.delivered.at(0).cookie, 9u);

    QFile calls(m_log);
    QVERIFY(calls.open(QIODevice::ReadOnly));
    // Exactly one line shows that a single ring reached the started process.
    QCOMPARE(QString::fromUtf8(calls.readAll()), QStringLiteral("ring 9 %1 Tennis\n").arg(due));

    // The application ends with the test's bus.
    const QDBusReply<uint> pid = connection.interface()->servicePid(name);
    QVERIFY(pid.isValid());
    QCOMPARE(::kill(pid_t(pid.value()), SIGTERM), 0);
}

void TestRingDelivery::unansweredRingIsUndelivered()
{
    QDBusConnection appConnection = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("hung"));
    FakeRingApp app;
    // From here the fake keeps taking calls but never answers them.
    app.holdAnswers(true);
    QVERIFY(app.serve(appConnection, QStringLiteral("org.example.Hung")));

    // The time given is short here so that the test does not wait long;
    // the daemon gives seconds.
    BusRingDelivery delivery(QDBusConnection::sessionBus(), 300);
    Reports reports;
    reports.watch(delivery);
    delivery.ring(3, 300, attributesFor(QStringLiteral("org.example.Hung")), due);
    QTRY_COMPARE(reports.undelivered.size(), 1);
    QVERIFY(reports.delivered.isEmpty());
    // One call did reach the application, so the ring counts as undelivered only because no answer
    // came in time.
    QCOMPARE(app.calls().size(), 1);
    QCOMPARE(reports.undelivered.at(0).cookie, 3u);
    QCOMPARE(reports.undelivered.at(0).ringId, 300);
    // The reason starts with the name and "did not take it: ", then goes on with the bus error's
    // text.
    QVERIFY2(reports.undelivered.at(0).text.startsWith(QStringLiteral("org.example.Hung did not take it: ")),
             qPrintable(reports.undelivered.at(0).text));
    QDBusConnection::disconnectFromBus(QStringLiteral("hung"));
}

void TestRingDelivery::nobodyToHandTo_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("reason");

    // The expected start of each reason. The third row fixes only the start, because the rest
    // comes from the bus error for a name with no owner and no service file.
    QTest::addRow("no application") << QString() << QStringLiteral("it names no application");
    QTest::addRow("no bus name") << QStringLiteral("calendar")
                                 << QStringLiteral("its application \"calendar\" is no bus name");
    QTest::addRow("nobody owns the name, nothing to start")
        << QStringLiteral("org.example.Nobody") << QStringLiteral("org.example.Nobody did not take it: ");
}

void TestRingDelivery::nobodyToHandTo()
{
    QFETCH(QString, application);
    QFETCH(QString, reason);

    BusRingDelivery delivery(QDBusConnection::sessionBus());
    Reports reports;
    reports.watch(delivery);
    delivery.ring(4, 400, attributesFor(application), due);
    // Reported later, never from within the call.
    QVERIFY(reports.undelivered.isEmpty());
    QTRY_COMPARE(reports.undelivered.size(), 1);
    QVERIFY(reports.delivered.isEmpty());
    QCOMPARE(reports.undelivered.at(0).cookie, 4u);
    QCOMPARE(reports.undelivered.at(0).ringId, 400);
    // startsWith also covers the first two rows, whose reasons are given in full.
    QVERIFY2(reports.undelivered.at(0).text.startsWith(reason), qPrintable(reports.undelivered.at(0).text));
}

QTEST_GUILESS_MAIN(TestRingDelivery)
#include "tst_kalendringdelivery.moc"
