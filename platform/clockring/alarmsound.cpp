// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmsound.h"

#include "builtintone.h"
#include "ringlogging.h"
#include "soundbackend.h"
#include "soundmodule.h"

#include <QFile>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace ClockRing {

namespace {

constexpr int rate = SoundBackend::sampleRate;

} // namespace

// One ring's output, with the number that tells this ring's late messages
// from the next ring's.
struct AlarmSound::Playback
{
    quint64 ring = 0;
    bool toFile = false;
    // Its output plays nothing: said once, and never taken for heard.
    bool silent = false;
    std::unique_ptr<SoundPlayback> output;
};

AlarmSound::AlarmSound(std::function<QString()> defaultTone, QObject *parent)
    : QObject(parent)
    , m_defaultTone(std::move(defaultTone))
{
}

AlarmSound::~AlarmSound()
{
    stop();
}

QString AlarmSound::outputFileFromEnvironment()
{
    return QFile::decodeName(qgetenv("CLOCK_AUDIO_FILE"));
}

bool AlarmSound::isPlaying() const
{
    return bool(m_playback);
}

void AlarmSound::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    const bool toFile = !m_outputFile.isEmpty();
    const QString module = SoundModule::path();
    // The module's loading and the sound system's start are serialised: a
    // start() that comes first waits for them there. A thread of its own
    // that ends with the work: a pool's idle thread would wake once more to
    // expire, between rings. A module that cannot be loaded is reported by
    // start(), which tries again.
    QThread *thread = QThread::create([module, toFile] {
        QString error;
        if (SoundBackend *backend = SoundModule::load(module, error))
            backend->prepare(toFile);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

bool AlarmSound::start(const QString &soundFile, int riseSeconds)
{
    stop();

    m_sourceFile.clear();
    QString error;
    SoundBackend *backend = SoundModule::load(SoundModule::path(), error);
    if (!backend) {
        // Nothing can sound without the module, not even our own tone.
        m_source = Source::None;
        qCWarning(lcRing).noquote() << QStringLiteral("the ring has no sound: %1").arg(error);
        emit failed(error);
        return false;
    }
    m_backend = backend;

    QVector<qint16> samples;
    if (!soundFile.isEmpty() && backend->decode(soundFile, samples, error)) {
        m_source = Source::AlarmSound;
        m_sourceFile = soundFile;
    } else {
        if (!soundFile.isEmpty())
            qCWarning(lcRing).noquote() << QStringLiteral("the alarm's sound \"%1\" cannot be played (%2); trying the default tone")
                                               .arg(soundFile, error);
        const QString tone = m_defaultTone ? m_defaultTone() : QString();
        if (!tone.isEmpty() && tone != soundFile && backend->decode(tone, samples, error)) {
            m_source = Source::DefaultTone;
            m_sourceFile = tone;
        } else {
            if (!tone.isEmpty() && tone != soundFile)
                qCWarning(lcRing).noquote()
                    << QStringLiteral("the default tone \"%1\" cannot be played (%2); ringing with the clock's own tone")
                           .arg(tone, error);
            m_source = Source::BuiltinTone;
            samples = BuiltinTone::samples(rate);
        }
    }

    auto playback = std::make_unique<Playback>();
    playback->ring = ++m_ring;
    playback->toFile = !m_outputFile.isEmpty();

    SoundRing ring;
    ring.samples = samples;
    ring.riseSeconds = riseSeconds;
    ring.outputFile = m_outputFile;
    // Called on the sound system's threads: handed to ours, where a late
    // call of a ring already ended is dropped.
    QPointer<AlarmSound> owner = this;
    const quint64 number = playback->ring;
    ring.firstAudio = [owner, number](qint64 atMs) {
        if (owner)
            QMetaObject::invokeMethod(
                owner.data(), [owner, number, atMs] { if (owner) owner->onFirstAudio(number, atMs); },
                Qt::QueuedConnection);
    };
    ring.failed = [owner, number](const QString &reason) {
        if (owner)
            QMetaObject::invokeMethod(
                owner.data(), [owner, number, reason] { if (owner) owner->onPipelineError(number, reason); },
                Qt::QueuedConnection);
    };
    ring.silent = [owner, number](const QString &reason) {
        if (owner)
            QMetaObject::invokeMethod(
                owner.data(), [owner, number, reason] { if (owner) owner->onSilentOutput(number, reason); },
                Qt::QueuedConnection);
    };
    playback->output = backend->play(ring, error);
    if (!playback->output) {
        qCWarning(lcRing).noquote() << QStringLiteral("no sound output for the ring: %1").arg(error);
        emit failed(error);
        return false;
    }
    qCInfo(lcRing).noquote() << QStringLiteral("ringing with %1%2")
                                    .arg(m_source == Source::BuiltinTone ? QStringLiteral("the clock's own tone")
                                                                         : QLatin1Char('"') + m_sourceFile + QLatin1Char('"'),
                                         playback->toFile ? QStringLiteral(" into \"%1\"").arg(m_outputFile) : QString());
    m_playback = std::move(playback);
    return true;
}

void AlarmSound::stop()
{
    if (!m_playback)
        return;
    std::unique_ptr<Playback> playback = std::move(m_playback);
    if (playback->toFile)
        playback->output->finish();
    // The output's destructor takes it down: no thread of it stays.
    playback.reset();
    // The sound system's streaming threads go back to a pool that would end
    // them only after 15 idle seconds, a wake-up between rings; ended once
    // they are back there.
    SoundBackend *backend = m_backend;
    QTimer::singleShot(1000, this, [backend] { backend->releaseIdleThreads(); });
}

void AlarmSound::onPipelineError(quint64 ring, const QString &reason)
{
    if (!m_playback || m_playback->ring != ring)
        return;
    qCWarning(lcRing).nospace() << "the ring's sound output failed: " << reason;
    m_playback.reset();
    emit failed(reason);
}

void AlarmSound::onSilentOutput(quint64 ring, const QString &reason)
{
    if (!m_playback || m_playback->ring != ring || m_playback->silent)
        return;
    m_playback->silent = true;
    // In the words of a ring without its module: the window shows all the
    // same, and only the log can tell why nothing was heard.
    qCWarning(lcRing).noquote() << QStringLiteral("the ring has no sound: %1").arg(reason);
}

void AlarmSound::onFirstAudio(quint64 ring, qint64 atMs)
{
    if (!m_playback || m_playback->ring != ring || m_playback->silent)
        return;
    qCDebug(lcRing).nospace() << "first audio at " << atMs;
    emit audioStarted();
}

} // namespace ClockRing
