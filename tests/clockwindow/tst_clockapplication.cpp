// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The clock's application object on a private bus: it owns its name, a
// launch shows its window and a later one raises the same window.

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "alarmwindow.h"
#include "application.h"
#include "testbus.h"
#include "vapplicationifproxy.h"

class ClockApplicationTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void launchShowsThenRaisesOneWindow_data();
    void launchShowsThenRaisesOneWindow();
    void secondApplicationFindsTheNameTaken();
    void nameAndObjectGoWithTheApplication();

private:
    TestBus m_bus;
};

void ClockApplicationTest::initTestCase()
{
    QVERIFY(m_bus.start());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void ClockApplicationTest::launchShowsThenRaisesOneWindow_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addRow("without parameters") << QStringList();
    QTest::addRow("with parameters") << QStringList{QStringLiteral("alarms")};
}

void ClockApplicationTest::launchShowsThenRaisesOneWindow()
{
    QFETCH(QStringList, parameters);
    ClockWindow::Application clock;
    QCOMPARE(clock.start(), ClockWindow::Application::StartResult::Started);
    QSignalSpy launched(&clock, &ClockWindow::Application::launched);
    const QString service = QString::fromLatin1(ClockWindow::Application::serviceName());
    QCOMPARE(QDBusConnection::sessionBus().interface()->serviceOwner(service).value(),
             QDBusConnection::sessionBus().baseService());

    // From another connection, as the menu calls; waiting on a call to
    // ourselves would block the loop that has to answer it.
    QDBusConnection caller = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("caller"));
    QVERIFY(caller.isConnected());
    auto launch = [&] {
        QDBusMessage message = QDBusMessage::createMethodCall(
            service, QString::fromLatin1(VApplicationIfProxy::objectPath()),
            QString::fromLatin1(VApplicationIfProxy::staticInterfaceName()), QStringLiteral("launch"));
        if (!parameters.isEmpty())
            message << parameters;
        QDBusPendingCall call = caller.asyncCall(message);
        QTRY_VERIFY(call.isFinished());
        QVERIFY2(!call.isError(), qPrintable(call.error().message()));
    };
    launch();
    QTRY_COMPARE(launched.count(), 1);
    QPointer<ClockWindow::AlarmWindow> window = clock.alarmWindow();
    QVERIFY(window->isVisible());
    // The window's own height (720) is more than the test screen's (600):
    // it opens as large as the screen has room for, no larger.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(room.height() < 720, "the screen is to be smaller than the window");
    QCOMPARE(window->height(), room.height());
    QVERIFY(window->width() <= room.width());

    // Hidden (closed by the person) or minimised: the next launch brings the
    // same window back.
    window->showMinimized();
    window->hide();
    window->resize(window->width(), 500);
    QVERIFY(!window->isVisible());
    launch();
    QTRY_COMPARE(launched.count(), 2);
    QCOMPARE(clock.alarmWindow(), window.data());
    QVERIFY(window->isVisible());
    QVERIFY(!(window->windowState() & Qt::WindowMinimized));
    QCOMPARE(window->height(), 500);
    const QWidgetList tops = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(tops.cbegin(), tops.cend(),
                           [](QWidget *w) { return qobject_cast<ClockWindow::AlarmWindow *>(w) != nullptr; }),
             1L);
    QDBusConnection::disconnectFromBus(QStringLiteral("caller"));
}

void ClockApplicationTest::secondApplicationFindsTheNameTaken()
{
    ClockWindow::Application first;
    QCOMPARE(first.start(), ClockWindow::Application::StartResult::Started);
    // Over a connection of its own, as a second process would ask.
    QDBusConnection other = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("second"));
    QVERIFY(other.isConnected());
    QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = other.interface()->registerService(
        QString::fromLatin1(ClockWindow::Application::serviceName()), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    QVERIFY(reply.isValid());
    QCOMPARE(reply.value(), QDBusConnectionInterface::ServiceNotRegistered);
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}

void ClockApplicationTest::nameAndObjectGoWithTheApplication()
{
    const QString service = QString::fromLatin1(ClockWindow::Application::serviceName());
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    {
        ClockWindow::Application clock;
        QCOMPARE(clock.start(), ClockWindow::Application::StartResult::Started);
        QVERIFY(bus->isServiceRegistered(service));
        QVERIFY(QDBusConnection::sessionBus().objectRegisteredAt(
            QString::fromLatin1(VApplicationIfProxy::objectPath())));
    }
    QVERIFY(!bus->isServiceRegistered(service).value());
    QVERIFY(!QDBusConnection::sessionBus().objectRegisteredAt(QString::fromLatin1(VApplicationIfProxy::objectPath())));
}

QTEST_MAIN(ClockApplicationTest)
#include "tst_clockapplication.moc"
