// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "launchservice.h"

#include "clientadaptor.h"
#include "vapplicationifproxy.h"

#include <busend.h>
#include <busname.h>
#include <terminationsignals.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDateTime>

#include <cstdio>

namespace ClockApp {

namespace {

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

RingLog::RingLog(QObject *parent)
    : QObject(parent)
{
    new ClientAdaptor(this);
}

void RingLog::ring(uint cookie, const QVariantMap &attributes, qlonglong due)
{
    // One line whatever the title holds.
    QString title = attributes.value(QStringLiteral("TITLE")).toString();
    for (QChar &c : title) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    const QString when = QDateTime::fromSecsSinceEpoch(due).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    std::printf("clock-alarm: alarm %u \"%s\" is ringing (due %s); answer with clock-alarm snooze %u or "
                "clock-alarm dismiss %u\n",
                cookie, qPrintable(title), qPrintable(when), cookie, cookie);
    std::fflush(stdout);
}

void RingLog::stop(uint cookie, const QString &state)
{
    std::printf("clock-alarm: alarm %u stopped ringing: %s\n", cookie, qPrintable(state));
    std::fflush(stdout);
}

int runLaunchService()
{
    PlatformSupport::quitOnTerminationSignals();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (PlatformSupport::startEndedWithBus(bus, QStringLiteral("clock-alarm")))
        return 0;
    if (!bus.isConnected())
        return failService(QStringLiteral("no session bus (is DBUS_SESSION_BUS_ADDRESS set?)"));

    const QString path = QString::fromLatin1(VApplicationIfProxy::objectPath());
    const QString interfaceName = QString::fromLatin1(VApplicationIfProxy::staticInterfaceName());
    const QString serviceName = QString::fromLatin1(LaunchService::serviceName());
    LaunchService service;
    RingLog rings;
    // The service belongs to its session: it ends with the session's bus,
    // also when the session ends while the service starts.
    PlatformSupport::quitWhenBusEnds(bus, QStringLiteral("clock-alarm"));
    const auto failOnBus = [&bus](const QString &message) {
        return PlatformSupport::startEndedWithBus(bus, QStringLiteral("clock-alarm")) ? 0 : failService(message);
    };
    if (!bus.registerObject(path, interfaceName, &service, QDBusConnection::ExportScriptableSlots))
        return failOnBus(QStringLiteral("cannot export %1 on the session bus").arg(path));
    const QString ringPath = QStringLiteral("/org/dravo/kalend/Client");
    if (!bus.registerObject(ringPath, &rings, QDBusConnection::ExportAdaptors))
        return failOnBus(QStringLiteral("cannot export %1 on the session bus").arg(ringPath));
    // Never queue for the name or take it over: a second clock must say so.
    QString busError;
    switch (PlatformSupport::ownBusName(bus, serviceName, &busError)) {
    case PlatformSupport::BusNameResult::Owned:
        break;
    case PlatformSupport::BusNameResult::Taken:
        return failOnBus(QStringLiteral("the name %1 is already taken on the session bus").arg(serviceName));
    case PlatformSupport::BusNameResult::Failed:
        return failOnBus(QStringLiteral("cannot ask for %1: %2").arg(serviceName, busError));
    }

    // A signal that came before the loop runs still ends it; a session that
    // ended while the service started ends it here.
    if (PlatformSupport::startEndedWithBus(bus, QStringLiteral("clock-alarm")))
        return 0;
    const int status = QCoreApplication::exec();

    bus.unregisterService(serviceName);
    bus.unregisterObject(ringPath);
    bus.unregisterObject(path);
    return status;
}

} // namespace ClockApp
