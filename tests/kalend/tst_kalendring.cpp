// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// kalendd's ringing over a private bus: a clock alarm that comes due is
// handed to "com.tarvik.clock", which the bus starts (a fake application
// from the test's own service folder); snooze, dismiss and the settings
// through org.dravo.kalend.Ring with its signal and errors; the snoozed
// instant in "Alarm.Trigger"; and all of it across a daemon restart.

#include "contextproperty.h"
#include "kalendevent.h"
#include "kalendinterface.h"
#include "ringproxy.h"
#include "testbus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

using Dravo::Kalend::Event;
using Dravo::Kalend::Interface;

namespace {

// The bus name that the short application name "clock" resolves to. initTestCase writes a service
// file under it, so the bus starts fake-ring-app with this name the first time a clock alarm is
// handed out.
const QString clockName = QStringLiteral("com.tarvik.clock");
// An application that the bus starts and that crashes at every ring it takes.
const QString crashingName = QStringLiteral("org.example.Crashing");

// Gives an empty string while the log does not exist yet. A QTRY comparison against a log
// therefore keeps polling until the started application has written to it.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The slots share one private bus, one temporary folder and one store file that every daemon is
// given. Events and settings written by one slot are still there for later slots and after each
// restart.
class TestKalendRing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void ringSnoozeDismissAcrossRestart();
    void errorsOverTheBus_data();
    void errorsOverTheBus();
    void settingsKept();
    void ringHandedAgainOnceAfterCrash();

private:
    // Passing true keeps the daemon's standard error apart so that a test can read it. The channel
    // mode has to be set before start(), which is why it is set here.
    bool startDaemon(bool readErrors = false);
    OrgDravoKalendRingInterface &ring() { return *m_ring; }
    quint64 published(uint cookie) const;

    // Holds both service files, both application logs and the daemon's store for the whole run.
    QTemporaryDir m_dir;
    TestBus m_bus;
    // The clock application appends one line per call to this log, as "ring COOKIE DUE TITLE" or
    // "stop COOKIE STATE".
    QString m_log;
    QString m_crashLog;
    // Given to every daemon as --state. This is what lets snoozes, dismissals and settings survive
    // startDaemon.
    QString m_store;
    std::unique_ptr<TestKalendd> m_kalendd;
    // Addressed by service name and object path rather than by process, so the one proxy keeps
    // working across daemon restarts.
    std::unique_ptr<OrgDravoKalendRingInterface> m_ring;
    // The context property that the daemon publishes its trigger map in; published() reads its
    // current value.
    std::unique_ptr<ContextProperty> m_trigger;
};

void TestKalendRing::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_log = m_dir.filePath(QStringLiteral("clock.log"));
    m_store = m_dir.filePath(QStringLiteral("events.db"));
    // The service files must exist before startWithServices, since the bus is started with this
    // folder as its activation directory.
    QFile service(m_dir.filePath(clockName + QStringLiteral(".service")));
    QVERIFY(service.open(QIODevice::WriteOnly));
    // Exec runs fake-ring-app with the bus name to claim and the log to append to. The crashing
    // variant below adds --crash, so each of its instances ends right after logging its ring.
    service.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %1 %3\n")
                      .arg(clockName, testBinary(QStringLiteral("fake-ring-app")), m_log)
                      .toUtf8());
    service.close();
    m_crashLog = m_dir.filePath(QStringLiteral("crashing.log"));
    QFile crashing(m_dir.filePath(crashingName + QStringLiteral(".service")));
    QVERIFY(crashing.open(QIODevice::WriteOnly));
    crashing.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %1 %3 --crash\n")
                       .arg(crashingName, testBinary(QStringLiteral("fake-ring-app")), m_crashLog)
                       .toUtf8());
    crashing.close();
    QVERIFY(m_bus.startWithServices(m_dir.path()));
    // Created only after the bus is up, since both the proxy and the context property talk over
    // the session bus.
    m_ring.reset(new OrgDravoKalendRingInterface(QString::fromLatin1(Interface::serviceName()),
                                                 QString::fromLatin1(Interface::objectPath()),
                                                 QDBusConnection::sessionBus()));
    m_trigger.reset(new ContextProperty(QStringLiteral("Alarm.Trigger")));
    m_trigger->subscribe();
}

void TestKalendRing::cleanupTestCase()
{
    m_kalendd.reset();
    // The application the bus started ends with the test.
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(clockName);
    // servicePid fails when nobody owns the name, for instance if no clock alarm ever rang, and
    // then nothing is killed. The crashing application is not looked for, because its own slot
    // checks that it has left the bus.
    if (pid.isValid())
        ::kill(pid_t(pid.value()), SIGTERM);
}

bool TestKalendRing::startDaemon(bool readErrors)
{
    m_kalendd.reset();
    // The name goes with the old daemon; the new one must not find it taken.
    const QString name = QString::fromLatin1(Interface::serviceName());
    // Waits at most 10 seconds, polling every 20 ms with qWait so that bus traffic keeps being
    // processed. If the name is still taken after that, start() is tried anyway and its result is
    // returned.
    QDeadlineTimer deadline(10000);
    while (QDBusConnection::sessionBus().interface()->isServiceRegistered(name) && !deadline.hasExpired())
        QTest::qWait(20);
    m_kalendd.reset(new TestKalendd({QStringLiteral("--state"), m_store}));
    // SeparateChannels keeps standard error readable through readAllStandardError instead of
    // merging it into standard output.
    if (readErrors)
        m_kalendd->process().setProcessChannelMode(QProcess::SeparateChannels);
    return m_kalendd->start();
}

quint64 TestKalendRing::published(uint cookie) const
{
    // The Alarm.Trigger value maps each cookie, as a decimal string, to its trigger in
    // nanoseconds. A cookie absent from the map reads as 0.
    return m_trigger->value().toMap().value(QString::number(cookie)).toULongLong();
}

void TestKalendRing::ringSnoozeDismissAcrossRestart()
{
    QVERIFY(startDaemon());
    // The spy exists before the alarm is added, so the first ringing signal cannot be missed.
    QSignalSpy changes(m_ring.get(), &OrgDravoKalendRingInterface::ring_state_changed);
    Interface daemon;
    Event alarm;
    alarm.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    alarm.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Bus ring"));
    alarm.setAttribute(QStringLiteral("snooze"), QStringLiteral("5"));
    // Due in two seconds of the real clock, which the daemon runs on.
    const qint64 due = QDateTime::currentSecsSinceEpoch() + 2;
    alarm.setTicker(long(due));
    // Turning the pending call into a QDBusReply waits for the answer, so the cookie is known
    // before anything can ring.
    const QDBusReply<uint> added = daemon.asyncCall(QStringLiteral("add_event"), alarm.dbus_output("test"));
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));
    const uint cookie = added.value();

    // The bus starts the clock for it, and the clock is handed the ring.
    const QString ringLine = QStringLiteral("ring %1 %2 Bus ring\n").arg(cookie).arg(due);
    // The 30 seconds cover the two-second wait plus starting the clock application by activation.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(m_log), ringLine, 30000);
    QTRY_VERIFY(!changes.isEmpty());
    QCOMPARE(changes.last().at(0).toUInt(), cookie);
    // The state map arrives inside the signal as a D-Bus argument, hence the qdbus_cast before
    // "state" is read.
    QCOMPARE(qdbus_cast<QVariantMap>(changes.last().at(1)).value(QStringLiteral("state")).toString(),
             QStringLiteral("ringing"));
    QDBusReply<QVariantMap> state = ring().ring_state(cookie);
    QVERIFY2(state.isValid(), qPrintable(state.error().message()));
    QCOMPARE(state.value().value(QStringLiteral("state")).toString(), QStringLiteral("ringing"));
    QCOMPARE(state.value().value(QStringLiteral("due")).toLongLong(), due);

    // Snoozed from elsewhere (the alarm's own 5 minutes): the clock is told
    // to stop, and the item's map carries the snoozed instant.
    const QDBusReply<qlonglong> until = ring().snooze(cookie, 0);
    QVERIFY2(until.isValid(), qPrintable(until.error().message()));
    // The five minutes are counted from the moment of the call, which is at or after due, so only
    // a lower bound can be checked.
    QVERIFY(until.value() >= due + 5 * 60);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(m_log), ringLine + QStringLiteral("stop %1 snoozed\n").arg(cookie), 10000);
    // The value is in seconds times 10^9: an until of 1000 is published as 1000000000000.
    QTRY_COMPARE(published(cookie), quint64(until.value()) * 1000000000ULL);
    QTRY_COMPARE(qdbus_cast<QVariantMap>(changes.last().at(1)).value(QStringLiteral("state")).toString(),
                 QStringLiteral("snoozed"));

    // A restart keeps the snooze.
    QVERIFY(startDaemon());
    state = ring().ring_state(cookie);
    QVERIFY2(state.isValid(), qPrintable(state.error().message()));
    QCOMPARE(state.value().value(QStringLiteral("state")).toString(), QStringLiteral("snoozed"));
    QCOMPARE(state.value().value(QStringLiteral("until")).toLongLong(), until.value());
    QTRY_COMPARE(published(cookie), quint64(until.value()) * 1000000000ULL);
    // ring_states maps the decimal string of every cookie to its state map, which again arrives as
    // a D-Bus argument.
    const QDBusReply<QVariantMap> all = ring().ring_states();
    QVERIFY(all.isValid());
    QCOMPARE(qdbus_cast<QVariantMap>(all.value().value(QString::number(cookie))).value(QStringLiteral("state")),
             QVariant(QStringLiteral("snoozed")));

    // Dismissed: the ticker's one occurrence is over.
    const QDBusReply<void> dismissed = ring().dismiss(cookie);
    QVERIFY2(dismissed.isValid(), qPrintable(dismissed.error().message()));
    // The cookie leaves the trigger map because an event with only a ticker has no later
    // occurrence to publish.
    QTRY_VERIFY(!m_trigger->value().toMap().contains(QString::number(cookie)));
    QCOMPARE(ring().ring_state(cookie).value().value(QStringLiteral("state")).toString(), QStringLiteral("dismissed"));
    // Restarted once more to show that the dismissal is stored and not only held in memory.
    QVERIFY(startDaemon());
    QCOMPARE(ring().ring_state(cookie).value().value(QStringLiteral("state")).toString(), QStringLiteral("dismissed"));
}

void TestKalendRing::errorsOverTheBus_data()
{
    // Each row names the Ring method to call and the D-Bus error name the call must fail with.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error");

    QTest::addRow("snooze of no event") << QStringLiteral("snooze") << QStringLiteral("org.dravo.kalend.Error.NoSuchEvent");
    QTest::addRow("state of no event") << QStringLiteral("ring_state")
                                       << QStringLiteral("org.dravo.kalend.Error.NoSuchEvent");
    QTest::addRow("dismiss of what does not ring") << QStringLiteral("dismiss")
                                                   << QStringLiteral("org.dravo.kalend.Error.NotRinging");
    QTest::addRow("skip of a ticker") << QStringLiteral("skip") << QStringLiteral("org.dravo.kalend.Error.NotRepeating");
    QTest::addRow("a setting of no name") << QStringLiteral("set_ring_settings")
                                          << QStringLiteral("org.dravo.kalend.Error.InvalidArgument");
}

void TestKalendRing::errorsOverTheBus()
{
    QFETCH(QString, call);
    QFETCH(QString, error);

    // Started only when no earlier slot left a daemon running, so all rows share one daemon and
    // one store.
    if (!m_kalendd)
        QVERIFY(startDaemon());
    Interface daemon;
    Event far;
    far.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    // A day ahead, so this event never rings during the test; each row adds one more such event.
    far.setTicker(long(QDateTime::currentSecsSinceEpoch() + 86400));
    const QDBusReply<uint> added = daemon.asyncCall(QStringLiteral("add_event"), far.dbus_output("test"));
    QVERIFY(added.isValid());
    const uint known = added.value();
    // Used as a cookie that no event has; the rows that use it expect NoSuchEvent.
    const uint unknown = known + 1000;

    QDBusError failure;
    // Only dismiss and skip go to the known event: it is not ringing, and a bare ticker does not
    // repeat. "volume" is a key that set_ring_settings refuses.
    if (call == QLatin1String("snooze"))
        failure = QDBusReply<qlonglong>(ring().snooze(unknown, 0)).error();
    else if (call == QLatin1String("ring_state"))
        failure = QDBusReply<QVariantMap>(ring().ring_state(unknown)).error();
    else if (call == QLatin1String("dismiss"))
        failure = QDBusReply<void>(ring().dismiss(known)).error();
    else if (call == QLatin1String("skip"))
        failure = QDBusReply<qlonglong>(ring().skip(known)).error();
    else if (call == QLatin1String("set_ring_settings"))
        failure = QDBusReply<void>(ring().set_ring_settings({{QStringLiteral("volume"), 3u}})).error();
    // An invalid QDBusError would mean the call succeeded, so this first checks that it failed at
    // all, then checks which error it failed with.
    QVERIFY(failure.isValid());
    QCOMPARE(failure.name(), error);
    QVERIFY(!failure.message().isEmpty());
}

void TestKalendRing::settingsKept()
{
    QVERIFY(startDaemon());
    const QDBusReply<void> set = ring().set_ring_settings(
        {{QStringLiteral("ring_minutes"), 3u}, {QStringLiteral("grace_minutes"), 90u}});
    QVERIFY2(set.isValid(), qPrintable(set.error().message()));
    QVERIFY(startDaemon());
    const QDBusReply<QVariantMap> settings = ring().ring_settings();
    QVERIFY2(settings.isValid(), qPrintable(settings.error().message()));
    // max_snoozes was not set here, so it still reads 3. The map must hold exactly these three
    // keys and no others.
    QCOMPARE(settings.value(), (QVariantMap{{QStringLiteral("ring_minutes"), 3u},
                                            {QStringLiteral("max_snoozes"), 3u},
                                            {QStringLiteral("grace_minutes"), 90u}}));
}

void TestKalendRing::ringHandedAgainOnceAfterCrash()
{
    QVERIFY(startDaemon(true));
    QString daemonLog;
    // readAllStandardError drains what it returns, so the text is gathered into daemonLog and each
    // check searches everything read so far.
    const auto logged = [this, &daemonLog](const char *text) {
        daemonLog += QString::fromUtf8(m_kalendd->process().readAllStandardError());
        return daemonLog.contains(QLatin1String(text));
    };
    Interface daemon;
    Event alarm;
    // A full bus name serves as the application directly; its service file starts an application
    // that crashes.
    alarm.setAttribute(QStringLiteral("APPLICATION"), crashingName);
    alarm.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Crash"));
    const qint64 due = QDateTime::currentSecsSinceEpoch() + 2;
    alarm.setTicker(long(due));
    const QDBusReply<uint> added = daemon.asyncCall(QStringLiteral("add_event"), alarm.dbus_output("test"));
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));
    const uint cookie = added.value();

    // The first application takes the ring and crashes; the bus starts a
    // second one for the same ring, which crashes as well. That one is not
    // followed by a third: the ring is left to go unanswered.
    const QString ringLine = QStringLiteral("ring %1 %2 Crash\n").arg(cookie).arg(due);
    // Allows up to 60 seconds for two activations, two crashes and the daemon's report of the
    // second loss.
    QTRY_VERIFY_WITH_TIMEOUT(logged("went away again"), 60000);
    // Each instance logs its ring before it crashes, so exactly two identical lines show two
    // handovers and no third.
    QCOMPARE(readAll(m_crashLog), ringLine + ringLine);
    QVERIFY(daemonLog.contains(QStringLiteral("event %1 rings, but %2 went away; handed to it again")
                                   .arg(cookie)
                                   .arg(crashingName)));
    // Still the same ring, no snooze used up.
    const QDBusReply<QVariantMap> state = ring().ring_state(cookie);
    QVERIFY2(state.isValid(), qPrintable(state.error().message()));
    QCOMPARE(state.value().value(QStringLiteral("state")).toString(), QStringLiteral("ringing"));
    QCOMPARE(state.value().value(QStringLiteral("due")).toLongLong(), due);
    QCOMPARE(state.value().value(QStringLiteral("snoozes")).toUInt(), 0u);
    // Nothing owns the name any more, so no third instance was started after the second crash.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(crashingName).value());
}

QTEST_GUILESS_MAIN(TestKalendRing)
#include "tst_kalendring.moc"
