// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCK_CLOCKLOGGING_H
#define CLOCK_CLOCKLOGGING_H

#include <QLoggingCategory>

namespace Clock {

// The clock code's trace, "tarvik.clock". Its debug lines are off unless a
// filter rule turns them on ("tarvik.clock.debug=true"); a line that is
// off is not even formatted.
Q_DECLARE_LOGGING_CATEGORY(lcClock)

} // namespace Clock

#endif
