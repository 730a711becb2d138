// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "requestlimits.h"

#include "kalendevent.h"
#include "queueerror.h"

#include <QMap>

namespace Dravo {
namespace Kalend {

// The checks run in order (size, then patterns, then count). The first one that fails fills
// `error` and returns false; on success `error` is left untouched.
bool RequestLimits::allows(const Event &event, uint user, bool replacesOwn, QueueError *error) const
{
    qint64 bytes = 0;
    const QMap<QString, QString> attributes = event.attributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        bytes += it.key().toUtf8().size() + it.value().toUtf8().size();
    if (bytes > m_limits.maxEventBytes) {
        *error = QueueError{QueueError::eventTooLarge(),
                            QStringLiteral("The attributes of an event take at most %1 bytes; these take %2")
                                .arg(m_limits.maxEventBytes)
                                .arg(bytes)};
        return false;
    }
    if (event.recurrences().size() > size_t(m_limits.maxPatterns)) {
        *error = QueueError{QueueError::tooManyPatterns(),
                            QStringLiteral("An event has at most %1 recurrence patterns; this one has %2")
                                .arg(m_limits.maxPatterns)
                                .arg(qulonglong(event.recurrences().size()))};
        return false;
    }
    // A replacement frees its own place: a user holding 20000 events under a cap of 20000 counts
    // as 19999 and may still replace one, but may not add a new one.
    const int owned = m_perUser.value(user) - (replacesOwn ? 1 : 0);
    if (owned >= m_limits.maxEventsPerUser) {
        *error = QueueError{QueueError::tooManyEvents(),
                            QStringLiteral("A user stores at most %1 events; cancel some first")
                                .arg(m_limits.maxEventsPerUser)};
        return false;
    }
    return true;
}

void RequestLimits::count(uint owner, int delta)
{
    // operator[] creates a missing owner at 0 before the delta is applied.
    int &owned = m_perUser[owner];
    owned += delta;
    // Dropping owners at zero or below keeps the hash to users who hold events; eventsOf() then
    // reads 0 for them through value().
    if (owned <= 0)
        m_perUser.remove(owner);
}

} // namespace Kalend
} // namespace Dravo
