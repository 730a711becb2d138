// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_STRINGPOOL_H
#define KALEND_STRINGPOOL_H

#include <QSet>
#include <QString>

namespace Dravo {
namespace Kalend {

// Texts that many events hold alike (attribute names, and values such as
// "clock" or "1"), kept once: shared() hands out the pool's copy, which
// costs an event nothing but a reference. Texts that no event holds any
// more are dropped from time to time, so the pool never holds more than
// about twice what is in use.
class StringPool
{
public:
    QString shared(const QString &text);
    int size() const { return m_texts.size(); }
    // Drops every text that only the pool holds.
    void prune();

private:
    QSet<QString> m_texts;
    // The size after the last pruning; the next one comes at twice that.
    int m_prunedSize = 0;
};

} // namespace Kalend
} // namespace Dravo

#endif
