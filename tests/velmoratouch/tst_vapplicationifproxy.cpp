// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QtTest>

#include <testbus.h>
#include <vapplicationifproxy.h>

// The application side: what a launchable application exports.
class FakeApplication : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velmora.Application")
public:
    // One entry per launch call, in the order the calls arrived; the call with no arguments adds
    // an empty list.
    QList<QStringList> launches;

public slots:
    // Both overloads are exported under the one method name launch, told apart by their D-Bus
    // signatures.
    void launch() { launches << QStringList(); emit launched(); }
    void launch(const QStringList &parameters) { launches << parameters; emit launched(); }

signals:
    void launched();
};

class VApplicationIfProxyTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void launchReachesTheApplication();
    void launchOfMissingApplicationFailsLater();

private:
    TestBus m_bus;
};

void VApplicationIfProxyTest::initTestCase()
{
    QVERIFY(m_bus.start());
}

void VApplicationIfProxyTest::launchReachesTheApplication()
{
    // The application sits on a connection of its own, as in another process.
    QDBusConnection appBus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("app"));
    QVERIFY(appBus.isConnected());
    FakeApplication app;
    // ExportAllSlots exports both launch overloads under the interface named in the class's
    // Q_CLASSINFO.
    QVERIFY(appBus.registerObject(QStringLiteral("/com/velmora/Application"), &app,
                                  QDBusConnection::ExportAllSlots));
    // The name the proxy below is built with; without it the call could not reach this object.
    QVERIFY(appBus.registerService(QStringLiteral("com.example.fakeapp")));

    // Only the service name is given: the path and the interface checked below come from the proxy
    // itself.
    VApplicationIfProxy proxy(QStringLiteral("com.example.fakeapp"), this);
    QCOMPARE(proxy.parent(), this);
    QVERIFY(proxy.connection().isConnected());
    QCOMPARE(proxy.service(), QStringLiteral("com.example.fakeapp"));
    QCOMPARE(proxy.path(), QStringLiteral("/com/velmora/Application"));
    QCOMPARE(proxy.interface(), QStringLiteral("com.velmora.Application"));

    QSignalSpy launched(&app, &FakeApplication::launched);
    proxy.launch();
    // The first launch is taken in before the second is sent, so the list below can be compared in
    // a fixed order.
    QVERIFY(launched.wait(10000));
    proxy.launch({QStringLiteral("--alarms")});
    QTRY_COMPARE_WITH_TIMEOUT(launched.count(), 2, 10000);
    QCOMPARE(app.launches, (QList<QStringList>{QStringList(), QStringList{QStringLiteral("--alarms")}}));

    // The name and the named connection are given back, so neither lasts beyond this test.
    appBus.unregisterService(QStringLiteral("com.example.fakeapp"));
    QDBusConnection::disconnectFromBus(QStringLiteral("app"));
}

void VApplicationIfProxyTest::launchOfMissingApplicationFailsLater()
{
    // Nobody owns the name: making the proxy and calling launch() still
    // return at once, and the failure shows in the reply only.
    VApplicationIfProxy proxy(QStringLiteral("com.example.nobody"));
    // The pending reply is the only place the missing service shows; waitForFinished blocks until
    // the bus has answered.
    QDBusPendingReply<> reply = proxy.launch();
    reply.waitForFinished();
    QVERIFY(reply.isError());
    QCOMPARE(reply.error().type(), QDBusError::ServiceUnknown);
}

QTEST_GUILESS_MAIN(VApplicationIfProxyTest)
#include "tst_vapplicationifproxy.moc"
