// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "builtintone.h"

#include <QtMath>

namespace ClockRing {

namespace {

constexpr int beepCount = 4;
constexpr double beepSeconds = 0.12;
constexpr double gapSeconds = 0.08;
constexpr double pauseSeconds = 0.6;
constexpr double frequency = 1760.0; // high, cuts through other sounds
// Soft edges: a beep that starts or stops at full swing clicks.
constexpr double edgeSeconds = 0.005;
constexpr double amplitude = 0.7 * 32767.0;

} // namespace

double BuiltinTone::loopSeconds()
{
    return beepCount * (beepSeconds + gapSeconds) + pauseSeconds;
}

QVector<qint16> BuiltinTone::samples(int sampleRate)
{
    const int rate = qMax(1000, sampleRate);
    QVector<qint16> out(qRound(loopSeconds() * rate), 0);
    const int beepLength = qRound(beepSeconds * rate);
    const int stride = qRound((beepSeconds + gapSeconds) * rate);
    const double edge = edgeSeconds * rate;
    for (int beep = 0; beep < beepCount; ++beep) {
        const int start = beep * stride;
        for (int i = 0; i < beepLength && start + i < out.size(); ++i) {
            const double envelope = qMin(1.0, qMin(i, beepLength - 1 - i) / edge);
            const double value = amplitude * envelope * qSin(2.0 * M_PI * frequency * i / rate);
            out[start + i] = qint16(qRound(value));
        }
    }
    return out;
}

} // namespace ClockRing
