// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <contextproperty.h>
#include <contextprovider.h>
#include <testbus.h>

#include <QDBusConnection>
#include <QSignalSpy>
#include <QtTest>

// Runs with DBUS_SESSION_BUS_ADDRESS pointing at nothing.
class TestContextPropertyNoBus : public QObject
{
    Q_OBJECT

private slots:
    // Subscribing twice with no session bus must emit no valueChanged within 200 ms, and must
    // leave value() invalid, so value(42) falls back to the default it is given.
    void subscribeWithoutBus()
    {
        // The checks below only mean something if no bus is reachable, so the test asserts that
        // precondition first.
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        ContextProperty property(QStringLiteral("Alarm.Trigger"));
        QSignalSpy spy(&property, &ContextProperty::valueChanged);
        property.subscribe();
        // A second subscribe on an unconnected property must still emit nothing.
        property.subscribe();
        QTest::qWait(200);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!property.value().isValid());
        QCOMPARE(property.value(42), QVariant(42));
        property.unsubscribe();
    }

    // With no bus the provider is not registered and its errorString mentions "not connected", yet
    // setValue and value still work on the locally held value.
    void provideWithoutBus()
    {
        ContextProvider provider(QStringLiteral("Alarm.Trigger"));
        QVERIFY(!provider.isRegistered());
        QVERIFY2(provider.errorString().contains(QLatin1String("not connected")), qPrintable(provider.errorString()));
        // Still usable as a holder of the value.
        provider.setValue(QStringLiteral("x"));
        QCOMPARE(provider.value(), QVariant(QStringLiteral("x")));
    }

    // The publishing program, started with the test bus's child environment, is expected to exit
    // with code 1 and to name the session bus on stderr.
    void publishWithoutBus()
    {
        const ProgramRun run = runProgram(QStringLiteral("propwatcher-publish"), {QStringLiteral("Alarm.Trigger")},
                                          TestBus::childEnvironment());
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QLatin1String("session bus")), qPrintable(run.err));
    }
};

// A QCoreApplication is enough, since none of these tests need a GUI.
QTEST_GUILESS_MAIN(TestContextPropertyNoBus)
#include "tst_contextproperty_nobus.moc"
