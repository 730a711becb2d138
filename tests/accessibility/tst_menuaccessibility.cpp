// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The menu as a person who cannot see it meets it: statusmenu-host with the
// alarm plug-in, against kalendd on a private bus, shown on a display of the
// test's own and read through AT-SPI as a screen reader reads it. The wall
// clock is fixed (Wednesday 4 March 2026, 08:00 in Helsinki).

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "atspibus.h"
#include "fakeclock.h"
#include "menuhost.h"
#include "screenreader.h"
#include "testbus.h"
#include "testlocale.h"
#include "xvfbdisplay.h"

namespace {

// The day the fake clock is set to; the alarms the cases add, 9:30 and 18:45, fall after its
// 08:00.
const QDate wednesday(2026, 3, 4);
// The name the item's tap launches; initTestCase claims it on the bus so that the launch reaches
// FakeClockApplication.
const QString clockService = QStringLiteral("com.tarvik.clock");
// Role names in the form the test's screen reader reports them.
const QString itemRole = QStringLiteral("list item");
const QString imageRole = QStringLiteral("image");

// Escaped and anchored at both ends, so the whole text must match: "Alarm" matches only "Alarm",
// never "Alarm off".
QString exactly(const QString &text)
{
    return QLatin1Char('^') + QRegularExpression::escape(text) + QLatin1Char('$');
}

} // namespace

// Stands in for the clock application: counts the launches the tap sends.
class FakeClockApplication : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velmora.Application")

public slots:
    // Q_SCRIPTABLE together with ExportScriptableSlots makes this the method exported on the
    // object's path.
    Q_SCRIPTABLE void launch() { emit launched(); }

signals:
    void launched();
};

class MenuAccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void itemAsAScreenReaderReadsIt_data();
    void itemAsAScreenReaderReadsIt();
    void followsTheNextAlarm();
    void defaultActionOpensTheClock();

private:
    bool addAlarm(const QString &time);
    QProcessEnvironment hostEnvironment() const;

    // Members go in reverse order of declaration: m_kalendd first, m_bus last.
    TestBus m_bus;
    XvfbDisplay m_display;
    AtSpiBus m_atspi;
    QTemporaryDir m_dir;
    QString m_localeFile;
    FakeClockApplication m_clock;
    std::unique_ptr<TestKalendd> m_kalendd;
};

void MenuAccessibilityTest::initTestCase()
{
    // Checked first, since every case relies on the fixed wall clock.
    REQUIRE_FAKE_CLOCK();
    QVERIFY(m_dir.isValid());
    m_localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    // Set before the bus, the display or any other helper process is started.
    QVERIFY(FakeClock::set(QDateTime(wednesday, QTime(8, 0))));
    QVERIFY(m_bus.start());
    QVERIFY2(m_display.start(), qPrintable(m_display.error()));
    QVERIFY2(m_atspi.start(m_display.display()), qPrintable(m_atspi.error()));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is exported before the service name is claimed.
    QVERIFY(bus.registerObject(QStringLiteral("/com/velmora/Application"), &m_clock,
                               QDBusConnection::ExportScriptableSlots));
    QVERIFY(bus.registerService(clockService));
}

void MenuAccessibilityTest::init()
{
    // Reset for each case, because a data row of itemAsAScreenReaderReadsIt writes its own locale.
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
    // Every case starts from an empty store.
    m_kalendd.reset(new TestKalendd);
    // A new daemon for each case; cleanup destroys it again.
    QVERIFY(m_kalendd->start(true));
}

void MenuAccessibilityTest::cleanup()
{
    m_kalendd.reset();
}

void MenuAccessibilityTest::cleanupTestCase()
{
    m_atspi.stop();
    m_display.stop();
}

QProcessEnvironment MenuAccessibilityTest::hostEnvironment() const
{
    // The private bus environment with the locale file, with the display and accessibility
    // settings added on top.
    return AtSpiBus::programEnvironment(TestBus::hostEnvironment(m_localeFile), m_display.display());
}

bool MenuAccessibilityTest::addAlarm(const QString &time)
{
    // Runs the tool as a child process in the test bus environment; a non-zero exit is logged with
    // its error output and returns false.
    const ProgramRun run = runProgram(QStringLiteral("clock-alarm"), {QStringLiteral("add"), time},
                                      TestBus::childEnvironment(true));
    if (run.code != 0)
        qWarning("clock-alarm add %s: %s", qPrintable(time), qPrintable(run.err));
    return run.code == 0;
}

void MenuAccessibilityTest::itemAsAScreenReaderReadsIt_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("alarm");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("icon");

    QTest::addRow("no alarm") << QByteArray("en_US") << QString() << QStringLiteral("Alarms")
                              << QStringLiteral("No alarms set") << QStringLiteral("Alarm off");
    // The en_US rows expect a 12-hour time; the de_DE row expects 09:30 with a leading zero.
    QTest::addRow("next alarm") << QByteArray("en_US") << QStringLiteral("9:30") << QStringLiteral("Alarms")
                                << QStringLiteral("Next alarm ") + clockTime("9:30", "AM") << QStringLiteral("Alarm");
    QTest::addRow("German") << QByteArray("de_DE") << QStringLiteral("9:30") << QStringLiteral("Wecker")
                            << QStringLiteral("Nächster Wecker 09:30") << QStringLiteral("Wecker");
    // An empty alarm column adds no alarm, so the row expects the no-alarm subtitle and the name
    // of the muted icon.
    QTest::addRow("Arabic, no alarm") << QByteArray("ar_EG") << QString() << QStringLiteral("المنبهات")
                                      << QStringLiteral("لا توجد منبهات") << QStringLiteral("المنبه متوقف");
}

void MenuAccessibilityTest::itemAsAScreenReaderReadsIt()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, alarm);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, icon);

    QVERIFY(writeLocaleSettings(m_localeFile, locale));
    if (!alarm.isEmpty())
        QVERIFY(addAlarm(alarm));
    MenuHost host(hostEnvironment());
    QVERIFY(host.startWithAlarmItem());
    // What the host itself says it shows, to hold the reader's words against.
    const QStringList printed = itemFields(host.nextLine(60000));
    // Only title and subtitle are compared; the host prints further fields after them.
    QCOMPARE(printed.mid(0, 2), (QStringList{title, subtitle}));

    ScreenReader reader;
    // The subtitle pattern is handed over with the process id; an empty result means the read
    // failed, and error() gives the reason.
    const QVector<AccessibleNode> nodes = reader.tree(host.process().processId(), exactly(subtitle));
    QVERIFY2(!nodes.isEmpty(), qPrintable(reader.error()));
    const QString tree = ScreenReader::dump(nodes);

    const AccessibleNode *window = ScreenReader::find(nodes, QStringLiteral("frame"), exactly(QStringLiteral("Status menu")));
    QVERIFY2(window, qPrintable(tree));
    // The item straight in the menu's window, nothing unnamed in between.
    const QVector<AccessibleNode> inWindow = ScreenReader::children(nodes, window->path);
    // Exactly one child: no unnamed node sits between the window and the item.
    QCOMPARE(inWindow.size(), 1);
    const AccessibleNode item = inWindow.first();
    QCOMPARE(item.role, itemRole);
    QCOMPARE(item.name, title);
    // The title becomes the item's accessible name and the subtitle its description.
    QCOMPARE(item.description, subtitle);
    QVERIFY2(item.hasState(QStringLiteral("showing")) && item.hasState(QStringLiteral("visible")), qPrintable(tree));
    // The tap is the first, so the default, action.
    QCOMPARE(item.actions.value(0), QStringLiteral("Press"));

    // The icon is the item's only child, named and described alike, and it offers no action of its
    // own.
    const QVector<AccessibleNode> inItem = ScreenReader::children(nodes, item.path);
    QCOMPARE(inItem.size(), 1);
    QCOMPARE(inItem.first().role, imageRole);
    QCOMPARE(inItem.first().name, icon);
    QCOMPARE(inItem.first().description, icon);
    QVERIFY(inItem.first().actions.isEmpty());

    // The host quits on "quit" from its input; exit code 0 means it shut down cleanly.
    host.send("quit");
    QCOMPARE(host.finish(), 0);
}

void MenuAccessibilityTest::followsTheNextAlarm()
{
    MenuHost host(hostEnvironment());
    QVERIFY(host.startWithAlarmItem());
    QCOMPARE(host.nextLine(60000), noAlarmsLine());
    ScreenReader reader;
    const qint64 pid = host.process().processId();
    // The tree is read once before the change, so the second read shows the item updating while it
    // stays shown.
    QVERIFY2(!reader.tree(pid, exactly(QStringLiteral("No alarms set"))).isEmpty(), qPrintable(reader.error()));

    // The reader was told of the change: it reads the new subtitle and icon
    // without the menu being opened again.
    QVERIFY(addAlarm(QStringLiteral("18:45")));
    const QString subtitle = QStringLiteral("Next alarm ") + clockTime("6:45", "PM");
    // The host prints the new state by itself once the alarm is added; it is not restarted.
    QCOMPARE(host.nextLine(30000), nextAlarmLine(clockTime("6:45", "PM")));
    const QVector<AccessibleNode> nodes = reader.tree(pid, exactly(subtitle));
    QVERIFY2(!nodes.isEmpty(), qPrintable(reader.error()));
    const AccessibleNode *item = ScreenReader::find(nodes, itemRole, exactly(QStringLiteral("Alarms")));
    QVERIFY2(item, qPrintable(ScreenReader::dump(nodes)));
    QCOMPARE(item->description, subtitle);
    const QVector<AccessibleNode> inItem = ScreenReader::children(nodes, item->path);
    QCOMPARE(inItem.size(), 1);
    QCOMPARE(inItem.first().name, QStringLiteral("Alarm"));

    host.send("quit");
    QCOMPARE(host.finish(), 0);
}

void MenuAccessibilityTest::defaultActionOpensTheClock()
{
    QVERIFY(addAlarm(QStringLiteral("9:30")));
    MenuHost host(hostEnvironment());
    QVERIFY(host.startWithAlarmItem());
    QCOMPARE(host.nextLine(60000), nextAlarmLine(clockTime("9:30", "AM")));

    QSignalSpy launched(&m_clock, &FakeClockApplication::launched);
    ScreenReader reader;
    QVERIFY2(reader.runAction(host.process().processId(), itemRole, exactly(QStringLiteral("Alarms")),
                              QStringLiteral("Press")),
             qPrintable(reader.error()));
    // As a tap: the clock is asked to launch, once, and the menu closes.
    QVERIFY(launched.count() == 1 || launched.wait(30000));
    QCOMPARE(host.nextLine(30000), QStringLiteral("menu closed"));
    // Still one after the menu closes: the press sent a single launch.
    QCOMPARE(launched.count(), 1);

    host.send("quit");
    QCOMPARE(host.finish(), 0);
    // Still one after the host has quit, so shutting down sends no further launch.
    QCOMPARE(launched.count(), 1);
}

QTEST_GUILESS_MAIN(MenuAccessibilityTest)
#include "tst_menuaccessibility.moc"
