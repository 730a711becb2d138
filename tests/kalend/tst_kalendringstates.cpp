// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The daemon's ring states on their own: every transition over plain
// seconds, with events whose occurrences the test lays out, so that no
// clock, timer or bus takes part.

#include "queueerror.h"
#include "ringrecord.h"
#include "ringsettings.h"
#include "ringstates.h"
#include "schedule.h"

#include <QtTest>

using Dravo::Kalend::QueueError;
using Dravo::Kalend::RingRecord;
using Dravo::Kalend::RingSettings;
using Dravo::Kalend::RingState;
using Dravo::Kalend::RingStates;
using Dravo::Kalend::RingStep;
using Dravo::Kalend::RingSubject;
using Dravo::Kalend::Schedule;

// QtTest carries column values in QVariant, so every type used with addColumn or QFETCH must be
// registered with the meta-type system.
Q_DECLARE_METATYPE(RingState)
Q_DECLARE_METATYPE(RingRecord)

namespace {

// Seconds in a day; the test occurrences step by this fixed amount, so each lies a whole number of
// days from `base`.
constexpr qint64 day = 86400;
// Seconds in a minute, so snooze lengths and grace periods read as counts of minutes in the
// tables.
constexpr qint64 minute = 60;
// 2026-03-04 07:30 in Helsinki, the occurrences of a daily alarm from there.
constexpr qint64 base = 1772602200;

// A daily event at `base` plus whole days, or one that rings once.
RingSubject daily(bool singleShot = false, quint32 snoozeMinutes = 10)
{
    // The subject carries its schedule as a function, so each test decides exactly when
    // occurrences fall and nothing asks a real calendar.
    RingSubject s;
    // Returns the first occurrence strictly after `after`: before `base` it gives `base`, and at
    // `base` itself it already gives `base + day`.
    s.nextOccurrence = [](qint64 after) {
        if (after < base)
            return base;
        // With after = base + 3 * minute, 180 / 86400 is 0, plus 1 gives base + day; with after =
        // base + day it gives base + 2 * day.
        return base + ((after - base) / day + 1) * day;
    };
    // `singleShot` and `repeating` are always set as opposites here, so a one-time subject is
    // never repeating.
    s.singleShot = singleShot;
    s.repeating = !singleShot;
    // The subject's own snooze length; a snooze request with 0 minutes falls back to it, which
    // gives the 10-minute results in the request table.
    s.snoozeMinutes = snoozeMinutes;
    return s;
}

// The arguments follow the record's fields in a fixed order (state, due, until, snoozes,
// autoSnoozes, skip, rangAt), so the tables can be read by position; any field left out stays 0.
RingRecord record(RingState state, qint64 due = 0, qint64 until = 0, quint32 snoozes = 0, quint32 autoSnoozes = 0,
                  qint64 skip = 0, qint64 rangAt = 0)
{
    RingRecord r;
    r.state = state;
    r.due = due;
    r.until = until;
    r.snoozes = snoozes;
    r.autoSnoozes = autoSnoozes;
    r.skip = skip;
    r.rangAt = rangAt;
    return r;
}

// Picks which RingStates call `requests()` makes for a row, so a single table covers all five
// person-driven requests.
enum class Request { Snooze, Dismiss, Skip, CancelSkip, CancelSnooze };

} // namespace

// Declared outside the anonymous namespace because Q_DECLARE_METATYPE has to be used at global
// scope.
Q_DECLARE_METATYPE(Request)

class TestRingStates : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs each slot that has a matching `_data` slot once per row that the `_data` slot
    // adds.
    void rang_data();
    void rang();
    void unanswered_data();
    void unanswered();
    void undeliveredCountsAsMissed();
    void requests_data();
    void requests();
    void cancelSkipAfterDismissAhead();
    void resumed_data();
    void resumed();
    void triggerOfFollowsSnoozeAndSkip();
    void rezonedKeepsDismissedAhead();
    void latestDueFarAhead_data();
    void latestDueFarAhead();
    void deadlines();
    void storedForm_data();
    void storedForm();
    void busForm();
    void settings_data();
    void settings();
};

// In `rang`, the trigger is the occurrence that fires, and `now` can be later than it when the
// ring is delivered late.
void TestRingStates::rang_data()
{
    QTest::addColumn<bool>("singleShot");
    QTest::addColumn<RingRecord>("before");
    QTest::addColumn<qint64>("trigger");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<RingRecord>("after");
    QTest::addColumn<qint64>("next");

    // A fresh record rings with `due` set to the trigger and `rangAt` set to now, and the next
    // trigger is the following day's occurrence.
    QTest::addRow("on time") << false << RingRecord() << base << base
                             << record(RingState::Ringing, base, 0, 0, 0, 0, base) << base + day;
    // `rangAt` records the late delivery time (base + 3 minutes), while `due` stays on the
    // occurrence itself.
    QTest::addRow("late, the next day's is not passed") << false << RingRecord() << base << base + 3 * minute
                                                         << record(RingState::Ringing, base, 0, 0, 0, 0, base + 3 * minute)
                                                         << base + day;
    QTest::addRow("once, nothing follows") << true << RingRecord() << base << base
                                           << record(RingState::Ringing, base, 0, 0, 0, 0, base) << Schedule::never;
    // Ringing again after a snooze keeps both counters (2 and 1) and clears `until`, because it is
    // still the same occurrence.
    QTest::addRow("snoozed, rings again as the same occurrence")
        << false << record(RingState::Snoozed, base, base + 10 * minute, 2, 1) << base + 10 * minute
        << base + 10 * minute << record(RingState::Ringing, base, 0, 2, 1, 0, base + 10 * minute) << base + day;
    // A new occurrence resets both snooze counters, even though the older record had 3 and 3.
    QTest::addRow("dismissed yesterday, a new occurrence counts afresh")
        << false << record(RingState::Dismissed, base - day, 0, 3, 3) << base << base
        << record(RingState::Ringing, base, 0, 0, 0, 0, base) << base + day;
    // A skip whose day already lies behind the trigger is cleared to 0.
    QTest::addRow("a skip that has passed goes")
        << false << record(RingState::Upcoming, 0, 0, 0, 0, base - day) << base << base
        << record(RingState::Ringing, base, 0, 0, 0, 0, base) << base + day;
    // The skip of base + day is kept, so the next trigger jumps over it to base + 2 * day.
    QTest::addRow("a skip ahead stays and is passed over")
        << false << record(RingState::Upcoming, 0, 0, 0, 0, base + day) << base << base
        << record(RingState::Ringing, base, 0, 0, 0, base + day, base) << base + 2 * day;
}

// Fields in the `after` column that are given as 0 must come out as 0, because the whole record is
// compared.
void TestRingStates::rang()
{
    QFETCH(bool, singleShot);
    QFETCH(RingRecord, before);
    QFETCH(qint64, trigger);
    QFETCH(qint64, now);
    QFETCH(RingRecord, after);
    QFETCH(qint64, next);

    const RingStates states;
    const RingStep step = states.rang(before, daily(singleShot), trigger, now);
    // Comparing the stored text gives readable values on a mismatch; `==` is checked as well, on
    // the records themselves.
    QCOMPARE(step.ring.toStored(), after.toStored());
    QVERIFY(step.ring == after);
    QCOMPARE(step.trigger, next);
    // Ringing alone never asks for the application to be stopped.
    QVERIFY(!step.stopApplication);
}

// `unanswered` is what happens when a ring runs out without an answer: it snoozes by itself until
// `maxSnoozes` automatic snoozes have happened, and after that it counts as missed.
void TestRingStates::unanswered_data()
{
    QTest::addColumn<quint32>("maxSnoozes");
    QTest::addColumn<RingRecord>("before");
    QTest::addColumn<RingState>("state");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<quint32>("snoozes");
    QTest::addColumn<bool>("stop");

    const qint64 now = base + 10 * minute;
    const RingRecord ringing = record(RingState::Ringing, base, 0, 0, 0, 0, base);
    // The subject snoozes for 5 minutes and now is base + 10 minutes, so `until` becomes base + 15
    // minutes and `snoozes` goes from 0 to 1.
    QTest::addRow("first time: snoozes by itself") << 3u << ringing << RingState::Snoozed << now + 5 * minute << 1u
                                                 << true;
    // Four snoozes in total but only 2 automatic ones, which is below the cap of 3, so it snoozes
    // again; the cap applies to `autoSnoozes`, not to `snoozes`.
    QTest::addRow("after snoozes of the person: still snoozes")
        << 3u << record(RingState::Ringing, base, 0, 4, 2, 0, base) << RingState::Snoozed << now + 5 * minute << 5u
        << true;
    // With 3 automatic snoozes at a cap of 3 it turns Missed; the trigger passed in (base + day)
    // becomes the next one, and `snoozes` does not grow.
    QTest::addRow("at the cap: missed") << 3u << record(RingState::Ringing, base, 0, 3, 3, 0, base)
                                        << RingState::Missed << base + day << 3u << true;
    // A cap of 0 means even the first unanswered ring is missed.
    QTest::addRow("no snoozes allowed: missed at once") << 0u << ringing << RingState::Missed << base + day << 0u
                                                       << true;
    // A record that is not Ringing is returned as it was, and only then is `stop` false.
    QTest::addRow("no longer ringing: nothing changes") << 3u << record(RingState::Dismissed, base) << RingState::Dismissed
                                                       << base + day << 0u << false;
}

void TestRingStates::unanswered()
{
    QFETCH(quint32, maxSnoozes);
    QFETCH(RingRecord, before);
    QFETCH(RingState, state);
    QFETCH(qint64, next);
    QFETCH(quint32, snoozes);
    QFETCH(bool, stop);

    RingSettings settings;
    settings.maxSnoozes = maxSnoozes;
    const RingStates states(settings);
    const qint64 now = base + 10 * minute;
    // The trigger passed in is base + day, the next occurrence, which a missed ring hands on
    // unchanged.
    const RingStep step = states.unanswered(before, daily(false, 5), base + day, now);
    QCOMPARE(step.ring.state, state);
    QCOMPARE(step.trigger, next);
    QCOMPARE(step.ring.snoozes, snoozes);
    QCOMPARE(step.stopApplication, stop);
    // Neither an automatic snooze nor a miss moves `due` off the occurrence that rang.
    QCOMPARE(step.ring.due, before.due);
    // `until` is set only while Snoozed and otherwise reads 0.
    QCOMPARE(step.ring.until, state == RingState::Snoozed ? next : 0);
}

// `undelivered` handles a ring that could not be shown to the person.
void TestRingStates::undeliveredCountsAsMissed()
{
    const RingStates states;
    // A Ringing record whose delivery failed turns Missed on the same occurrence, and the trigger
    // passed in is returned as the next one.
    const RingStep missed = states.undelivered(record(RingState::Ringing, base, 0, 0, 0, 0, base), base + day);
    QCOMPARE(missed.ring.state, RingState::Missed);
    QCOMPARE(missed.ring.due, base);
    QCOMPARE(missed.trigger, base + day);
    QVERIFY(!missed.stopApplication);
    // Snoozed from the window before the failure was known: stays snoozed.
    const RingRecord snoozed = record(RingState::Snoozed, base, base + 600, 1);
    // A snooze made before the failure was known is left alone, trigger included.
    const RingStep kept = states.undelivered(snoozed, base + 600);
    QVERIFY(kept.ring == snoozed);
    QCOMPARE(kept.trigger, base + 600);
}

// Each row either names an expected error, which is then the only thing checked, or gives the
// resulting state, next trigger and skip, and whether the application stops.
void TestRingStates::requests_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<bool>("singleShot");
    QTest::addColumn<RingRecord>("before");
    QTest::addColumn<qint64>("trigger");
    QTest::addColumn<quint32>("minutes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<RingState>("state");
    QTest::addColumn<qint64>("next");
    QTest::addColumn<qint64>("skip");
    QTest::addColumn<bool>("stop");

    // Now is two minutes after today's occurrence.
    const qint64 now = base + 2 * minute;
    // Ringing since `base`, with `rangAt` set, so the row can show that requests clear `rangAt`.
    const RingRecord ringing = record(RingState::Ringing, base, 0, 0, 0, 0, base);
    // Snoozed once until base + 10 minutes, which is the trigger these rows pass in for it.
    const RingRecord snoozed = record(RingState::Snoozed, base, base + 10 * minute, 1);
    const RingRecord missed = record(RingState::Missed, base);
    const RingRecord upcoming;
    const QString none;
    // Error names come from RingStates itself, so the test does not depend on their text.
    const QString notRinging = RingStates::notRingingError();
    const QString notRepeating = RingStates::notRepeatingError();
    const QString invalid = RingStates::invalidArgumentError();
    const qint64 never = Schedule::never;

    // Minutes of 0 use the subject's 10 minutes, counted from now, so until = base + 2 + 10
    // minutes; `stop` is true only when the record was Ringing.
    QTest::addRow("snooze ringing, own length") << Request::Snooze << false << ringing << base + day << 0u << none
                                                << RingState::Snoozed << now + 10 * minute << 0LL << true;
    QTest::addRow("snooze ringing, 5 minutes") << Request::Snooze << false << ringing << base + day << 5u << none
                                               << RingState::Snoozed << now + 5 * minute << 0LL << true;
    QTest::addRow("snooze a one-time alarm that rings") << Request::Snooze << true << ringing << never << 0u << none
                                                        << RingState::Snoozed << now + 10 * minute << 0LL << true;
    // A snooze of a snoozed record is counted from now and not from the old `until`: base + 2 + 3
    // minutes.
    QTest::addRow("snooze again while snoozed") << Request::Snooze << false << snoozed << base + 10 * minute << 3u
                                                << none << RingState::Snoozed << now + 3 * minute << 0LL << false;
    QTest::addRow("snooze a missed ring") << Request::Snooze << false << missed << base + day << 0u << none
                                          << RingState::Snoozed << now + 10 * minute << 0LL << false;
    // A snooze of an occurrence that has not come yet counts from that occurrence (base + day) and
    // not from now.
    QTest::addRow("snooze ahead of time") << Request::Snooze << false << upcoming << base + day << 15u << none
                                          << RingState::Snoozed << base + day + 15 * minute << 0LL << false;
    // 1441 minutes, a day and a minute, is rejected while exactly 1440 is accepted, so the limit
    // is one day inclusive.
    QTest::addRow("snooze longer than a day") << Request::Snooze << false << ringing << base + day << 1441u << invalid
                                              << RingState::Ringing << 0LL << 0LL << false;
    QTest::addRow("snooze a day exactly") << Request::Snooze << false << ringing << base + day << 1440u << none
                                          << RingState::Snoozed << now + day << 0LL << true;
    // A one-time subject with no occurrence has nothing that a snooze could attach to.
    QTest::addRow("snooze what has no occurrence") << Request::Snooze << true << upcoming << never << 0u << notRinging
                                                   << RingState::Upcoming << 0LL << 0LL << false;

    // A dismissed daily ring moves on to the next occurrence (base + day); a one-time one gets
    // `never`.
    QTest::addRow("dismiss ringing: the next day") << Request::Dismiss << false << ringing << base + day << 0u << none
                                                   << RingState::Dismissed << base + day << 0LL << true;
    QTest::addRow("dismiss a one-time ring: ends") << Request::Dismiss << true << ringing << never << 0u << none
                                                   << RingState::Dismissed << never << 0LL << true;
    // With a snoozed record the next trigger is the occurrence after now and not the snooze's
    // `until`.
    QTest::addRow("dismiss snoozed: the next day") << Request::Dismiss << false << snoozed << base + 10 * minute << 0u
                                                   << none << RingState::Dismissed << base + day << 0LL << false;
    QTest::addRow("dismiss a snoozed one-time alarm: ends") << Request::Dismiss << true << snoozed << base + 10 * minute
                                                            << 0u << none << RingState::Dismissed << never << 0LL
                                                            << false;
    QTest::addRow("dismiss missed: acknowledged") << Request::Dismiss << false << missed << base + day << 0u << none
                                                  << RingState::Dismissed << base + day << 0LL << false;
    QTest::addRow("dismiss upcoming") << Request::Dismiss << false << upcoming << base + day << 0u << notRinging
                                      << RingState::Upcoming << 0LL << 0LL << false;

    // A skip of an Upcoming record marks the next occurrence (base + day) as skipped, so the
    // trigger moves to base + 2 * day.
    QTest::addRow("skip the next day") << Request::Skip << false << upcoming << base + day << 0u << none
                                       << RingState::Upcoming << base + 2 * day << base + day << false;
    // A skip while snoozed skips the next day's occurrence and leaves the pending snooze trigger
    // in place.
    QTest::addRow("skip while snoozed: the snooze stays") << Request::Skip << false << snoozed << base + 10 * minute
                                                          << 0u << none << RingState::Snoozed << base + 10 * minute
                                                          << base + day << false;
    QTest::addRow("skip a one-time alarm") << Request::Skip << true << upcoming << base + day << 0u << notRepeating
                                           << RingState::Upcoming << 0LL << 0LL << false;
    // A second skip is refused while one is still ahead.
    QTest::addRow("skip twice") << Request::Skip << false << record(RingState::Upcoming, 0, 0, 0, 0, base + day)
                                << base + 2 * day << 0u << invalid << RingState::Upcoming << 0LL << 0LL << false;
    // Once the skipped day has passed a new skip is allowed, and it replaces the old one.
    QTest::addRow("skip again after the skipped one passed")
        << Request::Skip << false << record(RingState::Upcoming, 0, 0, 0, 0, base - day) << base + day << 0u << none
        << RingState::Upcoming << base + 2 * day << base + day << false;

    QTest::addRow("cancel a skip") << Request::CancelSkip << false << record(RingState::Upcoming, 0, 0, 0, 0, base + day)
                                   << base + 2 * day << 0u << none << RingState::Upcoming << base + day << 0LL
                                   << false;
    // The record was dismissed for base + day and has base + 2 * day skipped; cancelling the skip
    // brings back base + 2 * day and leaves the dismissed day out.
    QTest::addRow("cancel a skip after a dismissal ahead: the dismissed one stays")
        << Request::CancelSkip << false << record(RingState::Dismissed, base + day, 0, 1, 0, base + 2 * day)
        << base + 3 * day << 0u << none << RingState::Dismissed << base + 2 * day << 0LL << false;
    // Cancelling a skip when there is none succeeds and leaves the next occurrence as it was.
    QTest::addRow("cancel no skip") << Request::CancelSkip << false << upcoming << base + day << 0u << none
                                    << RingState::Upcoming << base + day << 0LL << false;

    // With the snoozed occurrence (base) already behind now, cancelling the snooze leads to the
    // next one, base + day.
    QTest::addRow("cancel a snooze whose occurrence passed")
        << Request::CancelSnooze << false << snoozed << base + 10 * minute << 0u << none << RingState::Upcoming
        << base + day << 0LL << false;
    // A snooze made ahead of an occurrence, once cancelled, gives that occurrence back as an
    // ordinary upcoming trigger.
    QTest::addRow("cancel a snooze ahead of time")
        << Request::CancelSnooze << false << record(RingState::Snoozed, base + day, base + day + 15 * minute, 1)
        << base + day + 15 * minute << 0u << none << RingState::Upcoming << base + day << 0LL << false;
    // A one-time alarm has nothing after its snoozed ring, so cancelling the snooze ends it as
    // Dismissed with `never`.
    QTest::addRow("cancel the snooze of a one-time alarm: ends")
        << Request::CancelSnooze << true << snoozed << base + 10 * minute << 0u << none << RingState::Dismissed
        << never << 0LL << false;
    QTest::addRow("cancel a snooze that is none") << Request::CancelSnooze << false << ringing << base + day << 0u
                                                  << notRinging << RingState::Ringing << 0LL << 0LL << false;
}

// Every request here sees the same instant, base + 2 minutes, which is the time the tables use
// when they work out their expected triggers.
void TestRingStates::requests()
{
    QFETCH(Request, request);
    QFETCH(bool, singleShot);
    QFETCH(RingRecord, before);
    QFETCH(qint64, trigger);
    QFETCH(quint32, minutes);
    QFETCH(QString, error);
    QFETCH(RingState, state);
    QFETCH(qint64, next);
    QFETCH(qint64, skip);
    QFETCH(bool, stop);

    const RingStates states;
    const RingSubject subject = daily(singleShot);
    const qint64 now = base + 2 * minute;
    RingStep step;
    // `ok` starts true because `cancelSkip` returns its step directly and has no failure path.
    QueueError failure;
    bool ok = true;
    switch (request) {
    case Request::Snooze:
        ok = states.snooze(before, subject, trigger, minutes, now, &step, &failure);
        break;
    case Request::Dismiss:
        ok = states.dismiss(before, subject, trigger, now, &step, &failure);
        break;
    case Request::Skip:
        ok = states.skip(before, subject, trigger, now, &step, &failure);
        break;
    case Request::CancelSkip:
        step = states.cancelSkip(before, subject, trigger, now);
        break;
    case Request::CancelSnooze:
        ok = states.cancelSnooze(before, subject, now, &step, &failure);
        break;
    }
    // On an expected error only the error name and the presence of a message are checked; the step
    // is not looked at.
    if (!error.isEmpty()) {
        QVERIFY(!ok);
        QCOMPARE(failure.name, error);
        QVERIFY(!failure.message.isEmpty());
        return;
    }
    QVERIFY2(ok, qPrintable(failure.message));
    QCOMPARE(step.ring.state, state);
    QCOMPARE(step.trigger, next);
    QCOMPARE(step.ring.skip, skip);
    QCOMPARE(step.stopApplication, stop);
    if (state == RingState::Snoozed) {
        QCOMPARE(step.ring.until, next);
        const bool snoozedNow = request == Request::Snooze;
        // A snooze from Upcoming starts the count at 1; otherwise the count grows by one only for
        // a Snooze request, so Dismiss and Skip keep it.
        QCOMPARE(step.ring.snoozes, before.state == RingState::Upcoming ? 1u : before.snoozes + (snoozedNow ? 1 : 0));
    } else {
        QCOMPARE(step.ring.until, 0);
    }
    // `rangAt` is cleared by every request in the table.
    QCOMPARE(step.ring.rangAt, 0);
}

void TestRingStates::cancelSkipAfterDismissAhead()
{
    // The evening before: tomorrow's ring is snoozed ahead, the day after
    // skipped, tomorrow's dismissed. Cancelling the skip brings back the
    // skipped day, not the dismissed one.
    const RingStates states;
    // The sequence chains steps: each call gets the previous record and trigger, which is the
    // order the daemon would apply them in.
    const RingSubject subject = daily();
    // Twelve hours before `base`, so the `base` occurrence is still ahead at every step.
    const qint64 now = base - 12 * 60 * minute;
    RingStep step;
    QueueError failure;
    // A snooze of the coming occurrence (trigger base) for 15 minutes, done ahead of time.
    QVERIFY(states.snooze(RingRecord(), subject, base, 15, now, &step, &failure));
    // With `base` held by the snooze, the skip falls on base + day.
    QVERIFY(states.skip(step.ring, subject, step.trigger, now, &step, &failure));
    QVERIFY(states.dismiss(step.ring, subject, step.trigger, now, &step, &failure));
    // After the dismissal the record holds `base` dismissed and base + day skipped, so base + 2 *
    // day is the first free occurrence.
    QCOMPARE(step.trigger, base + 2 * day);
    step = states.cancelSkip(step.ring, subject, step.trigger, now);
    QCOMPARE(step.ring.skip, 0);
    // The skip is cleared, base + day comes back, and `base` stays dismissed.
    QCOMPARE(step.trigger, base + day);
}

// `resumed` settles a record after the daemon was not running: `handledUntil` is the last instant
// already dealt with, and `now` is when it runs again.
void TestRingStates::resumed_data()
{
    QTest::addColumn<bool>("singleShot");
    QTest::addColumn<RingRecord>("before");
    QTest::addColumn<qint64>("handledUntil");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<RingState>("state");
    QTest::addColumn<qint64>("due");
    QTest::addColumn<qint64>("next");

    const RingRecord upcoming;
    // Grace is 30 minutes.
    QTest::addRow("nothing came due") << false << upcoming << base - 2 * minute << base - minute
                                      << RingState::Upcoming << 0LL << base;
    // An occurrence 29 minutes late with a 30-minute grace keeps Upcoming and keeps `base` as its
    // trigger, which already lies in the past.
    QTest::addRow("29 minutes late: rings late") << false << upcoming << base - 2 * minute << base + 29 * minute
                                                 << RingState::Upcoming << 0LL << base;
    // At exactly 30 minutes the ring is Missed, so the grace bound excludes its own end; `due`
    // holds the missed occurrence.
    QTest::addRow("30 minutes late: missed") << false << upcoming << base - 2 * minute << base + 30 * minute
                                             << RingState::Missed << base << base + day;
    // Of the three days that passed, only base + 2 * day, the latest, can still ring late; the
    // earlier ones are not rung.
    QTest::addRow("down three days: the latest counts, late") << false << upcoming << base - day + minute
                                                              << base + 2 * day + 5 * minute << RingState::Upcoming
                                                              << 0LL << base + 2 * day;
    QTest::addRow("down three days: the latest counts, missed") << false << upcoming << base - day + minute
                                                                << base + 2 * day + 31 * minute << RingState::Missed
                                                                << base + 2 * day << base + 3 * day;
    // A one-time alarm rings late the same way.
    QTest::addRow("one-time, late") << true << upcoming << base - minute << base + 10 * minute << RingState::Upcoming
                                    << 0LL << base;
    // A one-time alarm that was missed has nothing after it, so the next trigger is `never`.
    QTest::addRow("one-time, missed: ends") << true << upcoming << base - minute << base + 2 * day
                                            << RingState::Missed << base << Schedule::never;
    // `handledUntil` lies past `base`, so that occurrence counts as handled, and the next trigger
    // is the following day.
    QTest::addRow("handled after it: rang before the stop") << false << upcoming << base + minute << base + 2 * minute
                                                            << RingState::Upcoming << 0LL << base + day;
    // The snooze ended at base + 10 minutes while the daemon was down; 10 minutes late is within
    // the grace, so the record stays Snoozed with its past `until` as the trigger.
    QTest::addRow("snoozed, due while down, late")
        << false << record(RingState::Snoozed, base, base + 10 * minute, 1) << base + 5 * minute << base + 20 * minute
        << RingState::Snoozed << base << base + 10 * minute;
    // Too late for the snooze: it becomes Missed on its own occurrence (`base`), and the next
    // trigger comes after now, at base + 3 * day.
    QTest::addRow("snoozed, due while down, missed")
        << false << record(RingState::Snoozed, base, base + 10 * minute, 1) << base + 5 * minute << base + 2 * day
        << RingState::Missed << base << base + 3 * day;
    QTest::addRow("snoozed, still ahead") << false << record(RingState::Snoozed, base, base + 10 * minute, 1)
                                          << base + 5 * minute << base + 6 * minute << RingState::Snoozed << base
                                          << base + 10 * minute;
    // The skipped occurrence passed while the daemon was down, yet 40 minutes late does not make
    // it missed.
    QTest::addRow("skipped occurrence passed while down: not missed")
        << false << record(RingState::Upcoming, 0, 0, 0, 0, base) << base - minute << base + 40 * minute
        << RingState::Upcoming << 0LL << base + day;
    // Snoozed ahead of time, then dismissed: that occurrence stays dismissed.
    const RingRecord dismissedAhead = record(RingState::Dismissed, base + day, 0, 1);
    // The dismissed base + day is jumped over, so the next trigger is base + 2 * day.
    QTest::addRow("dismissed ahead, still ahead") << false << dismissedAhead << base + minute << base + 2 * minute
                                                  << RingState::Dismissed << base + day << base + 2 * day;
    // base + day passed while the daemon was down, but it was already dismissed, so it neither
    // rings late nor counts as missed.
    QTest::addRow("dismissed ahead, its time passed while down: not rung late")
        << false << dismissedAhead << base + minute << base + day + 5 * minute << RingState::Dismissed << base + day
        << base + 2 * day;
    // base + 2 * day is 40 minutes past, beyond the grace, and it was not dismissed, so it counts
    // as missed.
    QTest::addRow("dismissed ahead, a later one passed while down: missed")
        << false << dismissedAhead << base + minute << base + 2 * day + 40 * minute << RingState::Missed
        << base + 2 * day << base + 3 * day;
}

void TestRingStates::resumed()
{
    QFETCH(bool, singleShot);
    QFETCH(RingRecord, before);
    QFETCH(qint64, handledUntil);
    QFETCH(qint64, now);
    QFETCH(RingState, state);
    QFETCH(qint64, due);
    QFETCH(qint64, next);

    RingSettings settings;
    settings.graceMinutes = 30;
    const RingStates states(settings);
    // The grace is set explicitly, so the rows do not depend on the default in RingSettings.
    const RingStep step = states.resumed(before, daily(singleShot), handledUntil, now);
    QCOMPARE(step.ring.state, state);
    QCOMPARE(step.ring.due, due);
    QCOMPARE(step.trigger, next);
    QVERIFY(!step.stopApplication);
    // Nothing that rings late is dropped: its trigger lies in the past, so
    // the queue rings it at once; a missed one keeps its occurrence.
    if (state == RingState::Missed)
        QVERIFY(step.ring.due <= now && now - step.ring.due >= 30 * minute);
}

void TestRingStates::triggerOfFollowsSnoozeAndSkip()
{
    const RingSubject subject = daily();
    // An empty record at base - minute gives `base`.
    QCOMPARE(RingStates::triggerOf(RingRecord(), subject, base - minute), base);
    // A skip on `base` makes the trigger base + day.
    QCOMPARE(RingStates::triggerOf(record(RingState::Upcoming, 0, 0, 0, 0, base), subject, base - minute), base + day);
    // A snoozed record always triggers at its `until`.
    QCOMPARE(RingStates::triggerOf(record(RingState::Snoozed, base, base + 600, 1), subject, base + 60), base + 600);
    // A dismissed occurrence that has passed gives the one after now.
    QCOMPARE(RingStates::triggerOf(record(RingState::Dismissed, base), subject, base + 60), base + day);
    // A dismissal ahead of time, for base + day, is itself jumped over, so the trigger is base + 2
    // * day.
    QCOMPARE(RingStates::triggerOf(record(RingState::Dismissed, base + day, 0, 1), subject, base + 60),
             base + 2 * day);
}

void TestRingStates::rezonedKeepsDismissedAhead()
{
    // Dismissed ahead in the old zone; the new one lies an hour further
    // west, where the same wall times come an hour later.
    constexpr qint64 shift = 3600;
    // Only `repeating` and the schedule are set here; the other subject fields keep their
    // defaults.
    RingSubject subject;
    subject.repeating = true;
    subject.nextOccurrence = [](qint64 after) {
        const qint64 first = base + shift;
        // The same fixed-day stepping as in `daily`, starting one hour later.
        return after < first ? first : first + ((after - first) / day + 1) * day;
    };
    const RingRecord before = record(RingState::Dismissed, base + day, 0, 1);
    // `rezoned` gets a mapping from old instants to new ones and applies it to the stored
    // occurrence.
    const RingRecord after =
        RingStates::rezoned(before, subject, [](qint64 old) { return old + shift; }, base + minute);
    QCOMPARE(after.state, RingState::Dismissed);
    // The dismissal stays attached to the same occurrence, now an hour later, and is not dropped
    // or moved to another day.
    QCOMPARE(after.due, base + day + shift);
    // In the new zone the dismissed occurrence is still jumped over.
    QCOMPARE(RingStates::triggerOf(after, subject, base + minute), base + 2 * day + shift);
}

void TestRingStates::deadlines()
{
    // A deadline is `rangAt` plus the ring length, for records that are Ringing.
    RingSettings settings;
    settings.ringMinutes = 5;
    RingStates states(settings);
    QCOMPARE(states.nextDeadline(), Schedule::never);
    const RingRecord first = record(RingState::Ringing, base, 0, 0, 0, 0, base);
    const RingRecord second = record(RingState::Ringing, base, 0, 0, 0, 0, base + 2 * minute);
    // The ids are tracked out of order, so the results below do not depend on the order of
    // tracking.
    states.track(7, second);
    states.track(3, first);
    // A Snoozed record is tracked but gives no deadline; the earliest stays that of id 3, base + 5
    // minutes.
    states.track(9, record(RingState::Snoozed, base, base + 600));
    QCOMPARE(states.nextDeadline(), base + 5 * minute);
    // One second before the deadline nothing is unanswered, so the deadline itself is inclusive.
    QCOMPARE(states.unansweredAt(base + 5 * minute - 1), QList<quint32>());
    QCOMPARE(states.unansweredAt(base + 5 * minute), QList<quint32>({3}));
    // By base + 7 minutes id 7 (rangAt base + 2 minutes) has reached its deadline as well.
    QCOMPARE(states.unansweredAt(base + 7 * minute), QList<quint32>({3, 7}));
    // A longer ring set by the person moves every deadline.
    settings.ringMinutes = 20;
    // New settings apply to records already tracked: the earliest deadline moves to base + 20
    // minutes.
    states.setSettings(settings);
    QCOMPARE(states.nextDeadline(), base + 20 * minute);
    states.untrack(3, first);
    // Without id 3, id 7 decides the deadline: base + 2 + 20 = base + 22 minutes.
    QCOMPARE(states.nextDeadline(), base + 22 * minute);
    states.untrack(7, second);
    // Only the snoozed id 9 is left, and it has no deadline, so the result is `never`.
    QCOMPARE(states.nextDeadline(), Schedule::never);
}

void TestRingStates::storedForm_data()
{
    // Stored records are JSON text; each row says whether it must be accepted.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");

    QTest::addRow("empty: upcoming") << QByteArray() << true;
    // The keys are in sorted order, the order Qt's JSON writer emits, so the text can be compared
    // exactly after writing it back.
    QTest::addRow("snoozed") << QByteArray(R"({"due":1772602200,"snoozes":2,"state":"snoozed","until":1772602800})")
                             << true;
    QTest::addRow("not JSON") << QByteArray("snoozed") << false;
    QTest::addRow("an array") << QByteArray("[1]") << false;
    QTest::addRow("unknown state") << QByteArray(R"({"state":"asleep"})") << false;
    QTest::addRow("no state") << QByteArray(R"({"due":5})") << false;
    // The `due` rows reject negative, fractional and textual values as well as one beyond the last
    // trigger, so only whole non-negative numbers within range pass.
    QTest::addRow("negative instant") << QByteArray(R"({"state":"missed","due":-5})") << false;
    QTest::addRow("fraction") << QByteArray(R"({"state":"missed","due":5.5})") << false;
    QTest::addRow("text for a number") << QByteArray(R"({"state":"missed","due":"5"})") << false;
    QTest::addRow("beyond the last trigger") << QByteArray(R"({"state":"missed","due":18446744074})") << false;
    // A count has to fit in 32 unsigned bits.
    QTest::addRow("count beyond 32 bits") << QByteArray(R"({"state":"snoozed","snoozes":4294967296})") << false;
}

void TestRingStates::storedForm()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);

    // The record starts with every field set, so the failure branch can show that a rejected text
    // leaves a default record and not leftovers.
    RingRecord read = record(RingState::Ringing, 1, 2, 3, 4, 5, 6);
    QString reason;
    // Empty text is valid and reads as the default Upcoming record, which is written back as empty
    // text.
    QCOMPARE(RingRecord::fromStored(text, &read, &reason), valid);
    if (!valid) {
        QVERIFY(!reason.isEmpty());
        QVERIFY(read == RingRecord());
        return;
    }
    // What is read is written back the same.
    QCOMPARE(read.toStored(), text);

    // Every field is nonzero, so the round trip covers fields that the short texts above leave
    // out.
    const RingRecord full = record(RingState::Missed, base, base + 600, 4, 3, base + day, base + 60);
    RingRecord back;
    QVERIFY(RingRecord::fromStored(full.toStored(), &back, &reason));
    QVERIFY(back == full);
}

void TestRingStates::busForm()
{
    // `toMap` is the form given out as a map; the record has `autoSnoozes` set to 1 here.
    const QVariantMap snoozed = record(RingState::Snoozed, base, base + 600, 2, 1, base + day).toMap();
    QCOMPARE(snoozed.value(QStringLiteral("state")).toString(), QStringLiteral("snoozed"));
    QCOMPARE(snoozed.value(QStringLiteral("due")).toLongLong(), base);
    QCOMPARE(snoozed.value(QStringLiteral("until")).toLongLong(), base + 600);
    // Counts keep the unsigned 32-bit type and instants the 64-bit type, so a reader of the map
    // receives fixed types.
    QCOMPARE(snoozed.value(QStringLiteral("snoozes")).userType(), int(QMetaType::UInt));
    QCOMPARE(snoozed.value(QStringLiteral("snoozes")).toUInt(), 2u);
    QCOMPARE(snoozed.value(QStringLiteral("skip")).toLongLong(), base + day);
    QCOMPARE(snoozed.value(QStringLiteral("due")).userType(), int(QMetaType::LongLong));
    // Keys come in sorted order from the map; `autoSnoozes` is left out even though it is nonzero.
    QCOMPARE(snoozed.keys(), QStringList({QStringLiteral("due"), QStringLiteral("skip"), QStringLiteral("snoozes"),
                                          QStringLiteral("state"), QStringLiteral("until")}));
    // "until" only while snoozed.
    QCOMPARE(record(RingState::Missed, base, base + 600).toMap().value(QStringLiteral("until")).toLongLong(), 0);
}

void TestRingStates::settings_data()
{
    // Defaults are 10 ring minutes, 3 snoozes and 30 grace minutes; a rejected change must leave
    // all of them as they were.
    QTest::addColumn<QVariantMap>("change");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<quint32>("ringMinutes");
    QTest::addColumn<quint32>("maxSnoozes");
    QTest::addColumn<quint32>("graceMinutes");

    // Builds a one-key change, so each row names the setting it touches.
    const auto map = [](const char *key, const QVariant &value) {
        return QVariantMap{{QString::fromLatin1(key), value}};
    };
    QTest::addRow("nothing") << QVariantMap() << true << 10u << 3u << 30u;
    QTest::addRow("ring 5 minutes") << map("ring_minutes", 5u) << true << 5u << 3u << 30u;
    // Unsigned, int and qlonglong values are all accepted, and 0 is a valid cap on snoozes.
    QTest::addRow("all three") << QVariantMap{{QStringLiteral("ring_minutes"), 1},
                                              {QStringLiteral("max_snoozes"), 0},
                                              {QStringLiteral("grace_minutes"), qlonglong(120)}}
                               << true << 1u << 0u << 120u;
    // Ring length is checked at both ends: 0 and 1441 are refused while 1 and 5 are taken.
    QTest::addRow("ring 0 minutes") << map("ring_minutes", 0u) << false << 10u << 3u << 30u;
    QTest::addRow("ring a day and a minute") << map("ring_minutes", 1441u) << false << 10u << 3u << 30u;
    QTest::addRow("negative") << map("grace_minutes", -1) << false << 10u << 3u << 30u;
    QTest::addRow("a text") << map("max_snoozes", QStringLiteral("3")) << false << 10u << 3u << 30u;
    QTest::addRow("a fraction") << map("max_snoozes", 2.5) << false << 10u << 3u << 30u;
    // An unknown key makes the whole map fail, so the valid `ring_minutes` beside it is not
    // applied either.
    QTest::addRow("unknown key, nothing applied")
        << QVariantMap{{QStringLiteral("ring_minutes"), 5u}, {QStringLiteral("volume"), 5u}} << false << 10u << 3u
        << 30u;
}

void TestRingStates::settings()
{
    QFETCH(QVariantMap, change);
    QFETCH(bool, valid);
    QFETCH(quint32, ringMinutes);
    QFETCH(quint32, maxSnoozes);
    QFETCH(quint32, graceMinutes);

    RingSettings settings;
    QString reason;
    // The reason is filled exactly when the update is refused.
    QCOMPARE(settings.update(change, &reason), valid);
    QCOMPARE(reason.isEmpty(), valid);
    QCOMPARE(settings.ringMinutes, ringMinutes);
    QCOMPARE(settings.maxSnoozes, maxSnoozes);
    QCOMPARE(settings.graceMinutes, graceMinutes);
    // `toMap` has to give back what update stored, under the same keys it accepts.
    const QVariantMap back = settings.toMap();
    QCOMPARE(back.value(QStringLiteral("ring_minutes")).toUInt(), ringMinutes);
    QCOMPARE(back.value(QStringLiteral("max_snoozes")).toUInt(), maxSnoozes);
    QCOMPARE(back.value(QStringLiteral("grace_minutes")).toUInt(), graceMinutes);
}

void TestRingStates::latestDueFarAhead_data()
{
    // `every` is the spacing of the occurrences and `ahead` is how far now lies past `base`; a
    // `passedOver` of -1 is what the test expects for the two longest spans.
    QTest::addColumn<qint64>("every");
    QTest::addColumn<qint64>("ahead");
    QTest::addColumn<int>("passedOver");
    // Every occurrence before the latest one counts, the first included.
    QTest::addRow("daily, three days") << day << 3 * day + 5 * minute << 3;
    QTest::addRow("daily, 999 days") << day << 999 * day << 999;
    // A device that starts in 1970 and sets its clock from the network.
    QTest::addRow("daily, 56 years") << day << 56 * 365 * day + 7 << -1;
    // A year of minutes holds 525600 occurrences, far more than the 5000 calls allowed below, so
    // stepping one occurrence at a time cannot pass.
    QTest::addRow("every minute, a year") << minute << 365 * day + 30 << -1;
}

// However far the clock went, the occurrence that rings late is the last one
// at or before now, found in bounded work.
void TestRingStates::latestDueFarAhead()
{
    QFETCH(qint64, every);
    QFETCH(qint64, ahead);
    QFETCH(int, passedOver);
    RingSubject subject = daily();
    int asked = 0;
    // The same stepping as in `daily`, with a chosen spacing, and it counts how often it is
    // called.
    subject.nextOccurrence = [every, &asked](qint64 after) {
        ++asked;
        return after < base ? base : base + ((after - base) / every + 1) * every;
    };
    const qint64 now = base + ahead;
    RingStep step;
    // `latestDue` starts from `base` and fills `passedOver` and `firstPassedOver` in the step.
    const qint64 latest = RingStates::latestDue(record(RingState::Upcoming), subject, base, now, &step);
    // Integer division picks the last occurrence at or before now: ahead = 3 * day + 5 minutes
    // gives 3, so the result is base + 3 * day.
    QCOMPARE(latest, base + (ahead / every) * every);
    QCOMPARE(step.passedOver, passedOver);
    QCOMPARE(step.firstPassedOver, base);
    // Bounds how many times the schedule is asked, whatever the span.
    QVERIFY2(asked < 5000, qPrintable(QString::number(asked)));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRingStates)
#include "tst_kalendringstates.moc"
