// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_TRIGGERINDEX_H
#define KALEND_TRIGGERINDEX_H

#include <QVariantMap>
#include <QtGlobal>

#include <optional>
#include <set>
#include <utility>

namespace Dravo {
namespace Kalend {

// The next trigger of every event that has one, in the two forms the queue
// needs: earliest first, for the one timer, and as the published map
// (cookie in base 10 -> nanoseconds since the epoch). Both change together
// and cost the same whatever the number of events, so a change updates
// only what it touched.
class TriggerIndex
{
public:
    // Whether `due` (seconds since the epoch) is a trigger at all: "never"
    // and a ticker of 0 are not.
    static bool isTrigger(qint64 due) { return due >= 0; }

    // Both do nothing for a due that is no trigger.
    void insert(quint32 cookie, qint64 due);
    void remove(quint32 cookie, qint64 due);
    void clear();

    bool isEmpty() const { return m_byDue.empty(); }
    // (due, cookie) of the earliest trigger, if any.
    std::optional<std::pair<qint64, quint32>> earliest() const;
    const QVariantMap &map() const { return m_map; }

private:
    std::set<std::pair<qint64, quint32>> m_byDue;
    QVariantMap m_map;
};

} // namespace Kalend
} // namespace Dravo

#endif
