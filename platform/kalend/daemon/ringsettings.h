// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_RINGSETTINGS_H
#define KALEND_RINGSETTINGS_H

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

namespace Dravo {
namespace Kalend {

// The person's choices for ringing, kept in the daemon's store.
struct RingSettings
{
    // How long an unanswered ring lasts before it snoozes by itself.
    quint32 ringMinutes = 10;
    // It snoozes by itself at most this often, then counts as missed.
    quint32 maxSnoozes = 3;
    // After the daemon was not running, an occurrence missed by less than
    // this rings late; an older one counts as missed.
    quint32 graceMinutes = 30;

    // Each setting's bounds: a ring of at least a minute and at most a
    // day; snoozes and grace up to what still means something.
    static constexpr quint32 maxRingMinutes = 24 * 60;
    static constexpr quint32 maxMaxSnoozes = 100;
    static constexpr quint32 maxGraceMinutes = 7 * 24 * 60;

    bool operator==(const RingSettings &other) const
    {
        return ringMinutes == other.ringMinutes && maxSnoozes == other.maxSnoozes
            && graceMinutes == other.graceMinutes;
    }
    bool operator!=(const RingSettings &other) const { return !(*this == other); }

    // The bus form: "ring_minutes", "max_snoozes", "grace_minutes".
    QVariantMap toMap() const;
    // Applies the keys the map holds; false, with the reason and nothing
    // changed, for an unknown key or a value that is no whole number in
    // its bounds.
    bool update(const QVariantMap &map, QString *reason);
};

} // namespace Kalend
} // namespace Dravo

#endif
