// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The program `clock` as the session starts it: by bus activation from the
// tree's .service file, on a private bus whose only services are the tree's.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "testbus.h"
#include "xvfbdisplay.h"
#include "vapplicationifproxy.h"

#include <algorithm>

namespace {

// The clock's bus name, used for activation and for asking the bus which process owns it.
const QString clockService = QStringLiteral("com.tarvik.clock");

bool processAlive(uint pid)
{
    // A process with no readable stat file counts as gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S ...": a zombie has ended.
    const QByteArray line = stat.readAll();
    // The state letter is two characters past the last ")", since the name inside the parentheses
    // may itself hold spaces or ")". In "1234 (clock) S 1" the ")" is at 11 and the letter "S" at
    // 13.
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

QByteArray commandLine(uint pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // The arguments are separated by NUL bytes; an unreadable file gives an empty array, which
    // splits into one empty argument.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The order matters. activationStartsOneClock sets m_pid, the next two tests rely on it, and
// clockEndsWithItsBus stops the bus, so the library tests after it need none.
class ClockProgramTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void textOnlyOptionsNeedNoDisplay_data();
    void textOnlyOptionsNeedNoDisplay();
    void withoutADisplayTheWindowIsOffscreen_data();
    void withoutADisplayTheWindowIsOffscreen();
    void aDisplayWithOneClientLeftIsUsed();
    void screenshotWithoutABusSaysSo();
    void activationStartsOneClock();
    void clockRunByHandRaisesTheRunningOne();
    void clockEndsWithItsBus();
    void soundLibrariesOnlyInTheModule_data();
    void soundLibrariesOnlyInTheModule();

private:
    // Returns the pid of the name's owner after a successful launch, or zero when the launch
    // fails.
    uint launchAndWaitForOwner();

    QTemporaryDir m_home;
    TestBus m_bus;
    uint m_pid = 0;
};

void ClockProgramTest::initTestCase()
{
    // The bus passes its environment to the clock it starts, so these folders must be set before
    // it starts.
    QVERIFY(m_home.isValid());
    // The bus passes its environment to what it starts: nothing of the
    // person's own folders.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"})
        qputenv(name, m_home.filePath(QString::fromLatin1(name)).toUtf8());
    const QString services = m_home.filePath(QStringLiteral("services"));
    QVERIFY(QDir().mkpath(services));
    // Only the tree's two service files are in the folder the bus reads.
    QVERIFY(TestBus::copyServiceFile(QStringLiteral(CLOCK_SERVICE_FILE), services));
    QVERIFY(TestBus::copyServiceFile(QStringLiteral(KALEND_SERVICE_FILE), services));
    QVERIFY(m_bus.startWithServices(services));
}

void ClockProgramTest::textOnlyOptionsNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::addRow("--version") << QStringList{QStringLiteral("--version")}
                               << QStringLiteral("^clock " CLOCK_VERSION "\n$");
    QTest::addRow("-v") << QStringList{QStringLiteral("-v")} << QStringLiteral("^clock " CLOCK_VERSION "\n$");
    QTest::addRow("--help") << QStringList{QStringLiteral("--help")}
                            << QStringLiteral("^Usage: \\S*clock \\[options\\]\n(.|\n)*--screenshot <FILE>");
}

void ClockProgramTest::textOnlyOptionsNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QProcessEnvironment env = TestBus::childEnvironment();
    // With display, platform and bus address all removed, these options must still succeed and
    // write nothing to standard error.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    const ProgramRun run = runProgram(QStringLiteral("clock"), arguments, env);
    QCOMPARE(run.code, 0);
    QVERIFY2(QRegularExpression(expected).match(run.out).hasMatch(), qPrintable(run.out));
    QCOMPARE(run.err, QString());
}

void ClockProgramTest::withoutADisplayTheWindowIsOffscreen_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("note");
    // An empty display means DISPLAY stays unset.
    QTest::addRow("none") << QString()
                          << QStringLiteral("clock: no display ($DISPLAY and $WAYLAND_DISPLAY unset): "
                                            "the window is offscreen\n");
    // Named but not answering: Qt alone would abort.
    QTest::addRow("not answering") << QStringLiteral(":64999")
                                   << QStringLiteral("clock: display :64999 does not answer: the window is offscreen\n");
}

void ClockProgramTest::withoutADisplayTheWindowIsOffscreen()
{
    QFETCH(QString, display);
    QFETCH(QString, note);
    QProcessEnvironment env = TestBus::childEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // DISPLAY is set only for the row that names one.
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    const QString picture = m_home.filePath(QStringLiteral("offscreen.png"));
    // Removed first, so the image check cannot pass on a file left by an earlier run.
    QFile::remove(picture);
    const ProgramRun run = runProgram(QStringLiteral("clock"), {QStringLiteral("--screenshot"), picture}, env);
    QCOMPARE(run.code, 0);
    // The note must start standard error; the screenshot must still be written.
    QVERIFY2(run.err.startsWith(note), qPrintable(run.err));
    QVERIFY(!QImage(picture).isNull());
}

void ClockProgramTest::aDisplayWithOneClientLeftIsUsed()
{
    // A server that ends with its last client: the check whether the display
    // answers must not be that last client before the toolkit connects.
    XvfbDisplay xvfb(XvfbDisplay::Lifetime::EndsWithLastClient);
    QVERIFY2(xvfb.start(), qPrintable(xvfb.error()));
    QProcessEnvironment env = TestBus::childEnvironment();
    for (const char *name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), xvfb.display());
    const QString picture = m_home.filePath(QStringLiteral("display.png"));
    QFile::remove(picture);
    const ProgramRun run = runProgram(QStringLiteral("clock"), {QStringLiteral("--screenshot"), picture}, env);
    QVERIFY2(run.code == 0, qPrintable(run.err));
    // A working display produces no note about the display on standard error.
    QVERIFY2(!run.err.contains(QLatin1String("display")), qPrintable(run.err));
    QVERIFY(!QImage(picture).isNull());
}

void ClockProgramTest::screenshotWithoutABusSaysSo()
{
    QProcessEnvironment env = TestBus::childEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    // No bus socket where libdbus looks without an address.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
    // The offscreen platform rules out display trouble, so the only thing missing is the bus.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString picture = m_home.filePath(QStringLiteral("nobus.png"));
    QFile::remove(picture);
    const ProgramRun run = runProgram(QStringLiteral("clock"), {QStringLiteral("--screenshot"), picture}, env);
    // The clock exits with 3, names the missing bus on a line of its own, and still writes the
    // screenshot.
    QCOMPARE(run.code, 3);
    // MultilineOption lets ^ and $ match at each line, so the message may be any whole line of
    // standard error.
    const QRegularExpression said(QStringLiteral("^clock: no session bus \\(.+\\): .+$"),
                                  QRegularExpression::MultilineOption);
    QVERIFY2(said.match(run.err).hasMatch(), qPrintable(run.err));
    QVERIFY(!QImage(picture).isNull());
}

uint ClockProgramTest::launchAndWaitForOwner()
{
    VApplicationIfProxy proxy(clockService);
    QDBusPendingReply<> reply = proxy.launch();
    // Blocks until the bus has started the clock and the clock has answered the launch.
    reply.waitForFinished();
    if (reply.isError()) {
        qWarning("launch failed: %s", qPrintable(reply.error().message()));
        return 0;
    }
    // An invalid reply's value is zero, the same as a failed launch.
    return QDBusConnection::sessionBus().interface()->servicePid(clockService).value();
}

void ClockProgramTest::activationStartsOneClock()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    // Nothing may own the name yet, so the launch below must start the clock through activation.
    QVERIFY(!bus->isServiceRegistered(clockService).value());
    // The menu's launch, as the item sends it: the bus starts the clock,
    // which answers once it owns its name.
    m_pid = launchAndWaitForOwner();
    QVERIFY(m_pid != 0);
    QVERIFY(processAlive(m_pid));
    const QList<QByteArray> arguments = commandLine(m_pid).split('\0');
    // The clock must have been started from the test's binary folder, with --service as its first
    // argument.
    QCOMPARE(arguments.value(0), QByteArray(TEST_BIN_DIR "/clock"));
    QCOMPARE(arguments.value(1), QByteArray("--service"));

    // The second tap reaches the same process.
    QCOMPARE(launchAndWaitForOwner(), m_pid);
}

void ClockProgramTest::clockRunByHandRaisesTheRunningOne()
{
    QVERIFY(m_pid != 0);
    // A second clock run by hand must exit with 0 and nothing on standard error, leaving the first
    // one as the owner.
    const ProgramRun run = runProgram(QStringLiteral("clock"), {}, TestBus::childEnvironment());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    QCOMPARE(QDBusConnection::sessionBus().interface()->servicePid(clockService).value(), m_pid);
    QVERIFY(processAlive(m_pid));
}

void ClockProgramTest::clockEndsWithItsBus()
{
    QVERIFY(m_pid != 0);
    QVERIFY(processAlive(m_pid));
    // Once the bus is gone, the clock must end within 20 seconds; a zombie counts as ended.
    m_bus.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(m_pid), 20000);
}

void ClockProgramTest::soundLibrariesOnlyInTheModule_data()
{
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("needed");

    // Most starts of the clock never ring: GStreamer and what it brings are
    // mapped only when the sound module is loaded for a ring.
    const QString clock = testBinary(QStringLiteral("clock"));
    const QString module = QStringLiteral(SOUND_MODULE_PATH);
    for (const char *library : {"libgstreamer-1.0.so", "libgstbase-1.0.so", "libgstapp-1.0.so", "libdw.so", "libunwind.so"})
        QTest::addRow("clock without %s", library) << clock << QString::fromLatin1(library) << false;
    // The same reading finds them where they are.
    QTest::addRow("the module with libgstreamer") << module << QStringLiteral("libgstreamer-1.0.so") << true;
    QTest::addRow("the module with libgstapp") << module << QStringLiteral("libgstapp-1.0.so") << true;
}

void ClockProgramTest::soundLibrariesOnlyInTheModule()
{
    QFETCH(QString, binary);
    QFETCH(QString, library);
    QFETCH(bool, needed);

    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    // Without ldd the test is skipped rather than failed.
    if (ldd.isEmpty())
        QSKIP("no ldd to list the libraries a program maps");
    QVERIFY2(QFileInfo::exists(binary), qPrintable(binary));
    QProcess process;
    process.start(ldd, {binary});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // Every library mapped at start, those of its libraries included.
    QStringList names;
    // Keeps each line's first space-separated token. "libc.so.6 => /lib/libc.so.6 (0x...)" gives
    // "libc.so.6". ldd also lists the libraries that the listed libraries need.
    for (const QString &line : QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString name = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty())
            names << name;
    }
    // More than three names, so an empty or broken listing is not taken to mean the library is
    // absent.
    QVERIFY2(names.size() > 3, qPrintable(names.join(QLatin1Char(' '))));
    // A prefix match, so "libgstapp-1.0.so" also matches a versioned name such as
    // "libgstapp-1.0.so.0".
    const bool found = std::any_of(names.cbegin(), names.cend(), [&library](const QString &name) {
        return name.startsWith(library);
    });
    QVERIFY2(found == needed, qPrintable(names.join(QLatin1Char(' '))));
}

// Only QCoreApplication: the test starts programs and reads files, and shows no window itself.
QTEST_GUILESS_MAIN(ClockProgramTest)
#include "tst_clockprogram.moc"
