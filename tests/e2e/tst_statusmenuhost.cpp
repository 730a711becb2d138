// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <menuhost.h>
#include <testbus.h>
#include <testlocale.h>

namespace {

// The line the host prints for the alarm item once the locale file names fi_FI and the daemon
// holds no alarms; followsTheLocale expects it right after the switch, and the English line again
// after switching back.
const QString noAlarmsFinnishLine = QStringLiteral(
    "item title=\"Alarms\" subtitle=\"Ei herätyksiä\" icon=\"icon-m-status-menu-alarm-mute\"");

// The line the fake item plug-in prints, with its tap counter: fakeItemLine(0) before any tap;
// tapClosesTheMenu expects fakeItemLine(1) after --tap and fakeItemLine(2) after the "tap"
// command.
QString fakeItemLine(int taps)
{
    return QStringLiteral("item title=\"Fake item\" subtitle=\"taps: %1\" icon=\"icon-m-status-menu-alarm\"")
        .arg(taps);
}

using Host = MenuHost;

// The error lines of the host, without Qt's own warnings about the machine.
QStringList hostErrors(const QString &stderrText)
{
    // Only lines with the host's own prefix are kept. SkipEmptyParts drops the empty piece after a
    // final newline, so a stderr without such lines gives an empty list, which the tests compare
    // with QStringList().
    QStringList lines;
    for (const QString &line : stderrText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.startsWith(QLatin1String("statusmenu-host:")))
            lines << line;
    return lines;
}

} // namespace

// Each test runs the host as a child process through MenuHost with environment(), then checks its
// stdout lines, its exit status and the prefixed stderr lines. The bus, the daemon and the
// temporary folder are shared by all tests of the case.
class StatusMenuHostTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void showsTheAlarmItem();
    void followsTheLocale();
    void pluginSearch_data();
    void pluginSearch();
    void badPlugin_data();
    void badPlugin();
    void screenshot();
    void screenshotByCommand();
    void unwritableScreenshot();
    void tapClosesTheMenu();
    void exitAfter();
    void withoutDisplay_data();
    void withoutDisplay();
    void saysWhyItShowsNoAlarms_data();
    void saysWhyItShowsNoAlarms();

private:
    QProcessEnvironment environment() const;

    // A private session bus for the whole case, started in initTestCase before the daemon that
    // registers on it.
    TestBus m_bus;
    // The daemon the alarm item asks for alarms; saysWhyItShowsNoAlarms stops it for one row and
    // starts it again.
    TestKalendd m_kalendd;
    QTemporaryDir m_dir;
    QString m_localeFile;
};

void StatusMenuHostTest::initTestCase()
{
    // The item asks the session bus for alarms: a private bus with an empty
    // daemon, so that it shows no alarms and nothing is wrong.
    QVERIFY(m_bus.start());
    QVERIFY(m_kalendd.start());
    QVERIFY(m_dir.isValid());
    m_localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
}

void StatusMenuHostTest::init()
{
    // Runs before every test: followsTheLocale switches the file to fi_FI, so without this a later
    // test could start in Finnish.
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
}

QProcessEnvironment StatusMenuHostTest::environment() const
{
    QProcessEnvironment env = TestBus::childEnvironment();
    // Points the host at m_localeFile, so writeLocaleSettings in a test changes the locale of a
    // host that is already running.
    env.insert(QStringLiteral("VELMORA_LOCALE_FILE"), m_localeFile);
    // The tree's plug-in: a host under test never looks for an installed one.
    env.insert(QStringLiteral("STATUSMENU_PLUGIN"), QStringLiteral(TEST_PLUGIN_PATH));
    return env;
}

void StatusMenuHostTest::showsTheAlarmItem()
{
    Host host(environment());
    QVERIFY(host.startWithAlarmItem());
    // The item's line comes once at start without any command, and the "print" command must give
    // the same text again.
    QCOMPARE(host.nextLine(), noAlarmsLine());
    host.send("print");
    QCOMPARE(host.nextLine(), noAlarmsLine());
    host.send("quit");
    // After "quit" the host ends with status 0, leaves nothing more on stdout and writes no error
    // line of its own.
    QCOMPARE(host.finish(), 0);
    QCOMPARE(host.restOfOutput(), QString());
    QCOMPARE(hostErrors(host.errors()), QStringList());
}

void StatusMenuHostTest::followsTheLocale()
{
    Host host(environment());
    QVERIFY(host.startWithAlarmItem());
    QCOMPARE(host.nextLine(), noAlarmsLine());
    // Each rewrite of the locale file is expected to yield exactly one new line, with no command
    // sent in between.
    QVERIFY(writeLocaleSettings(m_localeFile, "fi_FI"));
    QCOMPARE(host.nextLine(), noAlarmsFinnishLine);
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
    QCOMPARE(host.nextLine(), noAlarmsLine());
    // End of input ends the host.
    host.closeInput();
    QCOMPARE(host.finish(), 0);
}

void StatusMenuHostTest::pluginSearch_data()
{
    QTest::addColumn<QString>("fromEnvironment");
    QTest::addColumn<QString>("fromArgument");
    QTest::addColumn<QString>("expected");

    const QString fake = QStringLiteral(FAKE_PLUGIN_ITEM);
    const QString real = QStringLiteral(TEST_PLUGIN_PATH);
    // An empty column keeps the test environment's STATUSMENU_PLUGIN, the
    // tree's plug-in.
    QTest::addRow("the tree's from the environment") << QString() << QString() << noAlarmsLine();
    QTest::addRow("environment") << fake << QString() << fakeItemLine(0);
    // The fake plug-in in the environment and the tree's as argument: the alarm item's line, not
    // the fake one, shows that --plugin takes precedence over STATUSMENU_PLUGIN.
    QTest::addRow("argument over environment") << fake << real << noAlarmsLine();
    QTest::addRow("argument over the tree's") << QString() << fake << fakeItemLine(0);
}

void StatusMenuHostTest::pluginSearch()
{
    QFETCH(QString, fromEnvironment);
    QFETCH(QString, fromArgument);
    QFETCH(QString, expected);

    QProcessEnvironment env = environment();
    if (!fromEnvironment.isEmpty())
        env.insert(QStringLiteral("STATUSMENU_PLUGIN"), fromEnvironment);
    // --commands keeps the host reading its input, so it stays until closeInput ends it with
    // status 0.
    QStringList arguments{QStringLiteral("--print"), QStringLiteral("--commands")};
    // The --plugin=PATH form; the other tests pass the path as a separate argument, so both forms
    // are used.
    if (!fromArgument.isEmpty())
        arguments << QStringLiteral("--plugin=") + fromArgument;
    Host host(env);
    QVERIFY(host.start(arguments));
    QCOMPARE(host.nextLine(), expected);
    host.closeInput();
    QCOMPARE(host.finish(), 0);
}

void StatusMenuHostTest::badPlugin_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");

    // A path inside the temporary folder that no test creates, so loading fails for a missing
    // file.
    const QString missing = m_dir.filePath(QStringLiteral("libnothing.so"));
    // Each message is the whole expected stderr line: the host's prefix and the path, then for
    // load failures the loader's own error text after a colon.
    QTest::addRow("missing file") << missing
                                  << QStringLiteral("statusmenu-host: cannot load plug-in ") + missing + QStringLiteral(": The shared library was not found.");
    const QString notPlugin = QStringLiteral(VELMORATOUCH_LIBRARY);
    QTest::addRow("library without plug-in")
        << notPlugin << QStringLiteral("statusmenu-host: cannot load plug-in ") + notPlugin + QStringLiteral(": Failed to extract plugin meta data from '")
                            + notPlugin + QStringLiteral("'");
    // A plug-in that loads but has another interface, and in the next row one whose initialization
    // reports failure; both get messages of the host's own.
    const QString other = QStringLiteral(FAKE_PLUGIN_OTHER);
    QTest::addRow("other interface")
        << other << QStringLiteral("statusmenu-host: plug-in ") + other
                        + QStringLiteral(" does not implement com.velmora.core.VStatusIndicatorMenuExtensionInterface/1.0");
    const QString noInit = QStringLiteral(FAKE_PLUGIN_NOINIT);
    QTest::addRow("initialize fails") << noInit << QStringLiteral("statusmenu-host: plug-in ") + noInit + QStringLiteral(" failed to initialize");
}

void StatusMenuHostTest::badPlugin()
{
    QFETCH(QString, path);
    QFETCH(QString, message);

    Host host(environment());
    QVERIFY(host.start({QStringLiteral("--plugin"), path, QStringLiteral("--print")}));
    // Status 2 for an unusable plug-in, with nothing on stdout although --print was given, and
    // exactly that one error line.
    QCOMPARE(host.finish(), 2);
    QCOMPARE(host.restOfOutput(), QString());
    QCOMPARE(hostErrors(host.errors()), QStringList{message});
}

void StatusMenuHostTest::screenshot()
{
    const QString file = m_dir.filePath(QStringLiteral("menu.png"));
    QFile::remove(file);
    Host host(environment());
    QVERIFY(host.start({QStringLiteral("--plugin"), QStringLiteral(TEST_PLUGIN_PATH), QStringLiteral("--screenshot"),
                        file}));
    QCOMPARE(host.finish(), 0);
    // Without --commands the host writes the picture, reports it as "screenshot <path>" and ends
    // with status 0.
    QCOMPARE(host.restOfOutput(), QStringLiteral("screenshot ") + file + QLatin1Char('\n'));

    QVERIFY(QFileInfo(file).size() > 0);
    QImage image(file);
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), 480);
    QVERIFY(image.height() >= 96);

    // The item is there: its dark panel, the icon drawn at the left and the
    // title in light text to the right of it.
    const int background = qGray(image.pixel(470, 12));
    // Pixel (470, 12) sits near the right edge, past the title; a gray below 80 there means the
    // dark panel.
    QVERIFY2(background < 80, qPrintable(QString::number(background)));
    // Counts light pixels (gray above 100) in the 80 by 96 block starting at (8, 8), where the
    // icon is drawn; more than 200 of them mean an icon is there.
    int iconPixels = 0;
    for (int y = 8; y < 104; ++y)
        for (int x = 8; x < 88; ++x)
            if (qGray(image.pixel(x, y)) > 100)
                ++iconPixels;
    QVERIFY2(iconPixels > 200, qPrintable(QString::number(iconPixels)));
    // Counts bright pixels (gray above 200) from x 96 to 399, right of the icon; more than 100 of
    // them mean the title was drawn.
    int textPixels = 0;
    for (int y = 8; y < 104; ++y)
        for (int x = 96; x < 400; ++x)
            if (qGray(image.pixel(x, y)) > 200)
                ++textPixels;
    QVERIFY2(textPixels > 100, qPrintable(QString::number(textPixels)));
}

void StatusMenuHostTest::screenshotByCommand()
{
    const QString first = m_dir.filePath(QStringLiteral("first.png"));
    const QString second = m_dir.filePath(QStringLiteral("second.png"));
    Host host(environment());
    QVERIFY(host.start({QStringLiteral("--plugin"), QStringLiteral(TEST_PLUGIN_PATH), QStringLiteral("--screenshot"),
                        first, QStringLiteral("--commands")}));
    // --commands keeps the host running after the first picture.
    QCOMPARE(host.nextLine(), QStringLiteral("screenshot ") + first);
    // The command takes the file name after one space, and the host answers with the same
    // "screenshot <path>" line as for the option.
    host.send("screenshot " + second.toUtf8());
    QCOMPARE(host.nextLine(), QStringLiteral("screenshot ") + second);
    host.send("quit");
    QCOMPARE(host.finish(), 0);
    const QImage a(first);
    const QImage b(second);
    QVERIFY(!a.isNull());
    // Both pictures of the same unchanged menu must be equal pixel for pixel, so the command
    // renders just as the start-up option does.
    QCOMPARE(b, a);
}

void StatusMenuHostTest::unwritableScreenshot()
{
    // The folders in this path don't exist, so the picture cannot be written.
    const QString file = m_dir.filePath(QStringLiteral("no/such/folder/menu.png"));
    Host host(environment());
    QVERIFY(host.start({QStringLiteral("--plugin"), QStringLiteral(TEST_PLUGIN_PATH), QStringLiteral("--screenshot"),
                        file}));
    // Status 1 for a picture that could not be written, apart from the 2 for a plug-in or argument
    // the host refuses.
    QCOMPARE(host.finish(), 1);
    QCOMPARE(hostErrors(host.errors()), QStringList{QStringLiteral("statusmenu-host: cannot write screenshot ") + file});
}

void StatusMenuHostTest::tapClosesTheMenu()
{
    Host host(environment());
    QVERIFY(host.start({QStringLiteral("--plugin"), QStringLiteral(FAKE_PLUGIN_ITEM), QStringLiteral("--print"),
                        QStringLiteral("--tap"), QStringLiteral("--commands")}));
    QCOMPARE(host.nextLine(), fakeItemLine(0));
    // The item's change is printed once its slot has returned, so after the
    // menu was closed from within that slot.
    QCOMPARE(host.nextLine(), QStringLiteral("menu closed"));
    QCOMPARE(host.nextLine(), fakeItemLine(1));
    // The host goes on; the menu can be opened and tapped again.
    host.send("show");
    host.send("tap");
    QCOMPARE(host.nextLine(), QStringLiteral("menu closed"));
    QCOMPARE(host.nextLine(), fakeItemLine(2));
    // An unknown command gives one error line listing the commands, and the host goes on to "quit"
    // with status 0.
    host.send("bogus");
    host.send("quit");
    QCOMPARE(host.finish(), 0);
    QCOMPARE(hostErrors(host.errors()),
             QStringList{QStringLiteral("statusmenu-host: unknown command \"bogus\" (tap, screenshot FILE, print, show, quit)")});
}

void StatusMenuHostTest::exitAfter()
{
    Host host(environment());
    // --exit-after 50 ends the host on its own 50 milliseconds in, with status 0, after it has
    // printed the item.
    QVERIFY(host.start({QStringLiteral("--plugin"), QStringLiteral(TEST_PLUGIN_PATH), QStringLiteral("--print"),
                        QStringLiteral("--exit-after"), QStringLiteral("50")}));
    QCOMPARE(host.nextLine(), noAlarmsLine());
    QCOMPARE(host.finish(), 0);

    Host wrong(environment());
    QVERIFY(wrong.start({QStringLiteral("--exit-after"), QStringLiteral("soon")}));
    QCOMPARE(wrong.finish(), 2);
    QCOMPARE(hostErrors(wrong.errors()),
             QStringList{QStringLiteral("statusmenu-host: --exit-after wants a number of milliseconds")});
}

void StatusMenuHostTest::withoutDisplay_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QStringList>("errors");

    // The note for a run with neither display variable set: the host renders offscreen instead.
    const QString note = QStringLiteral(
        "statusmenu-host: no display ($DISPLAY and $WAYLAND_DISPLAY unset): rendering offscreen");
    // A run that prints the item and ends by itself, so each row ends with status 0 without any
    // input.
    const QStringList run{QStringLiteral("--plugin"), QStringLiteral(TEST_PLUGIN_PATH), QStringLiteral("--print"),
                          QStringLiteral("--exit-after"), QStringLiteral("50")};
    const QString usage = QStringLiteral("Usage: ") + testBinary(QStringLiteral("statusmenu-host")) + QStringLiteral(" [options]");
    QTest::addRow("help") << QString() << QStringList{QStringLiteral("--help")} << usage << QStringList();
    QTest::addRow("-h") << QString() << QStringList{QStringLiteral("-h")} << usage << QStringList();
    // Help works even where the chosen platform cannot start.
    QTest::addRow("help, platform without display") << QStringLiteral("xcb") << QStringList{QStringLiteral("--help")}
                                                     << usage << QStringList();
    // No platform and no display: the host falls back to offscreen and says so in one line.
    QTest::addRow("run falls back to offscreen") << QString() << run << noAlarmsLine() << QStringList{note};
    QTest::addRow("run on the chosen platform") << QStringLiteral("offscreen") << run << noAlarmsLine() << QStringList();
    // A display that is named but does not answer: no abort, the same
    // fallback, and the note names it. No test display gets this number.
    QTest::addRow("display that does not answer") << QStringLiteral("display :64999") << run << noAlarmsLine()
        << QStringList{QStringLiteral("statusmenu-host: display :64999 does not answer: rendering offscreen")};
}

void StatusMenuHostTest::withoutDisplay()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    QFETCH(QStringList, errors);

    QProcessEnvironment env = environment();
    // All three variables go, so only the row decides the platform and the display.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // "display :64999".mid(8) drops "display " and gives ":64999" for DISPLAY; any other nonempty
    // text is taken as a platform name.
    if (platform.startsWith(QLatin1String("display ")))
        env.insert(QStringLiteral("DISPLAY"), platform.mid(8));
    else if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    Host host(env);
    QVERIFY(host.start(arguments));
    QCOMPARE(host.nextLine(), firstLine);
    QCOMPARE(host.finish(), 0);
    QCOMPARE(hostErrors(host.errors()), errors);
}

void StatusMenuHostTest::saysWhyItShowsNoAlarms_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("reason"); // the start of what follows the host's words; empty: no line
    QTest::addColumn<int>("status");

    // With the daemon running: status 0 and no line; the other rows expect status 3 and exactly
    // one line.
    QTest::addRow("daemon answers") << QStringLiteral("daemon") << QString() << 0;
    // The reason is matched as a prefix only: the text after the opening parenthesis is not fixed
    // here.
    QTest::addRow("no session bus") << QStringLiteral("no bus") << QStringLiteral("no session bus (") << 3;
    QTest::addRow("no daemon") << QStringLiteral("no daemon")
                               << QStringLiteral("the time daemon org.dravo.kalend is not running and the session "
                                                 "bus cannot start it (")
                               << 3;
}

void StatusMenuHostTest::saysWhyItShowsNoAlarms()
{
    QFETCH(QString, source);
    QFETCH(QString, reason);
    QFETCH(int, status);

    QProcessEnvironment env = environment();
    // An address of a socket file in the temporary folder that nothing creates, so the item finds
    // no session bus.
    if (source == QLatin1String("no bus"))
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("no-such-bus")));
    // Stops the shared daemon for this row only; it is started again right after the host ends and
    // before the checks, so a failing check does not leave later tests without it.
    if (source == QLatin1String("no daemon"))
        m_kalendd.stop();
    const QString file = m_dir.filePath(QStringLiteral("why.png"));
    Host host(env);
    QVERIFY(host.start({QStringLiteral("--plugin"), QStringLiteral(TEST_PLUGIN_PATH), QStringLiteral("--screenshot"),
                        file}));
    const int exitStatus = host.finish();
    const QStringList errors = hostErrors(host.errors());
    if (source == QLatin1String("no daemon"))
        QVERIFY(m_kalendd.start());

    // The picture is there either way: only the status tells it shows an
    // item that could not read its alarms.
    QCOMPARE(host.restOfOutput(), QStringLiteral("screenshot ") + file + QLatin1Char('\n'));
    QCOMPARE(exitStatus, status);
    if (reason.isEmpty()) {
        QCOMPARE(errors, QStringList());
    } else {
        // Every line for an item without alarms starts with this prefix, then the row's reason;
        // exactly one such line is expected.
        const QString prefix = QStringLiteral("statusmenu-host: the alarm item shows no alarms: ");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(prefix + reason), qPrintable(errors.first()));
    }
}

QTEST_GUILESS_MAIN(StatusMenuHostTest)
#include "tst_statusmenuhost.moc"
