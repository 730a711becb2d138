// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef TESTS_WAVFILE_H
#define TESTS_WAVFILE_H

#include <QString>
#include <QVector>

// 16-bit PCM WAV files for the ring's tests: written as test sounds, and read
// back from what the clock wrote (CLOCK_AUDIO_FILE) to judge how loud it was.
namespace WavFile {

struct Audio
{
    int sampleRate = 0;
    int channels = 0;
    QVector<qint16> samples; // interleaved
};

bool write(const QString &path, const QVector<qint16> &monoSamples, int sampleRate);
// A sine tone of that many seconds at that share of full scale.
QVector<qint16> sine(double seconds, double frequency, double amplitude, int sampleRate);
// Reads the data chunk; a file still being written (its sizes not yet in
// the header) is read to its end.
bool read(const QString &path, Audio &audio, QString *error = nullptr);
// Root mean square of the first channel, per window of that many seconds.
QVector<double> loudness(const Audio &audio, double windowSeconds);
double seconds(const Audio &audio);

} // namespace WavFile

#endif
