// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ringlogging.h"

Q_LOGGING_CATEGORY(lcRing, "tarvik.clock.ring", QtInfoMsg)
