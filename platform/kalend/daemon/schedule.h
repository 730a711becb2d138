// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_SCHEDULE_H
#define KALEND_SCHEDULE_H

#include <QString>
#include <QtGlobal>

namespace Dravo {
namespace Kalend {

class Event;
class Recurrence;

// When events ring, worked out in the host's local time as the C library
// has it, from the system's zone database or a TZ rule string (after a zone
// change: hostZoneChanged()). Instants are whole seconds since the epoch; -1 stands
// for "never". The work per pattern is bounded whatever the pattern: a few
// steps per month of the search horizon and a few calendar questions.
class Schedule
{
public:
    static constexpr qint64 never = -1;
    // The last instant whose nanosecond count fits the unsigned 64 bits of
    // the published trigger map (2554-07-21 23:34:33 UTC). Nothing later is
    // a trigger: it would be published wrapped round, decades too early.
    static constexpr qint64 lastInstant = Q_INT64_C(18446744073);

    // False, with the reason, when no date and time fit the pattern: a field
    // left empty, or days of the month that none of its months has (31
    // February). Such a pattern would be searched decades ahead in vain.
    static bool canRing(const Recurrence &pattern, QString *reason = nullptr);

    // The first instant strictly after `after` that the pattern names. A
    // time of day that a daylight-saving gap skips rings at the end of the
    // gap when the pattern fills gaps and not at all that day otherwise; a
    // time of day that occurs twice rings at its first occurrence only.
    static qint64 nextOccurrence(const Recurrence &pattern, qint64 after);

    // The next trigger of an event: its ticker while that has not rung yet
    // (also when it lies in the past: it is then due at once), else the
    // earliest occurrence over its patterns after `after`. A ticker of 0
    // keeps the event dormant. Never beyond lastInstant.
    static qint64 nextTrigger(const Event &event, bool tickerRung, qint64 after);

    // The instant at which the local wall time (date, hour, minute) first
    // occurs; for a wall time inside a gap, the first instant after the gap
    // when fillGaps, else Never.
    static qint64 localInstant(int year, int month, int day, int hour, int minute, bool fillGaps);

    // The host's time zone may have changed (TZ changes are noticed anyway).
    static void hostZoneChanged();
};

} // namespace Kalend
} // namespace Dravo

#endif
