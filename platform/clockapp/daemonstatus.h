// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_DAEMONSTATUS_H
#define CLOCKAPP_DAEMONSTATUS_H

#include <QString>
#include <QStringList>

namespace ClockApp {

// What clock-alarm tells a person when the time daemon did not do what was
// asked: why it cannot be reached, whether the daemon that got a change
// ended before it answered, why it refused, and what it says about its
// store. The clock code's own calls report only that they failed; these
// questions go to the session bus and the daemon afterwards.
class DaemonStatus
{
public:
    // Empty when the session bus is there, else what is wrong and what to do.
    static QString noBus();
    // Why the daemon cannot be reached now, with what to do; asks the daemon
    // (which the bus starts when it can). Empty when it answers.
    static QString whyUnreachable();
    // The daemon's connection on the bus now, or empty when none holds its
    // name. A change whose daemon is no longer the one that got it may have
    // been kept without its answer.
    static QString owner();
    // Why the daemon refused the last change, as its error reply said.
    static QString lastRefusal();
    // The daemon's notes about its store (a copy set aside, a store that
    // cannot be written); empty when it has none or does not say.
    static QStringList storeNotes();
};

} // namespace ClockApp

#endif
