#ifndef KALEND_STOREDEVENT_H
#define KALEND_STOREDEVENT_H

#include "kalendevent.h"
#include "schedule.h"

#include <QMap>
#include <QString>

namespace Dravo {
namespace Kalend {

// One event as the daemon keeps it: what the client sent plus the daemon's
// own bookkeeping.
struct StoredEvent
{
    static QString waitingState() { return QStringLiteral("WAITING"); }
    static QString servedState() { return QStringLiteral("SERVED"); }

    Event event;
    // The "STATE" attribute: WAITING until the event has rung for good.
    QString state = waitingState();
    // The ticker rings once; afterwards only the patterns count.
    bool tickerRung = false;
    // Next trigger, seconds since the epoch; worked out afresh at start, so
    // not kept in the state file.
    qint64 due = Schedule::Never;
    // The user who stored it, for the cap on events per user; not kept in
    // the state file, so events loaded at start count for nobody.
    uint owner = NoOwner;

    static constexpr uint NoOwner = uint(-1);

    bool isWaiting() const { return state == waitingState(); }
};

// The largest cookie handed out: clients keep cookies as signed 32-bit
// numbers and write them in base 10, so larger ones would not match their
// keys in the trigger map.
constexpr quint32 MaxCookie = 0x7fffffff;

using EventMap = QMap<quint32, StoredEvent>;

} // namespace Kalend
} // namespace Dravo

#endif
