// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "stringpool.h"

namespace Dravo {
namespace Kalend {

namespace {
// Pruning walks the whole pool; below this size it is not worth it.
constexpr int minPruneSize = 256;
} // namespace

QString StringPool::shared(const QString &text)
{
    const auto found = m_texts.constFind(text);
    if (found != m_texts.cend())
        return *found;
    if (m_texts.size() >= qMax(minPruneSize, 2 * m_prunedSize))
        prune();
    m_texts.insert(text);
    return text;
}

void StringPool::prune()
{
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        // Held by the pool alone: no event uses it any more.
        if (it->isDetached())
            it = m_texts.erase(it);
        else
            ++it;
    }
    m_prunedSize = m_texts.size();
}

} // namespace Kalend
} // namespace Dravo
