// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_SOUNDBACKEND_H
#define CLOCKRING_SOUNDBACKEND_H

#include <QString>
#include <QVector>
#include <QtPlugin>

#include <functional>
#include <memory>

namespace ClockRing {

// What one ring plays: a loop of 16-bit mono samples at
// SoundBackend::sampleRate, rising to full over riseSeconds.
struct SoundRing
{
    QVector<qint16> samples;
    int riseSeconds = 0;
    // Empty: the sound server; else a WAV file written in real time.
    QString outputFile;
    // Both are called on the sound system's own threads: the receiver hands
    // them on to its thread.
    std::function<void(qint64 atMs)> firstAudio;
    std::function<void(const QString &reason)> failed;
    // The sound server's output plays nothing (the sound system found no
    // output here that works), with why; said at most once a ring.
    std::function<void(const QString &reason)> silent;
};

// A ring being played. Destroying it takes its output down: none of its
// threads is left, and neither callback runs after that.
class SoundPlayback
{
public:
    virtual ~SoundPlayback() = default;
    // Ends the stream; a WAV file is complete (its header written) when this
    // returns.
    virtual void finish() = 0;
};

// The sound system, in a module of its own (AlarmSound loads it when a ring
// comes): the clock's window alone need not map it and its many libraries.
class SoundBackend
{
public:
    static constexpr int sampleRate = 48000;

    virtual ~SoundBackend() = default;
    // Starts the sound system and loads what an output to a file (toFile) or
    // to the sound server plays through. Any thread; its errors show again
    // in play(), which reports them.
    virtual void prepare(bool toFile) = 0;
    // A sound file of any format the sound system reads, as samples; false,
    // with a reason a person can read, when it holds no audible sound.
    virtual bool decode(const QString &path, QVector<qint16> &samples, QString &error) = 0;
    // Null, with the reason, when no output could be started.
    virtual std::unique_ptr<SoundPlayback> play(const SoundRing &ring, QString &error) = 0;
    // Ends the threads the sound system keeps idle after a ring, so that
    // none wakes between rings.
    virtual void releaseIdleThreads() = 0;
};

} // namespace ClockRing

#define ClockRingSoundBackend_iid "com.tarvik.clock.SoundBackend/1.1"
Q_DECLARE_INTERFACE(ClockRing::SoundBackend, ClockRingSoundBackend_iid)

#endif
