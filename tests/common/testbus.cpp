// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "testbus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

QString testBinary(const QString &name)
{
    return QDir(QStringLiteral(TEST_BIN_DIR)).filePath(name);
}

ProgramRun runProgram(const QString &name, const QStringList &arguments, const QProcessEnvironment &env,
                      const QString &workingDirectory)
{
    ChildProcess child(env);
    if (!workingDirectory.isEmpty())
        child.process().setWorkingDirectory(workingDirectory);
    ProgramRun run;
    if (!child.start(testBinary(name), arguments)) {
        run.err = name + QStringLiteral(" did not start");
        return run;
    }
    if (!child.process().waitForFinished(30000)) {
        child.stop();
        run.err = name + QStringLiteral(" did not finish");
        return run;
    }
    run.code = child.exitCode();
    run.out = child.restOfOutput();
    run.err = child.errors();
    return run;
}

QByteArray TestBus::busConfiguration(const QString &socket, const QString &serviceDir)
{
    // The session bus's own rules (anyone on it may own a name and send to
    // any), no include of the system's files.
    QString text = QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <keep_umask/>\n"
        "  <listen>unix:path=%1</listen>\n").arg(socket.toHtmlEscaped());
    if (!serviceDir.isEmpty())
        text += QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceDir.toHtmlEscaped());
    text += QStringLiteral(
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n");
    return text.toUtf8();
}

TestBus::TestBus() = default;

TestBus::~TestBus()
{
    stop();
}

bool TestBus::start()
{
    return launch(QString());
}

bool TestBus::startWithServices(const QString &serviceDir)
{
    return !serviceDir.isEmpty() && launch(serviceDir);
}

bool TestBus::launch(const QString &serviceDir)
{
    stop();
    m_address.clear();
    m_dir.reset(new QTemporaryDir);
    if (!m_dir->isValid())
        return false;
    const QString socket = m_dir->filePath(QStringLiteral("bus"));
    QProcessEnvironment env = childEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
    m_daemon.process().setProcessEnvironment(env);
    // The address alone comes on stdout. stderr may carry warnings (for
    // example about the file-descriptor limit when run as root): they go to
    // a file, read only when the daemon fails.
    const QString log = m_dir->filePath(QStringLiteral("dbus-daemon.log"));
    m_daemon.process().setStandardErrorFile(log);
    // A configuration of our own, never the machine's session.conf: that one
    // lists the system's and the user's service folders, from which the bus
    // would start an installed kalendd on the user's own store. This bus
    // starts services from serviceDir alone, or from no folder at all.
    const QString file = m_dir->filePath(QStringLiteral("bus.conf"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(busConfiguration(socket, serviceDir)) < 0)
        return false;
    out.close();
    if (m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + file, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                        QStringLiteral("--print-address=1"), QStringLiteral("--address=unix:path=") + socket}))
        m_address = m_daemon.nextLine(10000).trimmed();
    if (m_address.isEmpty()) {
        const QString error = m_daemon.process().errorString();
        stop();
        QFile errors(log);
        errors.open(QIODevice::ReadOnly);
        qWarning("dbus-daemon did not start: %s %s", qPrintable(error), errors.readAll().constData());
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_dir->path().toUtf8());
    // A daemon started without a store of its own keeps its events under
    // the bus's folder, not in the real data folder. (The settings, cache
    // and state folders are the test's own already: tests/CMakeLists.txt.)
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
    return true;
}

void TestBus::stop()
{
    // The daemon goes before its folder is removed, so that nothing is left
    // behind.
    m_daemon.stop();
}

QProcessEnvironment TestBus::hostEnvironment(const QString &localeFile)
{
    QProcessEnvironment env = childEnvironment(true);
    env.insert(QStringLiteral("VELMORA_LOCALE_FILE"), localeFile);
    // The clock code's trace stays off whatever the caller's rules, so that
    // the host's output holds only the lines the tests read.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarvik.clock.debug=false"));
    env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    // The tree's plug-in, never one installed on the machine.
    env.insert(QStringLiteral("STATUSMENU_PLUGIN"), QStringLiteral(TEST_PLUGIN_PATH));
    return env;
}

bool TestBus::copyServiceFile(const QString &from, const QString &toDir)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString text = QString::fromUtf8(in.readAll());
    static const QRegularExpression exec(QStringLiteral("^Exec=(\\S*/)?(\\S+)"), QRegularExpression::MultilineOption);
    if (!text.contains(exec))
        return false;
    text.replace(exec, QStringLiteral("Exec=") + QStringLiteral(TEST_BIN_DIR) + QStringLiteral("/\\2"));
    QFile out(QDir(toDir).filePath(QFileInfo(from).fileName()));
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) > 0;
}

QProcessEnvironment TestBus::childEnvironment(bool keepFakeClock)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // libfaketime hands its children a semaphore of this process's; a child
    // killed while holding it would hang every later one. The fixed clock
    // comes from the timestamp file, which each child reads for itself.
    env.remove(QStringLiteral("FAKETIME_SHARED"));
    if (!keepFakeClock) {
        env.remove(QStringLiteral("LD_PRELOAD"));
        env.remove(QStringLiteral("FAKETIME"));
        env.remove(QStringLiteral("FAKETIME_TIMESTAMP_FILE"));
        env.remove(QStringLiteral("FAKETIME_NO_CACHE"));
        env.remove(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"));
    }
    return env;
}

TestKalendd::TestKalendd(const QStringList &extraArgs, bool keepInMemory)
    : m_args(extraArgs)
{
    // Tests that do not name a store keep their events in memory, never in
    // the data folder of whoever runs them.
    if (keepInMemory && !m_args.contains(QStringLiteral("--state")) && !m_args.contains(QStringLiteral("--memory")))
        m_args.append(QStringLiteral("--memory"));
    m_process.process().setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

TestKalendd::~TestKalendd()
{
    stop();
}

QString TestKalendd::binary()
{
    return testBinary(QStringLiteral("kalendd"));
}

bool TestKalendd::start(bool keepFakeClock)
{
    m_process.process().setProcessEnvironment(TestBus::childEnvironment(keepFakeClock));
    if (!m_process.start(binary(), m_args))
        return false;
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (bus->isServiceRegistered(QStringLiteral("org.dravo.kalend")))
            return true;
        if (!m_process.isRunning())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return false;
}

void TestKalendd::stop()
{
    m_process.stop();
}
