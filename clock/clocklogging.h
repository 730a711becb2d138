// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCK_CLOCKLOGGING_H
#define CLOCK_CLOCKLOGGING_H

#include <QLoggingCategory>

namespace Clock {

// The clock code's trace, "tarvik.clock": its entry, exit and failure lines
// are debug lines and, as Qt's debug lines, written unless a filter rule
// says otherwise ("tarvik.clock.debug=false"). A line that is filtered out
// is not even formatted.
Q_DECLARE_LOGGING_CATEGORY(lcClock)

} // namespace Clock

#endif
