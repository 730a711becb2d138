// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "eventqueue.h"

#include "schedule.h"
#include "eventstore.h"
#include "kalenddlogging.h"
#include "waketimer.h"

#include <QDateTime>
#include <QHash>
#include <QTimer>

#include <climits>
#include <ctime>

#include <unistd.h>

namespace Dravo {
namespace Kalend {

namespace {

// See onTimeOrSettingsChanged(): how far back a clock may be set for what
// rang in between to count as heard already.
constexpr qint64 rehearingWindowSecs = 12 * 3600;

QueueError makeError(const QString &name, const QString &message)
{
    return QueueError{name, message};
}

// Kept beside the events: up to when every occurrence was handled, so that
// a start knows what came due while the daemon was not running.
const char handledUntilCounter[] = "handled_until";

QString instantText(qint64 instant)
{
    return QDateTime::fromSecsSinceEpoch(instant).toString(Qt::ISODate);
}

// The event's new ring state, next trigger and "STATE": an event that has
// a trigger waits; one whose last trigger went by ringing is served.
void settle(StoredEvent &stored, const RingStep &step)
{
    const qint64 dueBefore = stored.due;
    stored.ring = step.ring;
    stored.due = step.trigger;
    if (TriggerIndex::isTrigger(step.trigger))
        stored.state = EventState::Waiting;
    else if (TriggerIndex::isTrigger(dueBefore))
        stored.state = EventState::Served;
}

// Criteria compare texts; a value that has no text form cannot match
// anything sensibly and is refused rather than silently matching nothing.
bool criterionText(const QVariant &v, QString *text)
{
    switch (v.userType()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Bool:
    case QMetaType::Double:
        *text = v.toString();
        return true;
    default:
        return false;
    }
}

} // namespace

QList<quint32> QueueChange::cookies() const
{
    QList<quint32> out;
    out.reserve(touched.size());
    for (const Touched &t : touched) {
        if (!out.contains(t.cookie))
            out.append(t.cookie);
    }
    return out;
}

namespace {

// A QTimer on the monotonic clock, precise to the millisecond.
class SystemTimer : public QueueTimer
{
public:
    SystemTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { expired(); });
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

// What is not handed in is the system's own.
std::unique_ptr<QueueClock> clockOr(std::unique_ptr<QueueClock> clock)
{
    return clock ? std::move(clock) : std::make_unique<SystemClock>();
}

// The earliest trigger on the wall clock that can wake the system; the
// pacing on a QTimer.
std::unique_ptr<QueueTimer> timerFrom(const QueueTimerFactory &timers, QueueTimer::Purpose purpose)
{
    if (timers)
        return timers(purpose);
    if (purpose == QueueTimer::Purpose::Trigger)
        return std::unique_ptr<QueueTimer>(new WakeTimer);
    return std::unique_ptr<QueueTimer>(new SystemTimer);
}

} // namespace

EventQueue::EventQueue(QueueDependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_limits(dependencies.limits)
    , m_clock(clockOr(std::move(dependencies.clock)))
    , m_timer(timerFrom(dependencies.timers, QueueTimer::Purpose::Trigger))
    , m_publisher(std::move(dependencies.publisher))
    , m_pacer(m_clock.get(), timerFrom(dependencies.timers, QueueTimer::Purpose::Publication), [this] { publish(); })
    , m_delivery(std::move(dependencies.delivery))
{
    m_timer->expired = [this] { onTimeout(); };
    if (m_delivery) {
        m_delivery->delivered = [](quint32 cookie, qint64, const QString &application) {
            qCDebug(lcKalendd, "kalendd: event %u handed to %s", cookie, qPrintable(application));
        };
        m_delivery->undelivered = [this](quint32 cookie, qint64 ringId, const QString &reason) {
            onUndelivered(cookie, ringId, reason);
        };
        m_delivery->lost = [this](quint32 cookie, qint64 ringId, const QString &application) {
            onLost(cookie, ringId, application);
        };
    }
}

EventQueue::~EventQueue() = default;

bool EventQueue::useStateFile(const QString &path, QString *error)
{
    EventMap events;
    quint32 next = 1;
    std::unique_ptr<EventStore> store = EventStore::open(path, &events, &next, error);
    if (!store)
        return false;
    // Triggers are worked out at start(); until then nothing is indexed.
    // Events kept before their owner was (and imported ones) were stored
    // through a session daemon, which only its own user reaches: they count
    // for that user.
    m_limits = RequestLimits(m_limits.limits());
    for (auto it = events.begin(); it != events.end(); ++it) {
        shareTexts(&it->event);
        if (it->owner == StoredEvent::noOwner)
            it->owner = uint(getuid());
        count(*it, 1);
    }
    // The person's ring settings; one that no longer fits its bounds
    // leaves the defaults rather than stopping the daemon.
    QVariantMap kept;
    const QVariantMap defaults = RingSettings().toMap();
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        const auto found = store->counters().constFind(it.key().toUtf8());
        if (found != store->counters().cend())
            kept.insert(it.key(), qlonglong(*found));
    }
    RingSettings settings;
    QString why;
    if (!settings.update(kept, &why))
        qCWarning(lcKalendd, "kalendd: the ring settings in %s cannot be used (%s); the defaults apply",
                  qPrintable(store->path()), qPrintable(why));
    m_rings = RingStates(settings);
    m_events = events;
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it)
        m_rings.track(it.key(), it->ring);
    m_index.clear();
    m_nextCookie = next;
    m_store = std::move(store);
    m_unsaved.clear();
    return true;
}

void EventQueue::start()
{
    onTimeOrSettingsChanged();
    resumeAfterDowntime();
}

void EventQueue::onTimeOrSettingsChanged()
{
    const qint64 now = m_clock->nowMs() / 1000;
    // A skipped occurrence and one snoozed ahead of time keep their day and
    // time of day in a new zone: their wall times as the C library has them
    // until it reads the zone again.
    QHash<qint64, struct tm> walls;
    for (const StoredEvent &stored : qAsConst(m_events)) {
        for (const qint64 instant : {stored.ring.skip, stored.ring.due}) {
            const time_t seconds = time_t(instant);
            struct tm fields = {};
            if (instant > now && !walls.contains(instant) && localtime_r(&seconds, &fields))
                walls.insert(instant, fields);
        }
    }
    // The C library caches the zone; make it read the setting again.
    tzset();
    Schedule::hostZoneChanged();
    const auto wallMoved = [&walls](qint64 old) {
        const auto found = walls.constFind(old);
        if (found == walls.cend())
            return Schedule::never;
        const struct tm &w = *found;
        const qint64 instant =
            Schedule::localInstant(w.tm_year + 1900, w.tm_mon + 1, w.tm_mday, w.tm_hour, w.tm_min, true);
        return instant == Schedule::never ? instant : instant + w.tm_sec;
    };
    QueueChange kept;
    kept.nextCookieBefore = m_nextCookie;
    for (auto it = m_events.begin(); it != m_events.end(); ++it) {
        if (!it->isWaiting())
            continue;
        const RingSubject subject = subjectOf(*it);
        const RingRecord ring = RingStates::rezoned(it->ring, subject, wallMoved, now);
        if (ring != it->ring) {
            kept.touched.append({it.key(), *it});
            it->ring = ring;
        }
        // A trigger that the clock was set past is still due: it rings
        // once, late, at the next turn (onDue), rather than being passed
        // over without a word; as the latest occurrence it went past, so
        // that the clock set back again does not ring that one twice.
        if (TriggerIndex::isTrigger(it->due) && it->due <= now) {
            if (it->ring.state != RingState::Snoozed)
                setDue(it.key(), *it, RingStates::latestDue(it->ring, subject, it->due, now, nullptr));
            continue;
        }
        // The rest follow the new clock and zone (a 7:30 alarm rings at
        // 7:30 in the new zone). A clock set back by less than half a day
        // goes over time the person has just lived through: what rang in it
        // was heard and does not ring twice. A longer step back corrects the
        // date, and the occurrences of the days it goes over ring as on any
        // day.
        const bool heard = it->lastRang > now && it->lastRang - now < rehearingWindowSecs;
        setDue(it.key(), *it, RingStates::triggerOf(it->ring, subject, heard ? it->lastRang : now));
    }
    if (!kept.touched.isEmpty()) {
        saveQuietly(kept);
        for (const QueueChange::Touched &t : qAsConst(kept.touched))
            told(t.cookie, t.before->ring, m_events[t.cookie], false);
    }
    changed();
}

bool EventQueue::parse(const QVariant &busForm, Event *event, QueueError *error) const
{
    QString reason;
    if (!Event::fromDBus(busForm, *event, &reason)) {
        *error = makeError(QueueError::invalidArgument(), QStringLiteral("Malformed event: ") + reason);
        return false;
    }
    if (event->hasTicker() && event->ticker() > Schedule::lastInstant) {
        *error = makeError(QueueError::invalidArgument(),
                           QStringLiteral("Malformed event: ticker %1 lies after %2, the last instant a trigger can be")
                               .arg(qlonglong(event->ticker()))
                               .arg(QDateTime::fromSecsSinceEpoch(Schedule::lastInstant, Qt::UTC).toString(Qt::ISODate)));
        return false;
    }
    int number = 0;
    for (const Recurrence &pattern : event->recurrences()) {
        ++number;
        if (!Schedule::canRing(pattern, &reason)) {
            *error = makeError(QueueError::invalidArgument(),
                               QStringLiteral("Malformed event: recurrence %1 can never ring: %2").arg(number).arg(reason));
            return false;
        }
    }
    return true;
}

bool EventQueue::takeCookie(quint32 *cookie, QueueError *error)
{
    if (m_nextCookie > maxCookie) {
        *error = makeError(QueueError::cookiesExhausted(), QStringLiteral("Every cookie has been handed out"));
        return false;
    }
    *cookie = m_nextCookie++;
    return true;
}

bool EventQueue::query(const QVariantMap &criteria, QList<quint32> *cookies, QueueError *error) const
{
    const QString stateKey = QStringLiteral("STATE");
    QMap<QString, QString> wanted;
    // A "STATE" criterion as a state; one that names none matches nothing.
    std::optional<EventState> wantedState;
    bool stateWanted = false;
    for (auto it = criteria.cbegin(); it != criteria.cend(); ++it) {
        QString text;
        if (!criterionText(it.value(), &text)) {
            *error = makeError(QueueError::invalidArgument(),
                               QStringLiteral("Criterion \"%1\" must be a text or a number").arg(it.key()));
            return false;
        }
        if (it.key() == stateKey) {
            stateWanted = true;
            EventState state = EventState::Waiting;
            if (stateFromName(text, &state))
                wantedState = state;
            continue;
        }
        wanted.insert(it.key(), text);
    }
    cookies->clear();
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it) {
        // The state is the daemon's, whatever a client put there.
        if (stateWanted && (!wantedState || it->state != *wantedState))
            continue;
        const QMap<QString, QString> attributes = it->event.attributes();
        bool match = true;
        for (auto w = wanted.cbegin(); match && w != wanted.cend(); ++w) {
            const auto found = attributes.constFind(w.key());
            match = found != attributes.cend() && *found == w.value();
        }
        if (match)
            cookies->append(it.key());
    }
    return true;
}

bool EventQueue::add(const QVariant &busForm, quint32 *cookie, QueueError *error, uint user)
{
    return store(busForm, nullptr, user, cookie, error);
}

bool EventQueue::replace(const QVariant &busForm, quint32 oldCookie, quint32 *cookie, QueueError *error, uint user)
{
    return store(busForm, &oldCookie, user, cookie, error);
}

bool EventQueue::store(const QVariant &busForm, const quint32 *replaced, uint user, quint32 *cookie,
                       QueueError *error)
{
    StoredEvent stored;
    stored.owner = user;
    if (!parse(busForm, &stored.event, error))
        return false;
    shareTexts(&stored.event);
    if (replaced && !m_events.contains(*replaced)) {
        *error = makeError(QueueError::unknownCookie(), QStringLiteral("No event has the cookie %1").arg(*replaced));
        return false;
    }
    bool replacesOwn = false;
    if (replaced) {
        const auto it = m_events.constFind(*replaced);
        replacesOwn = it != m_events.cend() && it->owner == user;
    }
    if (!m_limits.allows(stored.event, user, replacesOwn, error))
        return false;
    QueueChange change;
    change.nextCookieBefore = m_nextCookie;
    if (!takeCookie(cookie, error))
        return false;
    const qint64 now = m_clock->nowMs() / 1000;
    stored.due = Schedule::nextTrigger(stored.event, false, now);
    const std::optional<StoredEvent> old = replaced ? std::optional<StoredEvent>(m_events.value(*replaced))
                                                    : std::nullopt;
    if (old)
        keepRing(*old, &stored, now);
    if (replaced)
        drop(&change, *replaced);
    put(&change, *cookie, stored);
    if (!commit(change, error))
        return false;
    // The ringing of an event that went ends with it.
    if (old && old->ring.state == RingState::Ringing && m_delivery)
        m_delivery->stop(*replaced, attributesOf(*old), ringStateName(RingState::Dismissed));
    return true;
}

void EventQueue::keepRing(const StoredEvent &old, StoredEvent *replacement, qint64 now) const
{
    // A change that leaves the occurrences where they were (a new title,
    // sound or snooze length; a clock writes every change as a replacement)
    // keeps the skip and the snooze the person made; one that moves or ends
    // them starts afresh.
    const RingSubject subject = subjectOf(*replacement);
    const auto stillOccurs = [&subject](qint64 instant) {
        return instant > 0 && subject.nextOccurrence(instant - 1) == instant;
    };
    RingRecord kept;
    if (subject.repeating && stillOccurs(old.ring.skip))
        kept.skip = old.ring.skip;
    if (old.ring.state == RingState::Snoozed && stillOccurs(old.ring.due)) {
        kept.state = RingState::Snoozed;
        kept.due = old.ring.due;
        kept.until = old.ring.until;
        kept.snoozes = old.ring.snoozes;
        kept.autoSnoozes = old.ring.autoSnoozes;
    }
    if (kept == RingRecord())
        return;
    replacement->ring = kept;
    replacement->due = RingStates::triggerOf(kept, subject, now);
}

bool EventQueue::cancel(quint32 cookie, QueueError *error)
{
    if (!m_events.contains(cookie))
        return false;
    const StoredEvent old = m_events.value(cookie);
    QueueChange change;
    change.nextCookieBefore = m_nextCookie;
    drop(&change, cookie);
    if (!commit(change, error))
        return false;
    if (old.ring.state == RingState::Ringing && m_delivery)
        m_delivery->stop(cookie, attributesOf(old), ringStateName(RingState::Dismissed));
    return true;
}

bool EventQueue::attributes(quint32 cookie, QVariantMap *attributes, QueueError *error) const
{
    const auto it = m_events.constFind(cookie);
    if (it == m_events.cend()) {
        *error = makeError(QueueError::unknownCookie(), QStringLiteral("No event has the cookie %1").arg(cookie));
        return false;
    }
    *attributes = attributesOf(*it);
    return true;
}

QVariantMap EventQueue::attributesOf(const StoredEvent &stored) const
{
    QVariantMap map;
    const QMap<QString, QString> attributes = stored.event.attributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        map.insert(it.key(), it.value());
    // The state is the daemon's to tell, whatever a client put there.
    map.insert(QStringLiteral("STATE"), stateName(stored.state));
    return map;
}

void EventQueue::shareTexts(Event *event)
{
    event->shareAttributeTexts([this](const QString &text) { return m_texts.shared(text); });
}

void EventQueue::setDue(quint32 cookie, StoredEvent &stored, qint64 due)
{
    if (stored.due == due)
        return;
    m_index.remove(cookie, stored.due);
    stored.due = due;
    m_index.insert(cookie, due);
}

void EventQueue::count(const StoredEvent &stored, int delta)
{
    if (stored.owner == StoredEvent::noOwner)
        return; // nobody's to count
    m_limits.count(stored.owner, delta);
}

void EventQueue::put(QueueChange *change, quint32 cookie, const StoredEvent &stored)
{
    const auto it = m_events.find(cookie);
    if (it == m_events.end()) {
        change->touched.append({cookie, std::nullopt});
        m_events.insert(cookie, stored);
    } else {
        change->touched.append({cookie, *it});
        m_index.remove(cookie, it->due);
        m_rings.untrack(cookie, it->ring);
        count(*it, -1);
        *it = stored;
    }
    count(stored, +1);
    m_index.insert(cookie, stored.due);
    m_rings.track(cookie, stored.ring);
}

void EventQueue::drop(QueueChange *change, quint32 cookie)
{
    const auto it = m_events.find(cookie);
    if (it == m_events.end())
        return;
    change->touched.append({cookie, *it});
    m_index.remove(cookie, it->due);
    m_rings.untrack(cookie, it->ring);
    // An event that goes takes its one hand-over again with it.
    m_handedAgain.remove(cookie);
    count(*it, -1);
    m_events.erase(it);
}

void EventQueue::undo(const QueueChange &change)
{
    // Latest first, so that a cookie touched twice ends as it was before
    // the first touch.
    for (auto t = change.touched.crbegin(); t != change.touched.crend(); ++t) {
        const auto it = m_events.find(t->cookie);
        if (it != m_events.end()) {
            m_index.remove(t->cookie, it->due);
            m_rings.untrack(t->cookie, it->ring);
            count(*it, -1);
            m_events.erase(it);
        }
        if (t->before) {
            m_events.insert(t->cookie, *t->before);
            count(*t->before, +1);
            m_index.insert(t->cookie, t->before->due);
            m_rings.track(t->cookie, t->before->ring);
        }
    }
    m_nextCookie = change.nextCookieBefore;
}

int EventQueue::armedInterval() const
{
    return m_timer->isActive() ? m_timer->interval() : -1;
}

bool EventQueue::commit(const QueueChange &change, QueueError *error)
{
    QString reason;
    if (!save(change, &reason)) {
        // A change that would be lost at the next restart is refused.
        undo(change);
        *error = makeError(QueueError::stateNotSaved(),
                           QStringLiteral("Cannot save the change in %1: %2").arg(m_store->path(), reason));
        return false;
    }
    changed();
    return true;
}

// The one place where a change reaches the storage: the rows of the cookies
// it touched, with those of earlier rings that could not be saved.
bool EventQueue::save(const QueueChange &change, QString *reason)
{
    if (!m_store) {
        m_pendingCounters.clear();
        return true;
    }
    QList<quint32> cookies = change.cookies();
    for (quint32 cookie : qAsConst(m_unsaved)) {
        if (!cookies.contains(cookie))
            cookies.append(cookie);
    }
    EventStore::Counters counters = m_pendingCounters;
    counters.insert(handledUntilCounter, handledUntil());
    if (!m_store->persist(m_events, cookies, m_nextCookie, reason, counters))
        return false;
    m_unsaved.clear();
    m_pendingCounters.clear();
    return true;
}

qint64 EventQueue::handledUntil() const
{
    const qint64 now = m_clock->nowMs() / 1000;
    // A trigger the timer has not reached yet is not handled.
    const auto earliest = m_index.earliest();
    return earliest && earliest->first <= now ? earliest->first - 1 : now;
}

void EventQueue::saveQuietly(const QueueChange &change)
{
    // Ringing cannot be refused: what cannot be saved now stays in memory
    // and is written with the next change or ring.
    QString reason;
    if (save(change, &reason))
        return;
    for (quint32 cookie : change.cookies())
        m_unsaved.insert(cookie);
    qCWarning(lcKalendd, "kalendd: cannot save the events that rang in %s: %s; trying again at the next change",
             qPrintable(m_store->path()), qPrintable(reason));
}

void EventQueue::changed()
{
    arm();
    m_pacer.changed();
}

void EventQueue::publish()
{
    if (m_publisher)
        m_publisher(m_index.map());
    emit triggerMapChanged(m_index.map());
}

void EventQueue::arm()
{
    // The one timer stands for the earliest trigger and for the earliest
    // ring that goes unanswered.
    qint64 earliest = Schedule::never;
    if (const auto trigger = m_index.earliest())
        earliest = trigger->first;
    const qint64 deadline = m_rings.nextDeadline();
    if (deadline != Schedule::never && (earliest == Schedule::never || deadline < earliest))
        earliest = deadline;
    if (earliest == Schedule::never) {
        m_timer->stop();
        return;
    }
    // A far trigger is waited for in steps of the timer's range; each expiry
    // looks again.
    const qint64 waitUs = earliest * 1000000 - m_clock->nowUs();
    m_timer->startUs(qBound<qint64>(0, waitUs, qint64(INT_MAX) * 1000));
}

void EventQueue::onTimeout()
{
    const qint64 nowMs = m_clock->nowMs();
    // Everything due, earliest first; a rung event's next trigger lies after
    // now, so each rings once.
    QueueChange kept;
    kept.nextCookieBefore = m_nextCookie;
    bool rang = false;
    QList<quint32> rung;
    for (auto next = m_index.earliest(); next && next->first * 1000 <= nowMs; next = m_index.earliest()) {
        const quint32 cookie = next->second;
        StoredEvent &stored = m_events[cookie];
        const StoredEvent before = stored;
        if (onDue(cookie, stored, nowMs / 1000))
            kept.touched.append({cookie, before});
        rung.append(cookie);
        rang = true;
    }
    const int ringsBefore = kept.touched.size();
    if (handleUnanswered(nowMs / 1000, &kept))
        rang = true;
    if (rang) {
        // Handed over before the file is written: a slow or full disk never
        // makes an alarm late. Should the daemon end before the write, the
        // occurrence is still due at its next start and rings late then
        // instead of being lost.
        for (quint32 cookie : qAsConst(rung))
            deliver(cookie, m_events[cookie]);
        // A recurring event only moves on, and next triggers are not kept
        // in the file: write it only when a kept field changed.
        if (!kept.touched.isEmpty() || !m_unsaved.isEmpty())
            saveQuietly(kept);
        // Told once kept: what rang, then what went unanswered.
        for (int i = 0; i < kept.touched.size(); ++i) {
            const QueueChange::Touched &t = kept.touched.at(i);
            const StoredEvent &now = m_events[t.cookie];
            told(t.cookie, t.before->ring, now, i >= ringsBefore && t.before->ring.state == RingState::Ringing
                                                     && now.ring.state != RingState::Ringing);
        }
        changed();
    } else {
        // Early (the timer runs on another clock than the wall clock) or a
        // capped step: just wait for the rest.
        arm();
    }
}

// An event is due: it rings (a line on the daemon's log, and its
// application is handed it once the ring is kept), and moves on to its next
// trigger or is served. `stored.due` may lie well before `now` when the
// clock was set forward past it; it rings once all the same, and moves on to
// the first occurrence after now.
bool EventQueue::onDue(quint32 cookie, StoredEvent &stored, qint64 now)
{
    qCInfo(lcKalendd, "kalendd: event %u rang", cookie);
    stored.lastRang = stored.due;
    if (stored.event.hasTicker() && stored.event.ticker() > 0 && stored.due == stored.event.ticker())
        stored.tickerRung = true;
    RingStep step = m_rings.rang(stored.ring, subjectOf(stored), stored.due, now);
    // Nothing to hand it to: nobody hears it.
    if (!m_delivery)
        step = m_rings.undelivered(step.ring, step.trigger);
    apply(cookie, stored, step);
    // The ring state changes with every ring.
    return true;
}

RingSubject EventQueue::subjectOf(const StoredEvent &stored) const
{
    RingSubject subject;
    const Event *event = &stored.event;
    const bool tickerRung = stored.tickerRung;
    // An occurrence after `after`: a ticker that is not later has come,
    // rung or not (snoozed or dismissed ahead, it never rang as itself).
    subject.nextOccurrence = [event, tickerRung](qint64 after) {
        const bool tickerCame = tickerRung || (event->hasTicker() && event->ticker() <= after);
        return Schedule::nextTrigger(*event, tickerCame, after);
    };
    subject.singleShot = stored.event.flags() & Event::SingleShot;
    subject.repeating = !subject.singleShot && !stored.event.recurrences().empty();
    // The length the person chose for the alarm ("snooze", minutes), else
    // the event's own snooze in seconds. Any client may store the attribute:
    // read as the number it is, and no longer than a snooze request takes.
    bool ok = false;
    const qulonglong minutes = stored.event.attributes().value(QStringLiteral("snooze")).toULongLong(&ok);
    if (ok && minutes > 0)
        subject.snoozeMinutes = quint32(qMin(minutes, qulonglong(RingStates::maxSnoozeMinutes)));
    else if (stored.event.timeoutSnooze() >= 60)
        subject.snoozeMinutes = quint32(stored.event.timeoutSnooze() / 60);
    else if (!stored.event.buttons().empty() && stored.event.buttons().front().snooze() >= 60)
        subject.snoozeMinutes = quint32(stored.event.buttons().front().snooze() / 60);
    else
        subject.snoozeMinutes = RingStates::defaultSnoozeMinutes;
    subject.snoozeMinutes = qMin(subject.snoozeMinutes, RingStates::maxSnoozeMinutes);
    return subject;
}

void EventQueue::apply(quint32 cookie, StoredEvent &stored, const RingStep &step)
{
    m_index.remove(cookie, stored.due);
    m_rings.untrack(cookie, stored.ring);
    settle(stored, step);
    m_index.insert(cookie, stored.due);
    m_rings.track(cookie, stored.ring);
}

void EventQueue::deliver(quint32 cookie, const StoredEvent &stored)
{
    if (m_delivery && stored.ring.state == RingState::Ringing)
        m_delivery->ring(cookie, stored.ring.rangAt, attributesOf(stored), stored.ring.due);
}

void EventQueue::told(quint32 cookie, const RingRecord &before, const StoredEvent &after, bool stopApplication)
{
    if (after.ring != before)
        emit ringStateChanged(cookie, after.ring.toMap());
    if (stopApplication && m_delivery)
        m_delivery->stop(cookie, attributesOf(after), ringStateName(after.ring.state));
}

bool EventQueue::handleUnanswered(qint64 now, QueueChange *kept)
{
    const QList<quint32> unanswered = m_rings.unansweredAt(now);
    for (quint32 cookie : unanswered) {
        StoredEvent &stored = m_events[cookie];
        const StoredEvent before = stored;
        apply(cookie, stored, m_rings.unanswered(stored.ring, subjectOf(stored), stored.due, now));
        kept->touched.append({cookie, before});
        if (stored.ring.state == RingState::Snoozed)
            qCInfo(lcKalendd, "kalendd: event %u rang unanswered for %u minutes; snoozed until %s", cookie,
                   m_rings.settings().ringMinutes, qPrintable(instantText(stored.ring.until)));
        else
            qCWarning(lcKalendd, "kalendd: event %u rang unanswered after %u snoozes of its own; counted as missed",
                      cookie, before.ring.autoSnoozes);
    }
    return !unanswered.isEmpty();
}

void EventQueue::onUndelivered(quint32 cookie, qint64 ringId, const QString &reason)
{
    const auto it = m_events.find(cookie);
    if (it == m_events.end() || it->ring.state != RingState::Ringing || it->ring.rangAt != ringId) {
        // Answered some other way meanwhile (snoozed from a terminal, the
        // event gone); still worth knowing.
        qCWarning(lcKalendd, "kalendd: event %u rang, but its application did not take it: %s", cookie,
                  qPrintable(reason));
        return;
    }
    qCWarning(lcKalendd, "kalendd: event %u rang, but its application did not take it: %s; counted as missed",
              cookie, qPrintable(reason));
    const StoredEvent before = *it;
    apply(cookie, *it, m_rings.undelivered(it->ring, it->due));
    QueueChange kept;
    kept.nextCookieBefore = m_nextCookie;
    kept.touched.append({cookie, before});
    saveQuietly(kept);
    told(cookie, before.ring, *it, false);
    changed();
}

void EventQueue::onLost(quint32 cookie, qint64 ringId, const QString &application)
{
    const auto it = m_events.constFind(cookie);
    if (it == m_events.cend() || it->ring.state != RingState::Ringing || it->ring.rangAt != ringId) {
        m_handedAgain.remove(cookie);
        return;
    }
    if (m_handedAgain.value(cookie) == ringId) {
        qCWarning(lcKalendd, "kalendd: event %u rings, but %s went away again; not handed over once more, it "
                             "goes unanswered in its time",
                  cookie, qPrintable(application));
        return;
    }
    m_handedAgain.insert(cookie, ringId);
    // The same ring, with its time left: no snooze is used up.
    qCWarning(lcKalendd, "kalendd: event %u rings, but %s went away; handed to it again", cookie,
              qPrintable(application));
    deliver(cookie, *it);
}

void EventQueue::resumeAfterDowntime()
{
    if (!m_store)
        return;
    const auto found = m_store->counters().constFind(handledUntilCounter);
    if (found == m_store->counters().cend())
        return;
    const qint64 handled = *found;
    const qint64 now = m_clock->nowMs() / 1000;
    QueueChange kept;
    kept.nextCookieBefore = m_nextCookie;
    QList<quint32> ringingOn;
    for (auto it = m_events.begin(); it != m_events.end(); ++it) {
        const quint32 cookie = it.key();
        const bool wasRinging = it->ring.state == RingState::Ringing;
        if (!wasRinging && !it->isWaiting())
            continue;
        const RingStep step = m_rings.resumed(it->ring, subjectOf(*it), handled, now);
        if (wasRinging && step.ring.state == RingState::Ringing) {
            // It rang when the daemon stopped: the application hears it
            // again until it goes unanswered, as it would have.
            ringingOn.append(cookie);
            continue;
        }
        if (step.ring == it->ring && step.trigger == it->due)
            continue;
        const StoredEvent before = *it;
        apply(cookie, *it, step);
        kept.touched.append({cookie, before});
        if (wasRinging)
            qCWarning(lcKalendd, "kalendd: event %u rang at %s and went unanswered while the daemon was not "
                                 "running; counted as missed",
                      cookie, qPrintable(instantText(before.ring.due)));
        if (step.passedOver == 1)
            qCWarning(lcKalendd, "kalendd: event %u came due at %s too while the daemon was not running; counted "
                                 "as missed",
                      cookie, qPrintable(instantText(step.firstPassedOver)));
        else if (step.passedOver < 0)
            qCWarning(lcKalendd, "kalendd: event %u came due many more times from %s while the daemon was not "
                                 "running; counted as missed",
                      cookie, qPrintable(instantText(step.firstPassedOver)));
        else if (step.passedOver > 1)
            qCWarning(lcKalendd, "kalendd: event %u came due %d more times from %s while the daemon was not "
                                 "running; counted as missed",
                      cookie, step.passedOver, qPrintable(instantText(step.firstPassedOver)));
        if (it->ring.state == RingState::Missed && it->ring.due != before.ring.due)
            qCWarning(lcKalendd, "kalendd: event %u came due at %s while the daemon was not running, more than %u "
                                 "minutes ago; counted as missed",
                      cookie, qPrintable(instantText(it->ring.due)), m_rings.settings().graceMinutes);
        else if (TriggerIndex::isTrigger(it->due) && it->due <= now)
            qCInfo(lcKalendd, "kalendd: event %u came due at %s while the daemon was not running; it rings late",
                   cookie, qPrintable(instantText(it->due)));
    }
    if (!kept.touched.isEmpty()) {
        saveQuietly(kept);
        for (const QueueChange::Touched &t : qAsConst(kept.touched))
            told(t.cookie, t.before->ring, m_events[t.cookie], false);
        changed();
    }
    for (quint32 cookie : qAsConst(ringingOn)) {
        if (m_rings.unansweredAt(now).contains(cookie))
            continue; // goes unanswered at once instead
        deliver(cookie, m_events[cookie]);
    }
}

bool EventQueue::request(quint32 cookie, const RingRequest &decide, QueueError *error)
{
    const auto it = m_events.constFind(cookie);
    if (it == m_events.cend()) {
        *error = makeError(noSuchEventError(), QStringLiteral("No event has the cookie %1").arg(cookie));
        return false;
    }
    RingStep step;
    if (!decide(it->ring, subjectOf(*it), it->due, m_clock->nowMs() / 1000, &step, error))
        return false;
    const StoredEvent before = *it;
    StoredEvent updated = *it;
    settle(updated, step);
    QueueChange change;
    change.nextCookieBefore = m_nextCookie;
    put(&change, cookie, updated);
    if (!commit(change, error))
        return false;
    told(cookie, before.ring, m_events[cookie], step.stopApplication);
    return true;
}

bool EventQueue::snooze(quint32 cookie, quint32 minutes, qint64 *until, QueueError *error)
{
    const bool done = request(
        cookie,
        [this, minutes](const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now,
                        RingStep *step, QueueError *failure) {
            return m_rings.snooze(ring, subject, trigger, minutes, now, step, failure);
        },
        error);
    if (done)
        *until = m_events[cookie].ring.until;
    return done;
}

bool EventQueue::dismiss(quint32 cookie, QueueError *error)
{
    return request(
        cookie,
        [this](const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now, RingStep *step,
               QueueError *failure) { return m_rings.dismiss(ring, subject, trigger, now, step, failure); },
        error);
}

bool EventQueue::skip(quint32 cookie, qint64 *skipped, QueueError *error)
{
    const bool done = request(
        cookie,
        [this](const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now, RingStep *step,
               QueueError *failure) { return m_rings.skip(ring, subject, trigger, now, step, failure); },
        error);
    if (done)
        *skipped = m_events[cookie].ring.skip;
    return done;
}

bool EventQueue::cancelSkip(quint32 cookie, QueueError *error)
{
    return request(
        cookie,
        [this](const RingRecord &ring, const RingSubject &subject, qint64 trigger, qint64 now, RingStep *step,
               QueueError *) {
            *step = m_rings.cancelSkip(ring, subject, trigger, now);
            return true;
        },
        error);
}

bool EventQueue::cancelSnooze(quint32 cookie, QueueError *error)
{
    return request(
        cookie,
        [this](const RingRecord &ring, const RingSubject &subject, qint64, qint64 now, RingStep *step,
               QueueError *failure) { return m_rings.cancelSnooze(ring, subject, now, step, failure); },
        error);
}

bool EventQueue::ringState(quint32 cookie, QVariantMap *state, QueueError *error) const
{
    const auto it = m_events.constFind(cookie);
    if (it == m_events.cend()) {
        *error = makeError(noSuchEventError(), QStringLiteral("No event has the cookie %1").arg(cookie));
        return false;
    }
    *state = it->ring.toMap();
    return true;
}

QVariantMap EventQueue::ringStates() const
{
    QVariantMap states;
    for (auto it = m_events.cbegin(); it != m_events.cend(); ++it)
        states.insert(QString::number(it.key()), it->ring.toMap());
    return states;
}

bool EventQueue::setRingSettings(const QVariantMap &settings, QueueError *error)
{
    RingSettings updated = m_rings.settings();
    QString why;
    if (!updated.update(settings, &why)) {
        *error = makeError(QueueError::invalidArgument(), why);
        return false;
    }
    const RingSettings before = m_rings.settings();
    const QVariantMap values = updated.toMap();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_pendingCounters.insert(it.key().toUtf8(), it.value().toLongLong());
    m_rings.setSettings(updated);
    QueueChange change;
    change.nextCookieBefore = m_nextCookie;
    QString reason;
    if (!save(change, &reason)) {
        m_rings.setSettings(before);
        m_pendingCounters.clear();
        *error = makeError(QueueError::stateNotSaved(),
                           QStringLiteral("Cannot save the ring settings in %1: %2").arg(m_store->path(), reason));
        return false;
    }
    // A longer or shorter ring moves the deadline of what rings now.
    arm();
    return true;
}

} // namespace Kalend
} // namespace Dravo
