// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "publicationpacer.h"

#include "queueclock.h"
#include "queuetimer.h"

namespace Dravo {
namespace Kalend {

namespace {

// The pause after a publication, in which further changes are gathered
// and then published together: a burst of changes is published a few
// times, not once per change, and a lone change (the usual case: one
// client, one change) is published at once.
constexpr int publishDelayMs = 5;
// A large map takes long to publish (the whole map goes out each time), so
// the pause also grows to this many times the processor time the last
// publication took: publishing then takes at most a tenth of the daemon's
// time, whatever the number of events. Processor time, not wall time, so
// that a loaded machine does not stretch the pause; and never beyond the cap.
constexpr int publishDelayPerCost = 9;
constexpr int publishDelayCapMs = 200;

} // namespace

PublicationPacer::PublicationPacer(const QueueClock *clock, std::unique_ptr<QueueTimer> timer,
                                   std::function<void()> publish)
    : m_clock(clock)
    , m_timer(std::move(timer))
    , m_publish(std::move(publish))
{
    m_timer->expired = [this] { onTimeout(); };
}

PublicationPacer::~PublicationPacer() = default;

void PublicationPacer::changed()
{
    m_pending = true;
    // Idle: publish at the next turn of the event loop, so that the changes
    // of this turn go out together. Otherwise the timer runs already (for
    // that turn, or for the pause after the last publication) and publishes
    // this change when it expires; it is never pushed back.
    if (!m_timer->isActive())
        m_timer->start(0);
}

void PublicationPacer::onTimeout()
{
    // Nothing changed during the pause: idle until the next change.
    if (!m_pending)
        return;
    publishNow();
    m_timer->start(int(qBound<qint64>(publishDelayMs, publishDelayPerCost * m_costUs / 1000, publishDelayCapMs)));
}

void PublicationPacer::publishNow()
{
    m_pending = false;
    const qint64 started = m_clock->threadCpuUs();
    m_publish();
    m_costUs = m_clock->threadCpuUs() - started;
}

} // namespace Kalend
} // namespace Dravo
