// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A ring's lateness, measured from outside on a private bus of its own that
// starts kalendd and the clock from the tree's programs: from the alarm's due
// instant to the clock's ringing window drawn and to its first audio, with the
// clock already running and with the clock started by the ring. Each figure
// stands next to its reference from the same run: a bare timer set for the
// same instant in this process (plus one refresh of the same alarms), and the
// start of an empty window program. Then the clock's wake-ups between rings,
// against the empty program's over the same seconds.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "kalendevent.h"
#include "ztalarm.h"
#include "ztalarmevent.h"

namespace {

const QString daemonService = QStringLiteral("org.dravo.kalend");
const QString daemonPath = QStringLiteral("/org/dravo/kalend");
const QString clockService = QStringLiteral("com.tarvik.clock");
const QString busConnectionName = QStringLiteral("bench-ring-probe");

void note(const QString &text)
{
    std::fprintf(stderr, "bench: %s\n", qPrintable(text));
    std::fflush(stderr);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Row
{
    QString measure;
    double value = 0;
    QString unit;
    double reference = 0;
    QString referenceText;
    double bound = -1; // on value / reference
    QString note;
    double ratio() const { return reference > 0 ? value / reference : 0; }
};

std::vector<Row> rows;

void addRow(const Row &row)
{
    note(QStringLiteral("%1: %2 %3 / %4").arg(row.measure).arg(row.value, 0, 'f', 1).arg(row.unit, row.referenceText));
    rows.push_back(row);
}

qint64 contextSwitches(qint64 pid)
{
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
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
            m_lateMs = QDateTime::currentMSecsSinceEpoch() - dueSecs * 1000;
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
        m_thread.join();
        return double(m_lateMs.load());
    }

private:
    std::atomic<qint64> m_lateMs{0};
    std::thread m_thread;
};

// A private bus that starts kalendd and the clock from the tree's programs,
// and keeps what they write (the clock's ring lines) in one log.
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
        writeService(services, clockService, QStringLiteral(BENCH_CLOCK));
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
        env.insert(QStringLiteral("CLOCK_AUDIO_FILE"), audioFile());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarvik.clock.ring.debug=true"));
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

// A clock alarm with an absolute instant, whole seconds.
uint addAlarmAt(qint64 dueSecs, const QString &title)
{
    Dravo::Kalend::Event event;
    event.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    event.setAttribute(QStringLiteral("TITLE"), title);
    event.setAttribute(QStringLiteral("enabled"), QStringLiteral("1"));
    event.setTicker(long(dueSecs));
    const QDBusMessage reply = call(daemonService, QStringLiteral("add_event"), {event.dbus_output("bench")});
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0;
}

// Reads the log from where it was until the clock's lines for that alarm:
// its window drawn and its first audio, in ms since the epoch.
bool waitForRing(QFile &log, uint cookie, qint64 &shownMs, qint64 &audioMs, int ms)
{
    const QRegularExpression shown(QStringLiteral("window of alarm %1 shown at (\\d+)").arg(cookie));
    const QRegularExpression audio(QStringLiteral("first audio at (\\d+)"));
    shownMs = audioMs = -1;
    QDeadlineTimer deadline(ms);
    QByteArray pending;
    while (!deadline.hasExpired() && (shownMs < 0 || audioMs < 0)) {
        pending += log.readAll();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QRegularExpressionMatch s = shown.match(line);
            if (s.hasMatch())
                shownMs = s.captured(1).toLongLong();
            const QRegularExpressionMatch a = audio.match(line);
            if (a.hasMatch() && audioMs < 0)
                audioMs = a.captured(1).toLongLong();
        }
        QThread::msleep(5);
    }
    return shownMs >= 0 && audioMs >= 0;
}

// One refresh of the clock's alarms, as the item makes it.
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

RingTimes ringOnce(QFile &log, int index)
{
    RingTimes times;
    const qint64 dueSecs = QDateTime::currentSecsSinceEpoch() + 3;
    BareTimer timer(dueSecs);
    const uint cookie = addAlarmAt(dueSecs, QStringLiteral("Bench %1").arg(index));
    if (!cookie) {
        note(QStringLiteral("the daemon did not take the alarm"));
        return times;
    }
    times.refreshMs = refreshMs();
    qint64 shown = -1, audio = -1;
    if (waitForRing(log, cookie, shown, audio, 60000)) {
        times.windowMs = double(shown - dueSecs * 1000);
        times.audioMs = double(audio - dueSecs * 1000);
    } else {
        note(QStringLiteral("alarm %1 did not ring in time").arg(cookie));
    }
    times.timerMs = timer.lateMs();
    call(QStringLiteral("org.dravo.kalend.Ring"), QStringLiteral("dismiss"), {QVariant::fromValue(cookie)});
    call(daemonService, QStringLiteral("cancel"), {QVariant::fromValue(cookie)});
    return times;
}

bool stopClock()
{
    const qint64 pid = pidOf(clockService);
    if (pid <= 0)
        return true;
    ::kill(pid_t(pid), SIGTERM);
    return waitForName(clockService, false, 20000);
}

double emptyWindowStartMs(const QProcessEnvironment &env)
{
    QProcess program;
    program.setProcessEnvironment(env);
    QElapsedTimer sinceStart;
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
    program.start(QStringLiteral(BENCH_EMPTY_WINDOW), QStringList());
    sinceStart.start();
    double ms = -1;
    QByteArray output;
    while (program.waitForReadyRead(30000) || program.state() == QProcess::Running) {
        output += program.readAllStandardError();
        const int at = output.indexOf("shown at ");
        if (at >= 0 && output.indexOf('\n', at) > 0) {
            ms = double(output.mid(at + 9, output.indexOf('\n', at) - at - 9).toLongLong() - startedAt);
            break;
        }
        if (sinceStart.elapsed() > 30000)
            break;
    }
    program.terminate();
    program.waitForFinished(5000);
    return ms;
}

void writeTable(const QString &tsvPath, const QString &jsonPath)
{
    QTextStream out(stdout);
    int width = 8;
    for (const Row &row : rows)
        width = std::max(width, int(row.measure.size()));
    out << QStringLiteral("%1  %2  %3  %4  %5\n")
               .arg(QStringLiteral("measure"), -width)
               .arg(QStringLiteral("figure"), 12)
               .arg(QStringLiteral("reference (same run)"), -34)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("bound"));
    QFile tsv(tsvPath);
    const bool writeTsv = !tsvPath.isEmpty() && tsv.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream tsvOut(&tsv);
    if (writeTsv)
        tsvOut << "measure\tvalue\tunit\treference\treference_text\tratio\tbound\tnote\n";
    QJsonArray json;
    for (const Row &row : rows) {
        const QString bound = row.bound < 0 ? QString()
                                            : QStringLiteral("<= %1 %2").arg(row.bound).arg(
                                                  row.ratio() <= row.bound ? QStringLiteral("ok") : QStringLiteral("OVER"));
        out << QStringLiteral("%1  %2  %3  %4  %5%6\n")
                   .arg(row.measure, -width)
                   .arg(QStringLiteral("%1 %2").arg(row.value, 0, 'f', 1).arg(row.unit), 12)
                   .arg(row.referenceText, -34)
                   .arg(QString::number(row.ratio(), 'f', 2), 6)
                   .arg(bound, row.note.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(row.note));
        QJsonObject object{{QStringLiteral("measure"), row.measure}, {QStringLiteral("value"), row.value},
                           {QStringLiteral("unit"), row.unit},       {QStringLiteral("reference"), row.reference},
                           {QStringLiteral("reference_text"), row.referenceText},
                           {QStringLiteral("ratio"), row.ratio()},   {QStringLiteral("note"), row.note}};
        if (row.bound >= 0)
            object.insert(QStringLiteral("bound"), row.bound);
        json.append(object);
        if (writeTsv)
            tsvOut << row.measure << '\t' << row.value << '\t' << row.unit << '\t' << row.reference << '\t'
                   << row.referenceText << '\t' << row.ratio() << '\t'
                   << (row.bound >= 0 ? QString::number(row.bound) : QString()) << '\t' << row.note << '\n';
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    const int repetitions = std::max(1, option(args, QStringLiteral("--repetitions"), QStringLiteral("5")).toInt());
    const int quietSeconds = std::max(1, option(args, QStringLiteral("--quiet-seconds"), QStringLiteral("20")).toInt());

    RingBus ringBus;
    if (!ringBus.start()) {
        note(QStringLiteral("the private bus did not start"));
        return 1;
    }
    QFile log(ringBus.logFile());
    if (!log.open(QIODevice::ReadOnly)) {
        note(QStringLiteral("cannot read the bus's log"));
        return 1;
    }

    // Started by the ring: the clock is stopped before each one.
    std::vector<double> coldWindow, coldAudio, emptyStart;
    for (int r = 0; r < repetitions; ++r) {
        stopClock();
        emptyStart.push_back(emptyWindowStartMs(ringBus.environment()));
        const RingTimes times = ringOnce(log, r);
        if (times.windowMs >= 0) {
            coldWindow.push_back(times.windowMs);
            coldAudio.push_back(times.audioMs);
        }
    }
    // Running: the clock stays from the last ring.
    std::vector<double> warmWindow, warmAudio, timer, timerAndRefresh;
    for (int r = 0; r < repetitions; ++r) {
        const RingTimes times = ringOnce(log, repetitions + r);
        if (times.windowMs >= 0) {
            warmWindow.push_back(times.windowMs);
            warmAudio.push_back(times.audioMs);
            timer.push_back(times.timerMs);
            timerAndRefresh.push_back(times.timerMs + times.refreshMs);
        }
    }

    const auto row = [](const QString &measure, const std::vector<double> &figure, const std::vector<double> &reference,
                        const QString &referenceLabel, double bound) {
        Row r;
        r.measure = measure;
        r.value = median(figure);
        r.unit = QStringLiteral("ms");
        r.reference = median(reference);
        r.referenceText = referenceLabel.arg(r.reference, 0, 'f', 1);
        r.bound = bound;
        r.note = QStringLiteral("%1 rings").arg(figure.size());
        return r;
    };
    // With the clock running the window may be as late as the bare timer plus
    // one refresh; a few ms of a timer are within noise, so the bound is on the
    // sum with a floor of one millisecond.
    addRow(row(QStringLiteral("ring to window, clock running"), warmWindow, timerAndRefresh,
               QStringLiteral("bare timer + 1 refresh %1 ms"), 1.0));
    addRow(row(QStringLiteral("ring to first audio, clock running"), warmAudio, timer,
               QStringLiteral("bare timer %1 ms"), -1));
    addRow(row(QStringLiteral("ring to window, clock started by it"), coldWindow, emptyStart,
               QStringLiteral("empty window's start %1 ms"), 1.5));
    addRow(row(QStringLiteral("ring to first audio, clock started by it"), coldAudio, emptyStart,
               QStringLiteral("empty window's start %1 ms"), -1));

    // Between rings: the clock (after a ring) and an idle empty window program,
    // side by side for the same seconds.
    const qint64 clockPid = pidOf(clockService);
    QProcess empty;
    empty.setProcessEnvironment(ringBus.environment());
    empty.start(QStringLiteral(BENCH_EMPTY_WINDOW), QStringList());
    if (clockPid > 0 && empty.waitForStarted(10000)) {
        QThread::sleep(2); // past the empty program's start
        const qint64 clockBefore = contextSwitches(clockPid);
        const qint64 emptyBefore = contextSwitches(empty.processId());
        QThread::sleep(unsigned(quietSeconds));
        Row quiet;
        quiet.measure = QStringLiteral("clock's wake-ups between rings, %1 s").arg(quietSeconds);
        quiet.value = double(contextSwitches(clockPid) - clockBefore);
        quiet.unit = QStringLiteral("switches");
        quiet.reference = double(contextSwitches(empty.processId()) - emptyBefore);
        quiet.referenceText = QStringLiteral("idle empty window %1").arg(quiet.reference, 0, 'f', 0);
        addRow(quiet);
    } else {
        note(QStringLiteral("no clock or empty program to watch between rings"));
    }
    empty.terminate();
    empty.waitForFinished(5000);

    writeTable(option(args, QStringLiteral("--tsv"), QString()), option(args, QStringLiteral("--json"), QString()));
    return 0;
}
