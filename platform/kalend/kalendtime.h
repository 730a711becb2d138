// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef DRAVO_KALEND_KALENDTIME_H
#define DRAVO_KALEND_KALENDTIME_H

#include <QtGlobal>

namespace Dravo {
namespace Kalend {

// The trigger map ("Alarm.Trigger") gives instants in nanoseconds since the
// epoch; events and their attributes keep whole seconds.
constexpr quint64 nanosecondsPerSecond = Q_UINT64_C(1000000000);

} // namespace Kalend
} // namespace Dravo

#endif
