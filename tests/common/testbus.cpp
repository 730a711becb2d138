#include "testbus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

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
    stop();
    m_address.clear();
    m_dir.reset(new QTemporaryDir);
    if (!m_dir->isValid())
        return false;
    const QString socket = m_dir->filePath(QStringLiteral("bus"));
    QProcessEnvironment env = childEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir->path());
    m_daemon.setProcessEnvironment(env);
    // The address alone comes on stdout. stderr may carry warnings (for
    // example about the file-descriptor limit when run as root): they go to
    // a file, read only when the daemon fails.
    const QString log = m_dir->filePath(QStringLiteral("dbus-daemon.log"));
    m_daemon.setStandardErrorFile(log);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1"), QStringLiteral("--address=unix:path=") + socket});
    QDeadlineTimer deadline(10000);
    while (!m_daemon.canReadLine() && m_daemon.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_daemon.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)));
    if (m_daemon.canReadLine())
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        stop();
        QFile errors(log);
        errors.open(QIODevice::ReadOnly);
        qWarning("dbus-daemon did not start: %s %s", qPrintable(m_daemon.errorString()),
                 errors.readAll().constData());
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_dir->path().toUtf8());
    // A daemon started without a store of its own keeps its events under
    // the bus's folder, not in the real data folder.
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
    return true;
}

void TestBus::stop()
{
    // Wait for the daemon to go before its folder is removed, so that
    // nothing is left behind.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(2000);
        }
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

TestKalendd::TestKalendd(const QStringList &extraArgs, bool keepInMemory)
    : m_args(extraArgs)
{
    // Tests that do not name a store keep their events in memory, never in
    // the data folder of whoever runs them.
    if (keepInMemory && !m_args.contains(QStringLiteral("--state")) && !m_args.contains(QStringLiteral("--memory")))
        m_args.append(QStringLiteral("--memory"));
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
