// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_ALARMSOUND_H
#define CLOCKRING_ALARMSOUND_H

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace ClockRing {

class SoundBackend;

// The sound of a ring: the alarm's sound in a loop, its volume rising from
// quiet to full, played through the sound module (SoundModule: GStreamer,
// with the alarm media role), or written to a WAV file instead of the sound
// server. A sound that cannot be played gives way to the default tone, and
// that to the tone of our own (BuiltinTone): a ring is never silent. A
// module that cannot be loaded is reported (failed()), never passed over,
// and so is an output that plays nothing (in the log).
// Nothing runs between rings.
class AlarmSound : public QObject
{
    Q_OBJECT
public:
    enum class Source { None, AlarmSound, DefaultTone, BuiltinTone };
    Q_ENUM(Source)

    // defaultTone names the default tone when asked (the profile files'
    // tone; tests give their own).
    explicit AlarmSound(std::function<QString()> defaultTone, QObject *parent = nullptr);
    ~AlarmSound() override;

    // CLOCK_AUDIO_FILE: the WAV file the clock writes its rings to instead
    // of the sound server; empty when unset.
    static QString outputFileFromEnvironment();
    // Empty: the sound server. Each ring rewrites the file, in real time.
    void setOutputFile(const QString &path) { m_outputFile = path; }
    QString outputFile() const { return m_outputFile; }

    // Loads the sound module and sets GStreamer and the elements a ring
    // plays through up on a worker thread, once, so that start() finds them
    // ready; a ring calls it as it arrives, while its window is made and
    // drawn.
    void prepare();
    // Starts (or restarts) the ring with that sound file, rising to full
    // over riseSeconds. False only when no output could be started at all;
    // failed() then says why.
    bool start(const QString &soundFile, int riseSeconds);
    // Ends the ring; a WAV file is complete when this returns.
    void stop();
    bool isPlaying() const;

    // What the current (or last) ring plays, and from which file.
    Source source() const { return m_source; }
    QString sourceFile() const { return m_sourceFile; }

signals:
    // The first sound of a ring reached the output (never for an output
    // that plays nothing, which is logged as a ring without sound).
    void audioStarted();
    void failed(const QString &reason);

private:
    void onPipelineError(quint64 ring, const QString &reason);
    void onFirstAudio(quint64 ring, qint64 atMs);
    void onSilentOutput(quint64 ring, const QString &reason);

    struct Playback;
    std::function<QString()> m_defaultTone;
    QString m_outputFile;
    Source m_source = Source::None;
    QString m_sourceFile;
    quint64 m_ring = 0;
    bool m_prepared = false;
    SoundBackend *m_backend = nullptr;
    std::unique_ptr<Playback> m_playback;
};

} // namespace ClockRing

#endif
