// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_RINGRECORD_H
#define KALEND_RINGRECORD_H

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

namespace Dravo {
namespace Kalend {

// Where an event stands with its latest occurrence. Kept apart from the
// "STATE" attribute (waiting or served), which clients read as described and
// which ringing must not change.
enum class RingState : quint8 { Upcoming, Ringing, Snoozed, Dismissed, Missed };

// One event's ringing, kept with the event in the store. Instants are
// seconds since the epoch, 0 for none.
struct RingRecord
{
    RingState state = RingState::Upcoming;
    // The occurrence that rang, is snoozed or was missed.
    qint64 due = 0;
    // While snoozed: when it rings again.
    qint64 until = 0;
    // Snoozes of this occurrence, by the person and by the daemon.
    quint32 snoozes = 0;
    // Of those, the ones the daemon made because nobody answered.
    quint32 autoSnoozes = 0;
    // The next occurrence of a repeating event that is passed over.
    qint64 skip = 0;
    // When the current ring began, while ringing.
    qint64 rangAt = 0;

    bool operator==(const RingRecord &other) const;
    bool operator!=(const RingRecord &other) const { return !(*this == other); }

    // The bus form of org.dravo.kalend.Ring ("state", "due", "until",
    // "snoozes", "skip").
    QVariantMap toMap() const;
    // The stored form: compact JSON, empty for a record with nothing to keep.
    QByteArray toStored() const;
    // False, with the reason, for a text that is not a stored record.
    static bool fromStored(const QByteArray &text, RingRecord *record, QString *reason);
};

QString ringStateName(RingState state);
bool ringStateFromName(const QString &name, RingState *state);

} // namespace Kalend
} // namespace Dravo

#endif
