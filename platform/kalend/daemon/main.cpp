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
using Dravo::Kalend::QueueLimits;

namespace {

int failWith(const QString &message)
{
    fprintf(stderr, "kalendd: %s\n", qPrintable(message));
    return 1;
}

// A cap given on the command line: a whole number of at least 1.
bool readCap(const QCommandLineParser &parser, const QCommandLineOption &option, int *cap, QString *error)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 1) {
        *error = QStringLiteral("--%1 takes a whole number of at least 1, not \"%2\"")
                     .arg(option.names().constFirst(), parser.value(option));
        return false;
    }
    *cap = value;
    return true;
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
    // No client may make the daemon slow for the others: each request over
    // a cap is refused with an error of its own.
    QueueLimits limits;
    const QCommandLineOption eventSizeOption(
        QStringLiteral("max-event-size"),
        QStringLiteral("At most <bytes> of attributes (names and values in UTF-8) in one event, "
                       "else org.dravo.kalend.Error.EventTooLarge. Default: %1.").arg(limits.maxEventBytes),
        QStringLiteral("bytes"));
    const QCommandLineOption patternsOption(
        QStringLiteral("max-patterns"),
        QStringLiteral("At most <count> recurrence patterns in one event, "
                       "else org.dravo.kalend.Error.TooManyPatterns. Default: %1.").arg(limits.maxPatterns),
        QStringLiteral("count"));
    const QCommandLineOption eventsOption(
        QStringLiteral("max-events-per-user"),
        QStringLiteral("At most <count> events stored at once by one user (the caller's uid; events loaded at start "
                       "count for nobody), "
                       "else org.dravo.kalend.Error.TooManyEvents. Default: %1.").arg(limits.maxEventsPerUser),
        QStringLiteral("count"));
    parser.addOption(eventSizeOption);
    parser.addOption(patternsOption);
    parser.addOption(eventsOption);
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return failWith(QStringLiteral("unexpected argument \"%1\"; see --help").arg(parser.positionalArguments().first()));
    QString capError;
    if (!readCap(parser, eventSizeOption, &limits.maxEventBytes, &capError)
        || !readCap(parser, patternsOption, &limits.maxPatterns, &capError)
        || !readCap(parser, eventsOption, &limits.maxEventsPerUser, &capError))
        return failWith(capError);

    EventQueue queue;
    queue.setLimits(limits);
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

    KalendService service(&queue);
    if (!bus.registerObject(QString::fromLatin1(Interface::objectPath()), &service))
        return failWith(QStringLiteral("cannot register the object %1 on the session bus")
                            .arg(QString::fromLatin1(Interface::objectPath())));

    // The name first, and in one request that is not queued: a second
    // daemon fails here, before it publishes anything, and a client that
    // sees "Alarm.Trigger" appear finds the daemon to read the events from.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned = bus.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid())
        return failWith(QStringLiteral("cannot take the bus name %1: %2").arg(serviceName, owned.error().message()));
    if (owned.value() != QDBusConnectionInterface::ServiceRegistered)
        return failWith(QStringLiteral("the bus name %1 is already taken; is another kalendd running?").arg(serviceName));

    ContextProvider trigger(QStringLiteral("Alarm.Trigger"), bus);
    if (!trigger.isRegistered())
        return failWith(QStringLiteral("cannot publish \"Alarm.Trigger\": %1").arg(trigger.errorString()));
    QObject::connect(&queue, &EventQueue::triggerMapChanged, &trigger,
                     [&trigger](const QVariantMap &map) { trigger.setValue(QVariant(map)); });

    Velmora::ZtTime timeNotifier;
    QObject::connect(&timeNotifier, &Velmora::ZtTime::timeOrSettingsChanged, &queue,
                     [&queue](Velmora::ZtTimeWhatChanged) { queue.onTimeOrSettingsChanged(); });

    // Requests wait in the bus queue until the loop runs, so they find the
    // triggers worked out; the map is published from the loop.
    queue.start();

    return app.exec();
}
