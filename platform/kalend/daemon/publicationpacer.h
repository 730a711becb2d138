// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_PUBLICATIONPACER_H
#define KALEND_PUBLICATIONPACER_H

#include <QtGlobal>

#include <functional>
#include <memory>

namespace Dravo {
namespace Kalend {

class QueueClock;
class QueueTimer;

// When a changing value goes out to its subscribers. A change after a
// quiet spell is published at the next turn of the event loop, with
// whatever else came in that turn; changes that follow a publication
// closely are gathered and published together when its pause is over: a
// few milliseconds, more only when publishing itself takes milliseconds (a
// large trigger map goes out whole each time). The pause is never pushed
// back by further changes, so nothing waits longer than one pause.
//
// It only decides when; the property provider publishes. It sits beside
// the provider rather than in it, so that the provider's library stays free
// of the daemon's clock and timers.
class PublicationPacer
{
public:
    // `clock` measures what publishing costs; `timer` paces; `publish` sends
    // the current value. The clock must outlive the pacer.
    PublicationPacer(const QueueClock *clock, std::unique_ptr<QueueTimer> timer, std::function<void()> publish);
    ~PublicationPacer();

    // The value changed: publish it soon.
    void changed();
    // True from a change until it is published.
    bool isPending() const { return m_pending; }

private:
    void onTimeout();
    void publishNow();

    const QueueClock *m_clock;
    // Armed for 0 ms by a change when idle, then for the pause after each
    // publication; while it runs, changes only mark the value as pending.
    std::unique_ptr<QueueTimer> m_timer;
    std::function<void()> m_publish;
    bool m_pending = false;
    // Processor time the last publication took, in microseconds.
    qint64 m_costUs = 0;
};

} // namespace Kalend
} // namespace Dravo

#endif
