#include "launchservice.h"

#include "vapplicationifproxy.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace ClockApp {

namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // Nothing else is safe in a signal handler; the event loop does the rest.
    ssize_t written = ::write(signalPipe[0], &byte, 1);
    (void)written;
}

bool catchTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

int failService(const QString &message)
{
    std::fprintf(stderr, "clock-alarm: %s\n", qPrintable(message));
    return 1;
}

} // namespace

LaunchService::LaunchService(QObject *parent)
    : QObject(parent)
{
}

void LaunchService::launch()
{
    launch(QStringList());
}

void LaunchService::launch(const QStringList &)
{
    // No view to open here, so the parameters change nothing; whoever
    // watches the output sees each request as it comes.
    std::fputs("clock-alarm: launch requested\n", stdout);
    std::fflush(stdout);
}

int runLaunchService()
{
    if (!catchTerminationSignals())
        return failService(QStringLiteral("cannot catch SIGINT and SIGTERM"));

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return failService(QStringLiteral("no session bus (is DBUS_SESSION_BUS_ADDRESS set?)"));

    const QString path = QString::fromLatin1(VApplicationIfProxy::objectPath());
    const QString interfaceName = QString::fromLatin1(VApplicationIfProxy::staticInterfaceName());
    const QString serviceName = QString::fromLatin1(LaunchService::serviceName());
    LaunchService service;
    if (!bus.registerObject(path, interfaceName, &service, QDBusConnection::ExportScriptableSlots))
        return failService(QStringLiteral("cannot export %1 on the session bus").arg(path));
    // Never queue for the name or take it over: a second clock must say so.
    QDBusConnectionInterface *busInterface = bus.interface();
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        busInterface->registerService(serviceName, QDBusConnectionInterface::DontQueueService,
                                      QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return failService(QStringLiteral("cannot ask for %1: %2").arg(serviceName, reply.error().message()));
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return failService(QStringLiteral("the name %1 is already taken on the session bus").arg(serviceName));

    QSocketNotifier notifier(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [] {
        char byte;
        ssize_t got = ::read(signalPipe[1], &byte, 1);
        (void)got;
        QCoreApplication::quit();
    });
    // A signal that came before the loop runs is still in the pipe.
    const int status = QCoreApplication::exec();

    busInterface->unregisterService(serviceName);
    bus.unregisterObject(path);
    return status;
}

} // namespace ClockApp
