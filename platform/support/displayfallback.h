// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef PLATFORMSUPPORT_DISPLAYFALLBACK_H
#define PLATFORMSUPPORT_DISPLAYFALLBACK_H

#include <QString>

namespace PlatformSupport {

// Whether the arguments ask only for help or the version, which need no
// window system: answered without one, they work in any terminal and at
// build time.
bool asksForTextOnly(int argc, char **argv);

// Without a display, or with one that does not answer, and without a
// platform chosen, Qt would abort at start: picks Qt's offscreen platform
// instead and returns the one line that says so ("no display (...): " or
// "display :N does not answer: " followed by `offscreenMeans`); empty when
// the display is used. Call before the application object exists, and
// releaseDisplayProbe() once it does.
QString chooseOffscreenWithoutDisplay(const QString &offscreenMeans);

// Closes the connection that found the display answering, kept open so that
// the server cannot reset between it and the application's own.
void releaseDisplayProbe();

} // namespace PlatformSupport

#endif
