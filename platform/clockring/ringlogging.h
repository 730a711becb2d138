// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_RINGLOGGING_H
#define CLOCKRING_RINGLOGGING_H

#include <QLoggingCategory>

// The clock's rings: each ring, what it plays, what failed. Debug lines
// (the moments a ring is shown and heard) are off unless switched on.
Q_DECLARE_LOGGING_CATEGORY(lcRing)

#endif
