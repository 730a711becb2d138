// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Faults of the world around the item, with the real programs on a private
// bus and the wall clock fixed at Wednesday 4 March 2026, 08:00 in Helsinki:
// the time daemon missing, killed or restarted under a running host;
// "Alarm.Trigger" published as something that is no trigger map; and bad
// calls to every method of the daemon.

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include "fakeclock.h"
#include "fakekalend.h"
#include "kalendevent.h"
#include "menuhost.h"
#include "testbus.h"
#include "testlocale.h"

namespace {

// The day every trigger in this file is built from; initTestCase fixes the fake wall clock at
// 08:00 on it, so 09:15, 10:30 and 11:00 all lie ahead on the same day.
const QDate wednesday(2026, 3, 4);

// Builds the item line a morning alarm is expected to print; only "AM" is passed, which holds for
// every time used here (9:15, 10:30, 11:00) under the en_US locale written in initTestCase.
QString alarmLine(const char *hoursMinutes)
{
    return nextAlarmLine(clockTime(hoursMinutes, "AM"));
}

// statusmenu-host with the real plug-in, its item read line by line.
class Host
{
public:
    // The environment must be set before start(), since the host process takes it when it is
    // launched.
    explicit Host(const QProcessEnvironment &env) { m_process.setProcessEnvironment(env); }
    // A failed QVERIFY returns from the test early, so a host still running at that point is
    // killed here rather than outliving the case; up to 5 s is given for it to exit.
    ~Host()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Launches the host with the plug-in, printing and reading commands; the result only says
    // whether the process started within 10 s, not that it printed anything yet.
    bool start()
    {
        m_process.start(testBinary(QStringLiteral("statusmenu-host")),
                        {QStringLiteral("--plugin"), QStringLiteral(TEST_PLUGIN_PATH), QStringLiteral("--print"),
                         QStringLiteral("--commands")});
        return m_process.waitForStarted(10000);
    }

    // Reads lines up to `wanted`. Every line on the way may only mix the
    // fields of the lines in `allowed` (a render in progress): never a
    // message ID, never another time. `problem` tells what came instead.
    bool waitFor(const QString &wanted, const QStringList &allowed, QString &problem)
    {
        // Every line read on the way, kept for the failure message.
        QStringList seen;
        // Split once, since each incoming line is compared with it field by field.
        const QStringList wantedFields = itemFields(wanted);
        for (;;) {
            // The 30 s deadline is renewed for each line, so a long run of intermediate lines does
            // not use up the wait for the wanted one.
            QDeadlineTimer guard(30000);
            while (!m_process.canReadLine()) {
                // The remaining time is clamped to at least 1 ms so the wait is never a
                // zero-length call; a timeout, or the host's output ending, fails with everything
                // seen so far and the host's stderr.
                if (guard.hasExpired() || !m_process.waitForReadyRead(int(qMax<qint64>(1, guard.remainingTime())))) {
                    problem = QStringLiteral("waited in vain for [%1]; seen [%2]; stderr [%3]")
                                  .arg(wanted, seen.join(QStringLiteral("] [")),
                                       QString::fromUtf8(m_process.readAllStandardError()));
                    return false;
                }
            }
            // canReadLine guaranteed a full line ending in a newline, so chopped(1) drops just
            // that newline.
            const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
            if (line == wanted)
                return true;
            seen << line;
            // A line with no fields fails at once, since it cannot be part of any render.
            const QStringList fields = itemFields(line);
            bool ok = !fields.isEmpty();
            // Each field position i must equal field i of the wanted line or of some allowed line.
            // Example: with allowed {9:15 line, no-alarms line}, a line taking its first field
            // from one and its second from the other passes, while a field with 10:30 in it fails.
            for (int i = 0; ok && i < fields.size(); ++i) {
                bool known = fields.at(i) == wantedFields.value(i);
                for (const QString &other : allowed)
                    known = known || fields.at(i) == itemFields(other).value(i);
                ok = known;
            }
            if (!ok) {
                problem = QStringLiteral("wanted [%1], got [%2]").arg(wanted, line);
                return false;
            }
        }
    }

private:
    QProcess m_process;
};

#define WAIT_FOR(host, wanted, allowed)                                                                                \
    do {                                                                                                               \
        QString problem_;                                                                                              \
        QVERIFY2((host).waitFor((wanted), (allowed), problem_), qPrintable(problem_));                                 \
    } while (0)

// Reads the resident set size from the Linux /proc status file, whose line reads like "VmRSS:
// 5120 kB": the text after the six-character label is trimmed and its first space-separated token,
// 5120, is returned. An unreadable file or a missing line gives -1.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The int value of each fault also names the row's daemon state file, so the three rows never
// share stored alarms.
enum class DaemonFault { AbsentAtStart, Killed, Stopped };

// The arguments go out exactly as given, with no type checks, which is what lets badDaemonCalls
// send ill-typed calls to the daemon.
QDBusMessage daemonCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.dravo.kalend"), QStringLiteral("/org/dravo/kalend"), QStringLiteral("org.dravo.kalend"),
        method);
    call.setArguments(arguments);
    return call;
}

// The query criterion that selects the clock application's alarms.
QVariantMap clockCriteria()
{
    return QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("clock")}};
}

} // namespace

// Needed so a QTest data column can hold DaemonFault values.
Q_DECLARE_METATYPE(DaemonFault)

class FaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void daemonComesAndGoes_data();
    void daemonComesAndGoes();
    void malformedTriggerValue_data();
    void malformedTriggerValue();
    void badDaemonCalls_data();
    void badDaemonCalls();
    void cleanupTestCase();

private:
    QProcessEnvironment hostEnvironment() const;

    // One private bus for the whole test case; each test brings its own daemon or fake service
    // onto it.
    TestBus m_bus;
    QTemporaryDir m_dir;
    QString m_localeFile;
    // Created by the first badDaemonCalls row and shared by all later rows, so each row checks the
    // same daemon and the same alarm; stopped in cleanupTestCase.
    std::unique_ptr<TestKalendd> m_callsDaemon;
    // The cookie, attributes and resident size recorded once, right after that daemon got its one
    // alarm, as the baseline every row is compared with.
    uint m_callsCookie = 0;
    QVariantMap m_callsAttributes;
    qint64 m_callsResident = -1;
};

// No time daemon is started here: every test starts its own, so a fault in one case does not carry
// over.
void FaultsTest::initTestCase()
{
    REQUIRE_FAKE_CLOCK();
    QVERIFY(m_dir.isValid());
    QVERIFY(FakeClock::set(QDateTime(wednesday, QTime(8, 0))));
    m_localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
    QVERIFY(m_bus.start());
}

// m_callsDaemon is null if badDaemonCalls never ran its first row.
void FaultsTest::cleanupTestCase()
{
    if (m_callsDaemon)
        m_callsDaemon->stop();
}

QProcessEnvironment FaultsTest::hostEnvironment() const
{
    return TestBus::hostEnvironment(m_localeFile);
}

void FaultsTest::daemonComesAndGoes_data()
{
    QTest::addColumn<DaemonFault>("fault");
    QTest::addRow("absent when the host starts") << DaemonFault::AbsentAtStart;
    QTest::addRow("killed and restarted") << DaemonFault::Killed;
    QTest::addRow("stopped and restarted") << DaemonFault::Stopped;
}

// The item is right again at the daemon's next publication, and on the
// way shows only the alarm or no alarms.
void FaultsTest::daemonComesAndGoes()
{
    QFETCH(DaemonFault, fault);

    // A state file per row; stopping and restarting the daemon with it is what brings the 09:15
    // alarm back at the end of the case.
    const QString state = m_dir.filePath(QStringLiteral("kalendd-%1.state").arg(int(fault)));
    TestKalendd daemon({QStringLiteral("--state"), state});
    QVERIFY(daemon.start(true));
    // The alarm is added while the daemon runs, even in the absent-at-start row, which stops the
    // daemon only afterwards.
    const ProgramRun added =
        runProgram(QStringLiteral("clock-alarm"), {QStringLiteral("add"), QStringLiteral("09:15")},
                   TestBus::childEnvironment(true));
    QVERIFY2(added.code == 0, qPrintable(added.err));
    const QString alarm = alarmLine("9:15");
    // The only two lines a host may show while the daemon goes and comes back.
    const QStringList either{alarm, noAlarmsLine()};

    if (fault == DaemonFault::AbsentAtStart)
        daemon.stop();
    Host host(hostEnvironment());
    QVERIFY(host.start());
    // No allowed lines: the host's first output must already be the wanted line, field by field.
    WAIT_FOR(host, fault == DaemonFault::AbsentAtStart ? noAlarmsLine() : alarm, QStringList{});

    switch (fault) {
    case DaemonFault::AbsentAtStart:
        break;
    case DaemonFault::Killed:
        // SIGKILL gives the daemon no chance to shut down in order; kill() must succeed and the
        // process must then be seen to exit.
        QCOMPARE(::kill(pid_t(daemon.process().processId()), SIGKILL), 0);
        QVERIFY(daemon.process().waitForFinished(10000));
        break;
    case DaemonFault::Stopped:
        daemon.stop();
        break;
    }
    if (fault != DaemonFault::AbsentAtStart) {
        // The property's provider went with the daemon: the item must not
        // keep a time that nobody vouches for any more.
        WAIT_FOR(host, noAlarmsLine(), either);
    }

    // The same state file is used again, so the restarted daemon has the 09:15 alarm to publish.
    QVERIFY(daemon.start(true));
    WAIT_FOR(host, alarm, either);
}

void FaultsTest::malformedTriggerValue_data()
{
    // Triggers are published in nanoseconds: seconds since the epoch times 10^9. For 09:15 in
    // Helsinki that is about 1.77e18, well below the 2^64 limit of qulonglong.
    const qulonglong nine15 = qulonglong(QDateTime(wednesday, QTime(9, 15)).toSecsSinceEpoch()) * 1000000000ULL;
    const qulonglong ten30 = qulonglong(QDateTime(wednesday, QTime(10, 30)).toSecsSinceEpoch()) * 1000000000ULL;
    const QString first = QStringLiteral("7");
    const QString second = QStringLiteral("8");

    // 50000 entries under keys 100000 to 149999, each a minute earlier than 9:15 (60000000000 ns),
    // beside the real entries for cookies 7 and 8; the expected 9:15 and cookie 7 show that
    // entries for cookies the daemon does not report do not take over.
    QVariantMap huge;
    for (int i = 0; i < 50000; ++i)
        huge.insert(QString::number(100000 + i), QVariant::fromValue<qulonglong>(nine15 - 60000000000ULL));
    huge.insert(first, QVariant::fromValue<qulonglong>(nine15));
    huge.insert(second, QVariant::fromValue<qulonglong>(ten30));

    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown"); // the item's time of day in the end
    QTest::addColumn<QString>("next");  // the start of clock-alarm's "next" line
    const QString nine = QStringLiteral("9:15");
    const QString ten = QStringLiteral("10:30");
    // The expected start of clock-alarm's "next" output: cookie, time of day and its switch state.
    const QString seven = QStringLiteral("7  09:15  on ");
    const QString eight = QStringLiteral("8  10:30  on ");
    // Anything but a map is no trigger at all: both alarms sort by their
    // stored triggers.
    QTest::addRow("text") << QVariant(QStringLiteral("Alarm.Trigger")) << nine << seven;
    // A bare number, even a valid trigger, is not a map, so it is passed over like text.
    QTest::addRow("one number") << QVariant::fromValue<qulonglong>(nine15) << nine << seven;
    QTest::addRow("floating point") << QVariant(1.0) << nine << seven;
    QTest::addRow("truth value") << QVariant(true) << nine << seven;
    QTest::addRow("list of triggers")
        << QVariant(QVariantList{QVariant::fromValue<qulonglong>(ten30), QVariant::fromValue<qulonglong>(nine15)})
        << nine << seven;
    // An entry is what QVariant's conversion to an unsigned 64-bit number
    // makes of it. 0 (no number) puts 10:30 first with no trigger, which
    // the item passes over as it passes over a failed read; 1 ns puts it
    // first with a trigger long past, which the item shows.
    QTest::addRow("entry as text") << QVariant(QVariantMap{{first, nine15}, {second, QStringLiteral("soon")}}) << nine
                                   << eight;
    QTest::addRow("entry zero") << QVariant(QVariantMap{{first, nine15}, {second, QVariant::fromValue<qulonglong>(0)}})
                                << nine << eight;
    // Unlike 0 and 1.0, -1 does not put 10:30 first: cookie 7 stays the next alarm.
    QTest::addRow("entry negative")
        << QVariant(QVariantMap{{first, nine15}, {second, QVariant::fromValue<qlonglong>(-1)}}) << nine << seven;
    // 1.0 becomes 1 ns, a trigger long past, so 10:30 comes first and is shown.
    QTest::addRow("entry floating point") << QVariant(QVariantMap{{first, nine15}, {second, 1.0}}) << ten << eight;
    QTest::addRow("entry truth value") << QVariant(QVariantMap{{first, nine15}, {second, true}}) << ten << eight;
    QTest::addRow("entry a map") << QVariant(QVariantMap{{first, nine15}, {second, QVariantMap{{second, ten30}}}})
                                 << nine << eight;
    // The string "0" inside two layers of variant still ends up as 0, the same outcome as "entry
    // zero".
    QTest::addRow("entry in nested variants")
        << QVariant(QVariantMap{
               {first, nine15},
               {second, QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QStringLiteral("0")))))}})
        << nine << eight;
    QTest::addRow("map in nested variants")
        << QVariant::fromValue(QDBusVariant(QVariant::fromValue(
               QDBusVariant(QVariantMap{{first, nine15}, {second, QVariant::fromValue<qulonglong>(ten30)}}))))
        << nine << seven;
    QTest::addRow("huge map") << QVariant(huge) << nine << seven;
}

// Two alarms, 09:15 and 10:30, both switched on: whatever is published,
// the item and clock-alarm keep working and read it as the clock code reads
// every trigger-map entry.
void FaultsTest::malformedTriggerValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(QString, next);

    FakeKalendService service;
    QVERIFY(service.start());
    // The stored "trigger" is in seconds, as text; these stored triggers decide the order whenever
    // the published value is unusable.
    const auto attributes = [](const QTime &time) {
        return QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("clock")},
                           {QStringLiteral("TITLE"), QStringLiteral("Alarm")},
                           {QStringLiteral("alarmtime"), time.toString(QStringLiteral("hh:mm"))},
                           {QStringLiteral("trigger"), QString::number(QDateTime(wednesday, time).toSecsSinceEpoch())},
                           {QStringLiteral("snooze"), QStringLiteral("10")},
                           {QStringLiteral("STATE"), QStringLiteral("WAITING")},
                           {QStringLiteral("enabled"), QStringLiteral("1")}};
    };
    service.daemon().setAttributes(7, attributes(QTime(9, 15)));
    service.daemon().setAttributes(8, attributes(QTime(10, 30)));
    service.daemon().setQueryAnswer({7u, 8u});
    service.publishValue(value);

    Host host(hostEnvironment());
    QVERIFY(host.start());
    // Before the value comes, the stored triggers put 9:15 first.
    WAIT_FOR(host, alarmLine(qPrintable(shown)), QStringList{alarmLine("9:15")});

    // clock-alarm reads the same published value on its own, so its answer checks the same reading
    // outside the host.
    const ProgramRun nextRun =
        runProgram(QStringLiteral("clock-alarm"), {QStringLiteral("next")}, TestBus::childEnvironment(true));
    QCOMPARE(nextRun.code, 0);
    QVERIFY2(nextRun.out.startsWith(next), qPrintable(nextRun.out + nextRun.err));

    // A good map after the value is followed at once.
    const qulonglong eleven = qulonglong(QDateTime(wednesday, QTime(11, 0)).toSecsSinceEpoch()) * 1000000000ULL;
    // Cookie 8 moves to 11:00 and becomes the only alarm reported; 9:15 and 10:30 may still show
    // until the new map is read.
    service.daemon().setAttributes(8, attributes(QTime(11, 0)));
    service.daemon().setQueryAnswer({8u});
    service.publishTriggers({{QStringLiteral("8"), eleven}});
    WAIT_FOR(host, alarmLine("11:00"), (QStringList{alarmLine("9:15"), alarmLine("10:30")}));
    service.stop();
}

void FaultsTest::badDaemonCalls_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<int>("repeat");

    // 4 M characters, 8 MB in UTF-16 here; the rows carrying it repeat 8 times, so anything the
    // daemon kept from them would add up.
    const QString big(4 * 1024 * 1024, QLatin1Char('x'));
    QVariantMap manyCriteria;
    // 20000 criteria, which the row below extends with one list-valued entry.
    for (int i = 0; i < 20000; ++i)
        manyCriteria.insert(QString::number(i), QString::number(i));

    QTest::addRow("query without arguments") << "query" << QVariantList{} << 1;
    QTest::addRow("query with a text") << "query" << QVariantList{QStringLiteral("clock")} << 1;
    QTest::addRow("query with two maps") << "query" << QVariantList{clockCriteria(), clockCriteria()} << 1;
    QTest::addRow("query criterion a map")
        << QStringLiteral("query") << QVariantList{QVariantMap{{QStringLiteral("APPLICATION"), QVariantMap{{QStringLiteral("a"), 1}}}}} << 1;
    QTest::addRow("query criterion a list")
        << QStringLiteral("query") << QVariantList{QVariantMap{{QStringLiteral("APPLICATION"), QVariantList{1, 2}}}} << 1;
    QTest::addRow("query with a huge key")
        << "query" << QVariantList{QVariantMap{{big, QVariantList{}}}} << 8;
    QTest::addRow("query with many criteria, one a list")
        << "query" << QVariantList{[&manyCriteria] {
               QVariantMap m = manyCriteria;
               m.insert(QStringLiteral("x"), QVariantList{});
               return m;
           }()} << 4;
    QTest::addRow("add_event with a text") << "add_event" << QVariantList{QStringLiteral("event")} << 1;
    QTest::addRow("add_event with an empty map") << "add_event" << QVariantList{QVariantMap{}} << 1;
    QTest::addRow("add_event ticker as text")
        << QStringLiteral("add_event") << QVariantList{QVariantMap{{QStringLiteral("ticker"), QStringLiteral("soon")}}} << 1;
    QTest::addRow("add_event ticker negative")
        << QStringLiteral("add_event") << QVariantList{QVariantMap{{QStringLiteral("ticker"), qlonglong(-1)}}} << 1;
    // 1 << 40 is 1099511627776.
    QTest::addRow("add_event ticker past 9999")
        << QStringLiteral("add_event") << QVariantList{QVariantMap{{QStringLiteral("ticker"), qlonglong(1) << 40}}} << 1;
    QTest::addRow("add_event with a huge unknown key")
        << "add_event" << QVariantList{QVariantMap{{big, qlonglong(1900000000)}}} << 8;
    QTest::addRow("replace_event without the cookie")
        << QStringLiteral("replace_event") << QVariantList{QVariantMap{{QStringLiteral("ticker"), qlonglong(1900000000)}}} << 1;
    QTest::addRow("replace_event cookie as text")
        << QStringLiteral("replace_event") << QVariantList{QVariantMap{{QStringLiteral("ticker"), qlonglong(1900000000)}}, QStringLiteral("1")} << 1;
    Dravo::Kalend::Event event;
    event.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    event.setTicker(1900000000);
    QTest::addRow("replace_event unknown cookie")
        << "replace_event" << QVariantList{event.dbus_output("test"), 4294967295u} << 1;
    QTest::addRow("cancel cookie as text") << "cancel" << QVariantList{QStringLiteral("1")} << 1;
    QTest::addRow("cancel cookie signed") << "cancel" << QVariantList{-1} << 1;
    // 1 << 33 is 8589934592, which does not fit in 32 bits.
    QTest::addRow("cancel cookie 64 bits") << "cancel" << QVariantList{qulonglong(1) << 33} << 1;
    QTest::addRow("cancel with a huge text") << "cancel" << QVariantList{big} << 8;
    QTest::addRow("query_attributes unknown cookie") << "query_attributes" << QVariantList{4294967295u} << 1;
    QTest::addRow("query_attributes cookie as map")
        << QStringLiteral("query_attributes") << QVariantList{QVariantMap{{QStringLiteral("1"), 1u}}} << 1;
    QTest::addRow("no such method") << "remove_everything" << QVariantList{} << 1;
}

// Each bad call gets a D-Bus error; the stored alarm is untouched and the
// daemon does not grow with what it was sent.
void FaultsTest::badDaemonCalls()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(int, repeat);

    QDBusConnection bus = QDBusConnection::sessionBus();
    // First row only: starts the shared daemon and stores the one alarm every row checks
    // afterwards.
    if (!m_callsDaemon) {
        m_callsDaemon = std::make_unique<TestKalendd>(QStringList{QStringLiteral("--state"),
                                                                  m_dir.filePath(QStringLiteral("calls.state"))});
        // The memory check reads what the daemon holds, not what a
        // sanitizer keeps back from reuse.
        QProcessEnvironment env = TestBus::childEnvironment(true);
        // The quarantine setting is added to this process's environment before the daemon is
        // started.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            qputenv("ASAN_OPTIONS", env.value(QStringLiteral("ASAN_OPTIONS")).toUtf8() + ":quarantine_size_mb=0");
        QVERIFY(m_callsDaemon->start(true));
        const ProgramRun added =
            runProgram(QStringLiteral("clock-alarm"), {QStringLiteral("add"), QStringLiteral("09:15")},
                       TestBus::childEnvironment(true));
        QVERIFY2(added.code == 0, qPrintable(added.err));
        // "add" prints the new cookie followed by a newline; trimmed() drops it.
        m_callsCookie = added.out.trimmed().toUInt();
        const QDBusMessage attributes =
            bus.call(daemonCall(QStringLiteral("query_attributes"), {m_callsCookie}), QDBus::Block, 30000);
        QCOMPARE(attributes.type(), QDBusMessage::ReplyMessage);
        m_callsAttributes = qdbus_cast<QVariantMap>(attributes.arguments().value(0));
        QVERIFY(!m_callsAttributes.isEmpty());
        // Taken after the alarm was added, so later growth is measured against a daemon that
        // already holds its data.
        m_callsResident = residentKiB(m_callsDaemon->process().processId());
        QVERIFY(m_callsResident > 0);
    }

    for (int i = 0; i < repeat; ++i) {
        // Blocking with a 60 s limit, since the largest payloads can take a while to send and
        // check.
        const QDBusMessage reply = bus.call(daemonCall(method, arguments), QDBus::Block, 60000);
        QVERIFY2(reply.type() == QDBusMessage::ErrorMessage,
                 qPrintable(QStringLiteral("answered %1").arg(reply.arguments().size())));
        // Qt reports a call that went unanswered within the limit as NoReply; a real error from
        // the daemon is required instead.
        QVERIFY2(reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.NoReply"),
                 qPrintable(reply.errorMessage()));
    }

    // The daemon must have survived every bad call of this row.
    QCOMPARE(m_callsDaemon->process().state(), QProcess::Running);
    const QDBusMessage cookies = bus.call(daemonCall(QStringLiteral("query"), {clockCriteria()}), QDBus::Block, 30000);
    QCOMPARE(cookies.type(), QDBusMessage::ReplyMessage);
    const QVariantList found = qdbus_cast<QVariantList>(cookies.arguments().value(0));
    // Exactly one clock alarm, the original: no bad add_event or replace_event created or replaced
    // one.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().toUInt(), m_callsCookie);
    const QDBusMessage attributes =
        bus.call(daemonCall(QStringLiteral("query_attributes"), {m_callsCookie}), QDBus::Block, 30000);
    QCOMPARE(qdbus_cast<QVariantMap>(attributes.arguments().value(0)), m_callsAttributes);

    // Eight calls of 8 MB each (4 M characters in UTF-16 on our side) that
    // stayed behind would be far above this.
    const qint64 resident = residentKiB(m_callsDaemon->process().processId());
    // The limit is 48 * 1024 KiB, 48 MiB; eight leaked 8 MB calls would be 64 MB.
    QVERIFY2(resident - m_callsResident < 48 * 1024,
             qPrintable(QStringLiteral("%1 KiB at the start, %2 KiB now").arg(m_callsResident).arg(resident)));
}

QTEST_GUILESS_MAIN(FaultsTest)
#include "tst_faults.moc"
