// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_BUILTINTONE_H
#define CLOCKRING_BUILTINTONE_H

#include <QVector>

namespace ClockRing {

// The tone of our own, made in code: what rings when neither the alarm's
// sound nor the default tone can be read, so that no alarm rings silently.
// Four short beeps and a pause, one loop of it, 16-bit mono samples.
class BuiltinTone
{
public:
    static QVector<qint16> samples(int sampleRate);
    // Seconds of one loop.
    static double loopSeconds();
};

} // namespace ClockRing

#endif
