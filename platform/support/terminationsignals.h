// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef PLATFORMSUPPORT_TERMINATIONSIGNALS_H
#define PLATFORMSUPPORT_TERMINATIONSIGNALS_H

namespace PlatformSupport {

// SIGINT and SIGTERM end the application's event loop (exit status 0), so
// that the program cleans up as after a normal end. A signal that comes
// before the loop runs ends it as soon as it starts. Call once the
// application object exists.
void quitOnTerminationSignals();

} // namespace PlatformSupport

#endif
