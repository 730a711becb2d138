// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ringstates.h"

#include "queueerror.h"
#include "schedule.h"

#include <QDateTime>

namespace Dravo {
namespace Kalend {

namespace {

// Downtime of years with a pattern every minute would be looked through
// occurrence by occurrence; beyond this many the latest one found stands
// for the rest, which are all long past the grace period anyway.
constexpr int maxMissedSteps = 100000;
// Occurrences passed over that are counted one by one; beyond, the latest
// is searched for.
constexpr int countedSteps = 1000;

bool fail(QueueError *error, const QString &name, const QString &message)
{
    *error = QueueError{name, message};
    return false;
}

QString when(qint64 instant)
{
    return QDateTime::fromSecsSinceEpoch(instant).toString(Qt::ISODate);
}

// The next occurrence after `after` that the record does not pass over.
qint64 unskipped(const RingRecord &ring, const RingSubject &subject, qint64 after)
{
    qint64 next = subject.nextOccurrence(after);
    if (ring.skip != 0 && next == ring.skip)
        next = subject.nextOccurrence(next);
    return next;
}

// What follows an occurrence that has been dealt with: nothing for an event
// that rings once.
qint64 following(const RingRecord &ring, const RingSubject &subject, qint64 after)
{
    return subject.singleShot ? Schedule::never : unskipped(ring, subject, after);
}

// A dismissal made ahead of time (of an occurrence snoozed ahead) holds its
// occurrence back until it has passed: the occurrence dismissed, else 0.
qint64 dismissedAhead(const RingRecord &ring, qint64 now)
{
    return ring.state == RingState::Dismissed && ring.due > now ? ring.due : 0;
}

} // namespace

RingStates::RingStates(const RingSettings &settings)
    : m_settings(settings)
{
}

qint64 RingStates::triggerOf(const RingRecord &ring, const RingSubject &subject, qint64 after)
{
    if (ring.state == RingState::Snoozed)
        return ring.until;
    if (const qint64 dismissed = dismissedAhead(ring, after))
        return following(ring, subject, dismissed);
    return unskipped(ring, subject, after);
}

qint64 RingStates::latestDue(const RingRecord &ring, const RingSubject &subject, qint64 due, qint64 now,
                             RingStep *step)
{
    qint64 latest = due;
    if (subject.singleShot)
        return latest;
    const auto stepOn = [&](int maxSteps, int *passed) {
        for (int steps = 0; steps < maxSteps; ++steps) {
            const qint64 next = unskipped(ring, subject, latest);
            if (next == Schedule::never || next <= latest || next > now)
                return true;
            ++*passed;
            latest = next;
        }
        return false;
    };
    int passed = 0;
    if (!stepOn(countedSteps, &passed)) {
        // Many went by (a clock set years ahead, as on a device that starts
        // in 1970, or a long downtime): the latest is looked for back from
        // now in spans that double, not one occurrence after another.
        for (qint64 span = 86400; now - span > latest; span *= 2) {
            const qint64 first = unskipped(ring, subject, now - span);
            if (first != Schedule::never && first > latest && first <= now) {
                latest = first;
                break;
            }
        }
        int more = 0;
        stepOn(maxMissedSteps, &more);
        passed = -1;
    }
    if (step && passed != 0) {
        step->passedOver = passed;
        step->firstPassedOver = due;
    }
    return latest;
}

RingRecord RingStates::rezoned(const RingRecord &ring, const RingSubject &subject,
                               const std::function<qint64(qint64)> &wallMoved, qint64 now)
{
    // An instant that is still an occurrence stays: the zone did not change,
    // or the event's times do not follow it (a ticker).
    const auto occurrence = [&](qint64 old) {
        if (subject.nextOccurrence(old - 1) == old)
            return old;
        const qint64 wall = wallMoved(old);
        return wall == Schedule::never ? Schedule::never : subject.nextOccurrence(wall - 1);
    };
    RingRecord r = ring;
    if (ring.skip > now) {
        const qint64 skip = occurrence(ring.skip);
        r.skip = skip == Schedule::never ? 0 : skip;
    }
    if (ring.state == RingState::Dismissed && ring.due > now) {
        // The same day and time of day stays dismissed.
        const qint64 due = occurrence(ring.due);
        if (due != Schedule::never)
            r.due = due;
    }
    if (ring.state == RingState::Snoozed && ring.due > now) {
        const qint64 due = occurrence(ring.due);
        if (due == Schedule::never || due <= now) {
            r.state = RingState::Upcoming;
            r.due = 0;
            r.until = 0;
            r.snoozes = 0;
            r.autoSnoozes = 0;
        } else {
            r.until = ring.until + (due - ring.due);
            r.due = due;
        }
    }
    return r;
}

RingStep RingStates::rang(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now) const
{
    RingStep step;
    RingRecord &r = step.ring;
    r = ring;
    const bool snoozedAgain = ring.state == RingState::Snoozed && trigger == ring.until;
    if (!snoozedAgain) {
        r.due = trigger;
        r.snoozes = 0;
        r.autoSnoozes = 0;
    }
    r.state = RingState::Ringing;
    r.until = 0;
    r.rangAt = now;
    if (r.skip != 0 && r.skip <= now)
        r.skip = 0;
    // Occurrences that a long snooze or a late ring passed over are not
    // rung again.
    step.trigger = following(r, subject, qMax(trigger, now));
    // Another occurrence while the last still rang: the application gets
    // the new one.
    step.stopApplication = false;
    return step;
}

RingStep RingStates::undelivered(const RingRecord &ring, qint64 trigger) const
{
    RingStep step;
    step.ring = ring;
    step.trigger = trigger;
    if (ring.state == RingState::Ringing) {
        step.ring.state = RingState::Missed;
        step.ring.rangAt = 0;
    }
    return step;
}

RingStep RingStates::unanswered(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now) const
{
    RingStep step;
    step.ring = ring;
    step.trigger = trigger;
    if (ring.state != RingState::Ringing)
        return step;
    RingRecord &r = step.ring;
    r.rangAt = 0;
    step.stopApplication = true;
    if (ring.autoSnoozes < m_settings.maxSnoozes) {
        r.state = RingState::Snoozed;
        r.until = now + qint64(subject.snoozeMinutes) * 60;
        ++r.snoozes;
        ++r.autoSnoozes;
        step.trigger = r.until;
    } else {
        r.state = RingState::Missed;
    }
    return step;
}

bool RingStates::snooze(const RingRecord &ring, const RingSubject &subject, qint64 trigger, quint32 minutes,
                        qint64 now, RingStep *step, QueueError *error) const
{
    const quint32 length = minutes != 0 ? minutes : subject.snoozeMinutes;
    if (length > maxSnoozeMinutes)
        return fail(error, invalidArgumentError(),
                    QStringLiteral("A snooze lasts at most %1 minutes, not %2").arg(maxSnoozeMinutes).arg(length));
    RingRecord r = ring;
    switch (ring.state) {
    case RingState::Ringing:
    case RingState::Missed:
        r.until = now + qint64(length) * 60;
        break;
    case RingState::Snoozed:
        // Snoozed ahead of time and snoozed again before the occurrence:
        // that much later again, never before the alarm's own time. Once
        // the occurrence has come, from now, as while it rings.
        r.until = ring.due > now ? ring.until + qint64(length) * 60 : now + qint64(length) * 60;
        break;
    case RingState::Upcoming:
    case RingState::Dismissed:
        // Ahead of time: the coming occurrence rings that much later.
        if (trigger == Schedule::never || trigger < 0)
            return fail(error, notRingingError(),
                        QStringLiteral("The event neither rings nor has an occurrence to snooze"));
        r.due = trigger;
        r.snoozes = 0;
        r.autoSnoozes = 0;
        r.until = qMax(trigger, now) + qint64(length) * 60;
        break;
    }
    r.state = RingState::Snoozed;
    r.rangAt = 0;
    ++r.snoozes;
    step->ring = r;
    step->trigger = r.until;
    step->stopApplication = ring.state == RingState::Ringing;
    return true;
}

bool RingStates::dismiss(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now,
                         RingStep *step, QueueError *error) const
{
    RingRecord r = ring;
    qint64 next = trigger;
    switch (ring.state) {
    case RingState::Ringing:
    case RingState::Missed:
        // The occurrence rang already; the trigger is the next one.
        break;
    case RingState::Snoozed:
        next = following(ring, subject, qMax(ring.due, now));
        break;
    case RingState::Upcoming:
    case RingState::Dismissed:
        return fail(error, notRingingError(), QStringLiteral("The event is neither ringing, snoozed nor missed"));
    }
    r.state = RingState::Dismissed;
    r.until = 0;
    r.rangAt = 0;
    step->ring = r;
    step->trigger = next;
    step->stopApplication = ring.state == RingState::Ringing;
    return true;
}

bool RingStates::skip(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now,
                      RingStep *step, QueueError *error) const
{
    if (!subject.repeating)
        return fail(error, notRepeatingError(), QStringLiteral("Only a repeating event has occurrences to skip"));
    if (ring.skip != 0 && ring.skip > now)
        return fail(error, invalidArgumentError(),
                    QStringLiteral("The event skips %1 already; cancel that first").arg(when(ring.skip)));
    RingRecord r = ring;
    r.skip = 0;
    const bool snoozed = ring.state == RingState::Snoozed;
    const qint64 target = snoozed ? unskipped(r, subject, qMax(ring.due, now)) : trigger;
    if (target == Schedule::never || target < 0)
        return fail(error, notRepeatingError(), QStringLiteral("The event has no next occurrence to skip"));
    r.skip = target;
    step->ring = r;
    step->trigger = snoozed ? ring.until : subject.nextOccurrence(target);
    step->stopApplication = false;
    return true;
}

RingStep RingStates::cancelSkip(const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now) const
{
    RingStep step;
    step.ring = ring;
    step.trigger = trigger;
    if (ring.skip == 0)
        return step;
    step.ring.skip = 0;
    if (ring.state != RingState::Snoozed) {
        // A ringing or dismissed occurrence is over: the next one after it,
        // also when it was dismissed ahead of its time.
        const bool over = ring.state != RingState::Upcoming && ring.due != 0;
        step.trigger = over && subject.singleShot ? Schedule::never
                                                  : unskipped(step.ring, subject, qMax(now, dismissedAhead(ring, now)));
    }
    return step;
}

bool RingStates::cancelSnooze(const RingRecord &ring, const RingSubject &subject, qint64 now, RingStep *step,
                              QueueError *error) const
{
    if (ring.state != RingState::Snoozed)
        return fail(error, notRingingError(), QStringLiteral("The event is not snoozed"));
    RingRecord r = ring;
    r.until = 0;
    r.rangAt = 0;
    if (ring.due > now) {
        // Snoozed ahead of time: back to the occurrence's own time.
        step->trigger = ring.due;
        r.state = RingState::Upcoming;
        r.due = 0;
        r.snoozes = 0;
        r.autoSnoozes = 0;
    } else {
        step->trigger = following(ring, subject, now);
        r.state = step->trigger == Schedule::never ? RingState::Dismissed : RingState::Upcoming;
    }
    step->ring = r;
    step->stopApplication = false;
    return true;
}

RingStep RingStates::resumed(const RingRecord &ring, const RingSubject &subject, qint64 handledUntil,
                             qint64 now) const
{
    RingStep step;
    step.ring = ring;
    const qint64 grace = qint64(m_settings.graceMinutes) * 60;
    if (ring.state == RingState::Snoozed) {
        step.trigger = ring.until;
        if (ring.until <= now && now - ring.until >= grace) {
            step.ring.state = RingState::Missed;
            step.ring.until = 0;
            step.trigger = following(ring, subject, now);
        }
        return step;
    }
    RingRecord r = ring;
    // An occurrence dismissed ahead of time neither rings nor is missed,
    // whether or not its time came while the daemon was down.
    const qint64 dismissed = dismissedAhead(ring, handledUntil);
    qint64 from = qMax(handledUntil, dismissed);
    if (ring.state == RingState::Ringing) {
        // Its ring and the snoozes it had left, had the daemon run on.
        const quint32 snoozesLeft = ring.autoSnoozes < m_settings.maxSnoozes
                                        ? m_settings.maxSnoozes - ring.autoSnoozes : 0;
        const qint64 ended = deadlineOf(ring.rangAt)
                             + qint64(snoozesLeft) * (qint64(m_settings.ringMinutes) + subject.snoozeMinutes) * 60;
        if (now - ended < grace) {
            // It rings on, and goes unanswered at its deadline as before.
            step.trigger = following(ring, subject, qMax(ring.due, now));
            return step;
        }
        r.state = RingState::Missed;
        r.rangAt = 0;
        r.until = 0;
        if (subject.singleShot) {
            step.ring = r;
            step.trigger = Schedule::never;
            return step;
        }
        from = qMax(handledUntil, ring.due);
    }
    if (r.skip != 0 && r.skip <= now)
        r.skip = 0;
    qint64 latest = unskipped(ring, subject, from);
    // Only what came due after the daemon stopped: a ticker that lay in the
    // past already when it was set rings at once, as always.
    if (latest == Schedule::never || latest <= from || latest > now) {
        step.ring = r;
        step.trigger = unskipped(ring, subject, qMax(now, dismissed));
        return step;
    }
    latest = latestDue(ring, subject, latest, now, &step);
    if (now - latest < grace) {
        // Late, but not too late: rings at once as that occurrence.
        step.ring = r;
        step.trigger = latest;
        return step;
    }
    r.state = RingState::Missed;
    r.due = latest;
    r.until = 0;
    r.rangAt = 0;
    r.snoozes = 0;
    r.autoSnoozes = 0;
    step.ring = r;
    step.trigger = following(r, subject, now);
    return step;
}

qint64 RingStates::deadlineOf(qint64 rangAt) const
{
    return rangAt + qint64(m_settings.ringMinutes) * 60;
}

void RingStates::track(quint32 cookie, const RingRecord &ring)
{
    if (ring.state == RingState::Ringing)
        m_ringing.emplace(ring.rangAt, cookie);
}

void RingStates::untrack(quint32 cookie, const RingRecord &ring)
{
    if (ring.state == RingState::Ringing)
        m_ringing.erase({ring.rangAt, cookie});
}

qint64 RingStates::nextDeadline() const
{
    return m_ringing.empty() ? Schedule::never : deadlineOf(m_ringing.begin()->first);
}

QList<quint32> RingStates::unansweredAt(qint64 now) const
{
    QList<quint32> out;
    for (const auto &entry : m_ringing) {
        if (deadlineOf(entry.first) > now)
            break;
        out.append(entry.second);
    }
    return out;
}

} // namespace Kalend
} // namespace Dravo
