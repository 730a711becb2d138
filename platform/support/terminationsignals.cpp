// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "terminationsignals.h"

#include <KSignalHandler>

#include <QCoreApplication>

#include <csignal>

namespace PlatformSupport {

void quitOnTerminationSignals()
{
    // The lambda runs when the handler emits signalReceived for either signal; tying it to the
    // application object drops the connection when that object goes.
    KSignalHandler *handler = KSignalHandler::self();
    handler->watchSignal(SIGINT);
    handler->watchSignal(SIGTERM);
    QObject::connect(handler, &KSignalHandler::signalReceived, QCoreApplication::instance(),
                     [] { QCoreApplication::quit(); });
}

} // namespace PlatformSupport
