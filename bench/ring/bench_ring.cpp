// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The clock application measured from outside, on a private bus of its own
// that starts kalendd and the clock ("clock --service") from the tree's
// programs, as the session bus starts them. Every figure stands next to its
// reference from the same run:
// - a ring's lateness, from the alarm's due instant to the clock's ringing
//   window drawn and to its first audio, with the clock running (against a
//   bare timer set for the same instant in this process plus one refresh of
//   the same alarms) and with the clock started by the ring (against the
//   start of an empty window program);
// - the clock's and the daemon's wake-ups between rings, against the idle
//   empty program's over the same seconds;
// - the tap: from the launch call the menu's item makes on "com.tarvik.clock"
//   to the alarm window drawn by the clock that the call started, against the
//   empty program's start; and the memory of that clock showing 100 alarms,
//   against the empty program's.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <limits>
#include <thread>
#include <vector>

#include "benchsupport.h"
#include "kalendevent.h"
#include "ztalarm.h"
#include "ztalarmevent.h"

namespace {

using BenchSupport::median;
using BenchSupport::note;

const QString daemonService = QStringLiteral("org.dravo.kalend");
const QString daemonPath = QStringLiteral("/org/dravo/kalend");
const QString clockService = QStringLiteral("com.tarvik.clock");
const QString busConnectionName = QStringLiteral("bench-ring-probe");

// One line of the table: a figure, its reference from the same run and the
// bound on figure / reference (none when negative). A reference of 0 holds
// the figure to 0.
struct Row
{
    QString measure;
    double value = 0;
    QString unit;
    double reference = 0;
    QString referenceText;
    double bound = -1;
    QString note;
    bool measured = true;

    double ratio() const
    {
        if (reference > 0)
            return value / reference;
        return value > 0 ? std::numeric_limits<double>::infinity() : 0;
    }
    bool holds() const { return value <= bound * reference; }
    QString ratioText() const { return std::isinf(ratio()) ? QStringLiteral("inf") : QString::number(ratio(), 'f', 2); }
    QString boundText() const
    {
        if (bound < 0 || !measured)
            return QString();
        return QStringLiteral("<= %1 %2").arg(bound).arg(holds() ? QStringLiteral("ok") : QStringLiteral("OVER"));
    }
};

std::vector<Row> rows;

void addRow(const Row &row)
{
    if (row.measured)
        note(QStringLiteral("%1: %2 %3 / %4 = %5 %6")
                 .arg(row.measure)
                 .arg(row.value, 0, 'f', 1)
                 .arg(row.unit, row.referenceText, row.ratioText(), row.boundText()));
    else
        note(QStringLiteral("%1: not measured (%2)").arg(row.measure, row.note));
    rows.push_back(row);
}

// A row of medians; the reference's label takes its median for %1.
Row medianRow(const QString &measure, const std::vector<double> &figure, const QString &unit,
              const std::vector<double> &reference, const QString &referenceLabel, double bound, const QString &what)
{
    Row r;
    r.measure = measure;
    r.value = median(figure);
    r.unit = unit;
    r.reference = median(reference);
    r.referenceText = referenceLabel.arg(r.reference, 0, 'f', 1);
    r.bound = bound;
    r.note = QStringLiteral("%1 %2").arg(figure.size()).arg(what);
    r.measured = !figure.empty() && !reference.empty();
    if (!r.measured)
        r.note = QStringLiteral("no %1 measured").arg(what);
    return r;
}

// Voluntary and involuntary context switches of each thread of a process,
// by thread id: each is a wake-up or a preemption of something that ran.
QHash<QString, qint64> contextSwitches(qint64 pid)
{
    QHash<QString, qint64> counts;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        qint64 total = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        counts.insert(task, total);
    }
    return counts;
}

// The names of a process's threads, by thread id.
QHash<QString, QString> threadNames(qint64 pid)
{
    QHash<QString, QString> names;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            names.insert(task, QString::fromUtf8(comm.readAll().trimmed()));
    }
    return names;
}

// The switches between two readings: a thread that came counts whole, one
// that went counts once (it woke at least to end). The threads that woke go
// to *woke by name, to tell where to look.
qint64 switchesBetween(qint64 pid, const QHash<QString, qint64> &before, const QHash<QString, qint64> &after,
                       QStringList *woke = nullptr, const QHash<QString, QString> &names = {})
{
    const auto name = [pid](const QString &task) {
        QFile comm(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(task));
        return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QStringLiteral("ended");
    };
    qint64 total = 0;
    for (auto it = after.begin(); it != after.end(); ++it) {
        const qint64 count = it.value() - before.value(it.key(), 0);
        total += count;
        if (count > 0 && woke)
            *woke << QStringLiteral("%1 %2").arg(name(it.key())).arg(count);
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key())) {
            total += 1;
            if (woke)
                *woke << QStringLiteral("%1 ended").arg(names.value(it.key()));
        }
    }
    return total;
}

// A "Field:   N kB" line of a /proc file, in MB; -1 when missing.
double procMb(const QString &path, const char *field)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

double rssMb(qint64 pid)
{
    return procMb(QStringLiteral("/proc/%1/status").arg(pid), "VmRSS:");
}

double pssMb(qint64 pid)
{
    return procMb(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
}

// The bare timer: this process sleeps until the same wall-clock instant and
// notes how late it woke.
class BareTimer
{
public:
    explicit BareTimer(qint64 dueSecs)
        : m_thread([this, dueSecs] {
            timespec due{time_t(dueSecs), 0};
            while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &due, nullptr) == EINTR) {
            }
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            m_lateMs = double(now.tv_sec - dueSecs) * 1000 + now.tv_nsec / 1e6;
        })
    {
    }
    ~BareTimer()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    double lateMs()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_lateMs.load();
    }

private:
    std::atomic<double> m_lateMs{0};
    std::thread m_thread;
};

// A private bus that starts kalendd and the clock from the tree's programs,
// and keeps what they write (the clock's ring and window lines) in one log.
class RingBus
{
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        const QString services = m_dir.filePath(QStringLiteral("services"));
        QDir().mkpath(services);
        writeService(services, daemonService, QStringLiteral(BENCH_KALENDD) + QStringLiteral(" --state ")
                                                  + m_dir.filePath(QStringLiteral("kalendd.db")));
        // As the installed service file starts it.
        writeService(services, clockService, QStringLiteral(BENCH_CLOCK) + QStringLiteral(" --service"));
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile conf(config);
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        conf.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                                  "<servicedir>%2</servicedir>"
                                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(m_dir.filePath(QStringLiteral("bus")), services)
                       .toUtf8());
        conf.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("CLOCK_AUDIO_FILE"), audioFile());
        // The clock's catalogue from the build, as an installed clock finds its own.
        env.insert(QStringLiteral("VELMORA_TRANSLATIONS_DIR"), QStringLiteral(BENCH_TRANSLATIONS_DIR));
        // And its sound module, loaded when a ring comes.
        env.insert(QStringLiteral("CLOCK_SOUND_MODULE"), QStringLiteral(BENCH_SOUND_MODULE));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Only the moments measured: the clock's trace stays as it would be.
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("tarvik.clock.ring.debug=true\ntarvik.clock.window.debug=true"));
        m_env = env;
        m_bus.setProcessEnvironment(env);
        m_bus.setProcessChannelMode(QProcess::MergedChannels);
        m_bus.setStandardOutputFile(logFile());
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config});
        if (!m_bus.waitForStarted(10000))
            return false;
        const QString address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("bus"));
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            const bool up = QDBusConnection::connectToBus(address, busConnectionName).isConnected();
            QDBusConnection::disconnectFromBus(busConnectionName);
            if (up) {
                // Everything in this process, the clock code's store too,
                // talks to this bus as its session bus.
                qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
                return true;
            }
            QThread::msleep(20);
        }
        return false;
    }

    ~RingBus()
    {
        m_bus.terminate();
        m_bus.waitForFinished(10000);
    }

    QString logFile() const { return m_dir.filePath(QStringLiteral("bus.log")); }
    QString audioFile() const { return m_dir.filePath(QStringLiteral("ring.wav")); }
    QProcessEnvironment environment() const { return m_env; }

private:
    static void writeService(const QString &dir, const QString &name, const QString &exec)
    {
        QFile file(QDir(dir).filePath(name + QStringLiteral(".service")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, exec).toUtf8());
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcessEnvironment m_env;
};

// The bus's log, read line by line from where the last wait stopped.
class Log
{
public:
    bool open(const QString &path)
    {
        m_file.setFileName(path);
        return m_file.open(QIODevice::ReadOnly);
    }
    // Forgets what was written so far.
    void skip()
    {
        m_file.readAll();
        m_pending.clear();
    }
    // Waits until each pattern has matched a line (its first capture, a
    // time in ms since the epoch); -1 for those that did not in time.
    std::vector<qint64> waitFor(const std::vector<QRegularExpression> &patterns, int ms)
    {
        std::vector<qint64> found(patterns.size(), -1);
        QDeadlineTimer deadline(ms);
        const auto done = [&] { return std::none_of(found.begin(), found.end(), [](qint64 v) { return v < 0; }); };
        while (!done() && !deadline.hasExpired()) {
            m_pending += m_file.readAll();
            int end;
            while ((end = m_pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(m_pending.left(end));
                m_pending.remove(0, end + 1);
                for (size_t i = 0; i < patterns.size(); ++i) {
                    const QRegularExpressionMatch match = patterns[i].match(line);
                    if (found[i] < 0 && match.hasMatch())
                        found[i] = match.captured(1).toLongLong();
                }
            }
            // The moments are the clock's own stamps: looking seldom loses
            // nothing, and keeps this process off the processors it measures.
            if (!done())
                QThread::msleep(25);
        }
        return found;
    }

private:
    QFile m_file;
    QByteArray m_pending;
};

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

qint64 pidOf(const QString &name)
{
    const QDBusReply<uint> reply = bus().interface()->servicePid(name);
    return reply.isValid() ? qint64(reply.value()) : -1;
}

bool waitForName(const QString &name, bool present, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (bus().interface()->isServiceRegistered(name).value() == present)
            return true;
        QThread::msleep(10);
    }
    return false;
}

QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(daemonService, daemonPath, interface, method);
    message.setArguments(arguments);
    return bus().call(message, QDBus::Block, 30000);
}

uint addEvent(const Dravo::Kalend::Event &event)
{
    const QDBusMessage reply = call(daemonService, QStringLiteral("add_event"), {event.dbus_output("bench")});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        note(QStringLiteral("the daemon did not take an alarm: %1").arg(reply.errorMessage()));
        return 0;
    }
    return reply.arguments().value(0).toUInt();
}

// A clock alarm with an absolute instant, whole seconds.
uint addAlarmAt(qint64 dueSecs, const QString &title)
{
    Dravo::Kalend::Event event;
    event.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    event.setAttribute(QStringLiteral("TITLE"), title);
    event.setAttribute(QStringLiteral("enabled"), QStringLiteral("1"));
    event.setTicker(long(dueSecs));
    return addEvent(event);
}

// Alarms as the clock writes them, all some hours ahead so that none rings
// during the run: some repeating, some switched off.
int addLaterAlarms(int count)
{
    int added = 0;
    for (int i = 0; i < count; ++i) {
        Clock::ZtAlarmEvent alarm;
        alarm.setApplicationID(QStringLiteral("clock"));
        alarm.setTitle(QStringLiteral("Alarm %1").arg(i));
        alarm.setAlarmTime(QTime::currentTime().addSecs(3 * 3600 + 60 * i));
        if (i % 3 == 0)
            alarm.setRecurrence({1 + i % 5, 1 + (i + 2) % 5});
        alarm.setEnabled(i % 4 != 0);
        Dravo::Kalend::Event event;
        alarm.toDravoKalendEvent(event);
        if (addEvent(event))
            ++added;
    }
    return added;
}

// One refresh of the clock's alarms, as the item and the clock's list make it.
double refreshMs()
{
    QElapsedTimer timer;
    timer.start();
    Clock::ZtAlarm store;
    QList<Clock::ZtAlarmEvent> alarms;
    store.queryAndSortAlarmCookies(alarms);
    return timer.nsecsElapsed() / 1e6;
}

struct RingTimes
{
    double windowMs = -1;
    double audioMs = -1;
    double timerMs = -1;
    double refreshMs = -1;
};

RingTimes ringOnce(Log &log, int index)
{
    RingTimes times;
    log.skip();
    const qint64 dueSecs = QDateTime::currentSecsSinceEpoch() + 3;
    BareTimer timer(dueSecs);
    const uint cookie = addAlarmAt(dueSecs, QStringLiteral("Bench %1").arg(index));
    if (!cookie)
        return times;
    // The reference's refresh, before the ring, of the alarms stored when it rings.
    times.refreshMs = refreshMs();
    const std::vector<qint64> at = log.waitFor(
        {QRegularExpression(QStringLiteral("window of alarm %1 shown at (\\d+)").arg(cookie)),
         QRegularExpression(QStringLiteral("first audio at (\\d+)"))},
        60000);
    if (at[0] >= 0 && at[1] >= 0) {
        times.windowMs = double(at[0] - dueSecs * 1000);
        times.audioMs = double(at[1] - dueSecs * 1000);
    } else {
        note(QStringLiteral("alarm %1 did not ring in time").arg(cookie));
    }
    times.timerMs = timer.lateMs();
    call(QStringLiteral("org.dravo.kalend.Ring"), QStringLiteral("dismiss"), {QVariant::fromValue(cookie)});
    call(daemonService, QStringLiteral("cancel"), {QVariant::fromValue(cookie)});
    return times;
}

bool stopService(const QString &service)
{
    const qint64 pid = pidOf(service);
    if (pid <= 0)
        return true;
    ::kill(pid_t(pid), SIGTERM);
    const bool gone = waitForName(service, false, 20000);
    // The process itself, not only its name: nothing of it may share the next start's time.
    QDeadlineTimer deadline(10000);
    while (QFile::exists(QStringLiteral("/proc/%1").arg(pid)) && !deadline.hasExpired())
        QThread::msleep(10);
    return gone;
}

bool stopClock()
{
    return stopService(clockService);
}

// The reference program: started as a child here, its start measured from
// the moment it was asked for to its window first drawn, as it says.
class EmptyWindow
{
public:
    explicit EmptyWindow(const QProcessEnvironment &env) { m_program.setProcessEnvironment(env); }
    ~EmptyWindow() { stop(); }

    // Starts it and waits for its window: ms from the start, -1 when it never came.
    double start()
    {
        const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
        m_program.start(QStringLiteral(BENCH_EMPTY_WINDOW), QStringList());
        QDeadlineTimer deadline(30000);
        QByteArray output;
        while (!deadline.hasExpired() && m_program.state() != QProcess::NotRunning) {
            m_program.waitForReadyRead(100);
            output += m_program.readAllStandardError();
            const int at = output.indexOf("shown at ");
            const int end = at >= 0 ? output.indexOf('\n', at) : -1;
            if (end > 0)
                return double(output.mid(at + 9, end - at - 9).toLongLong() - startedAt);
        }
        note(QStringLiteral("the empty window program showed nothing"));
        return -1;
    }
    qint64 pid() const { return m_program.processId(); }
    void stop()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        m_program.terminate();
        if (!m_program.waitForFinished(5000))
            m_program.kill();
        m_program.waitForFinished(5000);
    }

private:
    QProcess m_program;
};

// The tap: the launch call the item makes on "com.tarvik.clock", which the
// bus answers by starting the clock. ms from the call to the alarm window
// drawn; -1 when it was not.
double tapToWindow(Log &log)
{
    log.skip();
    const qint64 tappedAt = QDateTime::currentMSecsSinceEpoch();
    const QDBusMessage launch = QDBusMessage::createMethodCall(
        clockService, QStringLiteral("/com/velmora/Application"), QStringLiteral("com.velmora.Application"),
        QStringLiteral("launch"));
    QDBusPendingCall pending = bus().asyncCall(launch, 30000);
    const std::vector<qint64> at =
        log.waitFor({QRegularExpression(QStringLiteral("alarm window shown at (\\d+)"))}, 30000);
    pending.waitForFinished();
    if (pending.isError())
        note(QStringLiteral("the launch failed: %1").arg(pending.error().message()));
    if (at[0] < 0) {
        note(QStringLiteral("the alarm window was not shown"));
        return -1;
    }
    return double(at[0] - tappedAt);
}

void writeTable(const QString &tsvPath, const QString &jsonPath)
{
    QTextStream out(stdout);
    int width = 8;
    for (const Row &row : rows)
        width = std::max(width, int(row.measure.size()));
    out << QStringLiteral("%1  %2  %3  %4  %5\n")
               .arg(QStringLiteral("measure"), -width)
               .arg(QStringLiteral("figure"), 16)
               .arg(QStringLiteral("reference (same run)"), -38)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("bound"));
    QFile tsv(tsvPath);
    const bool writeTsv = !tsvPath.isEmpty() && tsv.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream tsvOut(&tsv);
    if (writeTsv)
        tsvOut << "measure\tvalue\tunit\treference\treference_text\tratio\tbound\tholds\tnote\n";
    QJsonArray json;
    for (const Row &row : rows) {
        const QString figure = row.measured ? QStringLiteral("%1 %2").arg(row.value, 0, 'f', 1).arg(row.unit) : QStringLiteral("-");
        out << QStringLiteral("%1  %2  %3  %4  %5%6\n")
                   .arg(row.measure, -width)
                   .arg(figure, 16)
                   .arg(row.measured ? row.referenceText : QStringLiteral("-"), -38)
                   .arg(row.measured ? row.ratioText() : QStringLiteral("-"), 6)
                   .arg(row.boundText(), row.note.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(row.note));
        QJsonObject object{{QStringLiteral("measure"), row.measure}, {QStringLiteral("value"), row.value},
                           {QStringLiteral("unit"), row.unit},       {QStringLiteral("reference"), row.reference},
                           {QStringLiteral("reference_text"), row.referenceText},
                           {QStringLiteral("measured"), row.measured}, {QStringLiteral("note"), row.note}};
        if (!std::isinf(row.ratio()))
            object.insert(QStringLiteral("ratio"), row.ratio());
        if (row.bound >= 0) {
            object.insert(QStringLiteral("bound"), row.bound);
            object.insert(QStringLiteral("holds"), row.measured && row.holds());
        }
        json.append(object);
        if (writeTsv)
            tsvOut << row.measure << '\t' << row.value << '\t' << row.unit << '\t' << row.reference << '\t'
                   << row.referenceText << '\t' << row.ratioText() << '\t'
                   << (row.bound >= 0 ? QString::number(row.bound) : QString()) << '\t'
                   << (row.bound >= 0 ? (row.measured && row.holds() ? "ok" : "over") : "") << '\t' << row.note
                   << '\n';
    }
    out.flush();
    if (!jsonPath.isEmpty()) {
        QFile file(jsonPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("taken"),
                                                  QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                                                 {QStringLiteral("rows"), json}})
                           .toJson());
    }
}

QString option(const QStringList &args, const QString &name, const QString &fallback)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

// Rings with the clock running: window and first audio against the bare
// timer plus one refresh of the alarms stored.
void warmRings(Log &log, int repetitions, int first, const QString &when)
{
    std::vector<double> window, audio, timerAndRefresh, timer;
    for (int r = 0; r < repetitions; ++r) {
        const RingTimes times = ringOnce(log, first + r);
        if (times.windowMs < 0)
            continue;
        window.push_back(times.windowMs);
        audio.push_back(times.audioMs);
        timer.push_back(times.timerMs);
        timerAndRefresh.push_back(times.timerMs + times.refreshMs);
    }
    addRow(medianRow(QStringLiteral("ring to window, %1").arg(when), window, QStringLiteral("ms"), timerAndRefresh,
                     QStringLiteral("bare timer + 1 refresh %1 ms"), 1.0, QStringLiteral("rings")));
    addRow(medianRow(QStringLiteral("ring to first audio, %1").arg(when), audio, QStringLiteral("ms"),
                     timerAndRefresh, QStringLiteral("bare timer + 1 refresh %1 ms"), 1.0, QStringLiteral("rings")));
    addRow(medianRow(QStringLiteral("bare timer, %1").arg(when), timer, QStringLiteral("ms"), timer,
                     QStringLiteral("itself %1 ms"), -1, QStringLiteral("rings")));
}

// Taps on a stopped clock, each in turn with the empty program's start; with
// memory, each window's resident set a moment after it was drawn.
void taps(Log &log, const QProcessEnvironment &env, int repetitions, const QString &when, bool memory)
{
    std::vector<double> tap, empty, clockRss, emptyRss, clockPss, emptyPss;
    for (int r = 0; r < repetitions; ++r) {
        stopClock();
        const double ms = tapToWindow(log);
        if (ms >= 0) {
            tap.push_back(ms);
            if (memory) {
                QThread::sleep(1); // past what follows the first drawing
                const qint64 pid = pidOf(clockService);
                clockRss.push_back(rssMb(pid));
                clockPss.push_back(pssMb(pid));
            }
        }
        // The clock goes before the reference starts: neither shares the other's time or pages.
        stopClock();
        EmptyWindow reference(env);
        const double start = reference.start();
        if (start >= 0) {
            empty.push_back(start);
            if (memory) {
                QThread::sleep(1);
                emptyRss.push_back(rssMb(reference.pid()));
                emptyPss.push_back(pssMb(reference.pid()));
            }
        }
    }
    addRow(medianRow(QStringLiteral("tap to alarm window, clock started by it, %1").arg(when), tap,
                     QStringLiteral("ms"), empty, QStringLiteral("empty window's start %1 ms"), 1.5,
                     QStringLiteral("taps")));
    if (memory) {
        addRow(medianRow(QStringLiteral("clock's resident set (Rss), %1").arg(when), clockRss, QStringLiteral("MB"),
                         emptyRss, QStringLiteral("empty window %1 MB"), 1.5, QStringLiteral("starts")));
        addRow(medianRow(QStringLiteral("clock's proportional set (Pss), %1").arg(when), clockPss, QStringLiteral("MB"),
                         emptyPss, QStringLiteral("empty window %1 MB"), 1.5, QStringLiteral("starts")));
    }
}

// Taps on a clock that runs without its window: the bus started it for a
// call that shows nothing (a Ping, as a ring's delivery or a second session
// program would), so the tap pays for the window alone. The empty program's
// start stands beside it, as for the cold tap; no bound, a figure to watch.
void warmTaps(Log &log, const QProcessEnvironment &env, int repetitions, const QString &when)
{
    std::vector<double> tap, empty;
    for (int r = 0; r < repetitions; ++r) {
        stopClock();
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            clockService, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        const QDBusMessage pong = bus().call(ping, QDBus::Block, 30000);
        if (pong.type() != QDBusMessage::ReplyMessage) {
            note(QStringLiteral("the clock did not start for a Ping: %1").arg(pong.errorMessage()));
            continue;
        }
        QThread::sleep(1); // past the start's own work
        const double ms = tapToWindow(log);
        if (ms >= 0)
            tap.push_back(ms);
        stopClock();
        EmptyWindow reference(env);
        const double start = reference.start();
        if (start >= 0)
            empty.push_back(start);
    }
    addRow(medianRow(QStringLiteral("tap to alarm window, clock running, %1").arg(when), tap, QStringLiteral("ms"),
                     empty, QStringLiteral("empty window's start %1 ms"), -1, QStringLiteral("taps")));
}

// Between rings: the clock and the daemon against an idle empty window
// program, side by side for the same seconds.
void quiet(const QProcessEnvironment &env, int seconds)
{
    const qint64 clockPid = pidOf(clockService);
    const qint64 daemonPid = pidOf(daemonService);
    EmptyWindow empty(env);
    if (clockPid <= 0 || daemonPid <= 0 || empty.start() < 0) {
        Row row;
        row.measure = QStringLiteral("wake-ups between rings");
        row.measured = false;
        row.note = QStringLiteral("no clock, daemon or empty program to watch");
        addRow(row);
        return;
    }
    QThread::sleep(2); // past the starts and the last ring's end
    const QHash<QString, QString> threads[2] = {threadNames(clockPid), threadNames(daemonPid)};
    const QHash<QString, qint64> before[3] = {contextSwitches(clockPid), contextSwitches(daemonPid),
                                              contextSwitches(empty.pid())};
    QThread::sleep(unsigned(seconds));
    const QHash<QString, qint64> after[3] = {contextSwitches(clockPid), contextSwitches(daemonPid),
                                             contextSwitches(empty.pid())};
    const double emptySwitches = double(switchesBetween(empty.pid(), before[2], after[2]));
    const QString names[2] = {QStringLiteral("clock"), QStringLiteral("kalendd")};
    for (int i = 0; i < 2; ++i) {
        Row row;
        row.measure = QStringLiteral("%1's wake-ups between rings, %2 s").arg(names[i]).arg(seconds);
        QStringList woke;
        row.value = double(switchesBetween(i == 0 ? clockPid : daemonPid, before[i], after[i], &woke, threads[i]));
        if (!woke.isEmpty())
            row.note = woke.join(QStringLiteral(", "));
        row.unit = QStringLiteral("switches");
        row.reference = emptySwitches;
        row.referenceText = QStringLiteral("idle empty window %1").arg(row.reference, 0, 'f', 0);
        row.bound = 1;
        addRow(row);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The refresh taken as a reference is the item's, without the clock code's trace.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.clock.debug=false"));
    const QStringList args = application.arguments();
    // --only rings,quiet,taps runs a part of the table.
    const QStringList only = option(args, QStringLiteral("--only"), QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto wanted = [&](const char *part) { return only.isEmpty() || only.contains(QLatin1String(part)); };
    const int repetitions = std::max(1, option(args, QStringLiteral("--repetitions"), QStringLiteral("5")).toInt());
    const int quietSeconds = std::max(1, option(args, QStringLiteral("--quiet-seconds"), QStringLiteral("20")).toInt());

    RingBus ringBus;
    if (!ringBus.start()) {
        note(QStringLiteral("the private bus did not start"));
        return 1;
    }
    Log log;
    if (!log.open(ringBus.logFile())) {
        note(QStringLiteral("cannot read the bus's log"));
        return 1;
    }
    const QProcessEnvironment env = ringBus.environment();

    // Started by the ring: the clock is stopped before each one, and the
    // empty program's start taken in turn.
    if (wanted("rings")) {
        std::vector<double> window, audio, empty;
        for (int r = 0; r < repetitions; ++r) {
            stopClock();
            EmptyWindow reference(env);
            const double start = reference.start();
            reference.stop();
            if (start >= 0)
                empty.push_back(start);
            const RingTimes times = ringOnce(log, r);
            if (times.windowMs >= 0) {
                window.push_back(times.windowMs);
                audio.push_back(times.audioMs);
            }
        }
        addRow(medianRow(QStringLiteral("ring to window, clock started by it"), window, QStringLiteral("ms"), empty,
                         QStringLiteral("empty window's start %1 ms"), 1.5, QStringLiteral("rings")));
        addRow(medianRow(QStringLiteral("ring to first audio, clock started by it"), audio, QStringLiteral("ms"), empty,
                         QStringLiteral("empty window's start %1 ms"), 1.5, QStringLiteral("rings")));
        // Running: the clock stays from the last ring, its alarm window never shown.
        warmRings(log, repetitions, repetitions, QStringLiteral("clock running"));
    }
    if (wanted("quiet")) {
        // A clock that has rung and waits for the next ring.
        if (pidOf(clockService) <= 0)
            ringOnce(log, 3 * repetitions);
        quiet(env, quietSeconds);
    }

    if (wanted("taps")) {
        // The tap, on an empty store; then with 100 alarms, and the memory
        // of the clock showing them.
        taps(log, env, repetitions, QStringLiteral("no alarms"), false);
        warmTaps(log, env, repetitions, QStringLiteral("no alarms"));
        const int stored = addLaterAlarms(100);
        if (stored != 100)
            note(QStringLiteral("only %1 of 100 alarms stored").arg(stored));
        taps(log, env, repetitions, QStringLiteral("100 alarms"), true);
        warmTaps(log, env, repetitions, QStringLiteral("100 alarms"));
        if (wanted("rings")) {
            // A clock with its window showing the 100: rings come while the
            // list follows the daemon.
            tapToWindow(log);
            warmRings(log, repetitions, 2 * repetitions, QStringLiteral("clock running, window showing 100 alarms"));
        }
    }

    // Both gone before the bus and its folder go.
    stopClock();
    stopService(daemonService);
    writeTable(option(args, QStringLiteral("--tsv"), QString()), option(args, QStringLiteral("--json"), QString()));
    return 0;
}
