// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// A ring where no audio output works: GStreamer here knows only the
// plug-ins a ring's pipeline is built of and none that plays, whatever this
// machine has, so its automatic sink falls back to one that plays nothing.
// The clock must say so, once a ring, and not take the ring as heard.

#include "alarmsound.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using ClockRing::AlarmSound;

namespace {

// The warnings of the ring's log category, collected.
QStringList ringWarnings;
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && qstrcmp(context.category, "tarvik.clock.ring") == 0)
        ringWarnings << message;
    previousHandler(type, context, message);
}

} // namespace

class TestRingNoOutput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void saidOnceEachRing();

private:
    QTemporaryDir m_dir;
};

void TestRingNoOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The pipeline's elements and the automatic sink with its stand-in, no
    // sink that could play: read into a registry of the test's own before
    // the sound module starts GStreamer.
    const QDir system(QStringLiteral(GST_PLUGINS_DIR));
    const QString plugins = m_dir.filePath(QStringLiteral("plugins"));
    QVERIFY(QDir().mkpath(plugins));
    for (const char *name : {"coreelements", "app", "audioconvert", "audioresample", "autodetect"}) {
        const QString file = QStringLiteral("libgst%1.so").arg(QLatin1String(name));
        QVERIFY2(QFile::exists(system.filePath(file)), qPrintable(system.filePath(file)));
        QVERIFY(QFile::link(system.filePath(file), QDir(plugins).filePath(file)));
    }
    qputenv("GST_PLUGIN_SYSTEM_PATH_1_0", QFile::encodeName(plugins));
    qunsetenv("GST_PLUGIN_PATH_1_0");
    qunsetenv("GST_PLUGIN_PATH");
    qputenv("GST_REGISTRY_1_0", QFile::encodeName(m_dir.filePath(QStringLiteral("registry.bin"))));
    qunsetenv("CLOCK_AUDIO_FILE");

    previousHandler = qInstallMessageHandler(collect);
}

void TestRingNoOutput::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void TestRingNoOutput::saidOnceEachRing()
{
    AlarmSound ring([] { return QString(); });
    QVERIFY(ring.outputFile().isEmpty());
    QSignalSpy heard(&ring, &AlarmSound::audioStarted);
    const QString said = QStringLiteral("the ring has no sound: GStreamer found no audio output that works here");

    for (int rings = 1; rings <= 2; ++rings) {
        // The output is started; that it plays nothing shows only then.
        QVERIFY(ring.start(QString(), 0));
        QCOMPARE(ring.source(), AlarmSound::Source::BuiltinTone);
        QTRY_COMPARE_WITH_TIMEOUT(ringWarnings.size(), rings, 20000);
        QVERIFY2(ringWarnings.last().startsWith(said), qPrintable(ringWarnings.last()));
        // The stand-in takes the samples as a sink would: a second's worth
        // of them, and still one word, and none of it taken as heard.
        QTest::qWait(1000);
        QVERIFY(ring.isPlaying());
        QCOMPARE(ringWarnings.size(), rings);
        QCOMPARE(heard.count(), 0);
        ring.stop();
    }
}

QTEST_GUILESS_MAIN(TestRingNoOutput)
#include "tst_ringnooutput.moc"
