// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "eventqueue.h"

#include "schedule.h"
#include "eventstore.h"
#include "kalenddlogging.h"
#include "waketimer.h"

#include <QDateTime>
#include <QTimer>

#include <climits>
#include <ctime>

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
{
    m_timer->expired = [this] { onTimeout(); };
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
    for (auto it = events.begin(); it != events.end(); ++it)
        shareTexts(&it->event);
    m_events = events;
    m_index.clear();
    m_nextCookie = next;
    m_store = std::move(store);
    m_unsaved.clear();
    return true;
}

void EventQueue::start()
{
    onTimeOrSettingsChanged();
}

void EventQueue::onTimeOrSettingsChanged()
{
    // The C library caches the zone; make it read the setting again.
    tzset();
    Schedule::hostZoneChanged();
    const qint64 now = m_clock->nowMs() / 1000;
    for (auto it = m_events.begin(); it != m_events.end(); ++it) {
        if (!it->isWaiting())
            continue;
        // A trigger that the clock was set past is still due: it rings
        // once, late, at the next turn (onDue), rather than being passed
        // over without a word.
        if (TriggerIndex::isTrigger(it->due) && it->due <= now)
            continue;
        // The rest follow the new clock and zone (a 7:30 alarm rings at
        // 7:30 in the new zone). A clock set back by less than half a day
        // goes over time the person has just lived through: what rang in it
        // was heard and does not ring twice. A longer step back corrects the
        // date, and the occurrences of the days it goes over ring as on any
        // day.
        const bool heard = it->lastRang > now && it->lastRang - now < rehearingWindowSecs;
        setDue(it.key(), *it, Schedule::nextTrigger(it->event, it->tickerRung, heard ? it->lastRang : now));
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
    stored.due = Schedule::nextTrigger(stored.event, false, m_clock->nowMs() / 1000);
    if (replaced)
        drop(&change, *replaced);
    put(&change, *cookie, stored);
    return commit(change, error);
}

bool EventQueue::cancel(quint32 cookie, QueueError *error)
{
    if (!m_events.contains(cookie))
        return false;
    QueueChange change;
    change.nextCookieBefore = m_nextCookie;
    drop(&change, cookie);
    return commit(change, error);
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
        return; // loaded at start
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
        count(*it, -1);
        *it = stored;
    }
    count(stored, +1);
    m_index.insert(cookie, stored.due);
}

void EventQueue::drop(QueueChange *change, quint32 cookie)
{
    const auto it = m_events.find(cookie);
    if (it == m_events.end())
        return;
    change->touched.append({cookie, *it});
    m_index.remove(cookie, it->due);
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
            count(*it, -1);
            m_events.erase(it);
        }
        if (t->before) {
            m_events.insert(t->cookie, *t->before);
            count(*t->before, +1);
            m_index.insert(t->cookie, t->before->due);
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
    if (!m_store)
        return true;
    QList<quint32> cookies = change.cookies();
    for (quint32 cookie : qAsConst(m_unsaved)) {
        if (!cookies.contains(cookie))
            cookies.append(cookie);
    }
    if (!m_store->persist(m_events, cookies, m_nextCookie, reason))
        return false;
    m_unsaved.clear();
    return true;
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
    const auto earliest = m_index.earliest();
    if (!earliest) {
        m_timer->stop();
        return;
    }
    // A far trigger is waited for in steps of the timer's range; each expiry
    // looks again.
    const qint64 wait = earliest->first * 1000 - m_clock->nowMs();
    m_timer->start(int(qBound<qint64>(0, wait, INT_MAX)));
}

void EventQueue::onTimeout()
{
    const qint64 nowMs = m_clock->nowMs();
    // Everything due, earliest first; a rung event's next trigger lies after
    // now, so each rings once.
    QueueChange kept;
    kept.nextCookieBefore = m_nextCookie;
    bool rang = false;
    for (auto next = m_index.earliest(); next && next->first * 1000 <= nowMs; next = m_index.earliest()) {
        const quint32 cookie = next->second;
        StoredEvent &stored = m_events[cookie];
        const StoredEvent before = stored;
        if (onDue(cookie, stored, nowMs / 1000))
            kept.touched.append({cookie, before});
        rang = true;
    }
    if (rang) {
        // A recurring event only moves on, and next triggers are not kept
        // in the file: write it only when a kept field changed.
        if (!kept.touched.isEmpty() || !m_unsaved.isEmpty())
            saveQuietly(kept);
        changed();
    } else {
        // Early (the timer runs on another clock than the wall clock) or a
        // capped step: just wait for the rest.
        arm();
    }
}

// An event is due: today it rings by a line on the daemon's log, and moves
// on to its next trigger or is served. `stored.due` may lie well before
// `now` when the clock was set forward past it; it rings once all the same,
// and moves on to the first occurrence after now.
bool EventQueue::onDue(quint32 cookie, StoredEvent &stored, qint64 now)
{
    const bool tickerRungBefore = stored.tickerRung;
    const EventState stateBefore = stored.state;
    qCInfo(lcKalendd, "kalendd: event %u rang", cookie);
    stored.lastRang = stored.due;
    if (stored.event.hasTicker() && stored.event.ticker() > 0 && stored.due == stored.event.ticker())
        stored.tickerRung = true;
    const qint64 next = (stored.event.flags() & Event::SingleShot)
        ? Schedule::never
        : Schedule::nextTrigger(stored.event, stored.tickerRung, qMax(stored.due, now));
    setDue(cookie, stored, next);
    if (next == Schedule::never)
        stored.state = EventState::Served;
    return stored.tickerRung != tickerRungBefore || stored.state != stateBefore;
}

} // namespace Kalend
} // namespace Dravo
