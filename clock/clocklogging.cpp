// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "clocklogging.h"

namespace Clock {

Q_LOGGING_CATEGORY(lcClock, "tarvik.clock")

} // namespace Clock
