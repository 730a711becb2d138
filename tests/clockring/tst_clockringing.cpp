// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The program `clock` as a ring reaches it: the daemon's call starts it by
// bus activation from the tree's .service file, on a private bus whose only
// services are the tree's, and the clock writes its ring to the WAV file
// named by CLOCK_AUDIO_FILE. The daemon's side is a test double generated
// from the same XML as kalendd's.

#include "clientinterface.h"
#include "fakeringdaemon.h"
#include "testbus.h"
#include "wavfile.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

const QString clockService = QStringLiteral("com.tarvik.clock");
const QString clientPath = QStringLiteral("/org/dravo/kalend/Client");
// Below this RMS (about -40 dBFS) a second of the WAV counts as silence.
constexpr double silenceLevel = 0.01;

// A WAV whose header holds its sizes: the ring ended and the file is whole.
bool finished(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 44)
        return false;
    const QByteArray header = file.read(8);
    return qFromLittleEndian<quint32>(header.constData() + 4) == quint32(file.size() - 8);
}

} // namespace

class TestClockRinging : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ringStartsTheClockAndRises();
    void stopEndsTheSound();
    void missingSoundRingsWithAFallback_data();
    void missingSoundRingsWithAFallback();
    void cleanupTestCase();

private:
    bool ring(uint cookie, const QString &sound);
    bool stop(uint cookie);
    WavFile::Audio waitForAudio(double seconds);

    QTemporaryDir m_home;
    TestBus m_bus;
    FakeRingDaemon m_daemon;
    QString m_audio;
    QString m_sound;
};

void TestClockRinging::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The bus passes its environment to what it starts: our folders, our WAV.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"})
        qputenv(name, m_home.filePath(QString::fromLatin1(name)).toUtf8());
    m_audio = m_home.filePath(QStringLiteral("ring.wav"));
    qputenv("CLOCK_AUDIO_FILE", m_audio.toUtf8());
    {
        // A rise of two seconds, in the clock's own settings.
        QSettings settings(QStringLiteral("Tarvik"), QStringLiteral("Clock"));
        settings.setValue(QStringLiteral("Clock/VolumeRiseSeconds"), 2);
        settings.sync();
        QVERIFY(settings.fileName().startsWith(m_home.path()));
    }
    m_sound = m_home.filePath(QStringLiteral("tone.wav"));
    QVERIFY(WavFile::write(m_sound, WavFile::sine(0.5, 440.0, 0.5, 48000), 48000));

    const QString services = m_home.filePath(QStringLiteral("services"));
    QVERIFY(QDir().mkpath(services));
    QVERIFY(TestBus::copyServiceFile(QStringLiteral(CLOCK_SERVICE_FILE), services));
    QVERIFY(m_bus.startWithServices(services));
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerObject(QStringLiteral("/org/dravo/kalend"), &m_daemon));
    QVERIFY(bus.registerService(QStringLiteral("org.dravo.kalend")));
}

void TestClockRinging::cleanupTestCase()
{
    m_bus.stop();
}

bool TestClockRinging::ring(uint cookie, const QString &sound)
{
    // As the daemon calls: by name, so that the bus starts the clock.
    OrgDravoKalendClientInterface client(clockService, clientPath, QDBusConnection::sessionBus());
    client.setTimeout(60000);
    const QVariantMap attributes{{QStringLiteral("APPLICATION"), QStringLiteral("clock")},
                                 {QStringLiteral("TITLE"), QStringLiteral("Wake up")},
                                 {QStringLiteral("alarmtime"), QStringLiteral("07:30")},
                                 {QStringLiteral("snooze"), QStringLiteral("10")},
                                 {QStringLiteral("sound"), sound}};
    QDBusPendingReply<> reply = client.ring(cookie, attributes, QDateTime::currentSecsSinceEpoch());
    reply.waitForFinished();
    if (reply.isError())
        qWarning("ring: %s", qPrintable(reply.error().message()));
    return !reply.isError();
}

bool TestClockRinging::stop(uint cookie)
{
    OrgDravoKalendClientInterface client(clockService, clientPath, QDBusConnection::sessionBus());
    QDBusPendingReply<> reply = client.stop(cookie, QStringLiteral("dismissed"));
    reply.waitForFinished();
    return !reply.isError();
}

WavFile::Audio TestClockRinging::waitForAudio(double seconds)
{
    // The clock writes in real time; wait until the file holds that much.
    const qint64 bytes = 44 + qint64(seconds * 48000) * 2;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && QFileInfo(m_audio).size() < bytes)
        QTest::qWait(50);
    WavFile::Audio audio;
    WavFile::read(m_audio, audio);
    return audio;
}

void TestClockRinging::ringStartsTheClockAndRises()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QVERIFY(!bus->isServiceRegistered(clockService).value());
    QVERIFY(ring(7, m_sound));
    QVERIFY(bus->isServiceRegistered(clockService).value());

    const WavFile::Audio audio = waitForAudio(3.0);
    QCOMPARE(audio.sampleRate, 48000);
    QVERIFY(WavFile::seconds(audio) >= 3.0);
    const QVector<double> levels = WavFile::loudness(audio, 0.5);
    // From quiet (-30 dB) to full over the two seconds of the settings.
    const double full = 0.5 / qSqrt(2.0);
    QVERIFY2(levels.at(0) < full / 5, qPrintable(QString::number(levels.at(0))));
    for (int i = 1; i < 4; ++i)
        QVERIFY2(levels.at(i) > levels.at(i - 1) * 1.2, qPrintable(QStringLiteral("window %1").arg(i)));
    QVERIFY2(qAbs(levels.at(5) - full) < 0.02, qPrintable(QString::number(levels.at(5))));
    // Nothing was answered.
    QVERIFY(m_daemon.calls.isEmpty());
}

void TestClockRinging::stopEndsTheSound()
{
    QVERIFY(!finished(m_audio));
    QVERIFY(stop(7));
    QTRY_VERIFY_WITH_TIMEOUT(finished(m_audio), 20000);
    const qint64 size = QFileInfo(m_audio).size();
    // A clock between rings writes nothing more.
    QTest::qWait(300);
    QCOMPARE(QFileInfo(m_audio).size(), size);
}

void TestClockRinging::missingSoundRingsWithAFallback_data()
{
    QTest::addColumn<QString>("sound");
    QTest::addRow("missing file") << QStringLiteral("/nonexistent.ogg");
    QTest::addRow("no sound named") << QString();
    QTest::addRow("a folder") << m_home.path();
}

void TestClockRinging::missingSoundRingsWithAFallback()
{
    QFETCH(QString, sound);
    QFile::remove(m_audio);
    QVERIFY(ring(8, sound));
    // Whatever the default tone of this machine, it is never silent: the
    // default tone, else the clock's own.
    const WavFile::Audio audio = waitForAudio(4.0);
    QVERIFY(stop(8));
    QTRY_VERIFY_WITH_TIMEOUT(finished(m_audio), 20000);
    const QVector<double> levels = WavFile::loudness(audio, 1.0);
    QVERIFY(levels.size() >= 4);
    // Past the rise, every second has sound.
    for (int i = 2; i < levels.size(); ++i)
        QVERIFY2(levels.at(i) > silenceLevel, qPrintable(QStringLiteral("second %1: %2").arg(i).arg(levels.at(i))));
}

QTEST_GUILESS_MAIN(TestClockRinging)
#include "tst_clockringing.moc"
