// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_SOUNDMODULE_H
#define CLOCKRING_SOUNDMODULE_H

#include <QString>

namespace ClockRing {

class SoundBackend;

// Finds and loads the sound module (a Qt plug-in), once per process and
// file: most starts of the clock never ring, and so never map the sound
// system's libraries.
namespace SoundModule {

// The module's file name, in the installed folder or the build tree.
extern const char fileName[];

// $CLOCK_SOUND_MODULE; else the module installed beside the program (under
// the library folder, relative to it); else the folder the clock was
// configured for. Never a build tree: tests and the demo name theirs.
QString path();

// The module's sound system. Any thread; a second caller waits for the
// first. Null, with a reason a person can read, when the file is missing or
// is not the clock's sound module; a later call tries again.
SoundBackend *load(const QString &path, QString &error);

} // namespace SoundModule
} // namespace ClockRing

#endif
