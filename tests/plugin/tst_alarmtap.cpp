// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A tap on the alarm item: the clock application is asked to launch over
// the session bus and the host's menu is closed. Built twice: with a
// private bus on which `clock-alarm serve` answers, and (ALARMTAP_NO_BUS)
// with a session bus address that leads nowhere.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include <alarmplugin.h>
#include <alarmwidget.h>
#include <testbus.h>
#include <testlocale.h>
#include <vapplicationifproxy.h>
#include <vstatusindicatormenuinterface.h>

namespace {

const QString clockService = QStringLiteral("com.tarvik.clock");
const QByteArray launchLine = "clock-alarm: launch requested\n";

// The host's menu: counts the close requests, and notes how many launch
// proxies the item holds at that moment.
class FakeMenu : public VStatusIndicatorMenuInterface
{
public:
    int shown = 0;
    int closed = 0;
    QObject *item = nullptr;
    QList<int> proxiesAtClose;
    // Runs inside closeMenu, while the tap is still under way.
    std::function<void()> onClose;

    void showStatusIndicatorMenu() override { ++shown; }
    void closeMenu() override
    {
        ++closed;
        if (item)
            proxiesAtClose << item->findChildren<VApplicationIfProxy *>().size();
        if (onClose)
            onClose();
    }
};

// The item as the host gets it from the plug-in, after handing over its
// menu when it has one; the host owns the item.
std::unique_ptr<AlarmWidget> itemOf(AlarmPlugin &plugin, FakeMenu *menu)
{
    if (menu)
        plugin.setStatusIndicatorMenuInterface(*menu);
    if (!plugin.initialize(QString()))
        return nullptr;
    std::unique_ptr<AlarmWidget> item(qobject_cast<AlarmWidget *>(plugin.widget()));
    if (menu)
        menu->item = item.get();
    return item;
}

} // namespace

class AlarmTapTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
#ifndef ALARMTAP_NO_BUS
    void cleanupTestCase();
    void init();

    void tapLaunchesAndCloses_data();
    void tapLaunchesAndCloses();
    void tapLaunchesBeforeItCloses();
    void tapWithoutMenu_data();
    void tapWithoutMenu();
#else
    void tapWithoutBus();
#endif

private:
    static void tap(AlarmWidget &widget, bool throughSlot)
    {
        // The slot is private: reached the way its connection reaches it.
        if (throughSlot)
            QVERIFY(QMetaObject::invokeMethod(&widget, "buttonClicked", Qt::DirectConnection));
        else
            widget.click();
    }
#ifndef ALARMTAP_NO_BUS
    bool waitForLaunches(int expected);
    int launchesSentSoFar();

    TestBus m_bus;
    QProcess m_clock;
    QByteArray m_output;
#endif
    QTemporaryDir m_dir;
};

void AlarmTapTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    QVERIFY(writeLocaleSettings(localeFile, "en_US"));
    qputenv("VELMORA_LOCALE_FILE", localeFile.toUtf8());

#ifndef ALARMTAP_NO_BUS
    QVERIFY(m_bus.start());
    m_clock.setProcessEnvironment(TestBus::childEnvironment());
    connect(&m_clock, &QProcess::readyReadStandardOutput, this,
            [this] { m_output += m_clock.readAllStandardOutput(); });
    m_clock.start(testBinary(QStringLiteral("clock-alarm")), {QStringLiteral("serve")});
    QVERIFY2(m_clock.waitForStarted(10000), qPrintable(m_clock.errorString()));
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QVERIFY(bus);
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(clockService) || m_clock.state() == QProcess::NotRunning,
                             15000);
    QVERIFY2(bus->isServiceRegistered(clockService), m_clock.readAllStandardError().constData());
#else
    // Never the machine's bus: the address this test runs with leads nowhere.
    QVERIFY(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").contains(QLatin1String("/nonexistent/")));
    QVERIFY(!QDBusConnection::sessionBus().isConnected());
#endif
}

#ifndef ALARMTAP_NO_BUS

void AlarmTapTest::cleanupTestCase()
{
    if (m_clock.state() == QProcess::NotRunning)
        return;
    m_clock.terminate();
    QVERIFY(m_clock.waitForFinished(10000));
    QCOMPARE(m_clock.exitCode(), 0);
}

void AlarmTapTest::init()
{
    QVERIFY(m_clock.state() == QProcess::Running);
    m_output.clear();
}

// Sends a launch request of our own after the item's, and waits until the
// clock has answered it: the clock handles the requests of one connection
// in order and prints before it answers, so every launch of the item is in
// the output by then, and the count is exact.
bool AlarmTapTest::waitForLaunches(int expected)
{
    VApplicationIfProxy proxy(clockService);
    QDBusPendingReply<> marker = proxy.launch();
    marker.waitForFinished();
    if (marker.isError()) {
        qWarning("the marker launch failed: %s", qPrintable(marker.error().message()));
        return false;
    }
    const QByteArray wanted = launchLine.repeated(expected + 1);
    QDeadlineTimer deadline(10000);
    while (m_output.size() < wanted.size() && !deadline.hasExpired())
        QTest::qWait(20);
    if (m_output != wanted) {
        qWarning("clock output: %s", m_output.constData());
        return false;
    }
    return true;
}

void AlarmTapTest::tapLaunchesAndCloses_data()
{
    QTest::addColumn<int>("taps");
    QTest::addColumn<bool>("throughSlot");

    QTest::addRow("one tap") << 1 << false;
    QTest::addRow("three taps") << 3 << false;
    QTest::addRow("slot called") << 1 << true;
}

void AlarmTapTest::tapLaunchesAndCloses()
{
    QFETCH(int, taps);
    QFETCH(bool, throughSlot);

    FakeMenu menu;
    AlarmPlugin plugin;
    auto item = itemOf(plugin, &menu);
    QVERIFY(item);

    for (int i = 1; i <= taps; ++i) {
        tap(*item, throughSlot);
        // The menu closes within the tap, without waiting for the clock.
        QCOMPARE(menu.closed, i);
        QVERIFY(item->findChildren<VApplicationIfProxy *>().isEmpty());
    }
    QVERIFY(waitForLaunches(taps));
    QCOMPARE(menu.closed, taps);
    QCOMPARE(menu.shown, 0);
    // Each tap had its own proxy, alive while the menu was closed, and gone after.
    QCOMPARE(menu.proxiesAtClose, QVector<int>(taps, 1).toList());
    QVERIFY(item->findChildren<VApplicationIfProxy *>().isEmpty());
}

// Launches the item had sent on the test's connection by now: a marker
// launch of our own goes out on the same connection after them, and once
// the clock has answered it, it has printed every launch sent before.
// Runs without the event loop, from inside the tap.
int AlarmTapTest::launchesSentSoFar()
{
    VApplicationIfProxy proxy(clockService);
    QDBusPendingReply<> marker = proxy.launch();
    marker.waitForFinished();
    if (marker.isError()) {
        qWarning("the marker launch failed: %s", qPrintable(marker.error().message()));
        return -1;
    }
    // The marker's line is in the pipe by now, and so is every line before
    // it: the first read takes them all.
    QDeadlineTimer deadline(10000);
    while (m_output.count(launchLine) == 0 && !deadline.hasExpired())
        m_clock.waitForReadyRead(int(qBound<qint64>(1, deadline.remainingTime(), 1000)));
    return m_output.count(launchLine) - 1;
}

void AlarmTapTest::tapLaunchesBeforeItCloses()
{
    FakeMenu menu;
    AlarmPlugin plugin;
    auto item = itemOf(plugin, &menu);
    QVERIFY(item);

    QList<int> launchesAtClose;
    menu.onClose = [this, &launchesAtClose] { launchesAtClose << launchesSentSoFar(); };
    item->click();
    // The clock was asked to launch before the menu went away.
    QCOMPARE(launchesAtClose, QList<int>{1});
    menu.onClose = nullptr;
    QVERIFY(waitForLaunches(2));
}

void AlarmTapTest::tapWithoutMenu_data()
{
    QTest::addColumn<bool>("withPlugin");

    QTest::addRow("plug-in without menu") << true;
    QTest::addRow("item without plug-in") << false;
}

void AlarmTapTest::tapWithoutMenu()
{
    QFETCH(bool, withPlugin);

    FakeMenu menu; // never handed over
    AlarmPlugin plugin;
    std::unique_ptr<AlarmWidget> item;
    if (withPlugin) {
        item = itemOf(plugin, nullptr);
        QVERIFY(plugin.statusIndicatorMenuInterface() == nullptr);
    } else {
        item.reset(new AlarmWidget(VBasicListItem::IconWithTitleAndSubtitle, nullptr, nullptr));
    }
    QVERIFY(item);

    item->click();
    QVERIFY(waitForLaunches(1));
    QCOMPARE(menu.closed, 0);
    QVERIFY(item->findChildren<VApplicationIfProxy *>().isEmpty());
}

#else

void AlarmTapTest::tapWithoutBus()
{
    FakeMenu menu;
    AlarmPlugin plugin;
    auto item = itemOf(plugin, &menu);
    QVERIFY(item);

    for (int i = 1; i <= 2; ++i) {
        QTest::ignoreMessage(QtWarningMsg, "Could not launch com.tarvik.clock - DBus not connected?");
        tap(*item, i == 2);
        // No launch, but the menu is closed all the same.
        QCOMPARE(menu.closed, i);
    }
    QCOMPARE(menu.proxiesAtClose, (QList<int>{1, 1}));
    QVERIFY(item->findChildren<VApplicationIfProxy *>().isEmpty());
}

#endif

QTEST_MAIN(AlarmTapTest)
#include "tst_alarmtap.moc"
