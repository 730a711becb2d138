// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_RINGSTATES_H
#define KALEND_RINGSTATES_H

#include "queueerror.h"
#include "ringrecord.h"
#include "ringsettings.h"

#include <QList>
#include <QString>

#include <functional>
#include <set>
#include <utility>

namespace Dravo {
namespace Kalend {

// What ringing needs to know of one event.
struct RingSubject
{
    // The event's first occurrence strictly after an instant (its ticker
    // while that has not rung, else its patterns), passing over nothing;
    // Schedule::never when there is none.
    std::function<qint64(qint64 after)> nextOccurrence;
    // Rings once, then ends: nothing follows an occurrence that rang.
    bool singleShot = false;
    // Has occurrences that follow each other (patterns, not single-shot).
    bool repeating = false;
    // The event's own snooze length.
    quint32 snoozeMinutes = 10;
};

// One step of an event's ringing: its new record, its next trigger from now
// on (Schedule::never for none), and whether the application was ringing
// it and must be told to stop.
struct RingStep
{
    RingRecord ring;
    qint64 trigger = -1;
    bool stopApplication = false;
    // Occurrences before the one that rings late or is missed that also
    // came due unheard (while the daemon did not run), and the first of them;
    // -1 for too many to count.
    int passedOver = 0;
    qint64 firstPassedOver = 0;
};

// The ring states of the daemon's events: ringing, snoozed until an
// instant, dismissed, missed, and a skipped occurrence. Each transition is a
// pure function of an event's record, what the event is, its current next
// trigger and the instant now (seconds), so that it is tested without a bus
// or a clock; the queue keeps the records with the events and stores them.
// Besides the transitions it keeps the settings and the events that ring,
// for the one deadline at which an unanswered ring snoozes by itself.
class RingStates
{
public:
    static QString notRingingError() { return QStringLiteral("org.dravo.kalend.Error.NotRinging"); }
    static QString notRepeatingError() { return QStringLiteral("org.dravo.kalend.Error.NotRepeating"); }
    static QString invalidArgumentError() { return QueueError::invalidArgument(); }
    // A snooze longer than a day is taken for a mistake.
    static constexpr quint32 maxSnoozeMinutes = 24 * 60;
    // What a snooze lasts when the event names no length.
    static constexpr quint32 defaultSnoozeMinutes = 10;

    explicit RingStates(const RingSettings &settings = RingSettings());

    const RingSettings &settings() const { return m_settings; }
    void setSettings(const RingSettings &settings) { m_settings = settings; }

    // The event's next trigger after `after` as its record has it: the
    // snoozed instant, else its next occurrence that is not skipped.
    static qint64 triggerOf(const RingRecord &ring, const RingSubject &subject, qint64 after);
    // The latest occurrence from `due` on that lies at or before `now`,
    // passing over what the record skips; `step` (may be null) counts the
    // ones before it. Bounded work however far `now` lies ahead.
    static qint64 latestDue(const RingRecord &ring, const RingSubject &subject, qint64 due, qint64 now,
                            RingStep *step);
    // The zone changed: a skipped occurrence and one snoozed ahead of time
    // keep their day and time of day (a skip of Wednesday's 7:30 skips
    // Wednesday's 7:30 in the new zone). `wallMoved` gives the instant that
    // an old instant's wall time has now (Schedule::never when it has none).
    // A snooze whose occurrence then lies in the past lapses, as the
    // occurrence itself does.
    static RingRecord rezoned(const RingRecord &ring, const RingSubject &subject,
                              const std::function<qint64(qint64)> &wallMoved, qint64 now);

    // The trigger came due at `now`: a new occurrence, or a snoozed one
    // again.
    RingStep rang(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now) const;
    // The application could not be reached: the ring counts as missed.
    RingStep undelivered(const RingRecord &ring, qint64 trigger) const;
    // Nobody answered for ringMinutes: snoozes by itself, or counts as
    // missed after maxSnoozes of those.
    RingStep unanswered(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now) const;

    // The person's requests; false with the error and nothing decided.
    // `trigger` is the event's next trigger now.
    bool snooze(const RingRecord &ring, const RingSubject &subject, qint64 trigger, quint32 minutes, qint64 now,
                RingStep *step, QueueError *error) const;
    bool dismiss(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now, RingStep *step,
                 QueueError *error) const;
    bool skip(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now, RingStep *step,
              QueueError *error) const;
    RingStep cancelSkip(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now) const;
    bool cancelSnooze(const RingRecord &ring, const RingSubject &subject, qint64 now, RingStep *step,
                      QueueError *error) const;

    // At start, the daemon having handled every occurrence up to
    // `handledUntil` before it stopped: the latest occurrence that came due
    // meanwhile rings late when it is less than graceMinutes old (its
    // trigger then lies in the past and it rings at once) and counts as
    // missed otherwise. A ring that was ringing when the daemon stopped
    // rings on, unless it and the snoozes left to it would have ended more
    // than graceMinutes ago: it then counts as missed, and what came due
    // after it is dealt with as above.
    RingStep resumed(const RingRecord &ring, const RingSubject &subject, qint64 handledUntil, qint64 now) const;

    // The events that ring, by when their ring began.
    void track(quint32 cookie, const RingRecord &ring);
    void untrack(quint32 cookie, const RingRecord &ring);
    // When the earliest ring goes unanswered; Schedule::never when nothing
    // rings.
    qint64 nextDeadline() const;
    // The events whose ring is unanswered at `now`, earliest first.
    QList<quint32> unansweredAt(qint64 now) const;

private:
    qint64 deadlineOf(qint64 rangAt) const;

    RingSettings m_settings;
    std::set<std::pair<qint64, quint32>> m_ringing;
};

} // namespace Kalend
} // namespace Dravo

#endif
