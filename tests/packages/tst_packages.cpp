// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The Debian packages as a person installs them: unpacked into a folder of
// their own (never onto this machine), on a private session bus that knows
// only the packages' .service files, rewritten to point into that folder.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <testbus.h>
#include <testlocale.h>

#include <csignal>
#include <sys/types.h>

namespace {

// Unpacks every .deb in PACKAGE_DIR under a temporary root with dpkg-deb, recording which package
// each file came from and each package's Depends, Pre-Depends, Multi-Arch and Section fields, then
// starts a private bus whose .service files are rewritten to launch the unpacked programs. Some
// slots check the file split, library naming and dependency rules against those two maps alone;
// others run the unpacked host, clock CLI, daemon and clock end to end. QtTest runs slots in
// declaration order, and the end-to-end ones rely on it: the daemon must not yet be running when
// addStartsTheDaemon begins, tapStartsTheClock leaves the clock running for
// ringSoundsThroughTheInstalledModule, and restartedDaemonKeepsTheAlarm lists the alarm that
// addStartsTheDaemon added.
const QString daemonName = QStringLiteral("org.dravo.kalend");
const QString clockName = QStringLiteral("com.tarvik.clock");

// Returns standard output only; standard error is never read. The caller gets -1 in code both when
// the program outlives the 120-second wait and when it crashes, so a check against 0 fails in
// either case without telling them apart.
QString run(const QString &program, const QStringList &arguments, int *code = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool done = process.waitForFinished(120000);
    if (code)
        *code = done && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The package names of a Depends field, one list per clause (its
// alternatives), without versions and architecture qualifiers.
QList<QStringList> dependencyClauses(const QString &field)
{
    // Example: "libc6 (>= 2.34), libfoo | libbar:any" gives [[libc6], [libfoo, libbar]].
    QList<QStringList> clauses;
    for (const QString &clause : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList names;
        // Each alternative is cut at its first space, then at '(' (for a version written without a
        // space), then at ':', so "libbar:any" and "libbar (>= 1)" both give libbar.
        for (QString alternative : clause.split(QLatin1Char('|'))) {
            alternative = alternative.trimmed();
            alternative = alternative.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('('), 0, 0);
            alternative = alternative.section(QLatin1Char(':'), 0, 0);
            // A clause that is only whitespace, as from the empty Depends or Pre-Depends that
            // callers join with a comma, leaves no names and is dropped below.
            if (!alternative.isEmpty())
                names << alternative;
        }
        if (!names.isEmpty())
            clauses << names;
    }
    return clauses;
}

// Debian's name for the package of a shared library with this SONAME:
// libfoo.so.1 gives libfoo1, libfoo2.so.1 gives libfoo2-1.
QString packageForSoname(const QString &soname)
{
    // A name without ".so.", or one starting with it, has no library part and yields an empty
    // string, which matches no package.
    const int so = soname.indexOf(QLatin1String(".so."));
    if (so <= 0)
        return QString();
    // Debian package names are lower case and have no underscores, hence the lowering and the
    // replacement before the version is appended.
    QString base = soname.left(so).toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString version = soname.mid(so + 4);
    // Example: libztsystem2.so.1 has base "libztsystem2" ending in a digit, so the hyphen keeps
    // the 2 and the 1 apart: libztsystem2-1. libvelmoratouch.so.1 ends in a letter and gives
    // libvelmoratouch1. Extra version parts stay: libfoo.so.1.2 gives libfoo1.2.
    if (base.back().isDigit())
        base += QLatin1Char('-');
    return base + version;
}

bool isOnBus(const QString &name)
{
    // Converts the QDBusReply<bool> to its value, so a call that fails reads as false, the same as
    // a name nobody owns.
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name);
}

} // namespace

// The data functions read m_libDir, m_packageOf and m_fields; QtTest calls each data function only
// after initTestCase, so those maps are filled by then.
class PackagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void packageSplit_data();
    void packageSplit();
    void pluginLinkReachesTheLibrary();
    void addStartsTheDaemon();
    void hostShowsTheAlarm();
    void tapStartsTheClock();
    void ringSoundsThroughTheInstalledModule();
    void restartedDaemonKeepsTheAlarm();
    void libraryPackageNamedAfterSoname_data();
    void libraryPackageNamedAfterSoname();
    void multiArchSameDependsOnSame_data();
    void multiArchSameDependsOnSame();
    void removingTheDaemonKeeps_data();
    void removingTheDaemonKeeps();
    void programsBringTheirTextsAndTone_data();
    void programsBringTheirTextsAndTone();
    void devPackagesPullInWhatTheyName_data();
    void devPackagesPullInWhatTheyName();
    void consumerBuildsOnDevPackages_data();
    void consumerBuildsOnDevPackages();
    void noBuildFolderInInstalledFiles_data();
    void noBuildFolderInInstalledFiles();
    void hostIgnoresFileAtOldBuildPath();

private:
    // Relative paths as dpkg-deb lists them, without a leading slash, such as "usr/bin/kalendd".
    QString installed(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }
    // Starts the named program from the unpacked usr/bin with the bus's child environment and
    // waits up to 60 seconds; on a timeout it kills the program and returns the result with its
    // defaults, empty output and no exit code; after a crash it keeps the default code but still
    // returns the output read.
    ProgramRun runInstalled(const QString &program, const QStringList &arguments) const;
    void stopService(const QString &name);

    // Holds the unpacked root, the rewritten services, the home folder, the locale file and the
    // recorded ring; all of it goes when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_root;
    // usr/lib/<multiarch>
    QString m_libDir;
    // Each unpacked file and the package it came from.
    QMap<QString, QString> m_packageOf;
    // Each package's control fields that say how it installs.
    QMap<QString, QMap<QString, QString>> m_fields;
    // The WAV file the installed clock writes its rings to.
    QString m_audio;
    // Declared last, so it is destroyed before m_dir removes the service files it was started
    // with.
    TestBus m_bus;
};

void PackagesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_root = m_dir.filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(m_root));

    const QDir packages(QStringLiteral(PACKAGE_DIR));
    // Every .deb in the folder is taken, so any other package left there is unpacked and checked
    // too.
    const QStringList debs = packages.entryList({QStringLiteral("*.deb")}, QDir::Files);
    QVERIFY2(!debs.isEmpty(), "no packages: scripts/package.sh builds them");
    for (const QString &deb : debs) {
        const QString file = packages.filePath(deb);
        int code = -1;
        // With a single field dpkg-deb prints only its value; with several, as in the next call,
        // it prints "Field: value" lines and leaves out fields the package lacks, which then read
        // as empty.
        const QString package = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), file, QStringLiteral("Package")}, &code).trimmed();
        QCOMPARE(code, 0);
        const QString fields = run(QStringLiteral("dpkg-deb"),
                                   {QStringLiteral("-f"), file, QStringLiteral("Depends"), QStringLiteral("Pre-Depends"),
                                    QStringLiteral("Multi-Arch"), QStringLiteral("Section")}, &code);
        QCOMPARE(code, 0);
        // The entry is created even when none of the fields is printed, so m_fields.contains()
        // holds for every package built here; later slots use that to tell their own packages from
        // the system's.
        QMap<QString, QString> &own = m_fields[package];
        for (const QString &line : fields.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int colon = line.indexOf(QLatin1String(": "));
            QVERIFY2(colon > 0, qPrintable(line));
            own.insert(line.left(colon), line.mid(colon + 2).trimmed());
        }
        const QString listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), file}, &code);
        QCOMPARE(code, 0);
        // A listing line ends in " ./usr/bin/kalendd"; a symbolic link adds " -> target", cut off
        // first so the path recorded is the link's own. Folders end in '/' and are not recorded. A
        // path listed by two packages keeps the later package, as insert() replaces.
        for (QString line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int arrow = line.indexOf(QLatin1String(" -> "));
            if (arrow >= 0)
                line.truncate(arrow);
            const int path = line.indexOf(QLatin1String(" ./"));
            if (path >= 0 && !line.endsWith(QLatin1Char('/')))
                m_packageOf.insert(line.mid(path + 3), package);
        }
        // All packages go into one root, so a file shipped by two packages holds whichever was
        // extracted last.
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), file, m_root}, &code);
        QCOMPARE(code, 0);
    }

    // The UI framework's library marks the multiarch library folder; only the first match is used,
    // and m_libDir becomes relative to the root, for example "usr/lib/x86_64-linux-gnu".
    QDirIterator libraries(m_root + QStringLiteral("/usr/lib"), {QStringLiteral("libvelmoratouch.so.1")},
                           QDir::Files | QDir::System, QDirIterator::Subdirectories);
    QVERIFY(libraries.hasNext());
    m_libDir = QDir(m_root).relativeFilePath(QFileInfo(libraries.next()).path());

    // The bus starts the packages' programs from the unpacked folder.
    const QString services = m_dir.filePath(QStringLiteral("services"));
    QVERIFY(QDir().mkpath(services));
    const QDir installedServices(installed(QStringLiteral("usr/share/dbus-1/services")));
    const QStringList serviceFiles = installedServices.entryList({QStringLiteral("*.service")}, QDir::Files);
    // Exactly these two activation files are expected, in name order, so com.tarvik.clock comes
    // before org.dravo.kalend; any further .service file fails here.
    QCOMPARE(serviceFiles, (QStringList{clockName + QStringLiteral(".service"), daemonName + QStringLiteral(".service")}));
    for (const QString &name : serviceFiles) {
        QFile in(installedServices.filePath(name));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        // Checks that an Exec line under /usr/bin exists, so the replacement below has something
        // to rewrite; Exec=/usr/bin/kalendd becomes Exec=<root>/usr/bin/kalendd. The leading
        // newline keeps other keys ending in "Exec=" untouched.
        QVERIFY(text.contains("\nExec=/usr/bin/"));
        text.replace("\nExec=/usr/", "\nExec=" + m_root.toUtf8() + "/usr/");
        QFile out(QDir(services).filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A short write would leave the bus a truncated service file.
        QCOMPARE(out.write(text), qint64(text.size()));
    }

    // What the bus passes on to the programs it starts: the unpacked
    // libraries, and a home of their own. The catalogues and the plug-in
    // are those of the packages, found relative to the programs.
    qputenv("LD_LIBRARY_PATH", installed(m_libDir).toUtf8());
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("home/.config")).toUtf8());
    const QString localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    // English texts make the host's "Alarms" and "Next alarm" lines comparable below.
    QVERIFY(writeLocaleSettings(localeFile, "en_US"));
    qputenv("VELMORA_LOCALE_FILE", localeFile.toUtf8());
    // Unset so that nothing inherited from the calling shell overrides where the programs look for
    // catalogues, the plug-in or the sound module.
    qunsetenv("VELMORA_TRANSLATIONS_DIR");
    qunsetenv("STATUSMENU_PLUGIN");
    qunsetenv("CLOCK_SOUND_MODULE");
    // A ring's sound into a file, not to the sound server.
    m_audio = m_dir.filePath(QStringLiteral("ring.wav"));
    qputenv("CLOCK_AUDIO_FILE", QFile::encodeName(m_audio));
    // Started only after every variable above is in place.
    QVERIFY(m_bus.startWithServices(services));
}

void PackagesTest::cleanupTestCase()
{
    // The clock goes before the daemon for the reason given in restartedDaemonKeepsTheAlarm;
    // stopService does nothing for a name no one owns.
    if (m_bus.isRunning()) {
        stopService(clockName);
        stopService(daemonName);
    }
    m_bus.stop();
}

ProgramRun PackagesTest::runInstalled(const QString &program, const QStringList &arguments) const
{
    QProcess process;
    process.setProcessEnvironment(TestBus::childEnvironment());
    process.start(installed(QStringLiteral("usr/bin/")) + program, arguments);
    ProgramRun result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The bus started it: it goes the way a session's end would end it.
void PackagesTest::stopService(const QString &name)
{
    // The bus reports an error for a name no one owns, which makes the reply invalid and the call
    // a no-op.
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(name);
    if (!pid.isValid())
        return;
    ::kill(pid_t(pid.value()), SIGTERM);
    // Waiting until the name is gone means the next call that needs the program activates a fresh
    // process rather than reaching the dying one.
    QTRY_VERIFY_WITH_TIMEOUT(!isOnBus(name), 20000);
}

void PackagesTest::packageSplit_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("package");

    // m_libDir is known only after initTestCase, which QtTest has run by the time this data
    // function is called.
    const QString lib = m_libDir + QLatin1Char('/');
    const QString plugin = QStringLiteral("statusindicatormenu-alarms");
    const QString library = QStringLiteral("libstatusindicatormenu-alarms1");
    const QString dev = QStringLiteral("libstatusindicatormenu-alarms-dev");
    QTest::addRow("plug-in") << lib + QStringLiteral("statusindicatormenu/libstatusindicatormenu-alarms.so") << plugin;
    QTest::addRow("English catalogue") << "usr/share/l10n/velmoratouch/clock_en.qm" << "clock-data";
    QTest::addRow("Arabic catalogue") << "usr/share/l10n/velmoratouch/clock_ar.qm" << "clock-data";
    QTest::addRow("default tone's profile") << "etc/modusd/93.tarvik.ini" << "clock-data";
    QTest::addRow("clock library") << lib + QStringLiteral("libstatusindicatormenu-alarms.so.1") << library;
    QTest::addRow("link name") << lib + QStringLiteral("libstatusindicatormenu-alarms.so") << dev;
    QTest::addRow("header") << "usr/include/statusindicatormenu-alarms/clock/ztalarmevent.h" << dev;
    QTest::addRow("export header") << "usr/include/statusindicatormenu-alarms/clock/clock_export.h" << dev;
    QTest::addRow("CMake package") << lib + QStringLiteral("cmake/ClockAlarms/ClockAlarmsConfig.cmake") << dev;
    QTest::addRow("CMake targets") << lib + QStringLiteral("cmake/ClockAlarms/ClockAlarmsTargets.cmake") << dev;
    QTest::addRow("pkg-config file") << lib + QStringLiteral("pkgconfig/statusindicatormenu-alarms.pc") << dev;
    QTest::addRow("daemon") << "usr/bin/kalendd" << "kalendd";
    QTest::addRow("daemon's client library") << lib + QStringLiteral("libkalend.so.1") << QStringLiteral("libkalend1");
    QTest::addRow("daemon's activation") << "usr/share/dbus-1/services/org.dravo.kalend.service" << "kalendd";
    QTest::addRow("daemon's user unit") << "usr/lib/systemd/user/kalendd.service" << "kalendd";
    QTest::addRow("host") << "usr/bin/statusmenu-host" << "statusmenu-host";
    QTest::addRow("clock CLI") << "usr/bin/clock-alarm" << "clock-alarm";
    QTest::addRow("clock CLI's user unit") << "usr/lib/systemd/user/clock-alarm.service" << "clock-alarm";
    QTest::addRow("clock") << "usr/bin/clock" << "clock-app";
    QTest::addRow("clock's activation") << "usr/share/dbus-1/services/com.tarvik.clock.service" << "clock-app";
    QTest::addRow("clock's user unit") << "usr/lib/systemd/user/clock.service" << "clock-app";
    QTest::addRow("clock's menu entry") << "usr/share/applications/com.tarvik.clock.desktop" << "clock-app";
    QTest::addRow("clock's icon") << "usr/share/icons/hicolor/scalable/apps/com.tarvik.clock.svg" << "clock-app";
    QTest::addRow("clock's manual") << "usr/share/man/man1/clock.1.gz" << "clock-app";
    QTest::addRow("clock's sound module") << lib + QStringLiteral("clock/libclocksound.so") << "clock-app";
    QTest::addRow("UI framework") << lib + QStringLiteral("libvelmoratouch.so.1") << QStringLiteral("libvelmoratouch1");
    QTest::addRow("property library") << lib + QStringLiteral("libpropwatcher.so.1") << QStringLiteral("libpropwatcher1");
    QTest::addRow("system-time library") << lib + QStringLiteral("libztsystem2.so.1") << QStringLiteral("libztsystem2-1");
    QTest::addRow("property tool") << "usr/bin/propwatcher-publish" << "propwatcher-tools";
    QTest::addRow("daemon's manual") << "usr/share/man/man1/kalendd.1.gz" << "kalendd";
    QTest::addRow("host's manual") << "usr/share/man/man1/statusmenu-host.1.gz" << "statusmenu-host";
    QTest::addRow("clock CLI's manual") << "usr/share/man/man1/clock-alarm.1.gz" << "clock-alarm";
    QTest::addRow("property tool's manual") << "usr/share/man/man1/propwatcher-publish.1.gz" << "propwatcher-tools";
    QTest::addRow("UI framework link name") << lib + QStringLiteral("libvelmoratouch.so") << QStringLiteral("velmora-platform-dev");
    QTest::addRow("UI framework headers") << "usr/include/statusindicatormenu-alarms/velmoratouch/vlocale.h" << "velmora-platform-dev";
    QTest::addRow("client library headers") << "usr/include/statusindicatormenu-alarms/kalend/kalendinterface.h" << "velmora-platform-dev";
}

void PackagesTest::packageSplit()
{
    QFETCH(QString, path);
    QFETCH(QString, package);
    // value() returns an empty string for a path no package listed, so the failure message shows
    // the expected package against nothing.
    QCOMPARE(m_packageOf.value(path), package);
    // Also checks the listing and the extraction agree: a listed path must be present under the
    // root.
    QVERIFY(QFileInfo::exists(installed(path)));
}

void PackagesTest::pluginLinkReachesTheLibrary()
{
    // The host's folder holds only a link; it must resolve to the versioned library, not to a
    // separate copy. A dangling link has an empty canonical path and fails the comparison.
    const QFileInfo link(installed(m_libDir + QStringLiteral("/statusindicatormenu/libstatusindicatormenu-alarms.so")));
    QVERIFY(link.isSymLink());
    QCOMPARE(link.canonicalFilePath(),
             QFileInfo(installed(m_libDir + QStringLiteral("/libstatusindicatormenu-alarms.so.1"))).canonicalFilePath());
}

void PackagesTest::addStartsTheDaemon()
{
    // Nothing in the earlier slots may have started the daemon, or this would not show that adding
    // an alarm activates it.
    QVERIFY(!isOnBus(daemonName));
    const ProgramRun add = runInstalled(QStringLiteral("clock-alarm"),
                                       {QStringLiteral("add"), QStringLiteral("07:30"), QStringLiteral("--title"),
                                        QStringLiteral("Packaged")});
    QVERIFY2(add.code == 0, qPrintable(add.err));
    bool isNumber = false;
    // The add command prints a single unsigned number; any other output fails the check below.
    add.out.trimmed().toUInt(&isNumber);
    QVERIFY2(isNumber, qPrintable(add.out));
    QVERIFY(isOnBus(daemonName));
    // Kept where a daemon started with no option keeps its events.
    const QDir store(m_dir.filePath(QStringLiteral("home/.local/share/kalendd")));
    QVERIFY(!store.entryList(QDir::Files).isEmpty());

    // The unpacked daemon, started with no option.
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(daemonName);
    QVERIFY(pid.isValid());
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid.value()));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    // /proc cmdline separates arguments with NUL bytes and ends with one, so the path plus one NUL
    // means the daemon ran from the unpacked root with no arguments at all.
    QCOMPARE(cmdline.readAll(), installed(QStringLiteral("usr/bin/kalendd")).toUtf8() + '\0');
}

void PackagesTest::hostShowsTheAlarm()
{
    // The installed host finds the installed plug-in and its catalogues.
    QProcess host;
    host.setProcessEnvironment(TestBus::childEnvironment());
    host.start(installed(QStringLiteral("usr/bin/statusmenu-host")), {QStringLiteral("--print"), QStringLiteral("--commands")});
    QVERIFY(host.waitForStarted(10000));
    // Waits for either the first line or the host's exit, so a host that dies early fails at the
    // line check with its standard error shown rather than after the whole timeout.
    QTRY_VERIFY_WITH_TIMEOUT(host.canReadLine() || host.state() == QProcess::NotRunning, 30000);
    const QString line = QString::fromUtf8(host.readLine()).trimmed();
    QVERIFY2(line.startsWith(QLatin1String("item title=\"Alarms\" subtitle=\"Next alarm ")),
             qPrintable(line + QLatin1Char('\n') + QString::fromUtf8(host.readAllStandardError())));
    QVERIFY(line.endsWith(QLatin1String("icon=\"icon-m-status-menu-alarm\"")));
    // With --commands the host reads commands from its standard input; "quit" ends it with exit
    // code 0.
    host.write("quit\n");
    QVERIFY(host.waitForFinished(20000));
    QCOMPARE(host.exitCode(), 0);
}

void PackagesTest::tapStartsTheClock()
{
    // The clock must not be on the bus yet, so that the tap is what activates it.
    QVERIFY(!isOnBus(clockName));
    QProcess host;
    host.setProcessEnvironment(TestBus::childEnvironment());
    host.start(installed(QStringLiteral("usr/bin/statusmenu-host")), {QStringLiteral("--print"), QStringLiteral("--commands")});
    QVERIFY(host.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(host.canReadLine() || host.state() == QProcess::NotRunning, 30000);
    QVERIFY(host.readLine().startsWith("item title=\"Alarms\""));
    host.write("tap\n");
    QTRY_VERIFY_WITH_TIMEOUT(isOnBus(clockName), 30000);

    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(clockName);
    QVERIFY(pid.isValid());
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid.value()));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    // The size is given because the literal holds NUL bytes, at which the length would otherwise
    // stop; the expected command line is the unpacked clock followed by the single argument
    // --service.
    QCOMPARE(cmdline.readAll(), installed(QStringLiteral("usr/bin/clock")).toUtf8() + QByteArray("\0--service\0", 11));
    // Only the host quits; the clock stays on the bus for the next slot.
    host.write("quit\n");
    QVERIFY(host.waitForFinished(20000));
    QCOMPARE(host.exitCode(), 0);
}

void PackagesTest::ringSoundsThroughTheInstalledModule()
{
    // The clock the tap started, given a ring as the daemon hands it one:
    // it finds the sound module installed with it, and sounds.
    QVERIFY(isOnBus(clockName));
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(clockName);
    QVERIFY(pid.isValid());
    // The canonical path is compared because /proc/<pid>/maps lists mapped files by their resolved
    // paths.
    const QString module = QFileInfo(installed(m_libDir + QStringLiteral("/clock/libclocksound.so"))).canonicalFilePath();
    QVERIFY(!module.isEmpty());
    const auto mapped = [&pid] {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid.value()));
        return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
    };
    // Not before a ring.
    QVERIFY(!mapped().contains(module));

    const QString clientPath = QStringLiteral("/org/dravo/kalend/Client");
    QDBusMessage ring = QDBusMessage::createMethodCall(clockName, clientPath, QStringLiteral("org.dravo.kalend.Client"),
                                                       QStringLiteral("ring"));
    // No sound named: the default tone of the packages' profile, else the
    // clock's own; never silence.
    ring << 41u
         << QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("clock")},
                        {QStringLiteral("TITLE"), QStringLiteral("Packaged ring")},
                        {QStringLiteral("alarmtime"), QStringLiteral("07:30")},
                        {QStringLiteral("sound"), QString()}}
         << qlonglong(QDateTime::currentSecsSinceEpoch());
    // Blocks for up to 60 seconds; an error reply fails with the clock's error message.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ring, QDBus::Block, 60000);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));

    // A second of sound, written in real time, after the WAV header.
    constexpr qint64 header = 44;
    constexpr qint64 second = 48000 * 2;
    // 44 bytes of header plus 48000 × 2 bytes, that is 96044 bytes, must be written before any
    // sample is read.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_audio).size() > header + second, 30000);
    QVERIFY2(mapped().contains(module), qPrintable(module));
    QFile audio(m_audio);
    QVERIFY(audio.open(QIODevice::ReadOnly));
    // Takes the first second after the header and reads it as little-endian signed 16-bit samples:
    // bytes 0x10 and 0xFF give 0xFF10, which is -240, and count as 240.
    const QByteArray bytes = audio.readAll().mid(int(header), int(second));
    int loudest = 0;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        loudest = qMax(loudest, qAbs(int(qint16(quint8(bytes.at(i)) | quint8(bytes.at(i + 1)) << 8))));
    // Above -50 dBFS, even at the start of the volume's rise.
    QVERIFY2(loudest > 100, qPrintable(QString::number(loudest)));

    QDBusMessage stop = QDBusMessage::createMethodCall(clockName, clientPath, QStringLiteral("org.dravo.kalend.Client"),
                                                       QStringLiteral("stop"));
    // Stops the ring started above with the same id, giving "dismissed" as the reason.
    stop << 41u << QStringLiteral("dismissed");
    const QDBusMessage stopped = QDBusConnection::sessionBus().call(stop, QDBus::Block, 60000);
    QVERIFY2(stopped.type() == QDBusMessage::ReplyMessage, qPrintable(stopped.errorMessage()));
}

void PackagesTest::restartedDaemonKeepsTheAlarm()
{
    // The clock that the tap started reads the alarms again when the daemon
    // goes, which would start it again at once: it goes first.
    stopService(clockName);
    stopService(daemonName);
    // The next client starts it again, with no option: the alarm is still there.
    const ProgramRun list = runInstalled(QStringLiteral("clock-alarm"), {QStringLiteral("list")});
    QVERIFY2(list.code == 0, qPrintable(list.err));
    QVERIFY(isOnBus(daemonName));
    // The list shows the time and the title in quotes, as added in addStartsTheDaemon.
    QVERIFY2(list.out.contains(QLatin1String("07:30")) && list.out.contains(QLatin1String("\"Packaged\"")),
             qPrintable(list.out));
}

void PackagesTest::libraryPackageNamedAfterSoname_data()
{
    QTest::addColumn<QString>("path");
    // Every shared library in the library folder (the plug-in's link in the
    // host's folder is no library of its own).
    const QRegularExpression library(QStringLiteral("^usr/lib/[^/]+/lib[^/]+\\.so\\.[0-9.]+$"));
    for (auto it = m_packageOf.cbegin(); it != m_packageOf.cend(); ++it) {
        // A versioned name that is itself a link is left out, so each library is checked once.
        if (library.match(it.key()).hasMatch() && !QFileInfo(installed(it.key())).isSymLink())
            QTest::addRow("%s", qPrintable(QFileInfo(it.key()).fileName())) << it.key();
    }
}

void PackagesTest::libraryPackageNamedAfterSoname()
{
    QFETCH(QString, path);
    int code = -1;
    // objdump -p prints the dynamic section, whose SONAME line names the library as programs link
    // to it.
    const QString dynamic = run(QStringLiteral("objdump"), {QStringLiteral("-p"), installed(path)}, &code);
    QCOMPARE(code, 0);
    const QRegularExpressionMatch soname = QRegularExpression(QStringLiteral("\\n\\s*SONAME\\s+(\\S+)")).match(dynamic);
    QVERIFY2(soname.hasMatch(), qPrintable(path));
    const QString package = m_packageOf.value(path);
    // The package holding the file must carry the name packageForSoname derives from that SONAME,
    // for example libztsystem2-1 for libztsystem2.so.1.
    QCOMPARE(package, packageForSoname(soname.captured(1)));
    // A library package holds its library and nothing to run.
    for (auto it = m_packageOf.cbegin(); it != m_packageOf.cend(); ++it) {
        if (it.value() == package)
            QVERIFY2(!it.key().startsWith(QLatin1String("usr/bin/")), qPrintable(it.key()));
    }
    // A library package must be co-installable across architectures.
    QCOMPARE(m_fields.value(package).value(QStringLiteral("Multi-Arch")), QStringLiteral("same"));
}

void PackagesTest::multiArchSameDependsOnSame_data()
{
    QTest::addColumn<QString>("package");
    // One row for each of the packages built here that declares Multi-Arch: same.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        if (it.value().value(QStringLiteral("Multi-Arch")) == QLatin1String("same"))
            QTest::addRow("%s", qPrintable(it.key())) << it.key();
    }
}

void PackagesTest::multiArchSameDependsOnSame()
{
    QFETCH(QString, package);
    // Installed for two architectures at once, it can only need packages
    // of ours that are themselves co-installable or serve every one.
    const QMap<QString, QString> fields = m_fields.value(package);
    // The comma keeps the last clause of Depends apart from the first of Pre-Depends; an empty
    // field adds only an empty clause, which dependencyClauses drops.
    const QString depends = fields.value(QStringLiteral("Depends")) + QLatin1Char(',') + fields.value(QStringLiteral("Pre-Depends"));
    for (const QStringList &clause : dependencyClauses(depends)) {
        for (const QString &name : clause) {
            // Names not built here are the system's packages and are not checked; for ours, every
            // alternative is checked, not only the first.
            if (!m_fields.contains(name))
                continue;
            const QString multiArch = m_fields.value(name).value(QStringLiteral("Multi-Arch"));
            QVERIFY2(multiArch == QLatin1String("same") || multiArch == QLatin1String("foreign"),
                     qPrintable(package + QStringLiteral(" depends on ") + name));
        }
    }
}

void PackagesTest::removingTheDaemonKeeps_data()
{
    QTest::addColumn<QString>("package");
    for (const char *name : {"libstatusindicatormenu-alarms1", "statusindicatormenu-alarms", "libkalend1",
                             "libstatusindicatormenu-alarms-dev", "velmora-platform-dev", "statusmenu-host"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void PackagesTest::removingTheDaemonKeeps()
{
    QFETCH(QString, package);
    QVERIFY(m_fields.contains(package));
    QVERIFY(m_fields.contains(QStringLiteral("kalendd")));
    // What dpkg removes with kalendd: every package of ours with a
    // dependency that only removed packages satisfy, and so on.
    QSet<QString> removed{QStringLiteral("kalendd")};
    bool grew = true;
    while (grew) {
        grew = false;
        for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
            if (removed.contains(it.key()))
                continue;
            const QString depends = it.value().value(QStringLiteral("Depends")) + QLatin1Char(',')
                                    + it.value().value(QStringLiteral("Pre-Depends"));
            for (const QStringList &clause : dependencyClauses(depends)) {
                bool allRemoved = true;
                for (const QString &name : clause)
                    allRemoved = allRemoved && removed.contains(name);
                if (allRemoved) {
                    removed.insert(it.key());
                    grew = true;
                    // One clause with every alternative gone is enough to remove a package, so the
                    // rest of its clauses need no look.
                    break;
                }
            }
        }
    }
    // On failure the message lists every package that would go with kalendd.
    QVERIFY2(!removed.contains(package), qPrintable(QStringList(removed.values()).join(QLatin1Char(' '))));
}

void PackagesTest::programsBringTheirTextsAndTone_data()
{
    QTest::addColumn<QString>("package");
    for (const char *name : {"statusindicatormenu-alarms", "clock-app", "clock-alarm"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

// Whatever else is installed, a program that shows the clock's texts gets
// its catalogues (else it shows message IDs), and one that names the
// default tone gets the profile that names an installed sound.
void PackagesTest::programsBringTheirTextsAndTone()
{
    QFETCH(QString, package);
    QSet<QString> pulled;
    QStringList queue{package};
    // Follows only the first alternative of each clause, as apt would install it, and only through
    // packages built here; the system's packages end the walk. The starting package counts as
    // pulled in.
    while (!queue.isEmpty()) {
        const QString next = queue.takeFirst();
        if (pulled.contains(next) || !m_fields.contains(next))
            continue;
        pulled.insert(next);
        const QString depends = m_fields.value(next).value(QStringLiteral("Depends")) + QLatin1Char(',')
                                + m_fields.value(next).value(QStringLiteral("Pre-Depends"));
        for (const QStringList &clause : dependencyClauses(depends))
            queue << clause.first();
    }
    for (const char *path : {"usr/share/l10n/velmoratouch/clock_en.qm", "etc/modusd/93.tarvik.ini"}) {
        // An empty holder means no unpacked package ships that file at all.
        const QString holder = m_packageOf.value(QString::fromLatin1(path));
        QVERIFY2(!holder.isEmpty(), path);
        QVERIFY2(pulled.contains(holder), qPrintable(holder + QStringLiteral(" (") + QString::fromLatin1(path)
                                                     + QStringLiteral(") is not pulled in")));
    }
}

void PackagesTest::devPackagesPullInWhatTheyName_data()
{
    QTest::addColumn<QString>("file");
    // What the CMake package and the pkg-config file ask for: the Qt
    // modules they name, each by the file that must be installed for it.
    const QString multiarch = QFileInfo(m_libDir).fileName();
    QFile config(installed(m_libDir + QStringLiteral("/cmake/ClockAlarms/ClockAlarmsConfig.cmake")));
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch qt = QRegularExpression(QStringLiteral("find_dependency\\(Qt5 [0-9.]+ COMPONENTS ([A-Za-z ]+)\\)"))
                                           .match(QString::fromUtf8(config.readAll()));
    QVERIFY(qt.hasMatch());
    // Example: "COMPONENTS Core DBus" gives rows for
    // /usr/lib/<multiarch>/cmake/Qt5Core/Qt5CoreConfig.cmake and the Qt5DBus one.
    for (const QString &component : qt.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QTest::addRow("CMake Qt5%s", qPrintable(component))
            << QStringLiteral("/usr/lib/%1/cmake/Qt5%2/Qt5%2Config.cmake").arg(multiarch, component);
    }
    QFile pc(installed(m_libDir + QStringLiteral("/pkgconfig/statusindicatormenu-alarms.pc")));
    QVERIFY(pc.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch requires = QRegularExpression(QStringLiteral("\\nRequires: ([^\\n]+)")).match(QString::fromUtf8(pc.readAll()));
    QVERIFY(requires.hasMatch());
    // Requires is split on spaces and commas, and each word becomes a .pc file expected in the
    // system's pkgconfig folder.
    for (const QString &module : requires.captured(1).split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts))
        QTest::addRow("pkg-config %s", qPrintable(module)) << QStringLiteral("/usr/lib/%1/pkgconfig/%2.pc").arg(multiarch, module);
}

void PackagesTest::devPackagesPullInWhatTheyName()
{
    QFETCH(QString, file);
    int code = -1;
    // The Debian package that holds the file on this machine (a build
    // dependency, so it is here)...
    const QString owner = run(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), file}, &code).section(QLatin1Char(':'), 0, 0).trimmed();
    QVERIFY2(code == 0 && !owner.isEmpty(), qPrintable(file));
    // ...is among what installing the -dev package installs.
    QSet<QString> pulled;
    QStringList queue{QStringLiteral("libstatusindicatormenu-alarms-dev")};
    while (!queue.isEmpty()) {
        const QString package = queue.takeFirst();
        if (pulled.contains(package))
            continue;
        pulled.insert(package);
        QString depends;
        // Unlike programsBringTheirTextsAndTone, this walk goes on into the system's packages,
        // reading their fields from dpkg's database, since the Qt files belong to them.
        if (m_fields.contains(package)) {
            depends = m_fields.value(package).value(QStringLiteral("Depends")) + QLatin1Char(',')
                      + m_fields.value(package).value(QStringLiteral("Pre-Depends"));
        } else {
            depends = run(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Depends},${Pre-Depends}"), package}, &code);
            if (code != 0)
                continue; // a virtual package or one that is not here
        }
        // The first alternative is the one apt installs.
        for (const QStringList &clause : dependencyClauses(depends))
            queue << clause.first();
    }
    QVERIFY2(pulled.contains(owner), qPrintable(owner + QStringLiteral(" (") + file + QStringLiteral(") is not pulled in")));
}

void PackagesTest::consumerBuildsOnDevPackages_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("pkgConfigPath");
    // One row finds the package through ClockAlarms_DIR; the other switches the consumer to
    // pkg-config and points PKG_CONFIG_PATH at the unpacked .pc files.
    const QString lib = installed(m_libDir);
    QTest::addRow("CMake package") << QStringList{QStringLiteral("-DClockAlarms_DIR=") + lib + QStringLiteral("/cmake/ClockAlarms")}
                                   << QString();
    QTest::addRow("pkg-config") << QStringList{QStringLiteral("-DCONSUMER_USE_PKGCONFIG=ON")} << lib + QStringLiteral("/pkgconfig");
}

void PackagesTest::consumerBuildsOnDevPackages()
{
    QFETCH(QStringList, options);
    QFETCH(QString, pkgConfigPath);
    // Someone else's program, built on the unpacked -dev packages alone
    // (and the system's Qt they pull in), with only the flags they give.
    QTemporaryDir build;
    QVERIFY(build.isValid());
    QProcessEnvironment env = TestBus::childEnvironment();
    if (!pkgConfigPath.isEmpty())
        env.insert(QStringLiteral("PKG_CONFIG_PATH"), pkgConfigPath);
    // Removed so that no inherited prefix can supply ClockAlarms from elsewhere.
    env.remove(QStringLiteral("CMAKE_PREFIX_PATH"));
    // Returns an empty string on success; otherwise the merged standard output and error with
    // "failed" appended. A step may take up to 15 minutes.
    const auto step = [&](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool done = process.waitForFinished(900000);
        const QString out = QString::fromUtf8(process.readAll());
        // A step that times out, crashes or exits with a code other than 0 counts as failed.
        return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? QString() : out + QStringLiteral("\nfailed");
    };
    QString failure = step(QStringLiteral("cmake"), QStringList{QStringLiteral("-S"), QStringLiteral(SOURCE_DIR "/tests/consumer"),
                                                                QStringLiteral("-B"), build.path(),
                                                                QStringLiteral("-DCMAKE_BUILD_TYPE=Release")}
                                                        + options);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = step(QStringLiteral("cmake"), {QStringLiteral("--build"), build.path()});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QProcess consumer;
    consumer.setProcessEnvironment(env);
    // The built program must print exactly "clock-consumer: ok" and a newline.
    consumer.start(build.filePath(QStringLiteral("clock-consumer")), QStringList());
    QVERIFY(consumer.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(consumer.readAllStandardOutput()), QStringLiteral("clock-consumer: ok\n"));
    QCOMPARE(consumer.exitCode(), 0);
}

void PackagesTest::noBuildFolderInInstalledFiles_data()
{
    QTest::addColumn<QString>("folder");
    // Where dpkg-buildpackage built them (scripts/package.sh), and this
    // checkout with its own build folder.
    QTest::addRow("package build") << QStringLiteral(PACKAGE_DIR ".work");
    QTest::addRow("checkout") << QStringLiteral(SOURCE_DIR);
    QTest::addRow("build folder") << QStringLiteral(BUILD_DIR);
}

void PackagesTest::noBuildFolderInInstalledFiles()
{
    QFETCH(QString, folder);
    // What `strings` would show of each file, and more: the bytes themselves.
    const QByteArray needle = folder.toUtf8();
    QStringList naming;
    int files = 0;
    QDirIterator it(m_root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Links are skipped: opening one reads its target, which the walk reaches by its own path
        // if it lies under the root.
        if (QFileInfo(path).isSymLink())
            continue;
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        ++files;
        if (file.readAll().contains(needle))
            naming << QDir(m_root).relativeFilePath(path);
    }
    // Fewer files would mean the walk missed the unpacked tree, and an empty result would prove
    // nothing.
    QVERIFY(files > 20);
    // On failure the message names each file, relative to the root, that contains the folder's
    // path.
    QVERIFY2(naming.isEmpty(), qPrintable(naming.join(QLatin1Char(' '))));
}

void PackagesTest::hostIgnoresFileAtOldBuildPath()
{
    // Where an earlier host looked for the plug-in before the installed one:
    // the library in the package build's folder. Anyone who could create
    // that path got their file loaded.
    const QString work = QStringLiteral(PACKAGE_DIR ".work");
    // Whether the folders and the file existed before is noted so the cleanup removes only what
    // this slot creates.
    const bool workExisted = QFileInfo::exists(work);
    const QString multiarch = QFileInfo(m_libDir).fileName();
    // obj-<multiarch> is the folder debhelper builds in under the source tree, so this is where
    // the library would lie after a package build.
    const QString planted = work + QStringLiteral("/source/obj-") + multiarch
                            + QStringLiteral("/lib/libstatusindicatormenu-alarms.so.1.0");
    QVERIFY(QDir().mkpath(QFileInfo(planted).path()));
    // A file already there is neither overwritten nor removed.
    const bool plantedHere = !QFileInfo::exists(planted);
    // The guard also runs when a failed QVERIFY returns early from this slot.
    const auto cleanup = qScopeGuard([&] {
        if (plantedHere)
            QFile::remove(planted);
        if (!workExisted)
            QDir(work).removeRecursively();
    });
    if (plantedHere) {
        QFile file(planted);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Content that cannot be loaded as a library.
        QVERIFY(file.write("not a plug-in\n") > 0);
    }

    QProcess host;
    host.setProcessEnvironment(TestBus::childEnvironment());
    host.start(installed(QStringLiteral("usr/bin/statusmenu-host")), {QStringLiteral("--print"), QStringLiteral("--commands")});
    // The first item line, then the end of input ends the host.
    const bool started = host.waitForStarted(10000);
    QTRY_VERIFY_WITH_TIMEOUT(host.canReadLine() || host.state() == QProcess::NotRunning, 30000);
    // Closing standard input ends the host once it has printed its first item.
    host.closeWriteChannel();
    QVERIFY(started && host.waitForFinished(20000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());
    // The host must still exit normally and show the installed plug-in's item first.
    QCOMPARE(host.exitCode(), 0);
    QVERIFY2(out.startsWith(QLatin1String("item title=\"Alarms\" subtitle=\"Next alarm ")), qPrintable(out + err));
    // Standard error must not mention a plug-in at all, so no complaint about the planted file is
    // accepted either.
    QVERIFY2(!err.contains(QLatin1String("plug-in")), qPrintable(err));
}

QTEST_GUILESS_MAIN(PackagesTest)
#include "tst_packages.moc"
