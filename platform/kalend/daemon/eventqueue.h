// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_EVENTQUEUE_H
#define KALEND_EVENTQUEUE_H

#include "eventstore.h"
#include "publicationpacer.h"
#include "queueclock.h"
#include "queueerror.h"
#include "queuetimer.h"
#include "requestlimits.h"
#include "ringdelivery.h"
#include "ringstates.h"
#include "storedevent.h"
#include "stringpool.h"
#include "triggerindex.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace Dravo {
namespace Kalend {


// What the queue works with, handed in at once: each left empty gets the
// system's own (the wall clock, QTimers and the wake-up timer, no publisher
// besides the signal, the default limits). The store is opened by
// useStateFile(), which can fail and says why.
struct QueueDependencies
{
    std::unique_ptr<QueueClock> clock;
    QueueTimerFactory timers;
    // Called with the trigger map whenever it is published, besides
    // triggerMapChanged().
    std::function<void(const QVariantMap &)> publisher;
    QueueLimits limits;
    // Hands ringing events to their applications; without one nothing is
    // handed over and every ring counts as missed at once.
    std::unique_ptr<RingDelivery> delivery;
};

// What one change touched, enough to undo it when it cannot be kept: each
// cookie with the event it had before (none when the cookie was new), in the
// order touched, and the next cookie before the change.
struct QueueChange
{
    struct Touched
    {
        quint32 cookie;
        std::optional<StoredEvent> before;
    };

    QVector<Touched> touched;
    quint32 nextCookieBefore = 1;

    // The cookies the change added, replaced or removed, each once.
    QList<quint32> cookies() const;
};

// The daemon's events: stores them, keeps each one's next trigger, hands
// each to onDue() when it is due and has the trigger map published. One
// single-shot timer stands for the earliest trigger and is re-armed after
// every change, so nothing polls. Requests fail as a whole: on an error
// nothing changes. A change costs the same however many events are stored:
// the trigger index and the trigger map are updated for what it touched,
// and only that is undone when it cannot be kept.
//
// Its rooms: TriggerIndex (the next triggers, earliest first and as the
// published map), PublicationPacer (when the map goes out), RequestLimits
// (the caps on what a client stores), EventStore (the events across
// restarts).
class EventQueue : public QObject
{
    Q_OBJECT
public:
    static QString invalidArgumentError() { return QueueError::invalidArgument(); }
    static QString unknownCookieError() { return QueueError::unknownCookie(); }
    static QString cookiesExhaustedError() { return QueueError::cookiesExhausted(); }
    static QString stateNotSavedError() { return QueueError::stateNotSaved(); }
    static QString eventTooLargeError() { return QueueError::eventTooLarge(); }
    static QString tooManyPatternsError() { return QueueError::tooManyPatterns(); }
    static QString tooManyEventsError() { return QueueError::tooManyEvents(); }

    explicit EventQueue(QueueDependencies dependencies = {}, QObject *parent = nullptr);
    ~EventQueue() override;

    // Keeps the events in that file from now on, loading what it holds.
    // Call before start(); on failure the file is left alone.
    bool useStateFile(const QString &path, QString *error);
    // The store in use, or null when the events are kept in memory only.
    const EventStore *store() const { return m_store.get(); }

    // Works out every trigger, publishes the map and arms the timer.
    void start();

    const QueueLimits &limits() const { return m_limits.limits(); }
    // Events stored by that user, those loaded at start included.
    int eventsOf(uint user) const { return m_limits.eventsOf(user); }

    bool query(const QVariantMap &criteria, QList<quint32> *cookies, QueueError *error) const;
    // `user` is the caller's uid; changes made in process count for
    // localUser, which has a cap like any other user.
    static constexpr uint localUser = uint(-2);
    bool add(const QVariant &busForm, quint32 *cookie, QueueError *error, uint user = localUser);
    bool replace(const QVariant &busForm, quint32 oldCookie, quint32 *cookie, QueueError *error,
                 uint user = localUser);
    // False (and no error) when no event has that cookie.
    bool cancel(quint32 cookie, QueueError *error);
    bool attributes(quint32 cookie, QVariantMap *attributes, QueueError *error) const;

    // Cookie in base 10 -> next trigger in nanoseconds since the epoch, for
    // every event that has a next trigger.
    QVariantMap triggerMap() const { return m_index.map(); }
    // True from a change until its trigger map is published (see
    // PublicationPacer for when that is).
    bool publicationPending() const { return m_pacer.isPending(); }
    // Milliseconds until the timer expires, -1 when it is not armed.
    int armedInterval() const;
    const EventMap &events() const { return m_events; }

    // The wall clock was set, the system resumed or the time zone changed.
    void onTimeOrSettingsChanged();

    // What the person does with a ringing event (see RingStates); each
    // fails as a whole, with org.dravo.kalend.Error.NoSuchEvent for a
    // cookie no event has.
    static QString noSuchEventError() { return QStringLiteral("org.dravo.kalend.Error.NoSuchEvent"); }
    bool snooze(quint32 cookie, quint32 minutes, qint64 *until, QueueError *error);
    bool dismiss(quint32 cookie, QueueError *error);
    bool skip(quint32 cookie, qint64 *skipped, QueueError *error);
    bool cancelSkip(quint32 cookie, QueueError *error);
    bool cancelSnooze(quint32 cookie, QueueError *error);
    bool ringState(quint32 cookie, QVariantMap *state, QueueError *error) const;
    // Every event's ring state, keyed by its cookie in base 10.
    QVariantMap ringStates() const;
    const RingSettings &ringSettings() const { return m_rings.settings(); }
    bool setRingSettings(const QVariantMap &settings, QueueError *error);

signals:
    // The trigger map after one or more changes.
    void triggerMapChanged(const QVariantMap &map);
    // An event's ring state changed (the bus form of RingRecord).
    void ringStateChanged(quint32 cookie, const QVariantMap &state);

private:
    void onTimeout();
    // The one place where an event that is due is handled. True when a
    // field that the store keeps has changed.
    bool onDue(quint32 cookie, StoredEvent &stored, qint64 now);
    void publish();
    // Adds the event, in place of `replaced` when that is given.
    bool store(const QVariant &busForm, const quint32 *replaced, uint user, quint32 *cookie, QueueError *error);
    void count(const StoredEvent &stored, int delta);
    void changed();
    // Keeps the change, or undoes it and says why when it cannot be saved.
    bool commit(const QueueChange &change, QueueError *error);
    bool save(const QueueChange &change, QString *reason);
    void undo(const QueueChange &change);
    // Every change of m_events goes through these two, which keep the
    // trigger index and map in step and record the previous value.
    void put(QueueChange *change, quint32 cookie, const StoredEvent &stored);
    void drop(QueueChange *change, quint32 cookie);
    void setDue(quint32 cookie, StoredEvent &stored, qint64 due);
    bool takeCookie(quint32 *cookie, QueueError *error);
    bool parse(const QVariant &busForm, Event *event, QueueError *error) const;
    void arm();
    void saveQuietly(const QueueChange &change);
    // Ringing: what RingStates needs of an event, a step applied to it,
    // and a request of the person made into one kept change.
    RingSubject subjectOf(const StoredEvent &stored) const;
    // A replaced event's skip and snooze, carried to its replacement when
    // they still apply to it.
    void keepRing(const StoredEvent &old, StoredEvent *replacement, qint64 now) const;
    void apply(quint32 cookie, StoredEvent &stored, const RingStep &step);
    using RingRequest = std::function<bool(const RingRecord &, const RingSubject &, qint64 trigger, qint64 now,
                                           RingStep *, QueueError *)>;
    bool request(quint32 cookie, const RingRequest &decide, QueueError *error);
    void deliver(quint32 cookie, const StoredEvent &stored);
    void told(quint32 cookie, const RingRecord &before, const StoredEvent &after, bool stopApplication);
    void onUndelivered(quint32 cookie, qint64 ringId, const QString &reason);
    // The application that took a ring went away while it rang.
    void onLost(quint32 cookie, qint64 ringId, const QString &application);
    // Rings nobody answered in time snooze by themselves or count as missed.
    bool handleUnanswered(qint64 now, QueueChange *kept);
    // At start: what came due while the daemon was not running.
    void resumeAfterDowntime();
    // Up to when every occurrence has been handled, kept with each change.
    qint64 handledUntil() const;
    QVariantMap attributesOf(const StoredEvent &stored) const;
    void shareTexts(Event *event);

    EventMap m_events;
    // The attribute names and values of the events, each text kept once.
    StringPool m_texts;
    // The next trigger of every waiting event that has one.
    TriggerIndex m_index;
    RequestLimits m_limits;
    quint32 m_nextCookie = 1;
    std::unique_ptr<EventStore> m_store;
    // Events whose ringing could not be saved yet: written again with the
    // next change or ring.
    QSet<quint32> m_unsaved;
    std::unique_ptr<QueueClock> m_clock;
    std::unique_ptr<QueueTimer> m_timer;
    std::function<void(const QVariantMap &)> m_publisher;
    PublicationPacer m_pacer;
    RingStates m_rings;
    std::unique_ptr<RingDelivery> m_delivery;
    // The ring (its ringId) that each event last handed over again after
    // its application went away: once per ring, so that an application
    // that crashes at every ring does not start over and over.
    QHash<quint32, qint64> m_handedAgain;
    // Settings on their way into the store with the next change.
    EventStore::Counters m_pendingCounters;
};

} // namespace Kalend
} // namespace Dravo

#endif
