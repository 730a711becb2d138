// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_REQUESTLIMITS_H
#define KALEND_REQUESTLIMITS_H

#include <QHash>
#include <QtGlobal>

namespace Dravo {
namespace Kalend {

class Event;
struct QueueError;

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

// The caps on what a request may store, and the count of events per user
// that the last of them is checked against. No client may make the daemon
// slow for the others.
class RequestLimits
{
public:
    explicit RequestLimits(const QueueLimits &limits = {})
        : m_limits(limits)
    {
    }

    const QueueLimits &limits() const { return m_limits; }

    // Whether `user` may store `event`; `replacesOwn` when it takes the
    // place of one of that user's own events, which frees its place.
    bool allows(const Event &event, uint user, bool replacesOwn, QueueError *error) const;

    // An event of `owner` came (+1) or went (-1); owners with none left
    // are forgotten.
    void count(uint owner, int delta);
    // Events stored by that user, those loaded at start included.
    int eventsOf(uint user) const { return m_perUser.value(user); }

private:
    QueueLimits m_limits;
    QHash<uint, int> m_perUser;
};

} // namespace Kalend
} // namespace Dravo

#endif
