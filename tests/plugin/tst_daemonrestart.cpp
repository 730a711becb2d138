// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Every client of the time daemon, whenever it was made, keeps working when
// the daemon is killed: the next call starts a new one through the bus's
// activation and reaches it. The bus of this test knows only kalendd's
// service file, which keeps the events in memory.

#include <QDBusConnectionInterface>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include <alarmplugin.h>
#include <kalendinterface.h>
#include <testbus.h>
#include <testlocale.h>
#include <vbasiclistitem.h>
#include <vlocale.h>
#include <ztalarm.h>
#include <ztalarmevent.h>

namespace {

const QString daemonName = QString::fromLatin1(Dravo::Kalend::Interface::serviceName());

QDBusConnectionInterface *busInterface()
{
    return QDBusConnection::sessionBus().interface();
}

uint daemonPid()
{
    const QDBusReply<uint> pid = busInterface()->servicePid(daemonName);
    return pid.isValid() ? pid.value() : 0;
}

// An enabled one-shot alarm this many minutes from now, within the time form.
Clock::ZtAlarmEvent alarmIn(int minutes, QTime *at)
{
    const QTime now = QTime::currentTime();
    *at = QTime(now.hour(), now.minute()).addSecs(60 * minutes);
    Clock::ZtAlarmEvent alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setTitle(QStringLiteral("Restart"));
    alarm.setAlarmTime(*at);
    alarm.setEnabled(true);
    return alarm;
}

} // namespace

class DaemonRestartTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void storeAfterReads_data();
    void storeAfterReads();
    void secondWidget();

private:
    bool killDaemon();
    QString shownText(const QTime &at) const;

    QTemporaryDir m_dir;
    TestBus m_bus;
    std::unique_ptr<VLocale> m_locale;
};

void DaemonRestartTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString services = m_dir.filePath(QStringLiteral("services"));
    QVERIFY(QDir().mkpath(services));
    QFile service(services + QStringLiteral("/org.dravo.kalend.service"));
    QVERIFY(service.open(QIODevice::WriteOnly));
    service.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 --memory\n")
                      .arg(daemonName, TestKalendd::binary())
                      .toUtf8());
    service.close();
    QVERIFY(m_bus.startWithServices(services));

    const QString localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    QVERIFY(writeLocaleSettings(localeFile, "en_US"));
    qputenv("VELMORA_LOCALE_FILE", localeFile.toUtf8());
    m_locale = std::make_unique<VLocale>();
}

void DaemonRestartTest::cleanupTestCase()
{
    killDaemon();
}

void DaemonRestartTest::init()
{
    // Each case starts without a daemon: its first call activates one.
    QVERIFY(killDaemon());
}

void DaemonRestartTest::cleanup()
{
    killDaemon();
}

// Kills the running daemon outright, as a crash would, and waits until the
// bus has seen it go. A client that calls at once (a widget following
// "Alarm.Trigger") may have the bus start the next one already: what counts
// is that the name no longer belongs to the killed one.
bool DaemonRestartTest::killDaemon()
{
    const QString owner = busInterface()->serviceOwner(daemonName).value();
    const uint pid = daemonPid();
    if (pid == 0 || owner.isEmpty())
        return !busInterface()->isServiceRegistered(daemonName).value();
    if (::kill(pid_t(pid), SIGKILL) != 0)
        return false;
    QDeadlineTimer deadline(10000);
    while (busInterface()->serviceOwner(daemonName).value() == owner) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

QString DaemonRestartTest::shownText(const QTime &at) const
{
    return QStringLiteral("Next alarm ")
        + m_locale->formatDateTime(QDateTime(QDate::currentDate(), at), VLocale::DateNone, VLocale::TimeShort);
}

void DaemonRestartTest::storeAfterReads_data()
{
    QTest::addColumn<int>("reads"); // get() calls right before the store is made

    QTest::addRow("first client") << 0;
    QTest::addRow("after one read") << 1;
    QTest::addRow("after two reads") << 2;
    QTest::addRow("after a hundred reads") << 100;
}

void DaemonRestartTest::storeAfterReads()
{
    QFETCH(int, reads);

    Clock::ZtAlarm reader;
    bool failed = true;
    reader.query(failed);
    QVERIFY2(!failed, "the first call starts the daemon");
    for (int i = 0; i < reads; ++i)
        reader.get(i + 1);
    Clock::ZtAlarm store;

    QTime at;
    Clock::ZtAlarmEvent first = alarmIn(60, &at);
    const long before = store.add(first);
    QVERIFY(before != -1);
    const uint firstPid = daemonPid();
    QVERIFY(firstPid != 0);

    QVERIFY(killDaemon());
    Clock::ZtAlarmEvent second = alarmIn(120, &at);
    const long after = store.add(second);
    QVERIFY2(after != -1, "the store's call starts a new daemon");
    QVERIFY(daemonPid() != 0);
    QVERIFY(daemonPid() != firstPid);
    const QList<long> cookies = store.query(failed);
    QVERIFY(!failed);
    QCOMPARE(cookies, QList<long>{after});
    QCOMPARE(store.get(after).getAlarmTime(), at);
}

// A second widget, made right after the first (a second initialize), follows
// the daemon across a restart like the first.
void DaemonRestartTest::secondWidget()
{
    AlarmPlugin plugin;
    QVERIFY(plugin.initialize(QString()));
    QPointer<QGraphicsWidget> first = plugin.widget();
    QVERIFY(plugin.initialize(QStringLiteral("again")));
    QPointer<QGraphicsWidget> second = plugin.widget();
    auto *firstItem = qobject_cast<VBasicListItem *>(first.data());
    auto *secondItem = qobject_cast<VBasicListItem *>(second.data());
    QVERIFY(firstItem && secondItem && firstItem != secondItem);

    Clock::ZtAlarm store;
    QTime at;
    Clock::ZtAlarmEvent alarm = alarmIn(60, &at);
    QVERIFY(store.add(alarm) != -1);
    QTRY_COMPARE_WITH_TIMEOUT(firstItem->subtitle(), shownText(at), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(secondItem->subtitle(), shownText(at), 10000);

    QVERIFY(killDaemon());
    Clock::ZtAlarmEvent later = alarmIn(90, &at);
    QVERIFY(store.add(later) != -1);
    QTRY_COMPARE_WITH_TIMEOUT(firstItem->subtitle(), shownText(at), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(secondItem->subtitle(), shownText(at), 10000);

    delete second.data();
    delete first.data();
}

QTEST_MAIN(DaemonRestartTest)
#include "tst_daemonrestart.moc"
