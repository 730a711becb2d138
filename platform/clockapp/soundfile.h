// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_SOUNDFILE_H
#define CLOCKAPP_SOUNDFILE_H

#include <QString>

namespace ClockApp {

// What a ring can play: a readable file whose content is sound. A ring falls
// back to the default tone for anything else, so both faces of the clock say
// so when such a file is chosen.
bool isPlayableSound(const QString &file);

} // namespace ClockApp

#endif
