// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_STOREDEVENT_H
#define KALEND_STOREDEVENT_H

#include "kalendevent.h"
#include "ringrecord.h"
#include "schedule.h"

#include <QMap>
#include <QString>

namespace Dravo {
namespace Kalend {

// Where an event stands: waiting until it has rung for good, then served.
enum class EventState : quint8 { Waiting, Served };

// The text of a state, as the "STATE" attribute tells it and as it is stored.
inline QString stateName(EventState state)
{
    return state == EventState::Served ? QStringLiteral("SERVED") : QStringLiteral("WAITING");
}

// False for a text that names no state.
inline bool stateFromName(const QString &name, EventState *state)
{
    for (EventState known : {EventState::Waiting, EventState::Served}) {
        if (name == stateName(known)) {
            *state = known;
            return true;
        }
    }
    return false;
}

// One event as the daemon keeps it: what the client sent plus the daemon's
// own bookkeeping.
struct StoredEvent
{
    Event event;
    // The "STATE" attribute: waiting until the event has rung for good.
    EventState state = EventState::Waiting;
    // The ticker rings once; afterwards only the patterns count.
    bool tickerRung = false;
    // Ringing, snoozed, dismissed or missed, and a skipped occurrence.
    RingRecord ring;
    // Next trigger, seconds since the epoch; worked out afresh at start, so
    // not kept in the state file.
    qint64 due = Schedule::never;
    // The occurrence that rang last, so that a clock set back a little does
    // not ring it again. In memory only.
    qint64 lastRang = Schedule::never;
    // The user who stored it, for the cap on events per user; kept in the
    // store. Events of older stores count for the daemon's own user.
    uint owner = noOwner;

    static constexpr uint noOwner = uint(-1);

    bool isWaiting() const { return state == EventState::Waiting; }
};

// The largest cookie handed out: clients keep cookies as signed 32-bit
// numbers and write them in base 10, so larger ones would not match their
// keys in the trigger map.
constexpr quint32 maxCookie = 0x7fffffff;

using EventMap = QMap<quint32, StoredEvent>;

} // namespace Kalend
} // namespace Dravo

#endif
