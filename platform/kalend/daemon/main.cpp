// kalendd: the time daemon. Stores events, works out when each rings next,
// rings them, and publishes the next triggers as "Alarm.Trigger".

#include "eventqueue.h"
#include "kalendinterface.h"
#include "kalendservice.h"

#include <contextprovider.h>
#include <zttime.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdio>

using Dravo::Kalend::EventQueue;
using Dravo::Kalend::Interface;

namespace {

int failWith(const QString &message)
{
    fprintf(stderr, "kalendd: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalendd"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The time daemon: keeps events, rings them when due and publishes the next triggers "
        "as the property \"Alarm.Trigger\". Serves org.dravo.kalend on the session bus."));
    parser.addHelpOption();
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral("Keep the events in <file> across restarts (JSON). A missing file starts empty; "
                       "a file that cannot be read stops the daemon and is left untouched."),
        QStringLiteral("file"));
    parser.addOption(stateOption);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return failWith(QStringLiteral("unexpected argument \"%1\"; see --help").arg(parser.positionalArguments().first()));

    EventQueue queue;
    if (parser.isSet(stateOption)) {
        const QString path = parser.value(stateOption);
        QString error;
        if (!queue.useStateFile(path, &error))
            return failWith(QStringLiteral("cannot use the state file \"%1\": %2. The file is left as it is; "
                                           "move it away or repair it to start.")
                                .arg(path, error));
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return failWith(QStringLiteral("cannot reach the session bus: %1").arg(bus.lastError().message()));
    const QString serviceName = QString::fromLatin1(Interface::serviceName());
    if (bus.interface()->isServiceRegistered(serviceName))
        return failWith(QStringLiteral("the bus name %1 is already taken; is another kalendd running?").arg(serviceName));

    KalendService service(&queue);
    if (!bus.registerObject(QString::fromLatin1(Interface::objectPath()), &service))
        return failWith(QStringLiteral("cannot register the object %1 on the session bus")
                            .arg(QString::fromLatin1(Interface::objectPath())));

    ContextProvider trigger(QStringLiteral("Alarm.Trigger"), bus);
    if (!trigger.isRegistered())
        return failWith(QStringLiteral("cannot publish \"Alarm.Trigger\": %1").arg(trigger.errorString()));
    QObject::connect(&queue, &EventQueue::triggerMapChanged, &trigger,
                     [&trigger](const QVariantMap &map) { trigger.setValue(QVariant(map)); });

    Velmora::ZtTime timeNotifier;
    QObject::connect(&timeNotifier, &Velmora::ZtTime::timeOrSettingsChanged, &queue,
                     [&queue](Velmora::ZtTimeWhatChanged) { queue.onTimeOrSettingsChanged(); });

    // Triggers and the published map are ready before clients can find us.
    queue.start();

    if (!bus.registerService(serviceName))
        return failWith(QStringLiteral("the bus name %1 is already taken; is another kalendd running? (%2)")
                            .arg(serviceName, bus.lastError().message()));

    return app.exec();
}
