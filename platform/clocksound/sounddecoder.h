// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_SOUNDDECODER_H
#define CLOCKRING_SOUNDDECODER_H

#include <QString>
#include <QVector>

namespace ClockRing {

// Reads a sound file of any format GStreamer knows into 16-bit mono samples
// at the ring's rate, so that the ring can loop it and shape its volume
// itself. Bounded: at most maxSeconds of sound and decodeTimeoutMs of work,
// whatever the file holds.
class SoundDecoder
{
public:
    static constexpr int sampleRate = 48000;
    static constexpr int maxSeconds = 120;
    static constexpr int decodeTimeoutMs = 5000;

    // False, with a reason a person can read, when the file is missing,
    // unreadable, not sound, or holds nothing audible.
    static bool decode(const QString &path, QVector<qint16> &samples, QString &error);
    // Whether any sample rises above a whisper (-50 dBFS): a file of
    // silence would make a silent alarm.
    static bool isAudible(const QVector<qint16> &samples);
};

} // namespace ClockRing

#endif
