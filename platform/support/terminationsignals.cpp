#include "terminationsignals.h"

#include <KSignalHandler>

#include <QCoreApplication>

#include <csignal>

namespace PlatformSupport {

void quitOnTerminationSignals()
{
    KSignalHandler *handler = KSignalHandler::self();
    handler->watchSignal(SIGINT);
    handler->watchSignal(SIGTERM);
    QObject::connect(handler, &KSignalHandler::signalReceived, QCoreApplication::instance(),
                     [] { QCoreApplication::quit(); });
}

} // namespace PlatformSupport
