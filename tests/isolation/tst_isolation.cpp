// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The suite runs beside an installed system without touching it: the
// private buses start nothing from the machine's or the user's service
// folders, and the tests' homes and buses are their own.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <testbus.h>

namespace {

// A .service file that starts a program leaving a mark and failing at once
// (a failure the bus answers at once, where a clean exit would keep the
// caller waiting for the name).
bool writeService(const QString &dir, const QString &name, const QString &mark)
{
    if (!QDir().mkpath(dir))
        return false;
    QFile file(QDir(dir).filePath(name + QStringLiteral(".service")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text = QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/sh -c 'touch \"%2\"; exit 3'\n").arg(name, mark);
    return file.write(text.toUtf8()) > 0;
}

} // namespace

class IsolationTest : public QObject
{
    Q_OBJECT

private slots:
    void testHomeIsItsOwn_data();
    void testHomeIsItsOwn();
    void noSessionBusOutsideTheTest();
    void busStartsOnlyItsOwnServices_data();
    void busStartsOnlyItsOwnServices();
    void busMovesTheUserFolders_data();
    void busMovesTheUserFolders();
};

void IsolationTest::testHomeIsItsOwn_data()
{
    QTest::addColumn<QByteArray>("variable");
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        QTest::addRow("%s", name) << QByteArray(name);
}

void IsolationTest::testHomeIsItsOwn()
{
    QFETCH(QByteArray, variable);
    const QString value = qEnvironmentVariable(variable.constData());
    QVERIFY2(!value.isEmpty(), variable.constData());
    const QString build = QFileInfo(QStringLiteral(TEST_BUILD_DIR)).absoluteFilePath() + QLatin1Char('/');
    QVERIFY2(QFileInfo(value).absoluteFilePath().startsWith(build), qPrintable(value));
    QVERIFY2(value.contains(QLatin1String("tst_isolation.home")), qPrintable(value));
}

void IsolationTest::noSessionBusOutsideTheTest()
{
    // Before a test starts a bus of its own, its session bus is none.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    QVERIFY(address.startsWith(QLatin1String("unix:path=")));
    QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("outside"));
    QVERIFY(!connection.isConnected());
    QDBusConnection::disconnectFromBus(QStringLiteral("outside"));
}

void IsolationTest::busStartsOnlyItsOwnServices_data()
{
    QTest::addColumn<bool>("withServiceDir");
    QTest::addRow("bus without services") << false;
    QTest::addRow("bus with a service folder") << true;
}

void IsolationTest::busStartsOnlyItsOwnServices()
{
    QFETCH(bool, withServiceDir);

    // An "installed" time daemon in every folder where a session bus of the
    // machine looks: the system's data folders and the user's.
    QTemporaryDir planted;
    QVERIFY(planted.isValid());
    const QString installedMark = planted.filePath(QStringLiteral("installed-started"));
    const QString daemonName = QStringLiteral("org.dravo.kalend");
    QVERIFY(writeService(planted.filePath(QStringLiteral("system/dbus-1/services")), daemonName, installedMark));
    QVERIFY(writeService(planted.filePath(QStringLiteral("user/dbus-1/services")), daemonName, installedMark));
    const QByteArray oldDataDirs = qgetenv("XDG_DATA_DIRS");
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_DIRS", planted.filePath(QStringLiteral("system")).toUtf8());
    qputenv("XDG_DATA_HOME", planted.filePath(QStringLiteral("user")).toUtf8());

    const QString ownMark = planted.filePath(QStringLiteral("own-started"));
    const QString ownName = QStringLiteral("com.tarvik.clock");
    const QString ownServices = planted.filePath(QStringLiteral("own"));
    QVERIFY(writeService(ownServices, ownName, ownMark));

    TestBus bus;
    const bool started = withServiceDir ? bus.startWithServices(ownServices) : bus.start();
    qputenv("XDG_DATA_DIRS", oldDataDirs);
    qputenv("XDG_DATA_HOME", oldDataHome);
    QVERIFY(started);

    const QString connectionName = QStringLiteral("isolation");
    {
        QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), connectionName);
        QVERIFY(connection.isConnected());
        const QDBusReply<void> installed = connection.interface()->startService(daemonName);
        QVERIFY(!installed.isValid());
        QCOMPARE(installed.error().type(), QDBusError::ServiceUnknown);

        const QDBusReply<void> own = connection.interface()->startService(ownName);
        // The program ends without taking its name: the start fails either
        // way, but only a bus that knows the folder runs it.
        QVERIFY(!own.isValid());
        if (withServiceDir)
            QVERIFY2(own.error().type() != QDBusError::ServiceUnknown, qPrintable(own.error().message()));
        else
            QCOMPARE(own.error().type(), QDBusError::ServiceUnknown);
    }
    QDBusConnection::disconnectFromBus(connectionName);
    bus.stop();
    QVERIFY(!QFileInfo::exists(installedMark));
    QCOMPARE(QFileInfo::exists(ownMark), withServiceDir);
}

void IsolationTest::busMovesTheUserFolders_data()
{
    QTest::addColumn<QByteArray>("variable");
    for (const char *name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME"})
        QTest::addRow("%s", name) << QByteArray(name);
}

void IsolationTest::busMovesTheUserFolders()
{
    QFETCH(QByteArray, variable);
    const QByteArray before = qgetenv(variable.constData());
    TestBus bus;
    QVERIFY(bus.start());
    const QString value = qEnvironmentVariable(variable.constData());
    QVERIFY2(value.startsWith(bus.directory()), qPrintable(value));
    QVERIFY(value.toUtf8() != before);
}

QTEST_GUILESS_MAIN(IsolationTest)
#include "tst_isolation.moc"
