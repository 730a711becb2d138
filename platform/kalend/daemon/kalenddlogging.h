// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALENDD_KALENDDLOGGING_H
#define KALENDD_KALENDDLOGGING_H

#include <QLoggingCategory>

namespace Dravo {
namespace Kalend {

// The daemon's own lines, "dravo.kalendd": events that rang at info level,
// refused and failed changes at warning level; no debug lines unless a
// filter rule asks for them.
Q_DECLARE_LOGGING_CATEGORY(lcKalendd)

} // namespace Kalend
} // namespace Dravo

#endif
