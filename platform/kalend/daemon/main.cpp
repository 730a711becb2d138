// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// kalendd: the time daemon. Stores events, works out when each rings next,
// rings them, and publishes the next triggers as "Alarm.Trigger".

#include "busringdelivery.h"
#include "eventqueue.h"
#include "eventstore.h"
#include "kalendinterface.h"
#include "kalenddlogging.h"
#include "kalendservice.h"
#include "waketimer.h"
#include "storelock.h"

#include <busend.h>
#include <busname.h>
#include <contextprovider.h>
#include <terminationsignals.h>
#include <zttime.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using Dravo::Kalend::EventQueue;
using Dravo::Kalend::Interface;
using Dravo::Kalend::QueueLimits;
using Dravo::Kalend::StoreLock;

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

// Where the events are kept unless --state or --memory says otherwise.
QString defaultStore()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/kalendd/events.db");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalendd"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ALARMS_VERSION));
    // Each line as the code wrote it, without the category in front
    // (QT_MESSAGE_PATTERN still wins).
    qSetMessagePattern(QStringLiteral("%{message}"));

    // A write past the file-size limit must fail with EFBIG and be refused
    // like any other failed write, not end the daemon.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGTERM and SIGINT end the event loop, so that the store is closed
    // properly (its log folded into the database file) rather than cut off.
    PlatformSupport::quitOnTerminationSignals();

    const QString defaultPath = defaultStore();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The time daemon: keeps events, rings them when due and publishes the next triggers "
        "as the property \"Alarm.Trigger\". Serves org.dravo.kalend on the session bus.\n"
        "The events are kept across restarts in an SQLite database, by default "
        "$XDG_DATA_HOME/kalendd/events.db (here %1). Each change is saved before it is "
        "confirmed; a change that cannot be saved is refused.\n"
        "A due event wakes a suspended system when the daemon may arm its timer on "
        "CLOCK_REALTIME_ALARM (the capability CAP_WAKE_ALARM: the Debian package grants it "
        "as permitted, setcap cap_wake_alarm+p, and the daemon raises it itself) and a "
        "real-time clock with a wake alarm is there; it says at start which clock it waits on.")
                                         .arg(defaultPath.isEmpty() ? QStringLiteral("unknown") : defaultPath));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral("Keep the events in the database <file> instead. A missing file is created at the "
                       "first change; an empty one is an empty store. A JSON state file of an earlier version "
                       "is imported once into <file>.db next to it and never changed; later starts use "
                       "<file>.db. A store that holds what the daemon cannot take is set aside unchanged, "
                       "beside it with the date in its name, and the events that could be read are served. A "
                       "store that cannot be written is served as it is; changes are refused until it can "
                       "be written. One daemon serves a store at a time (the lock <file>.lock)."),
        QStringLiteral("file"));
    const QCommandLineOption memoryOption(
        QStringLiteral("memory"),
        QStringLiteral("Keep the events in memory only: they are gone when the daemon ends (for tests)."));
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
        QStringLiteral("At most <count> events stored at once by one user (the caller's uid; the events kept in "
                       "the store count for the users who stored them), "
                       "else org.dravo.kalend.Error.TooManyEvents. Default: %1.").arg(limits.maxEventsPerUser),
        QStringLiteral("count"));
    parser.addOption(memoryOption);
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
    if (parser.isSet(stateOption) && parser.isSet(memoryOption))
        return failWith(QStringLiteral("--state and --memory exclude each other; see --help"));

    Dravo::Kalend::QueueDependencies dependencies;
    dependencies.limits = limits;
    // Rings go to their applications on the session bus, which starts them
    // when they are not running.
    dependencies.delivery = std::make_unique<Dravo::Kalend::BusRingDelivery>(QDBusConnection::sessionBus());
    EventQueue queue(std::move(dependencies));
    std::unique_ptr<StoreLock> lock;
    if (!parser.isSet(memoryOption)) {
        QString path = parser.value(stateOption);
        if (path.isEmpty()) {
            if (defaultPath.isEmpty())
                return failWith(QStringLiteral("no data folder to keep the events in ($XDG_DATA_HOME and $HOME "
                                               "are unset); use --state FILE or --memory"));
            path = defaultPath;
            // Our own folder, which holds alarm titles: its owner's alone,
            // also where an earlier version made it readable by all. A folder
            // that cannot be made (a read-only data folder) leaves the store
            // to say so; the daemon serves all the same.
            const QString folder = QFileInfo(path).absolutePath();
            if (QDir().mkpath(folder))
                (void)::chmod(QFile::encodeName(folder).constData(), 0700);
        }
        // Before anything is read: two daemons on one store hand out the
        // same cookies and ring every alarm twice.
        QString lockError;
        switch (StoreLock::take(path, &lock, &lockError)) {
        case StoreLock::Result::Taken:
            if (!lockError.isEmpty())
                fprintf(stderr, "kalendd: the store is not locked: %s\n", qPrintable(lockError));
            break;
        case StoreLock::Result::Held:
            return failWith(QStringLiteral("cannot serve the store \"%1\": %2. One daemon serves a store at a "
                                           "time: use that one, end it first, or give this one a store of its "
                                           "own with --state FILE or --memory.")
                                .arg(path, lockError));
        case StoreLock::Result::Failed:
            return failWith(QStringLiteral("cannot serve the store \"%1\": %2").arg(path, lockError));
        }
        QString error;
        if (!queue.useStateFile(path, &error))
            return failWith(QStringLiteral("cannot use the state file \"%1\": %2. The file is left as it is; "
                                           "move it away or repair it to start.")
                                .arg(path, error));
        if (!queue.store()->importedFrom().isEmpty())
            fprintf(stderr, "kalendd: imported %d events from the JSON state file \"%s\" into \"%s\"; "
                            "the JSON file is left as it was\n",
                    queue.store()->importedCount(), qPrintable(queue.store()->importedFrom()),
                    qPrintable(queue.store()->path()));
        for (const QString &note : queue.store()->notes())
            qCWarning(Dravo::Kalend::lcKalendd, "kalendd: %s", qPrintable(note));
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (PlatformSupport::startEndedWithBus(bus, QStringLiteral("kalendd")))
        return 0;
    if (!bus.isConnected())
        return failWith(QStringLiteral("no session bus to serve on (%1); kalendd serves a desktop session: start "
                                       "it inside one, or in a session of its own with dbus-run-session")
                            .arg(bus.lastError().message()));
    // A daemon left running after its session would keep the store locked
    // and its alarms ringing for nobody.
    PlatformSupport::quitWhenBusEnds(bus, QStringLiteral("kalendd"));
    // A session that ends while the daemon starts ends the daemon too, and
    // that is no failure.
    const auto failOnBus = [&bus](const QString &message) {
        return PlatformSupport::startEndedWithBus(bus, QStringLiteral("kalendd")) ? 0 : failWith(message);
    };
    if (lock)
        lock->describeHolder(QStringLiteral("pid %1, bus name %2 on the bus %3")
                                 .arg(qint64(getpid()))
                                 .arg(bus.baseService(),
                                      qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("(unknown)"))));
    const QString serviceName = QString::fromLatin1(Interface::serviceName());

    KalendService service(&queue);
    if (queue.store())
        service.setStoreNotes(queue.store()->notes());
    if (!bus.registerObject(QString::fromLatin1(Interface::objectPath()), &service))
        return failOnBus(QStringLiteral("cannot register the object %1 on the session bus")
                            .arg(QString::fromLatin1(Interface::objectPath())));

    // The name first, and in one request that is not queued: a second
    // daemon fails here, before it publishes anything, and a client that
    // sees "Alarm.Trigger" appear finds the daemon to read the events from.
    QString busError;
    switch (PlatformSupport::ownBusName(bus, serviceName, &busError)) {
    case PlatformSupport::BusNameResult::Owned:
        break;
    case PlatformSupport::BusNameResult::Taken:
        return failOnBus(QStringLiteral("the bus name %1 is already taken; is another kalendd running?").arg(serviceName));
    case PlatformSupport::BusNameResult::Failed:
        return failOnBus(QStringLiteral("cannot take the bus name %1: %2").arg(serviceName, busError));
    }

    ContextProvider trigger(QStringLiteral("Alarm.Trigger"), bus);
    if (!trigger.isRegistered())
        return failOnBus(QStringLiteral("cannot publish \"Alarm.Trigger\": %1").arg(trigger.errorString()));
    QObject::connect(&queue, &EventQueue::triggerMapChanged, &trigger,
                     [&trigger](const QVariantMap &map) { trigger.setValue(QVariant(map)); });

    Velmora::ZtTime timeNotifier;
    QObject::connect(&timeNotifier, &Velmora::ZtTime::timeOrSettingsChanged, &queue,
                     [&queue](Velmora::ZtTimeWhatChanged) { queue.onTimeOrSettingsChanged(); });

    // Once, so that whoever wonders why a suspended machine slept through
    // an alarm finds the answer in the daemon's log.
    qCInfo(Dravo::Kalend::lcKalendd, "%s", qPrintable(Dravo::Kalend::WakeTimer::describe(
                                                  Dravo::Kalend::WakeTimer::bestClock(),
                                                  Dravo::Kalend::WakeTimer::alarmClockRefusal(),
                                                  Dravo::Kalend::WakeTimer::hasWakeAlarm())));

    // Requests wait in the bus queue until the loop runs, so they find the
    // triggers worked out; the map is published from the loop.
    queue.start();

    // A session that ended while the daemon started ends it here.
    if (PlatformSupport::startEndedWithBus(bus, QStringLiteral("kalendd")))
        return 0;
    return app.exec();
}
