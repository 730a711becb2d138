// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Ringing end to end, with the tree's programs on a private bus that starts
// them from the tree's .service files, under Xvfb, read and pressed through
// the accessibility tree as a screen reader does, and heard through the WAV
// file of CLOCK_AUDIO_FILE: an alarm due in a few seconds starts the clock,
// its window shows the title, its sound rises; Snooze from the window moves
// the event's trigger in "Alarm.Trigger" to the snoozed instant; Dismiss of
// a repeating alarm moves it to its next occurrence; both outlast a restart
// of the daemon; a missing sound still rings.

#include "atspibus.h"
#include "kalendevent.h"
#include "screenreader.h"
#include "testbus.h"
#include "utility.h"
#include "wavfile.h"
#include "xvfbdisplay.h"
#include "ztalarmevent.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>

namespace {

// The clock's and the daemon's bus names. Every callDaemon call goes to the daemon's object path,
// and the Ring methods use the interface below.
const QString clockService = QStringLiteral("com.tarvik.clock");
const QString daemonService = QStringLiteral("org.dravo.kalend");
const QString daemonPath = QStringLiteral("/org/dravo/kalend");
const QString ringInterface = QStringLiteral("org.dravo.kalend.Ring");
// Per-second loudness that each second after the rise must exceed in missingSoundStillRings.
constexpr double silenceLevel = 0.01;
// Written into the clock's settings in initTestCase. With half-second windows the rise covers 2 *
// riseSeconds = 4 windows, so index 4 is the first window at full volume.
constexpr int riseSeconds = 2;

// A finished file's RIFF size field, at byte offset 4, equals the file size minus 8 (the tag and
// the field itself). For a 96044-byte file the field must read 96036, so a header still holding
// another size reads as unfinished. Files of 44 bytes or fewer hold no samples.
bool wavFinished(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 44)
        return false;
    const QByteArray header = file.read(8);
    return qFromLittleEndian<quint32>(header.constData() + 4) == quint32(file.size() - 8);
}

// Waits up to 30 s for the reply. A failed call comes back as an error message rather than a
// reply, so callers check the type.
QDBusMessage callDaemon(const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(daemonService, daemonPath, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 30000);
}

} // namespace

// Each slot is a QtTest case run in declaration order. The snooze and dismiss cases rely on
// cookies and instants stored in the fields by the cases before them, so the order of these slots
// must stay as it is.
class TestRingEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void ringStartsTheClockWithItsWindowAndRisingSound();
    void snoozeFromTheWindowMovesTheTrigger();
    void snoozeOutlastsADaemonRestart();
    void dismissFromTheWindowMovesARepeatingAlarmOn();
    void dismissOutlastsADaemonRestart();
    void missingSoundStillRings();

private:
    // A clock alarm every day at `daily` (so that it repeats), first due at
    // the given instant; its cookie, 0 when refused.
    uint addAlarm(const QString &title, const QTime &daily, qint64 dueSecs, const QString &sound);
    // The daemon's ring_state map for the cookie, read here for "state" and "until". It is empty
    // when the call fails, so those lookups give an empty string or 0.
    QVariantMap ringState(uint cookie);
    // The trigger of the cookie in "Alarm.Trigger", ns; 0 when absent.
    quint64 publishedTrigger(uint cookie);
    // Polls every 50 ms for up to 30 s until the published trigger equals ns exactly, and logs the
    // last value seen when it never does.
    bool waitForPublished(uint cookie, quint64 ns);
    // False if the daemon had no pid, did not leave the bus within 20 s, or did not come back when
    // activated.
    bool restartDaemon();
    // Empty when the clock never appears or has no matching window.
    QVector<AccessibleNode> windowOf(const QString &title);
    // Pid of the owner of the clock's bus name; 0 while no process owns it.
    qint64 clockPid();

    // Stands in for HOME and the XDG directories, and holds both WAV files, the service files and
    // the clock's settings.
    QTemporaryDir m_home;
    XvfbDisplay m_display;
    TestBus m_bus;
    AtSpiBus m_atspi;
    ScreenReader m_reader;
    // Where the clock writes what it plays, through CLOCK_AUDIO_FILE.
    QString m_audio;
    QString m_sound;
    // Passed from the snooze and dismiss cases to the restart cases; the triggers are in
    // nanoseconds and m_snoozedUntil is in seconds.
    uint m_snoozed = 0;
    qint64 m_snoozedUntil = 0;
    uint m_dismissed = 0;
    quint64 m_dismissedNext = 0;
};

void TestRingEndToEnd::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Processes the bus starts take this environment, so their settings and stores land in the
    // temporary directory too.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"})
        qputenv(name, m_home.filePath(QString::fromLatin1(name)).toUtf8());
    m_audio = m_home.filePath(QStringLiteral("ring.wav"));
    m_sound = m_home.filePath(QStringLiteral("tone.wav"));
    // The tone used as the sound of each alarm except the one with a missing sound.
    QVERIFY(WavFile::write(m_sound, WavFile::sine(0.5, 440.0, 0.5, 48000), 48000));
    {
        QSettings settings(QStringLiteral("Tarvik"), QStringLiteral("Clock"));
        settings.setValue(QStringLiteral("Clock/VolumeRiseSeconds"), riseSeconds);
        settings.sync();
        // Proves that the XDG_CONFIG_HOME redirect reached the clock's settings file, which sync
        // has already written.
        QVERIFY(settings.fileName().startsWith(m_home.path()));
    }

    // What the bus starts takes the bus's environment: the display, the
    // accessibility bridge and the WAV file are set before it starts.
    QVERIFY2(m_display.start(), qPrintable(m_display.error()));
    const QProcessEnvironment program =
        AtSpiBus::programEnvironment(QProcessEnvironment::systemEnvironment(), m_display.display());
    // Copied into the test's own environment because programs started by the bus inherit it, and
    // the bus starts later.
    for (const QString &key : program.keys())
        qputenv(key.toLocal8Bit().constData(), program.value(key).toLocal8Bit());
    qputenv("CLOCK_AUDIO_FILE", m_audio.toUtf8());
    qputenv("QT_LOGGING_RULES", "tarvik.clock.ring.debug=true");

    const QString services = m_home.filePath(QStringLiteral("services"));
    QVERIFY(QDir().mkpath(services));
    // The bus reads this directory, so the first call to either name starts the program from the
    // tree's files.
    QVERIFY(TestBus::copyServiceFile(QStringLiteral(CLOCK_SERVICE_FILE), services));
    QVERIFY(TestBus::copyServiceFile(QStringLiteral(KALEND_SERVICE_FILE), services));
    QVERIFY(m_bus.startWithServices(services));
    QVERIFY2(m_atspi.start(m_display.display()), qPrintable(m_atspi.error()));
    // publishedTrigger reads triggers through this same Utility instance, which subscribes only
    // once the bus is up.
    Clock::Utility::getInstance()->subscribeToContextFramework();
}

void TestRingEndToEnd::cleanupTestCase()
{
    // Stopped in the reverse order of starting.
    m_atspi.stop();
    m_bus.stop();
    m_display.stop();
}

uint TestRingEndToEnd::addAlarm(const QString &title, const QTime &daily, qint64 dueSecs, const QString &sound)
{
    Clock::ZtAlarmEvent alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setTitle(title);
    alarm.setAlarmTime(daily);
    // All seven days, so the alarm repeats and dismissing it moves it to the next day rather than
    // ending it.
    alarm.setRecurrence({0, 1, 2, 3, 4, 5, 6});
    // The snooze length, which snoozeFromTheWindowMovesTheTrigger checks as 600 s.
    alarm.setSnooze(10);
    alarm.setSound(sound);
    alarm.setEnabled(true);
    Dravo::Kalend::Event event;
    alarm.toDravoKalendEvent(event);
    // Due in a few seconds, then every day at its time.
    event.setTicker(long(dueSecs));
    const QDBusMessage reply = callDaemon(daemonService, QStringLiteral("add_event"), {event.dbus_output("test")});
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning("add_event: %s", qPrintable(reply.errorMessage()));
    // A cookie of 0 means refusal, which callers catch with QVERIFY.
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0;
}

QVariantMap TestRingEndToEnd::ringState(uint cookie)
{
    const QDBusMessage reply = callDaemon(ringInterface, QStringLiteral("ring_state"), {QVariant::fromValue(cookie)});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QVariantMap();
    return qdbus_cast<QVariantMap>(reply.arguments().value(0));
}

quint64 TestRingEndToEnd::publishedTrigger(uint cookie)
{
    unsigned long long ns = 0;
    // A trigger that is absent gives 0.
    return Clock::Utility::containsTriggerTime(long(cookie), ns) ? ns : 0;
}

bool TestRingEndToEnd::waitForPublished(uint cookie, quint64 ns)
{
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (publishedTrigger(cookie) == ns)
            return true;
        QTest::qWait(50);
    }
    qWarning("published %llu, expected %llu", publishedTrigger(cookie), ns);
    return false;
}

qint64 TestRingEndToEnd::clockPid()
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(clockService);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

bool TestRingEndToEnd::restartDaemon()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QDBusReply<uint> pid = bus->servicePid(daemonService);
    if (!pid.isValid())
        return false;
    ::kill(pid_t(pid.value()), SIGTERM);
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && bus->isServiceRegistered(daemonService).value())
        QTest::qWait(20);
    if (bus->isServiceRegistered(daemonService).value())
        return false;
    // Any call starts it again, with its store.
    return bus->startService(daemonService).isValid() && bus->isServiceRegistered(daemonService).value();
}

QVector<AccessibleNode> TestRingEndToEnd::windowOf(const QString &title)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && clockPid() == 0)
        QTest::qWait(50);
    // The title is escaped and anchored so that it matches literally and in full, e.g. "Wake up"
    // becomes "^Wake up$".
    return m_reader.tree(clockPid(), QStringLiteral("^%1$").arg(QRegularExpression::escape(title)));
}

void TestRingEndToEnd::ringStartsTheClockWithItsWindowAndRisingSound()
{
    // The clock must not be running yet, so that the ring itself is seen to start it.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(clockService).value());
    const qint64 due = QDateTime::currentSecsSinceEpoch() + 4;
    // The daily time lies 3 hours from now (wrapping past midnight), so only the ticker due in 4 s
    // can ring.
    m_snoozed = addAlarm(QStringLiteral("Wake up"), QTime::currentTime().addSecs(-3 * 3600), due, m_sound);
    QVERIFY(m_snoozed);

    const QVector<AccessibleNode> nodes = windowOf(QStringLiteral("Wake up"));
    QVERIFY2(!nodes.isEmpty(), qPrintable(m_reader.error()));
    QVERIFY2(ScreenReader::find(nodes, QStringLiteral("label"), QStringLiteral("^Wake up$")), qPrintable(ScreenReader::dump(nodes)));
    QVERIFY(ScreenReader::find(nodes, QStringLiteral("push button"), QStringLiteral("^Snooze$")));
    QVERIFY(ScreenReader::find(nodes, QStringLiteral("push button"), QStringLiteral("^Dismiss$")));
    QCOMPARE(ringState(m_snoozed).value(QStringLiteral("state")).toString(), QStringLiteral("ringing"));

    // The sound, from quiet to full over the rise of the settings.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_audio).size() > 44 + (riseSeconds + 1) * 48000 * 2, 60000);
    WavFile::Audio audio;
    QVERIFY(WavFile::read(m_audio, audio));
    // Half-second windows: the first window must be over 5 times quieter than window 4, windows 0
    // to 3 must rise strictly, and no window may be silent.
    const QVector<double> levels = WavFile::loudness(audio, 0.5);
    QVERIFY(levels.size() >= 2 * riseSeconds + 1);
    QVERIFY2(levels.first() * 5 < levels.at(2 * riseSeconds), qPrintable(QStringLiteral("%1 -> %2").arg(levels.first()).arg(levels.at(2 * riseSeconds))));
    for (int i = 1; i < 2 * riseSeconds; ++i)
        QVERIFY2(levels.at(i) > levels.at(i - 1), qPrintable(QString::number(i)));
    for (double level : levels)
        QVERIFY(level > 0.0);
}

void TestRingEndToEnd::snoozeFromTheWindowMovesTheTrigger()
{
    QVERIFY(m_snoozed);
    // Taken before the press, so the snoozed instant must lie between before + 600 and now + 600.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QVERIFY2(m_reader.runAction(clockPid(), QStringLiteral("push button"), QStringLiteral("^Snooze$"), QStringLiteral("Press")),
             qPrintable(m_reader.error()));
    QTRY_COMPARE_WITH_TIMEOUT(ringState(m_snoozed).value(QStringLiteral("state")).toString(), QStringLiteral("snoozed"), 20000);
    m_snoozedUntil = ringState(m_snoozed).value(QStringLiteral("until")).toLongLong();
    // The alarm's own length, 10 minutes, from the press.
    QVERIFY(m_snoozedUntil >= before + 600 && m_snoozedUntil <= QDateTime::currentSecsSinceEpoch() + 600);
    // Published in nanoseconds, e.g. 600 s becomes 600000000000.
    QVERIFY(waitForPublished(m_snoozed, quint64(m_snoozedUntil) * 1000000000ULL));
    // The window went, and the ring's sound is complete.
    QTRY_VERIFY_WITH_TIMEOUT(wavFinished(m_audio), 20000);
    // Polls until no Snooze button remains anywhere in the clock's tree.
    QTRY_VERIFY_WITH_TIMEOUT(
        !ScreenReader::find(m_reader.tree(clockPid(), QString(), 10), QStringLiteral("push button"), QStringLiteral("^Snooze$")),
        20000);
}

void TestRingEndToEnd::snoozeOutlastsADaemonRestart()
{
    QVERIFY(m_snoozedUntil > 0);
    QVERIFY(restartDaemon());
    // Read straight away, since restartDaemon returns only once the daemon owns its name again.
    const QVariantMap state = ringState(m_snoozed);
    QCOMPARE(state.value(QStringLiteral("state")).toString(), QStringLiteral("snoozed"));
    QCOMPARE(state.value(QStringLiteral("until")).toLongLong(), m_snoozedUntil);
    QVERIFY(waitForPublished(m_snoozed, quint64(m_snoozedUntil) * 1000000000ULL));
}

void TestRingEndToEnd::dismissFromTheWindowMovesARepeatingAlarmOn()
{
    // Removed so that the file checks below see only this ring's sound.
    QFile::remove(m_audio);
    const qint64 due = QDateTime::currentSecsSinceEpoch() + 4;
    // Every day at a time that has passed today: the next one is tomorrow's.
    const QTime daily = QTime(QTime::currentTime().hour(), QTime::currentTime().minute()).addSecs(-3600);
    QDateTime next(QDate::currentDate(), daily);
    if (next <= QDateTime::currentDateTime())
        next = next.addDays(1);
    m_dismissedNext = quint64(next.toSecsSinceEpoch()) * 1000000000ULL;
    m_dismissed = addAlarm(QStringLiteral("Every day"), daily, due, m_sound);
    QVERIFY(m_dismissed);

    QVERIFY2(!windowOf(QStringLiteral("Every day")).isEmpty(), qPrintable(m_reader.error()));
    QVERIFY2(m_reader.runAction(clockPid(), QStringLiteral("push button"), QStringLiteral("^Dismiss$"), QStringLiteral("Press")),
             qPrintable(m_reader.error()));
    QTRY_COMPARE_WITH_TIMEOUT(ringState(m_dismissed).value(QStringLiteral("state")).toString(), QStringLiteral("dismissed"),
                              20000);
    QVERIFY(waitForPublished(m_dismissed, m_dismissedNext));
    QTRY_VERIFY_WITH_TIMEOUT(wavFinished(m_audio), 20000);
}

void TestRingEndToEnd::dismissOutlastsADaemonRestart()
{
    QVERIFY(m_dismissedNext > 0);
    QVERIFY(restartDaemon());
    QVERIFY(waitForPublished(m_dismissed, m_dismissedNext));
    // After the restart a dismissed alarm must not be ringing again.
    QVERIFY(ringState(m_dismissed).value(QStringLiteral("state")).toString() != QStringLiteral("ringing"));
    // The snoozed one is still snoozed.
    QVERIFY(waitForPublished(m_snoozed, quint64(m_snoozedUntil) * 1000000000ULL));
}

void TestRingEndToEnd::missingSoundStillRings()
{
    QFile::remove(m_audio);
    const qint64 due = QDateTime::currentSecsSinceEpoch() + 4;
    const uint cookie = addAlarm(QStringLiteral("Gone sound"), QTime::currentTime().addSecs(-3 * 3600), due,
                                 QStringLiteral("/nonexistent.ogg"));
    QVERIFY(cookie);
    QVERIFY2(!windowOf(QStringLiteral("Gone sound")).isEmpty(), qPrintable(m_reader.error()));
    // Over riseSeconds + 2 = 4 s of sound, 384044 bytes, shows that the clock plays even though
    // the sound file does not exist.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_audio).size() > 44 + (riseSeconds + 2) * 48000 * 2, 60000);
    // Dismissed through the daemon's Ring interface, not through the window.
    const QDBusMessage dismissed = callDaemon(ringInterface, QStringLiteral("dismiss"), {QVariant::fromValue(cookie)});
    QVERIFY2(dismissed.type() == QDBusMessage::ReplyMessage, qPrintable(dismissed.errorMessage()));
    // The daemon tells the clock, which ends the ring and its file.
    QTRY_VERIFY_WITH_TIMEOUT(wavFinished(m_audio), 20000);
    WavFile::Audio audio;
    QVERIFY(WavFile::read(m_audio, audio));
    // One-second windows: every second from the end of the rise onward must exceed silenceLevel.
    const QVector<double> levels = WavFile::loudness(audio, 1.0);
    QVERIFY(levels.size() >= riseSeconds + 2);
    for (int i = riseSeconds; i < levels.size(); ++i)
        QVERIFY2(levels.at(i) > silenceLevel, qPrintable(QStringLiteral("second %1: %2").arg(i).arg(levels.at(i))));
}

// Runs without a GUI application; the clock's window is reached only through the accessibility
// tree.
QTEST_GUILESS_MAIN(TestRingEndToEnd)
#include "tst_ringendtoend.moc"
