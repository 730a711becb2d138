// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef FAKECLOCK_H
#define FAKECLOCK_H

#include <QDateTime>

// Fixes the wall clock of a test that CTest runs under libfaketime (the
// FAKETIME option of alarms_add_test). Monotonic time keeps running.
namespace FakeClock {

bool isActive();
// Freezes "now" at that local date and time (whole seconds).
bool set(const QDateTime &localNow);
bool setSecsSinceEpoch(qint64 secs);

} // namespace FakeClock

#define REQUIRE_FAKE_CLOCK()                                                   \
    do {                                                                       \
        if (!FakeClock::isActive())                                            \
            QSKIP("needs the fixed clock of the test runner (libfaketime)");  \
    } while (0)

#endif
