#include "testbus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

QString testBinary(const QString &name)
{
    return QDir(QStringLiteral(TEST_BIN_DIR)).filePath(name);
}

ProgramRun runProgram(const QString &name, const QStringList &arguments, const QProcessEnvironment &env,
                      const QString &workingDirectory)
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(testBinary(name), arguments);
    ProgramRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        run.err = name + QStringLiteral(" did not finish");
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TestBus::TestBus() = default;

TestBus::~TestBus()
{
    stop();
}

bool TestBus::start()
{
    m_dir.reset(new QTemporaryDir);
    if (!m_dir->isValid())
        return false;
    const QString socket = m_dir->filePath(QStringLiteral("bus"));
    QProcess daemon;
    QProcessEnvironment env = childEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
    daemon.setProcessEnvironment(env);
    // Address and pid both on stdout: stderr may carry warnings (for
    // example about the file-descriptor limit when run as root).
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--nopidfile"),
                  QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1"),
                  QStringLiteral("--address=unix:path=") + socket});
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0) {
        qWarning("dbus-daemon did not start: %s", daemon.readAllStandardError().constData());
        return false;
    }
    const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        bool isPid = false;
        const qint64 pid = line.trimmed().toLongLong(&isPid);
        if (isPid)
            m_pid = pid;
        else if (line.contains(QLatin1Char(':')))
            m_address = line.trimmed();
    }
    if (m_address.isEmpty() || m_pid <= 0) {
        stop();
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_dir->path().toUtf8());
    return true;
}

void TestBus::stop()
{
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGTERM);
        // The daemon is not our child: wait for it to go before its folder
        // is removed, so that nothing is left behind.
        QDeadlineTimer deadline(3000);
        while (::kill(pid_t(m_pid), 0) == 0 && !deadline.hasExpired())
            QThread::msleep(5);
        m_pid = 0;
    }
}

QProcessEnvironment TestBus::childEnvironment(bool keepFakeClock)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!keepFakeClock) {
        env.remove(QStringLiteral("LD_PRELOAD"));
        env.remove(QStringLiteral("FAKETIME"));
        env.remove(QStringLiteral("FAKETIME_TIMESTAMP_FILE"));
        env.remove(QStringLiteral("FAKETIME_NO_CACHE"));
        env.remove(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"));
    }
    return env;
}

TestKalendd::TestKalendd(const QStringList &extraArgs)
    : m_args(extraArgs)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
    m_process.setProcessEnvironment(TestBus::childEnvironment(keepFakeClock));
    m_process.start(binary(), m_args);
    if (!m_process.waitForStarted(10000))
        return false;
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (bus->isServiceRegistered(QStringLiteral("org.dravo.kalend")))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return false;
}

void TestKalendd::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}
