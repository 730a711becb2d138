// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_WINDOWLOGGING_H
#define CLOCKWINDOW_WINDOWLOGGING_H

#include <QLoggingCategory>

// The clock's alarm window: debug lines (the moment it is drawn after being
// shown) are off unless switched on.
Q_DECLARE_LOGGING_CATEGORY(lcWindow)

#endif
