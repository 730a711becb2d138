// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_EVENTQUEUE_H
#define KALEND_EVENTQUEUE_H

#include "storedevent.h"
#include "stringpool.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace Dravo {
namespace Kalend {

class EventStore;

// What a request did wrong, in the form a D-Bus error reply takes.
struct QueueError
{
    QString name;
    QString message;
};

// The queue's wall clock: milliseconds since the epoch.
class QueueClock
{
public:
    virtual ~QueueClock() = default;
    virtual qint64 nowMs() const = 0;
    // Processor time of the calling thread in microseconds, what publishing
    // the trigger map costs is measured in.
    virtual qint64 threadCpuUs() const;
};

// The queue's one single-shot timer. Its time need not be the wall clock's
// (a real timer runs on the monotonic clock), so an expiry is only a reason
// to look at the wall clock again.
class QueueTimer
{
public:
    virtual ~QueueTimer() = default;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual int interval() const = 0;

    // Called on expiry; set by the queue.
    std::function<void()> expired;
};

// What one client may store; each excess is refused with its own error.
struct QueueLimits
{
    // The attributes of one event, names and values in UTF-8.
    int maxEventBytes = 16 * 1024;
    // Recurrence patterns of one event.
    int maxPatterns = 64;
    // Events stored by one user (the caller's uid on the bus).
    int maxEventsPerUser = 20000;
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

// The daemon's events: stores them, keeps each one's next trigger, rings
// them when due and publishes the trigger map. One single-shot timer stands
// for the earliest trigger and is re-armed after every change, so nothing
// polls. Requests fail as a whole: on an error nothing changes. A change
// costs the same however many events are stored: the trigger index and the
// trigger map are updated for what it touched, and only that is undone when
// it cannot be kept.
class EventQueue : public QObject
{
    Q_OBJECT
public:
    static QString invalidArgumentError() { return QStringLiteral("org.dravo.kalend.Error.InvalidArgument"); }
    static QString unknownCookieError() { return QStringLiteral("org.dravo.kalend.Error.UnknownCookie"); }
    static QString cookiesExhaustedError() { return QStringLiteral("org.dravo.kalend.Error.CookiesExhausted"); }
    static QString stateNotSavedError() { return QStringLiteral("org.dravo.kalend.Error.StateNotSaved"); }
    static QString eventTooLargeError() { return QStringLiteral("org.dravo.kalend.Error.EventTooLarge"); }
    static QString tooManyPatternsError() { return QStringLiteral("org.dravo.kalend.Error.TooManyPatterns"); }
    static QString tooManyEventsError() { return QStringLiteral("org.dravo.kalend.Error.TooManyEvents"); }

    // On the system's wall clock and QTimers.
    explicit EventQueue(QObject *parent = nullptr);
    // `timer` stands for the earliest trigger; the trigger map is published
    // on a QTimer.
    EventQueue(std::unique_ptr<QueueClock> clock, std::unique_ptr<QueueTimer> timer, QObject *parent = nullptr);
    // `publishTimer` paces the publications of the trigger map.
    EventQueue(std::unique_ptr<QueueClock> clock, std::unique_ptr<QueueTimer> timer,
               std::unique_ptr<QueueTimer> publishTimer, QObject *parent = nullptr);
    ~EventQueue() override;

    // Keeps the events in that file from now on, loading what it holds.
    // Call before start(); on failure the file is left alone.
    bool useStateFile(const QString &path, QString *error);
    // The store in use, or null when the events are kept in memory only.
    const EventStore *store() const { return m_store.get(); }

    // Works out every trigger, publishes the map and arms the timer.
    void start();

    void setLimits(const QueueLimits &limits) { m_limits = limits; }
    const QueueLimits &limits() const { return m_limits; }
    // Events stored by that user since start.
    int eventsOf(uint user) const { return m_perUser.value(user); }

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
    QVariantMap triggerMap() const;
    // True from a change until its trigger map is published. A change after
    // a quiet spell is published at the next turn of the event loop, with
    // whatever else came in that turn; changes that follow a publication
    // closely are gathered and published together when its pause is over:
    // a few milliseconds, more only when publishing itself takes
    // milliseconds (a large map).
    bool publicationPending() const { return m_publicationPending; }
    // Milliseconds until the timer expires, -1 when it is not armed.
    int armedInterval() const;
    const EventMap &events() const { return m_events; }

    // The wall clock was set, the system resumed or the time zone changed.
    void onTimeOrSettingsChanged();

signals:
    // The trigger map after one or more changes.
    void triggerMapChanged(const QVariantMap &map);

private:
    void onTimeout();
    void onPublishTimeout();
    void publish();
    // Adds the event, in place of `replaced` when that is given.
    bool store(const QVariant &busForm, const quint32 *replaced, uint user, quint32 *cookie, QueueError *error);
    bool withinLimits(const Event &event, const quint32 *replaced, uint user, QueueError *error) const;
    void count(const StoredEvent &stored, int delta);
    // True when a field that the state file keeps has changed.
    bool ring(quint32 cookie, StoredEvent &stored, qint64 now);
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
    void indexIn(quint32 cookie, qint64 due);
    void indexOut(quint32 cookie, qint64 due);
    bool takeCookie(quint32 *cookie, QueueError *error);
    bool parse(const QVariant &busForm, Event *event, QueueError *error) const;
    void arm();
    void saveQuietly(const QueueChange &change);
    QVariantMap attributesOf(const StoredEvent &stored) const;
    void shareTexts(Event *event);

    EventMap m_events;
    // The attribute names and values of the events, each text kept once.
    StringPool m_texts;
    // (next trigger, cookie) of every event that has a next trigger, earliest
    // first; the same events as m_triggerMap.
    std::set<std::pair<qint64, quint32>> m_byDue;
    QVariantMap m_triggerMap;
    QueueLimits m_limits;
    // Events per owner, owners with none left removed.
    QHash<uint, int> m_perUser;
    quint32 m_nextCookie = 1;
    std::unique_ptr<EventStore> m_store;
    // Events whose ringing could not be saved yet: written again with the
    // next change or ring.
    QSet<quint32> m_unsaved;
    std::unique_ptr<QueueClock> m_clock;
    std::unique_ptr<QueueTimer> m_timer;
    // Armed for 0 ms by a change when idle, then for the pause after each
    // publication; while it runs, changes only mark the map as pending.
    std::unique_ptr<QueueTimer> m_publishTimer;
    bool m_publicationPending = false;
    // Processor time the last publication took, in microseconds.
    qint64 m_publishCostUs = 0;
};

} // namespace Kalend
} // namespace Dravo

#endif
