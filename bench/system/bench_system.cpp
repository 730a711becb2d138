// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The whole system measured from outside, each figure next to its reference
// taken in the same run: repetitions interleave figure and reference, and
// the table shows medians. scripts/bench.sh starts the private bus this
// runs on; the daemons and hosts it measures are started here.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "benchsupport.h"
#include "kalendcalls.h"
#include "kalendevent.h"
#include "kalendinterface.h"
#include "utility.h"
#include "ztalarm.h"
#include "ztalarmevent.h"

namespace {

using BenchSupport::median;
using BenchSupport::note;

const QString daemonService = QStringLiteral("org.dravo.kalend");
const QString daemonPath = QStringLiteral("/org/dravo/kalend");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// One line of the table: a figure, its reference from the same run, their
// ratio and the bound the figure is held to (empty when none).
struct Row
{
    QString measure;
    double value = 0;
    QString unit;
    double reference = 0;
    QString referenceText;
    double ratio = 0;
    double bound = -1;
    QString note;
};

std::vector<Row> rows;

void addRow(Row row)
{
    const QString bound = row.bound >= 0 ? QStringLiteral("%1 %2").arg(row.ratio <= row.bound ? QStringLiteral("ok") : QStringLiteral("OVER"))
                                               .arg(row.bound)
                                         : QString();
    note(QStringLiteral("%1: %2 %3 / %4 = %5 %6").arg(row.measure).arg(row.value, 0, 'f', 3).arg(row.unit)
             .arg(row.referenceText).arg(row.ratio, 0, 'f', 2).arg(bound));
    rows.push_back(row);
}

// A row of medians: the figure's samples against the reference's, whose
// label takes the reference's median for %1.
Row medianRow(const QString &measure, const std::vector<double> &figure, const QString &unit,
              const std::vector<double> &reference, const QString &referenceLabel, double bound = -1)
{
    Row row;
    row.measure = measure;
    row.value = median(figure);
    row.unit = unit;
    row.reference = median(reference);
    row.referenceText = referenceLabel.arg(row.reference, 0, 'f', 2);
    row.ratio = row.reference > 0 ? row.value / row.reference : 0;
    row.bound = bound;
    return row;
}

// ----------------------------------------------------------------------------
// The daemon and the bus

QDBusConnection bus()
{
    return QDBusConnection::sessionBus();
}

bool waitForName(bool present, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (bus().interface()->isServiceRegistered(daemonService).value() == present)
            return true;
        QThread::msleep(10);
    }
    return false;
}

void ping()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(daemonService, daemonPath, QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    QDBusPendingCall pending = bus().asyncCall(call);
    pending.waitForFinished();
    if (pending.isError())
        note(QStringLiteral("Ping failed: %1").arg(pending.error().message()));
}

QDBusPendingCall callDaemon(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(daemonService, daemonPath, daemonService, method);
    call.setArguments(arguments);
    return bus().asyncCall(call);
}

long residentKb(qint64 pid, const char *field = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Voluntary and involuntary context switches of every thread of a process:
// each is a wake-up or a preemption of something that was running.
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

QProcessEnvironment childEnvironment(const QString &dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

class Daemon
{
public:
    // persistent: a state store in a fresh temporary folder; otherwise the
    // daemon keeps its events in memory only.
    explicit Daemon(bool persistent)
    {
        m_process.setProcessEnvironment(childEnvironment(m_dir.path()));
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args;
        if (persistent)
            args << QStringLiteral("--state") << m_dir.filePath(QStringLiteral("kalendd.state"));
        else if (memoryOption())
            args << QStringLiteral("--memory");
        m_process.start(QStringLiteral(BENCH_KALENDD), args);
        m_started = m_process.waitForStarted(30000) && waitForName(true, 60000);
        if (m_started)
            ping();
        else
            note(QStringLiteral("kalendd %1 did not come up: %2").arg(args.join(QLatin1Char(' ')), m_process.errorString()));
    }
    ~Daemon()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
        waitForName(false, 10000);
    }
    bool started() const { return m_started; }
    qint64 pid() const { return m_process.processId(); }

    // Whether this daemon keeps its events on disk unless told otherwise.
    static bool memoryOption()
    {
        static int known = -1;
        if (known < 0) {
            QProcess help;
            help.start(QStringLiteral(BENCH_KALENDD), {QStringLiteral("--help")});
            help.waitForFinished(10000);
            known = help.readAllStandardOutput().contains("--memory") ? 1 : 0;
        }
        return known == 1;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_started = false;
};

// An alarm as the clock writes it: the record's own conversion.
QVariant alarmForm(int i, bool enabled = true)
{
    Clock::ZtAlarmEvent alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setTitle(QStringLiteral("Alarm %1").arg(i));
    alarm.setAlarmTime(QTime((i * 7) % 24, (i * 13) % 60));
    if (i % 3 == 0)
        alarm.setRecurrence({1 + i % 5, 1 + (i + 2) % 5});
    alarm.setEnabled(enabled && i % 4 != 0);
    Dravo::Kalend::Event event;
    alarm.toDravoKalendEvent(event);
    return event.dbus_output("bench");
}

// An enabled one-shot alarm a few hours from now: ahead of it there is
// room for a probe that becomes the next alarm.
QVariant laterForm(int i, bool)
{
    Clock::ZtAlarmEvent alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setTitle(QStringLiteral("Later %1").arg(i));
    alarm.setAlarmTime(QTime::currentTime().addSecs(3 * 3600 + 60 * (i % 120)));
    Dravo::Kalend::Event event;
    alarm.toDravoKalendEvent(event);
    return event.dbus_output("bench");
}

// Adds events with many calls in flight, as fast as the daemon takes them.
// Gives up at the deadline; returns how many went in.
int fill(int from, int to, const QDeadlineTimer &deadline, QVariant (*makeForm)(int, bool) = nullptr)
{
    const int window = 64;
    std::vector<QDBusPendingCall> inFlight;
    std::vector<QVariant> forms;
    for (int i = 0; i < 64; ++i)
        forms.push_back(makeForm ? makeForm(i, true) : alarmForm(i));
    int done = from;
    QString firstError;
    const auto settle = [&](QDBusPendingCall &call) {
        call.waitForFinished();
        if (!call.isError())
            ++done;
        else if (firstError.isEmpty())
            firstError = call.error().message();
    };
    for (int i = from; i < to && !deadline.hasExpired(); ++i) {
        inFlight.push_back(callDaemon(QStringLiteral("add_event"), {forms[size_t(i % 64)]}));
        if (int(inFlight.size()) >= window) {
            settle(inFlight.front());
            inFlight.erase(inFlight.begin());
        }
    }
    for (QDBusPendingCall &call : inFlight)
        settle(call);
    if (!firstError.isEmpty())
        note(QStringLiteral("storing events: %1").arg(firstError));
    return done;
}

// ----------------------------------------------------------------------------
// Measures

// One "query" that matches nothing, made and waited for as the store makes
// its calls: the daemon answers it on its main thread, as it answers every
// call of the refresh. Its criterion ("STATE" naming no state) is one no
// event can meet, so the daemon's own work is next to nothing and the call
// costs what any described call costs at least: the round trip.
void noMatchQuery(Dravo::Kalend::Interface &daemon)
{
    const QVariantMap criteria{{QStringLiteral("STATE"), QStringLiteral("NO-SUCH-STATE")}};
    const QDBusReply<QVariantList> reply = Clock::query_async(daemon, criteria);
    if (!reply.isValid())
        note(QStringLiteral("query failed: %1").arg(reply.error().message()));
    else if (!reply.value().isEmpty())
        note(QStringLiteral("the no-match query matched %1 events").arg(reply.value().size()));
}

// The item's refresh in this process (one "query", then one
// "query_attributes" per alarm through an interface of its own), against
// its floor: n + 1 calls answered by the daemon's main thread, "query"
// calls that match nothing. n + 1 Pings, which the daemon's bus thread
// answers without its main thread, stand beside it.
void refreshAgainstFloor(int repetitions)
{
    Daemon daemon(false);
    if (!daemon.started()) {
        note(QStringLiteral("kalendd did not start"));
        return;
    }
    Clock::Utility::getInstance()->subscribeToContextFramework();
    Dravo::Kalend::Interface floorInterface(nullptr);
    int stored = 0;
    for (const int n : {10, 100, 1000}) {
        stored = fill(stored, n, QDeadlineTimer(300000));
        // The item sorts by the published map: wait until it covers the armed alarms.
        QDeadlineTimer deadline(30000);
        int armed = 0;
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            armed = Clock::Utility::alarmTriggerMap().size();
            if (armed >= n * 3 / 4 - 1)
                break;
        }
        Clock::ZtAlarm store;
        QList<Clock::ZtAlarmEvent> alarms;
        store.queryAndSortAlarmCookies(alarms); // warm-up
        noMatchQuery(floorInterface);
        std::vector<double> refresh, floor, pings;
        const int reps = n >= 1000 ? std::max(3, repetitions / 2) : repetitions;
        for (int r = 0; r < reps; ++r) {
            floor.push_back(elapsedMs([&] {
                for (int i = 0; i <= n; ++i)
                    noMatchQuery(floorInterface);
            }));
            refresh.push_back(elapsedMs([&] {
                alarms.clear();
                store.queryAndSortAlarmCookies(alarms);
            }));
            pings.push_back(elapsedMs([&] {
                for (int i = 0; i <= n; ++i)
                    ping();
            }));
        }
        if (alarms.size() != n)
            note(QStringLiteral("refresh read %1 alarms of %2").arg(alarms.size()).arg(n));
        addRow(medianRow(QStringLiteral("refresh, %1 alarms").arg(n), refresh, QStringLiteral("ms"), floor,
                         QStringLiteral("%1 no-match queries %2 ms").arg(n + 1).arg(QStringLiteral("%1")),
                         n >= 100 ? 1.3 : -1));
        addRow(medianRow(QStringLiteral("refresh, %1 alarms, against Pings").arg(n), refresh, QStringLiteral("ms"),
                         pings, QStringLiteral("%1 Pings %2 ms").arg(n + 1).arg(QStringLiteral("%1"))));
    }
}

// "add_event", "replace_event" and "cancel" against one Ping each, the
// store held at each size; and the daemon's memory per stored event.
void changesAgainstPing(bool persistent, int repetitions, int budgetSeconds)
{
    const QString kind = persistent ? QStringLiteral("persistent") : QStringLiteral("in memory");
    Daemon daemon(persistent);
    if (!daemon.started()) {
        note(QStringLiteral("kalendd (%1) did not start").arg(kind));
        return;
    }
    const long emptyKb = residentKb(daemon.pid());
    const QVariant form = alarmForm(7);
    const QVariant otherForm = alarmForm(8);
    const QDeadlineTimer budget(qint64(budgetSeconds) * 1000);
    int stored = 0;
    std::map<QString, double> atTen;
    for (const int n : {10, 1000, 10000}) {
        stored = fill(stored, n, budget);
        if (stored < n) {
            Row row;
            row.measure = QStringLiteral("changes, %1 events, %2").arg(n).arg(kind);
            row.note = QStringLiteral("setup stopped at %1 events after %2 s").arg(stored).arg(budgetSeconds);
            note(row.note);
            rows.push_back(row);
            break;
        }
        std::map<QString, std::vector<double>> times;
        std::vector<double> pings;
        for (int r = 0; r < repetitions; ++r) {
            pings.push_back(elapsedMs(ping));
            uint cookie = 0;
            times[QStringLiteral("add_event")].push_back(elapsedMs([&] {
                QDBusPendingReply<uint> reply = callDaemon(QStringLiteral("add_event"), {form});
                reply.waitForFinished();
                cookie = reply.value();
            }));
            pings.push_back(elapsedMs(ping));
            times[QStringLiteral("replace_event")].push_back(elapsedMs([&] {
                QDBusPendingReply<uint> reply =
                    callDaemon(QStringLiteral("replace_event"), {otherForm, QVariant::fromValue(cookie)});
                reply.waitForFinished();
                cookie = reply.value();
            }));
            pings.push_back(elapsedMs(ping));
            times[QStringLiteral("cancel")].push_back(elapsedMs([&] {
                QDBusPendingCall reply = callDaemon(QStringLiteral("cancel"), {QVariant::fromValue(cookie)});
                reply.waitForFinished();
            }));
        }
        const double onePing = median(pings);
        for (const QString &op : {QStringLiteral("add_event"), QStringLiteral("replace_event"), QStringLiteral("cancel")}) {
            Row row;
            row.measure = QStringLiteral("\"%1\", %2 events, %3").arg(op).arg(n).arg(kind);
            row.value = median(times[op]);
            row.unit = QStringLiteral("ms");
            row.reference = onePing;
            row.referenceText = QStringLiteral("1 Ping %1 ms").arg(onePing, 0, 'f', 3);
            row.ratio = row.value / onePing;
            if (n == 10)
                atTen[op] = row.ratio;
            if (n == 10000 && !persistent)
                row.bound = 3;
            addRow(row);
            if (n == 10000 && persistent && atTen.count(op)) {
                Row growth;
                growth.measure = QStringLiteral("\"%1\", 10000 / 10 events, %2").arg(op).arg(kind);
                growth.value = row.ratio;
                growth.unit = QStringLiteral("Pings");
                growth.reference = atTen[op];
                growth.referenceText = QStringLiteral("%1 Pings at 10").arg(atTen[op], 0, 'f', 2);
                growth.ratio = row.ratio / atTen[op];
                growth.bound = 1.5;
                addRow(growth);
            }
        }
    }
    const long fullKb = residentKb(daemon.pid());
    Row memory;
    memory.measure = QStringLiteral("daemon memory per event, %1").arg(kind);
    memory.unit = QStringLiteral("KB");
    memory.reference = emptyKb / 1024.0;
    memory.referenceText = QStringLiteral("empty daemon %1 MB").arg(memory.reference, 0, 'f', 1);
    if (stored > 0) {
        memory.value = double(fullKb - emptyKb) / stored;
        memory.ratio = memory.value;
        memory.bound = 2;
        memory.note = QStringLiteral("%1 events, %2 MB").arg(stored).arg(fullKb / 1024.0, 0, 'f', 1);
    }
    addRow(memory);
}

// A host printing its item's lines.
class Host
{
public:
    Host(const QString &plugin, const QString &dataHome)
    {
        QProcessEnvironment env = childEnvironment(dataHome);
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("VELMORA_TRANSLATIONS_DIR"), QStringLiteral(BENCH_TRANSLATIONS_DIR));
        env.insert(QStringLiteral("VELMORA_LOCALE_FILE"), QDir(dataHome).filePath(QStringLiteral("locale.conf")));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_timer.start();
        m_process.start(QStringLiteral(BENCH_HOST), {QStringLiteral("--plugin"), plugin, QStringLiteral("--print")});
    }
    ~Host()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }
    qint64 sinceStartNs() const { return m_timer.nsecsElapsed(); }

    // The next item line, or an empty text after the timeout.
    QString nextLine(int ms = 30000)
    {
        QDeadlineTimer deadline(ms);
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return QString();
            m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        }
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        return line.startsWith(QLatin1String("item ")) ? line : nextLine(ms);
    }

    // The next item line if one is in already, else an empty text.
    QString takeLine()
    {
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("item ")))
                return line;
        }
        return QString();
    }

private:
    QElapsedTimer m_timer;
    QProcess m_process;
};

QProcessEnvironment clockEnvironment(const QString &dataHome)
{
    QProcessEnvironment env = childEnvironment(dataHome);
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    return env;
}

// Runs clock-alarm to its end; what it printed.
QString runClock(const QStringList &arguments, const QString &dataHome)
{
    QProcess tool;
    tool.setProcessEnvironment(clockEnvironment(dataHome));
    tool.start(QStringLiteral(BENCH_CLOCK_ALARM), arguments);
    tool.waitForFinished(30000);
    if (tool.exitCode() != 0)
        note(QStringLiteral("clock-alarm %1 failed: %2").arg(arguments.join(QLatin1Char(' ')), QString::fromUtf8(tool.readAllStandardError())));
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// When one "clock-alarm add" printed its cookie and returned (ended), and
// when the host printed its next item line, in ms on `clock`.
struct AddTimes
{
    QString cookie;
    QString line;
    double answered = -1;
    double returned = -1;
    double printed = -1;
};

// Both ends are watched from this process's event loop as they come: the
// host may print before or after the tool has ended.
AddTimes timeAdd(Host &host, const QString &at, const QString &dataHome, const QElapsedTimer &clock)
{
    AddTimes times;
    const auto now = [&clock] { return clock.nsecsElapsed() / 1e6; };
    QProcess tool;
    tool.setProcessEnvironment(clockEnvironment(dataHome));
    QEventLoop loop;
    const auto check = [&] {
        if (times.printed < 0) {
            times.line = host.takeLine();
            if (!times.line.isEmpty())
                times.printed = now();
        }
        if (times.answered < 0 && tool.canReadLine()) {
            times.cookie = QString::fromUtf8(tool.readLine()).trimmed();
            times.answered = now();
        }
        if (times.printed >= 0 && times.returned >= 0)
            loop.quit();
    };
    QObject::connect(&host.process(), &QProcess::readyReadStandardOutput, &loop, check);
    QObject::connect(&tool, &QProcess::readyReadStandardOutput, &loop, check);
    QObject::connect(&tool, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop, [&] {
        times.returned = now();
        check();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    tool.start(QStringLiteral(BENCH_CLOCK_ALARM), {QStringLiteral("add"), at});
    loop.exec();
    if (tool.state() != QProcess::NotRunning)
        tool.waitForFinished(30000);
    if (tool.exitCode() != 0)
        note(QStringLiteral("clock-alarm add %1 failed: %2").arg(at, QString::fromUtf8(tool.readAllStandardError())));
    return times;
}

// From a "clock-alarm add" returning (ended) to the host printing the new
// subtitle, next to one refresh of the same alarms in this process; and, a
// stricter figure, from the tool printing the new cookie, before its exit.
void endToEnd(int repetitions)
{
    QTemporaryDir home;
    Daemon daemon(false);
    if (!daemon.started())
        return;
    Clock::Utility::getInstance()->subscribeToContextFramework();
    for (const int n : {10, 100}) {
        // n alarms, all later in the day than the probe, which each
        // repetition adds in front of them and removes again.
        QDeadlineTimer deadline(120000);
        fill(0, n, deadline, laterForm);
        Host host(QStringLiteral(BENCH_PLUGIN), home.path());
        const QString first = host.nextLine();
        if (first.isEmpty()) {
            note(QStringLiteral("the host printed no item line"));
            return;
        }
        Clock::ZtAlarm store;
        QList<Clock::ZtAlarmEvent> alarms;
        std::vector<double> fromReturnMs, fromAnswerMs, refreshMs;
        QElapsedTimer clock;
        clock.start();
        for (int r = 0; r < repetitions; ++r) {
            // The reference first, while nothing else runs, as the add will find it.
            QCoreApplication::processEvents();
            refreshMs.push_back(elapsedMs([&] {
                alarms.clear();
                store.queryAndSortAlarmCookies(alarms);
            }));
            const QString at = QTime::currentTime().addSecs(120).toString(QStringLiteral("HH:mm"));
            const AddTimes times = timeAdd(host, at, home.path(), clock);
            if (times.line.isEmpty() || times.returned < 0 || times.answered < 0) {
                note(QStringLiteral("no new item line after adding %1").arg(at));
                break;
            }
            // A host that printed before the tool returned kept nobody waiting.
            fromReturnMs.push_back(std::max(0.0, times.printed - times.returned));
            fromAnswerMs.push_back(times.printed - times.answered);
            runClock({QStringLiteral("remove"), times.cookie}, home.path());
            host.nextLine();
        }
        addRow(medianRow(QStringLiteral("clock-alarm add returned to new subtitle, %1 alarms").arg(n + 1),
                         fromReturnMs, QStringLiteral("ms"), refreshMs, QStringLiteral("1 refresh %1 ms"), 1.2));
        addRow(medianRow(QStringLiteral("clock-alarm add answered to new subtitle, %1 alarms").arg(n + 1),
                         fromAnswerMs, QStringLiteral("ms"), refreshMs, QStringLiteral("1 refresh %1 ms"), -1));
        // The next size starts from an empty store.
        QDBusPendingReply<QVariantList> all = callDaemon(QStringLiteral("query"), {QVariant(QVariantMap())});
        all.waitForFinished();
        for (const QVariant &c : all.value())
            callDaemon(QStringLiteral("cancel"), {QVariant::fromValue(c.toUInt())}).waitForFinished();
    }
}

// Start to first item line and resident memory, the alarm plug-in against
// the empty one, alternating; then wake-ups of both hosts and the daemon in
// the same quiet window.
void hosts(int repetitions, int quietSeconds)
{
    QTemporaryDir home;
    Daemon daemon(false);
    if (!daemon.started())
        return;
    fill(0, 10, QDeadlineTimer(60000));
    std::vector<double> startMs[2], rssMb[2];
    const QString plugins[2] = {QStringLiteral(BENCH_PLUGIN), QStringLiteral(BENCH_EMPTY_PLUGIN)};
    for (int r = 0; r < repetitions; ++r) {
        for (int p = 0; p < 2; ++p) {
            Host host(plugins[p], home.path());
            if (host.nextLine().isEmpty()) {
                note(QStringLiteral("no item line from %1").arg(plugins[p]));
                return;
            }
            startMs[p].push_back(host.sinceStartNs() / 1e6);
            rssMb[p].push_back(residentKb(host.pid()) / 1024.0);
        }
    }
    addRow(medianRow(QStringLiteral("host start to first item line"), startMs[0], QStringLiteral("ms"), startMs[1],
                     QStringLiteral("empty plug-in %1 ms")));
    addRow(medianRow(QStringLiteral("host resident memory"), rssMb[0], QStringLiteral("MB"), rssMb[1],
                     QStringLiteral("empty plug-in %1 MB")));

    Host withItem(plugins[0], home.path());
    Host empty(plugins[1], home.path());
    withItem.nextLine();
    empty.nextLine();
    // Let start-up work settle before the window opens.
    QThread::sleep(2);
    const qint64 before[3] = {contextSwitches(withItem.pid()), contextSwitches(empty.pid()), contextSwitches(daemon.pid())};
    QThread::sleep(quietSeconds);
    const qint64 after[3] = {contextSwitches(withItem.pid()), contextSwitches(empty.pid()), contextSwitches(daemon.pid())};
    const QString names[3] = {QStringLiteral("host with the alarm item"), QStringLiteral("host with the empty plug-in"),
                              QStringLiteral("kalendd, 10 events")};
    for (int i = 0; i < 3; ++i) {
        Row row;
        row.measure = QStringLiteral("wake-ups in %1 s, %2").arg(quietSeconds).arg(names[i]);
        row.value = after[i] - before[i];
        row.unit = QStringLiteral("wake-ups");
        row.referenceText = QStringLiteral("0");
        row.ratio = row.value;
        row.bound = 0;
        addRow(row);
    }
}

// ----------------------------------------------------------------------------
// Output

void writeTable(const QString &tsvPath, const QString &jsonPath)
{
    int width = 0;
    for (const Row &row : rows)
        width = std::max(width, row.measure.size());
    out() << QStringLiteral("%1  %2  %3  %4  %5\n")
                 .arg(QStringLiteral("measure"), -width)
                 .arg(QStringLiteral("figure"), 14)
                 .arg(QStringLiteral("reference (same run)"), -26)
                 .arg(QStringLiteral("ratio"), 7)
                 .arg(QStringLiteral("bound"));
    QJsonArray json;
    QFile tsv(tsvPath);
    const bool writeTsv = !tsvPath.isEmpty() && tsv.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream tsvOut(&tsv);
    if (writeTsv)
        tsvOut << "measure\tvalue\tunit\treference\treference_text\tratio\tbound\tnote\n";
    for (const Row &row : rows) {
        QString bound;
        if (row.bound >= 0 && row.note.isEmpty())
            bound = QStringLiteral("<= %1 %2").arg(row.bound).arg(row.ratio <= row.bound ? QStringLiteral("ok") : QStringLiteral("OVER"));
        else if (row.bound >= 0)
            bound = QStringLiteral("<= %1 %2 (%3)").arg(row.bound).arg(row.ratio <= row.bound ? QStringLiteral("ok") : QStringLiteral("OVER"), row.note);
        const bool measured = !row.unit.isEmpty();
        out() << QStringLiteral("%1  %2  %3  %4  %5\n")
                     .arg(row.measure, -width)
                     .arg(measured ? QStringLiteral("%1 %2").arg(row.value, 0, 'f', 3).arg(row.unit) : QStringLiteral("-"), 14)
                     .arg(measured ? row.referenceText : row.note, -26)
                     .arg(measured ? QString::number(row.ratio, 'f', 2) : QStringLiteral("-"), 7)
                     .arg(bound);
        QJsonObject object{{QStringLiteral("measure"), row.measure},      {QStringLiteral("value"), row.value}, {QStringLiteral("unit"), row.unit},
                           {QStringLiteral("reference"), row.reference},  {QStringLiteral("reference_text"), row.referenceText},
                           {QStringLiteral("ratio"), row.ratio},          {QStringLiteral("note"), row.note}};
        if (row.bound >= 0)
            object.insert(QStringLiteral("bound"), row.bound);
        json.append(object);
        if (writeTsv)
            tsvOut << row.measure << '\t' << row.value << '\t' << row.unit << '\t' << row.reference << '\t'
                   << row.referenceText << '\t' << row.ratio << '\t' << (row.bound >= 0 ? QString::number(row.bound) : QString())
                   << '\t' << row.note << '\n';
    }
    out().flush();
    if (!jsonPath.isEmpty()) {
        QFile file(jsonPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("taken"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                                                 {QStringLiteral("rows"), json}})
                           .toJson());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The host's own rules: the clock code's trace stays off.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.clock.debug=false"));
    const QStringList args = app.arguments();
    auto option = [&](const QString &name, const QString &fallback) {
        const int at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
    };
    const int repetitions = option(QStringLiteral("--repetitions"), QStringLiteral("9")).toInt();
    const int quiet = option(QStringLiteral("--quiet-seconds"), QStringLiteral("30")).toInt();
    const int budget = option(QStringLiteral("--fill-seconds"), QStringLiteral("90")).toInt();
    if (!bus().isConnected()) {
        note(QStringLiteral("no session bus: run this through scripts/bench.sh"));
        return 1;
    }

    // --only refresh,changes,end-to-end,hosts runs a part of the table.
    const QStringList only = option(QStringLiteral("--only"), QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto wanted = [&](const char *part) { return only.isEmpty() || only.contains(QLatin1String(part)); };
    if (wanted("refresh"))
        refreshAgainstFloor(repetitions);
    if (wanted("changes")) {
        changesAgainstPing(false, repetitions * 3, budget);
        changesAgainstPing(true, repetitions * 3, budget);
    }
    if (wanted("end-to-end"))
        endToEnd(repetitions);
    if (wanted("hosts"))
        hosts(std::max(3, repetitions / 2), quiet);

    writeTable(option(QStringLiteral("--tsv"), QString()), option(QStringLiteral("--json"), QString()));
    return 0;
}
