// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The clock as a person meets it from the menu: statusmenu-host with the
// alarm item, kalendd and `clock` on a private bus that starts the daemon
// and the clock from the tree's own .service files, everything shown on a
// display of the test's own and read through AT-SPI as a screen reader
// reads it. The alarms repeat every day, so what the item and the window
// show does not hang on the wall clock.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "atspibus.h"
#include "menuhost.h"
#include "screenreader.h"
#include "testbus.h"
#include "testlocale.h"
#include "xvfbdisplay.h"

namespace {

// The clock's bus name; clockPid asks the bus who owns it, and the direct launch call is sent to
// it.
const QString clockService = QStringLiteral("com.tarvik.clock");
// Given to --days so an alarm repeats daily and the next alarm shown does not depend on the time
// the test runs.
const QString everyDay = QStringLiteral("sun,mon,tue,wed,thu,fri,sat");

QString exactly(const QString &text)
{
    // Anchors the escaped text at both ends, so the pattern matches that whole name and nothing
    // else. exactly("Add alarm") does not match "Add alarm later", and characters such as "(" lose
    // any pattern meaning.
    return QLatin1Char('^') + QRegularExpression::escape(text) + QLatin1Char('$');
}

// The roles a person acts on: each must say what it is.
const QStringList controlRoles{QStringLiteral("push button"), QStringLiteral("check box"),
                               QStringLiteral("spin button"), QStringLiteral("text"),
                               QStringLiteral("toggle button"), QStringLiteral("combo box")};

// Lists each node with a control role that is showing and whose name is empty or only whitespace;
// hidden controls are passed over. An empty result means every visible control has a name.
QStringList unnamedControls(const QVector<AccessibleNode> &nodes)
{
    QStringList unnamed;
    for (const AccessibleNode &node : nodes) {
        if (controlRoles.contains(node.role) && node.hasState(QStringLiteral("showing"))
            && node.name.trimmed().isEmpty())
            unnamed << node.toString();
    }
    return unnamed;
}

} // namespace

// The slots build on one another. initTestCase adds the alarms, the first tap test records
// m_clockPid, and every later test checks it is non-zero. Switching Wake up off leaves Lunch as
// the only alarm that is on when it is added.
class ClockEndToEndTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tapOpensTheClockOnTheItemsNextAlarm();
    void secondTapRaisesTheSameClock();
    void switchingOffInTheWindowChangesTheItem();
    void alarmAddedElsewhereAppearsInTheWindow();
    void editorControlsAreNamed();

private:
    // True only when clock-alarm exits with 0; out, when given, gets its trimmed standard output.
    bool clockAlarm(const QStringList &arguments, QString *out = nullptr);
    qint64 clockPid() const;
    QString nextItemLine();

    QTemporaryDir m_dir;
    XvfbDisplay m_display;
    TestBus m_bus;
    AtSpiBus m_atspi;
    QString m_localeFile;
    std::unique_ptr<MenuHost> m_host;
    // The item's first line, read in initTestCase and used to get the time as the item shows it.
    QString m_itemLine;
    // Zero until the first tap test finds the clock; the later tests refuse to run without it.
    qint64 m_clockPid = 0;
};

void ClockEndToEndTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The display starts first, because the environment built below carries its name.
    QVERIFY2(m_display.start(), qPrintable(m_display.error()));
    m_localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
    // What the bus hands the programs it starts: the display, the
    // accessibility bridge, folders of the test's own.
    const QProcessEnvironment shown = AtSpiBus::programEnvironment(QProcessEnvironment(), m_display.display());
    // Copied into this process's own environment before the bus starts, so the bus hands them on
    // to the daemon and the clock it activates.
    for (const QString &name : shown.keys())
        qputenv(name.toLatin1().constData(), shown.value(name).toUtf8());
    // Unset so that neither a Wayland display nor an accessibility bus address from the
    // surrounding session reaches those programs.
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qputenv("VELMORA_LOCALE_FILE", m_localeFile.toUtf8());
    // Each folder points inside the temporary directory, so nothing of the person's own settings
    // or data is read or written.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"})
        qputenv(name, m_dir.filePath(QString::fromLatin1(name)).toUtf8());
    const QString services = m_dir.filePath(QStringLiteral("services"));
    QVERIFY(QDir().mkpath(services));
    // The services folder holds only the clock's and the daemon's files, so activation on this bus
    // can start only these two.
    QVERIFY(TestBus::copyServiceFile(QStringLiteral(CLOCK_SERVICE_FILE), services));
    QVERIFY(TestBus::copyServiceFile(QStringLiteral(KALEND_SERVICE_FILE), services));
    QVERIFY(m_bus.startWithServices(services));
    QVERIFY2(m_atspi.start(m_display.display()), qPrintable(m_atspi.error()));

    // The first change starts the daemon.
    QVERIFY(clockAlarm({QStringLiteral("add"), QStringLiteral("7:30"), QStringLiteral("--days"), everyDay,
                        QStringLiteral("--title"), QStringLiteral("Wake up")}));
    // Without --days it repeats on no day, and --off stores it off. Its row later reads "Once,
    // Off", and it never becomes the item's next alarm.
    QVERIFY(clockAlarm({QStringLiteral("add"), QStringLiteral("6:00"), QStringLiteral("--title"),
                        QStringLiteral("Early"), QStringLiteral("--off")}));

    // The host gets the host environment for this locale, extended for the display and the
    // accessibility bridge.
    m_host.reset(new MenuHost(AtSpiBus::programEnvironment(TestBus::hostEnvironment(m_localeFile),
                                                           m_display.display())));
    QVERIFY(m_host->startWithAlarmItem());
    // Waits up to 60 seconds for the item's first line. It must name 7:30 AM, the one alarm that
    // is on.
    m_itemLine = m_host->nextLine(60000);
    QCOMPARE(m_itemLine, nextAlarmLine(clockTime("7:30", "AM")));
}

void ClockEndToEndTest::cleanupTestCase()
{
    // The host is null if initTestCase stopped before making it.
    if (m_host) {
        m_host->send("quit");
        m_host->finish();
    }
    // Stopped in the reverse of the order they were started.
    m_atspi.stop();
    m_bus.stop();
    m_display.stop();
}

bool ClockEndToEndTest::clockAlarm(const QStringList &arguments, QString *out)
{
    const ProgramRun run = runProgram(QStringLiteral("clock-alarm"), arguments, TestBus::childEnvironment());
    // A failure logs the arguments and standard error, which are often all there is to go on.
    if (run.code != 0)
        qWarning("clock-alarm %s: %s", qPrintable(arguments.join(QLatin1Char(' '))), qPrintable(run.err));
    if (out)
        *out = run.out.trimmed();
    return run.code == 0;
}

// The host's next line about its item; a tap's "menu closed" is passed over.
QString ClockEndToEndTest::nextItemLine()
{
    // Waits up to 30 seconds for each line and keeps going past any number of "menu closed" lines.
    for (;;) {
        const QString line = m_host->nextLine(30000);
        if (line != QLatin1String("menu closed"))
            return line;
    }
}

qint64 ClockEndToEndTest::clockPid() const
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(clockService);
    // The reply is invalid when no one owns the name; zero then stands for no clock running.
    return pid.isValid() ? qint64(pid.value()) : 0;
}

void ClockEndToEndTest::tapOpensTheClockOnTheItemsNextAlarm()
{
    // The clock must not run before the tap, so it is the tap's activation that starts it.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(clockService).value());
    m_host->send("tap");
    // Activation takes time; the bus is polled for up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(clockPid() != 0, 30000);
    m_clockPid = clockPid();

    ScreenReader reader;
    // Reads the clock's accessible tree with a pattern that the alarm rows' names begin with.
    const QVector<AccessibleNode> nodes = reader.tree(m_clockPid, QStringLiteral("^7:30"));
    QVERIFY2(!nodes.isEmpty(), qPrintable(reader.error()));
    const QString tree = ScreenReader::dump(nodes);
    const AccessibleNode *window = ScreenReader::find(nodes, QStringLiteral("frame"), exactly(QStringLiteral("Clock")));
    QVERIFY2(window, qPrintable(tree));
    QVERIFY2(window->hasState(QStringLiteral("showing")), qPrintable(tree));

    // The rows in the item's order: the first is the item's next alarm.
    QStringList rows;
    for (const AccessibleNode &node : nodes) {
        // Row buttons are told apart from other push buttons by their description.
        if (node.role == QLatin1String("push button") && node.description == QLatin1String("Opens the alarm for changes"))
            rows << node.name;
    }
    QCOMPARE(rows.size(), 2);
    // Drops the "Next alarm " prefix from the item's second field, so "Next alarm 7:30 AM" gives
    // "7:30 AM". A missing field gives an empty string.
    const QString itemTime = itemFields(m_itemLine).value(1).mid(QStringLiteral("Next alarm ").size());
    QVERIFY2(rows.first().startsWith(itemTime + QStringLiteral(", Wake up, Every day, Alarm in ")), qPrintable(tree));
    // The off alarm's row ends in "Off" where an on alarm's row tells the time left.
    QCOMPARE(rows.at(1), clockTime("6:00", "AM") + QStringLiteral(", Early, Once, Off"));
    // Each row's switch says which alarm it switches, by time and title,
    // and whether it is on.
    const AccessibleNode *wakeSwitch = ScreenReader::find(
        nodes, QStringLiteral("check box"), exactly(QStringLiteral("Alarm %1, Wake up on").arg(itemTime)));
    // The switch is found by its full name, and its checked state must match whether the alarm is
    // on.
    QVERIFY2(wakeSwitch && wakeSwitch->hasState(QStringLiteral("checked")), qPrintable(tree));
    const AccessibleNode *earlySwitch = ScreenReader::find(
        nodes, QStringLiteral("check box"), exactly(QStringLiteral("Alarm %1, Early on").arg(clockTime("6:00", "AM"))));
    QVERIFY2(earlySwitch && !earlySwitch->hasState(QStringLiteral("checked")), qPrintable(tree));
    QVERIFY2(ScreenReader::find(nodes, QStringLiteral("push button"), exactly(QStringLiteral("Add alarm"))),
             qPrintable(tree));
    // An empty list passes; otherwise each unnamed control is printed, one per line.
    const QStringList unnamed = unnamedControls(nodes);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
}

void ClockEndToEndTest::secondTapRaisesTheSameClock()
{
    QVERIFY(m_clockPid != 0);
    // Two taps from the host, then a direct launch call that blocks for up to 30 seconds and must
    // come back as a reply.
    m_host->send("tap");
    m_host->send("tap");
    // Both launches answered by the same process, which shows one window.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object path and interface are spelled out here rather than taken from the proxy.
    QDBusMessage launch = QDBusMessage::createMethodCall(clockService, QStringLiteral("/com/velmora/Application"),
                                                         QStringLiteral("com.velmora.Application"),
                                                         QStringLiteral("launch"));
    QCOMPARE(bus.call(launch, QDBus::Block, 30000).type(), QDBusMessage::ReplyMessage);
    // The owner's pid is unchanged, so no second clock took the name.
    QCOMPARE(clockPid(), m_clockPid);
    ScreenReader reader;
    const QVector<AccessibleNode> nodes = reader.tree(m_clockPid, QStringLiteral("^7:30"));
    QVERIFY2(!nodes.isEmpty(), qPrintable(reader.error()));
    int frames = 0;
    // Depth-one frames are the clock's top-level windows; exactly one must exist.
    for (const AccessibleNode &node : nodes)
        frames += node.depth() == 1 && node.role == QLatin1String("frame") ? 1 : 0;
    QCOMPARE(frames, 1);
}

void ClockEndToEndTest::switchingOffInTheWindowChangesTheItem()
{
    QVERIFY(m_clockPid != 0);
    ScreenReader reader;
    // Runs the Toggle action on Wake up's switch, as a screen reader user would.
    QVERIFY2(reader.runAction(m_clockPid, QStringLiteral("check box"),
                              exactly(QStringLiteral("Alarm %1, Wake up on").arg(clockTime("7:30", "AM"))),
                              QStringLiteral("Toggle")),
             qPrintable(reader.error()));
    // The daemon's next publication is the item's next line.
    QCOMPARE(nextItemLine(), noAlarmsLine());
    // The daemon also reports no alarms: Wake up is now off and Early was off from the start.
    QString out;
    QVERIFY(clockAlarm({QStringLiteral("next")}, &out));
    QCOMPARE(out, QStringLiteral("no alarms"));
}

void ClockEndToEndTest::alarmAddedElsewhereAppearsInTheWindow()
{
    QVERIFY(m_clockPid != 0);
    // Added through clock-alarm rather than the window, to show the window follows changes made
    // elsewhere.
    QVERIFY(clockAlarm({QStringLiteral("add"), QStringLiteral("12:15"), QStringLiteral("--days"), everyDay,
                        QStringLiteral("--title"), QStringLiteral("Lunch")}));
    ScreenReader reader;
    // The pattern matches the Lunch row's name, so the new row must be in the window's tree.
    const QVector<AccessibleNode> nodes = reader.tree(m_clockPid, QStringLiteral(", Lunch, Every day, "));
    QVERIFY2(!nodes.isEmpty(), qPrintable(reader.error()));
    // Lunch is the only alarm on, so the item must name 12:15 PM.
    QCOMPARE(nextItemLine(), nextAlarmLine(clockTime("12:15", "PM")));
}

void ClockEndToEndTest::editorControlsAreNamed()
{
    QVERIFY(m_clockPid != 0);
    ScreenReader reader;
    // Pressing Add alarm opens the editor, whose tree is then read under the name "New alarm".
    QVERIFY2(reader.runAction(m_clockPid, QStringLiteral("push button"), exactly(QStringLiteral("Add alarm")),
                              QStringLiteral("Press")),
             qPrintable(reader.error()));
    const QVector<AccessibleNode> nodes = reader.tree(m_clockPid, exactly(QStringLiteral("New alarm")));
    QVERIFY2(!nodes.isEmpty(), qPrintable(reader.error()));
    const QString tree = ScreenReader::dump(nodes);
    // Each role and exact name a person needs to set up an alarm.
    const QList<QPair<QString, QString>> controls{
        {QStringLiteral("spin button"), QStringLiteral("Time")},
        {QStringLiteral("check box"), QStringLiteral("Monday")},
        {QStringLiteral("check box"), QStringLiteral("Sunday")},
        {QStringLiteral("text"), QStringLiteral("Title")},
        {QStringLiteral("spin button"), QStringLiteral("Snooze length in minutes")},
        {QStringLiteral("push button"), QStringLiteral("Choose a sound file…")},
        {QStringLiteral("check box"), QStringLiteral("Alarm on")},
        {QStringLiteral("push button"), QStringLiteral("Save")},
        {QStringLiteral("push button"), QStringLiteral("Cancel")},
    };
    for (const auto &control : controls) {
        // Each control must exist and be showing; a failure names the control and dumps the tree.
        const AccessibleNode *node = ScreenReader::find(nodes, control.first, exactly(control.second));
        QVERIFY2(node && node->hasState(QStringLiteral("showing")),
                 qPrintable(control.first + QLatin1Char(' ') + control.second + QLatin1Char('\n') + tree));
    }
    // The default tone is chosen already: its button is there, but off.
    const AccessibleNode *defaultTone = ScreenReader::find(nodes, QStringLiteral("push button"),
                                                           exactly(QStringLiteral("Default tone")));
    // The button for the default tone is present but not enabled, since that tone is already the
    // choice.
    QVERIFY2(defaultTone && !defaultTone->hasState(QStringLiteral("enabled")), qPrintable(tree));
    const QStringList unnamed = unnamedControls(nodes);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
}

// QTEST_GUILESS_MAIN makes only a QCoreApplication; everything shown runs in other processes.
QTEST_GUILESS_MAIN(ClockEndToEndTest)
#include "tst_clocke2e.moc"
