// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKSOUND_GSTREAMERBACKEND_H
#define CLOCKSOUND_GSTREAMERBACKEND_H

#include "soundbackend.h"

#include <QObject>

namespace ClockRing {

// The sound module's root object: the clock's rings through GStreamer,
// with the alarm media role, or into a WAV file.
class GStreamerBackend : public QObject, public SoundBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ClockRingSoundBackend_iid)
    Q_INTERFACES(ClockRing::SoundBackend)
public:
    void prepare(bool toFile) override;
    bool decode(const QString &path, QVector<qint16> &samples, QString &error) override;
    std::unique_ptr<SoundPlayback> play(const SoundRing &ring, QString &error) override;
    void releaseIdleThreads() override;
};

} // namespace ClockRing

#endif
