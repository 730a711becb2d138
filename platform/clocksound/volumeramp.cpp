// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "volumeramp.h"

#include <cmath>

namespace ClockRing {

// The rise is held to 0..maxRiseSeconds and the rate to at least 1, so m_riseSamples is never
// negative.
VolumeRamp::VolumeRamp(int riseSeconds, int sampleRate)
    : m_riseSeconds(qBound(0, riseSeconds, maxRiseSeconds))
    , m_riseSamples(qint64(m_riseSeconds) * qMax(1, sampleRate))
{
}

double VolumeRamp::gainAt(qint64 sample) const
{
    if (m_riseSamples <= 0 || sample >= m_riseSamples)
        return 1.0;
    const double progress = double(qMax<qint64>(0, sample)) / double(m_riseSamples);
    // Gain climbs evenly in decibels: 10^(-30/20) ≈ 0.032 at the start, 10^(-15/20) ≈ 0.18
    // halfway, and 1 at the end.
    return std::pow(10.0, quietDecibels * (1.0 - progress) / 20.0);
}

} // namespace ClockRing
