// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "wavfile.h"

#include <QFile>
#include <QtEndian>
#include <QtMath>

namespace WavFile {

namespace {

// WAV numbers are little-endian.
void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

// amplitude 1.0 peaks at 32767; the count of samples is seconds * rate rounded, so 1 s at 440 Hz
// is exactly rate samples.
QVector<qint16> sine(double seconds, double frequency, double amplitude, int sampleRate)
{
    QVector<qint16> out(qRound(seconds * sampleRate));
    for (int i = 0; i < out.size(); ++i)
        out[i] = qint16(qRound(amplitude * 32767.0 * qSin(2.0 * M_PI * frequency * i / sampleRate)));
    return out;
}

// A 44-byte header before the samples: the RIFF size is 36 bytes of header after it plus the data,
// then a 16-byte fmt chunk of PCM (1), one channel, 16 bits.
bool write(const QString &path, const QVector<qint16> &monoSamples, int sampleRate)
{
    const quint32 dataBytes = quint32(monoSamples.size() * 2);
    QByteArray out("RIFF");
    put32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1);
    put32(out, quint32(sampleRate));
    // Byte rate and, below, block align: 2 bytes for each mono 16-bit frame.
    put32(out, quint32(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, dataBytes);
    for (qint16 sample : monoSamples)
        put16(out, quint16(sample));
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// Walks the chunks from offset 12, after "RIFF", the size and "WAVE"; fmt must come before data
// and be PCM at 16 bits.
bool read(const QString &path, Audio &audio, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open ") + path);
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return fail(QStringLiteral("not a WAV file"));
    int at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const int body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            if (qFromLittleEndian<quint16>(bytes.constData() + body) != 1
                || qFromLittleEndian<quint16>(bytes.constData() + body + 14) != 16)
                return fail(QStringLiteral("not 16-bit PCM"));
            audio.channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            audio.sampleRate = int(qFromLittleEndian<quint32>(bytes.constData() + body + 4));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return fail(QStringLiteral("data before format"));
            // A header not yet finished holds 0 or a huge size here.
            const qint64 available = bytes.size() - body;
            const qint64 length = (size == 0 || size > available) ? available : qint64(size);
            // An odd trailing byte is dropped by the halving.
            audio.samples.resize(int(length / 2));
            for (int i = 0; i < audio.samples.size(); ++i)
                audio.samples[i] = qFromLittleEndian<qint16>(bytes.constData() + body + 2 * i);
            // True only if fmt gave channels and a rate above zero; no error text is set
            // otherwise.
            return audio.channels > 0 && audio.sampleRate > 0;
        }
        // Chunks are padded to an even length: a 3-byte body is followed by one pad byte before
        // the next id.
        at = body + int(size) + int(size & 1);
    }
    return fail(QStringLiteral("no data chunk"));
}

// Only whole windows count: 1 s at the rate in 0.25 s windows gives 4 values, and so does 1.1 s. A
// window is at least one frame.
QVector<double> loudness(const Audio &audio, double windowSeconds)
{
    QVector<double> out;
    if (audio.channels <= 0 || audio.sampleRate <= 0)
        return out;
    const int frames = audio.samples.size() / audio.channels;
    const int window = qMax(1, qRound(windowSeconds * audio.sampleRate));
    for (int start = 0; start + window <= frames; start += window) {
        double sum = 0;
        for (int i = start; i < start + window; ++i) {
            const double value = audio.samples.at(i * audio.channels) / 32768.0;
            sum += value * value;
        }
        out.append(qSqrt(sum / window));
    }
    return out;
}

// Whole frames over the rate; 0 when the format is not known.
double seconds(const Audio &audio)
{
    if (audio.channels <= 0 || audio.sampleRate <= 0)
        return 0;
    return double(audio.samples.size() / audio.channels) / audio.sampleRate;
}

} // namespace WavFile
