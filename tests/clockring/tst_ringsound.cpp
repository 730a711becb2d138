// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The ring's sound: the rising volume, the tone of our own, reading sound
// files, and the whole ring written to a WAV file as the clock writes it
// with CLOCK_AUDIO_FILE, with the fallbacks that keep it from being silent.

#include "alarmsound.h"
#include "utility.h"
#include "builtintone.h"
#include "sounddecoder.h"
#include "volumeramp.h"
#include "wavfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtMath>
#include <QtTest>

using ClockRing::AlarmSound;
using ClockRing::BuiltinTone;
using ClockRing::SoundDecoder;
using ClockRing::VolumeRamp;

namespace {

// Every sound the tests write is at this rate, so a length in samples is its seconds times this.
constexpr int rate = SoundDecoder::sampleRate;
// The ramp's starting gain as an amplitude factor, from decibels by 10^(dB/20): -20 dB would give
// 0.1.
const double quietGain = qPow(10.0, VolumeRamp::quietDecibels / 20.0);
// A window of the WAV counts as sound above this (about -40 dBFS).
constexpr double silenceLevel = 0.01;

} // namespace

// The tests share one temporary directory, so a sound written once by name serves every later test
// that asks for that name.
class TestRingSound : public QObject
{
    Q_OBJECT

private slots:
    // Only checks the directory; the sounds are written when first asked for.
    void initTestCase();

    void rampGain_data();
    void rampGain();
    void rampRisesEvenly();

    void builtinToneIsAudible();

    void decodeReadsSound();
    void decodeRefuses_data();
    void decodeRefuses();

    void ringRisesInTheWavFile();
    void ringFallsBack_data();
    void ringFallsBack();
    void stopEndsTheFile();
    void missingModuleIsReported_data();
    void missingModuleIsReported();
    void vendorProfileNamesTheTone();

private:
    // Path of a mono 440 Hz sine of that share of full scale in the shared directory.
    QString soundFile(const QString &name, double amplitude, double seconds = 1.0);

    QTemporaryDir m_dir;
};

void TestRingSound::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// A file already there is returned as it is, so the first caller's amplitude and length stand for
// that name; "silent.wav" and "good.wav" are asked for more than once, always with the same
// values.
QString TestRingSound::soundFile(const QString &name, double amplitude, double seconds)
{
    const QString path = m_dir.filePath(name);
    if (!QFileInfo::exists(path))
        WavFile::write(path, WavFile::sine(seconds, 440.0, amplitude, rate), rate);
    return path;
}

// Each row: the rise in seconds, a sample index and the gain expected there. The decibels rise
// evenly from quietDecibels at sample 0 to 0 dB at riseSeconds * rate, so half way is
// 10^(quiet/40) and one sample short of a 10 s rise leaves quiet / (10 * rate) dB.
void TestRingSound::rampGain_data()
{
    QTest::addColumn<int>("riseSeconds");
    QTest::addColumn<qint64>("sample");
    QTest::addColumn<double>("gain");

    QTest::addRow("no rise: full at once") << 0 << qint64(0) << 1.0;
    // A rise of zero or less has no quiet start at all.
    QTest::addRow("negative rise: full at once") << -5 << qint64(0) << 1.0;
    QTest::addRow("start is quiet") << 10 << qint64(0) << quietGain;
    QTest::addRow("half way is half the decibels") << 10 << qint64(5 * rate) << qPow(10.0, VolumeRamp::quietDecibels / 40.0);
    QTest::addRow("last sample before full") << 10 << qint64(10 * rate - 1)
                                             << qPow(10.0, VolumeRamp::quietDecibels / (20.0 * 10 * rate));
    QTest::addRow("full at the rise's end") << 10 << qint64(10 * rate) << 1.0;
    QTest::addRow("full after it") << 10 << qint64(3600) * rate << 1.0;
    // A rise longer than maxRiseSeconds is cut to it: full at that length, and half the decibels
    // at half of it, as if that length had been asked for.
    QTest::addRow("rise cut to the longest") << 100000 << qint64(VolumeRamp::maxRiseSeconds) * rate << 1.0;
    QTest::addRow("rise cut, still rising before") << 100000 << qint64(VolumeRamp::maxRiseSeconds / 2) * rate
                                                   << qPow(10.0, VolumeRamp::quietDecibels / 40.0);
}

void TestRingSound::rampGain()
{
    QFETCH(int, riseSeconds);
    QFETCH(qint64, sample);
    QFETCH(double, gain);
    // Compared within 1e-9, as the gain is computed in doubles.
    const VolumeRamp ramp(riseSeconds, rate);
    QVERIFY2(qAbs(ramp.gainAt(sample) - gain) < 1e-9,
             qPrintable(QStringLiteral("%1 against %2").arg(ramp.gainAt(sample)).arg(gain)));
}

// The step of the first second is the reference; with a 6 s rise each second must add
// -quietDecibels / 6 dB, the last pair ending at 6 * rate where the gain is full.
void TestRingSound::rampRisesEvenly()
{
    // Each second adds the same number of decibels.
    const VolumeRamp ramp(6, rate);
    const double step = 20.0 * std::log10(ramp.gainAt(rate) / ramp.gainAt(0));
    QVERIFY(qAbs(step - (-VolumeRamp::quietDecibels / 6.0)) < 1e-6);
    for (int second = 1; second < 6; ++second) {
        const double next = 20.0 * std::log10(ramp.gainAt(qint64(second + 1) * rate) / ramp.gainAt(qint64(second) * rate));
        QVERIFY2(qAbs(next - step) < 1e-6, qPrintable(QString::number(second)));
    }
}

void TestRingSound::builtinToneIsAudible()
{
    // The loop's length in samples is loopSeconds times the rate, rounded as the tone rounds it.
    const QVector<qint16> tone = BuiltinTone::samples(rate);
    QCOMPARE(tone.size(), qRound(BuiltinTone::loopSeconds() * rate));
    QVERIFY(SoundDecoder::isAudible(tone));
    int peak = 0;
    for (qint16 sample : tone)
        peak = qMax(peak, qAbs(int(sample)));
    // Loud, with room left: no clipping.
    QVERIFY(peak > 16000);
    // A peak at 32767 would be at full scale; below it the tone is not clipped.
    QVERIFY(peak < 32767);
    // Soft edges: the loop starts and ends without a jump.
    QVERIFY(qAbs(int(tone.first())) < 1000);
    QVERIFY(qAbs(int(tone.last())) < 1000);
}

// One second at half of full scale, decoded back: rate samples, and a peak near 0.5 * 32767, about
// 16384.
void TestRingSound::decodeReadsSound()
{
    const QString path = soundFile(QStringLiteral("half.wav"), 0.5, 1.0);
    QVector<qint16> samples;
    QString error;
    QVERIFY2(SoundDecoder::decode(path, samples, error), qPrintable(error));
    QCOMPARE(samples.size(), rate);
    int peak = 0;
    for (qint16 sample : samples)
        peak = qMax(peak, qAbs(int(sample)));
    // The tolerance of 200 leaves room for small differences in the decoded peak.
    QVERIFY(qAbs(peak - 16384) < 200);
}

// An empty reason checks only that some error is given, for files whose message is not pinned.
void TestRingSound::decodeRefuses_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    QTest::addRow("missing") << m_dir.filePath(QStringLiteral("nonexistent.ogg")) << QStringLiteral("no such file");
    QTest::addRow("empty name") << QString() << QStringLiteral("no file named");
    QTest::addRow("a folder") << m_dir.path() << QStringLiteral("not a readable file");

    // 4096 bytes of 'x': a name that looks like sound over content that is not.
    const QString garbage = m_dir.filePath(QStringLiteral("garbage.ogg"));
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    QTest::addRow("not sound") << garbage << QString();

    const QString empty = m_dir.filePath(QStringLiteral("empty.wav"));
    // Opened for writing and closed again at once: a file of zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    QTest::addRow("empty file") << empty << QString();

    QTest::addRow("only silence") << soundFile(QStringLiteral("silent.wav"), 0.0) << QStringLiteral("the file holds only silence");
    // 0.002 of full scale, a peak of about 66, still counts as silence.
    QTest::addRow("a whisper") << soundFile(QStringLiteral("whisper.wav"), 0.002) << QStringLiteral("the file holds only silence");
}

// Each row must be refused, with some error, and leave the samples empty.
void TestRingSound::decodeRefuses()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    // Filled beforehand, so a refusal is seen to clear what was there rather than leave it.
    QVector<qint16> samples{1, 2, 3};
    QString error;
    QVERIFY(!SoundDecoder::decode(path, samples, error));
    QVERIFY(samples.isEmpty());
    QVERIFY(!error.isEmpty());
    if (!reason.isEmpty())
        QCOMPARE(error, reason);
}

// Half a second of steady sound, looped, with a 2 s rise: the loudness of the written file shows
// the ramp.
void TestRingSound::ringRisesInTheWavFile()
{
    const QString sound = soundFile(QStringLiteral("steady.wav"), 0.5, 0.5);
    const QString out = m_dir.filePath(QStringLiteral("rise.wav"));
    AlarmSound ring([] { return QString(); });
    ring.setOutputFile(out);
    QSignalSpy heard(&ring, &AlarmSound::audioStarted);
    QVERIFY(ring.start(sound, 2));
    QCOMPARE(ring.source(), AlarmSound::Source::AlarmSound);
    QVERIFY(heard.wait(20000));
    // The file fills in real time; 3 s holds the whole rise and a second at full.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out).size() > 44 + 3 * rate * 2, 30000);
    ring.stop();
    QVERIFY(!ring.isPlaying());

    WavFile::Audio audio;
    QString error;
    QVERIFY2(WavFile::read(out, audio, &error), qPrintable(error));
    QCOMPARE(audio.sampleRate, rate);
    QVERIFY(WavFile::seconds(audio) >= 3.0);
    // Windows of 0.25 s: windows 0 to 7 cover the 2 s rise, and window 10 (2.5 to 2.75 s) is at
    // full.
    const QVector<double> levels = WavFile::loudness(audio, 0.25);
    // The steady sine's RMS at full is 0.5 / sqrt(2).
    const double full = 0.5 / qSqrt(2.0);
    // The first window is near the quiet start, not already loud.
    QVERIFY2(levels.first() < full * quietGain * 1.5, qPrintable(QString::number(levels.first())));
    QVERIFY2(qAbs(levels.at(10) - full) < 0.02, qPrintable(QString::number(levels.at(10))));
    // Each window of the rise louder than the one before it.
    for (int i = 1; i < 8; ++i)
        QVERIFY2(levels.at(i) > levels.at(i - 1), qPrintable(QStringLiteral("window %1").arg(i)));
    // No window falls under half the quiet level, even where the short sound starts again.
    for (double level : levels)
        QVERIFY(level > quietGain * full * 0.5);
}

// The ring tries the alarm's sound, then the default tone the callback gives, then a tone of its
// own; each row names the source that has to win.
void TestRingSound::ringFallsBack_data()
{
    QTest::addColumn<QString>("alarmSound");
    QTest::addColumn<QString>("defaultTone");
    QTest::addColumn<AlarmSound::Source>("source");

    const QString good = soundFile(QStringLiteral("good.wav"), 0.5);
    // A level of its own, unlike good.wav's 0.5.
    const QString other = soundFile(QStringLiteral("default.wav"), 0.4);
    const QString silent = soundFile(QStringLiteral("silent.wav"), 0.0);
    const QString missing = m_dir.filePath(QStringLiteral("nonexistent.ogg"));
    // A name of its own, kept apart from decodeRefuses' garbage.ogg.
    const QString garbage = m_dir.filePath(QStringLiteral("garbage2.ogg"));
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'y'));
    file.close();

    QTest::addRow("the alarm's own sound") << good << other << AlarmSound::Source::AlarmSound;
    QTest::addRow("no sound named: the default tone") << QString() << other << AlarmSound::Source::DefaultTone;
    QTest::addRow("missing: the default tone") << missing << other << AlarmSound::Source::DefaultTone;
    QTest::addRow("not sound: the default tone") << garbage << other << AlarmSound::Source::DefaultTone;
    QTest::addRow("silent: the default tone") << silent << other << AlarmSound::Source::DefaultTone;
    QTest::addRow("missing, default missing: our own") << missing << missing << AlarmSound::Source::BuiltinTone;
    QTest::addRow("missing, no default: our own") << missing << QString() << AlarmSound::Source::BuiltinTone;
    QTest::addRow("not sound, default silent: our own") << garbage << silent << AlarmSound::Source::BuiltinTone;
}

// Every row writes to the same file, so it is removed first; a rise of 0 makes the ring full from
// the start.
void TestRingSound::ringFallsBack()
{
    QFETCH(QString, alarmSound);
    QFETCH(QString, defaultTone);
    QFETCH(AlarmSound::Source, source);

    const QString out = m_dir.filePath(QStringLiteral("fallback.wav"));
    QFile::remove(out);
    // The default tone comes from the callback, here the row's file or an empty name.
    AlarmSound ring([defaultTone] { return defaultTone; });
    ring.setOutputFile(out);
    QSignalSpy heard(&ring, &AlarmSound::audioStarted);
    QVERIFY(ring.start(alarmSound, 0));
    QCOMPARE(ring.source(), source);
    QVERIFY(heard.wait(20000));
    // Longer than one loop of our own tone, pause included.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out).size() > 44 + 1.5 * rate * 2, 30000);
    ring.stop();

    WavFile::Audio audio;
    QVERIFY(WavFile::read(out, audio));
    // Windows one loop of our tone long: none may be below silenceLevel, whichever source rings.
    const QVector<double> levels = WavFile::loudness(audio, BuiltinTone::loopSeconds());
    QVERIFY(!levels.isEmpty());
    for (double level : levels)
        QVERIFY2(level > silenceLevel, qPrintable(QString::number(level)));
}

// The RIFF size at offset 4 counts all that follows it, so it equals the file's size less the 8
// bytes of the id and the size field.
void TestRingSound::stopEndsTheFile()
{
    // After stop() the header carries the sizes: the file is a finished WAV.
    const QString out = m_dir.filePath(QStringLiteral("finished.wav"));
    AlarmSound ring([] { return QString(); });
    ring.setOutputFile(out);
    QSignalSpy heard(&ring, &AlarmSound::audioStarted);
    QVERIFY(ring.start(QString(), 0));
    QVERIFY(heard.wait(20000));
    ring.stop();
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() > 44);
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
    // A stopped ring writes nothing more.
    const qint64 size = bytes.size();
    // 200 ms with no change in size: nothing is written after stop().
    QTest::qWait(200);
    QCOMPARE(QFileInfo(out).size(), size);
}

// Rows: a path with nothing there, the same after prepare(), a file that is not a library, and a
// real Qt plug-in of another interface.
void TestRingSound::missingModuleIsReported_data()
{
    QTest::addColumn<QString>("module");
    // Empty: QPluginLoader's own reason, which the clock passes on.
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("prepared");

    const QString missing = m_dir.filePath(QStringLiteral("nowhere/libclocksound.so"));
    const QString garbage = m_dir.filePath(QStringLiteral("libgarbage.so"));
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'z'));
    file.close();
    // A real Qt plug-in, of another interface: every Qt has this one.
    const QString other = QLibraryInfo::location(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqoffscreen.so");
    QVERIFY2(QFileInfo::exists(other), qPrintable(other));

    QTest::addRow("missing") << missing << QString() << false;
    QTest::addRow("missing, the ring's set-up first") << missing << QString() << true;
    QTest::addRow("not a library") << garbage << QString() << false;
    QTest::addRow("another plug-in") << other << QStringLiteral("it is a plug-in of another kind (QOffscreenIntegrationPlugin)") << true;
}

// The variable names the module the ring loads; the scope guard puts the tree's value back on
// every way out, a failed check included.
void TestRingSound::missingModuleIsReported()
{
    QFETCH(QString, module);
    QFETCH(QString, detail);
    QFETCH(bool, prepared);

    const QByteArray tree = qgetenv("CLOCK_SOUND_MODULE");
    QVERIFY2(!tree.isEmpty(), "CLOCK_SOUND_MODULE names the tree's module (tests/CMakeLists.txt)");
    const auto restore = qScopeGuard([tree] { qputenv("CLOCK_SOUND_MODULE", tree); });
    qputenv("CLOCK_SOUND_MODULE", QFile::encodeName(module));
    // With no detail given, QPluginLoader is asked itself, so the expected text is what Qt says on
    // this system.
    if (detail.isEmpty()) {
        QPluginLoader probe(module);
        QVERIFY(!probe.load());
        detail = probe.errorString();
    }
    const QString reason = QStringLiteral("the sound module \"%1\" could not be loaded: %2").arg(module, detail);

    const QString sound = soundFile(QStringLiteral("good.wav"), 0.5);
    const QString out = m_dir.filePath(QStringLiteral("unloaded.wav"));
    QFile::remove(out);
    // The default tone is a good sound too: the failure must come from the module, not from the
    // sounds.
    AlarmSound ring([sound] { return sound; });
    ring.setOutputFile(out);
    QSignalSpy failed(&ring, &AlarmSound::failed);
    QSignalSpy heard(&ring, &AlarmSound::audioStarted);
    // With prepare() called first, the failure must still be said at start().
    if (prepared)
        ring.prepare();
    // Said in the log as well, for a clock nobody watches.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("the ring has no sound: ") + reason));
    // A refused start: false, one failed signal with the reason, not playing, no source, no
    // audioStarted after 200 ms and no output file.
    QVERIFY(!ring.start(sound, 0));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), reason);
    QVERIFY(!ring.isPlaying());
    QCOMPARE(ring.source(), AlarmSound::Source::None);
    QTest::qWait(200);
    QCOMPARE(heard.count(), 0);
    QVERIFY(!QFileInfo::exists(out));

    // The next ring looks again: a module put in place meanwhile rings it.
    qputenv("CLOCK_SOUND_MODULE", tree);
    QVERIFY(ring.start(sound, 0));
    QCOMPARE(ring.source(), AlarmSound::Source::AlarmSound);
    QVERIFY(heard.wait(20000));
    ring.stop();
    // A good start adds no failure.
    QCOMPARE(failed.count(), 1);
}

// The custom file does not exist in the directory, so the vendor profile alone decides the tone.
void TestRingSound::vendorProfileNamesTheTone()
{
    // The profile the packages install, read as the clock reads it: its
    // comments and section leave the tone of the sound theme the packages
    // depend on.
    const QString tone = Clock::Utility::fetchDefaultTone(m_dir.filePath(QStringLiteral("no-custom.ini")),
                                                          QStringLiteral(VENDOR_PROFILE));
    QCOMPARE(tone, QStringLiteral("/usr/share/sounds/freedesktop/stereo/alarm-clock-elapsed.oga"));
    // The profile's tone differs from the built-in default file name.
    QVERIFY(tone != Clock::Utility::defaultToneFile);
}

// The tests need no widgets: a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestRingSound)
#include "tst_ringsound.moc"
