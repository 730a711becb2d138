// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "triggerindex.h"

#include <kalendtime.h>

namespace Dravo {
namespace Kalend {

namespace {

QVariant triggerValue(qint64 due)
{
    // The cast to quint64 makes the published map hold unsigned nanosecond counts.
    return QVariant::fromValue<quint64>(quint64(due) * nanosecondsPerSecond);
}

} // namespace

// A cookie that is already present must first be removed with its old due. Otherwise the set keeps
// the stale pair while the map entry is simply replaced, and the two forms disagree.
void TriggerIndex::insert(quint32 cookie, qint64 due)
{
    if (!isTrigger(due))
        return;
    m_byDue.emplace(due, cookie);
    m_map.insert(QString::number(cookie), triggerValue(due));
}

// The caller must pass the same due the cookie was inserted with, because the set is keyed by the
// (due, cookie) pair.
void TriggerIndex::remove(quint32 cookie, qint64 due)
{
    if (!isTrigger(due))
        return;
    m_byDue.erase({due, cookie});
    m_map.remove(QString::number(cookie));
}

void TriggerIndex::clear()
{
    m_byDue.clear();
    m_map.clear();
}

// Pairs sort by due, then by cookie, so among equal dues the lowest cookie comes first.
std::optional<std::pair<qint64, quint32>> TriggerIndex::earliest() const
{
    if (m_byDue.empty())
        return std::nullopt;
    return *m_byDue.begin();
}

} // namespace Kalend
} // namespace Dravo
