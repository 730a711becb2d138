// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "windowlogging.h"

Q_LOGGING_CATEGORY(lcWindow, "tarvik.clock.window", QtInfoMsg)
