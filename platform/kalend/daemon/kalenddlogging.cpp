// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "kalenddlogging.h"

namespace Dravo {
namespace Kalend {

Q_LOGGING_CATEGORY(lcKalendd, "dravo.kalendd", QtInfoMsg)

} // namespace Kalend
} // namespace Dravo
