// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_VOLUMERAMP_H
#define CLOCKRING_VOLUMERAMP_H

#include <QtGlobal>

namespace ClockRing {

// The loudness of a ring over time: from quiet to full over the seconds the
// person chose, evenly in decibels (what the ear hears as even), then full.
// A pure function of the position in the ring, so that the sound written is
// the same whatever the machine's speed.
class VolumeRamp
{
public:
    // Where a ring starts, below full scale.
    static constexpr double quietDecibels = -30.0;
    // The longest rise the settings can ask for; longer values are cut to it.
    static constexpr int maxRiseSeconds = 600;

    // riseSeconds <= 0: full from the start.
    explicit VolumeRamp(int riseSeconds = 0, int sampleRate = 48000);

    int riseSeconds() const { return m_riseSeconds; }
    // Linear gain, quiet (10^(quietDecibels/20)) to 1, at that sample.
    double gainAt(qint64 sample) const;

private:
    int m_riseSeconds;
    qint64 m_riseSamples;
};

} // namespace ClockRing

#endif
