// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_DAYNAMES_H
#define CLOCKAPP_DAYNAMES_H

#include <array>

// The day names that clock-alarm reads and writes, in one table so that what
// the list shows always parses back.
namespace ClockApp {

struct DayName
{
    const char *shortName;
    const char *longName;
};

// Indexed by weekday number as the C library's tm_wday: 0 Sunday .. 6 Saturday.
constexpr std::array<DayName, 7> dayNames = {{{"sun", "sunday"},
                                              {"mon", "monday"},
                                              {"tue", "tuesday"},
                                              {"wed", "wednesday"},
                                              {"thu", "thursday"},
                                              {"fri", "friday"},
                                              {"sat", "saturday"}}};

// Week order as the list shows it, from Monday.
constexpr std::array<int, 7> weekOrder = {1, 2, 3, 4, 5, 6, 0};

} // namespace ClockApp

#endif
