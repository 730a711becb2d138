// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "daemonstatus.h"

#include "kalendinterface.h"
#include "kalendstoreinterface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

#include <memory>

namespace ClockApp {

namespace {

// Long enough for the bus to start the daemon and the daemon to read its
// store; a daemon that takes longer is as good as gone to a person waiting.
constexpr int answerTimeoutMs = 25000;

QString daemonName()
{
    return QString::fromLatin1(Dravo::Kalend::Interface::serviceName());
}

std::unique_ptr<OrgDravoKalendStoreInterface> storeInterface()
{
    auto store = std::make_unique<OrgDravoKalendStoreInterface>(
        daemonName(), QString::fromLatin1(Dravo::Kalend::Interface::objectPath()), QDBusConnection::sessionBus());
    store->setTimeout(answerTimeoutMs);
    return store;
}

} // namespace

QString DaemonStatus::noBus()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        return QString();
    const QString why = bus.lastError().message();
    return QStringLiteral("no session bus (%1): the alarms are kept by the time daemon of your desktop session; "
                          "run clock-alarm inside that session, or in a session of its own with "
                          "dbus-run-session -- clock-alarm ...")
        .arg(why.isEmpty() ? QStringLiteral("DBUS_SESSION_BUS_ADDRESS is not set") : why);
}

QString DaemonStatus::whyUnreachable()
{
    const QString bus = noBus();
    if (!bus.isEmpty())
        return bus;
    // Any message to the name starts the daemon when the bus can.
    QDBusMessage ping = QDBusMessage::createMethodCall(daemonName(),
                                                       QString::fromLatin1(Dravo::Kalend::Interface::objectPath()),
                                                       QStringLiteral("org.freedesktop.DBus.Peer"),
                                                       QStringLiteral("Ping"));
    const QDBusMessage answer = QDBusConnection::sessionBus().call(ping, QDBus::Block, answerTimeoutMs);
    if (answer.type() != QDBusMessage::ErrorMessage)
        return QString();
    const QDBusError error(answer);
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return QStringLiteral("the time daemon kalendd is not running and the session bus cannot start it (%1); "
                              "start it with \"kalendd &\", or install its package so that the bus starts it")
            .arg(error.message());
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return QStringLiteral("the time daemon kalendd does not answer on the session bus (%1); end it and start "
                              "it again")
            .arg(error.message());
    default:
        break;
    }
    // The bus starts the daemon but it ends at once: its own message says
    // why (another daemon on the store, a store it cannot read).
    if (error.name() == QLatin1String("org.freedesktop.DBus.Error.Spawn.ChildExited"))
        return QStringLiteral("the time daemon kalendd ended as soon as the session bus started it (%1); run "
                              "\"kalendd\" in a terminal to see why")
            .arg(error.message());
    return QStringLiteral("the time daemon kalendd cannot be reached on the session bus (%1)").arg(error.message());
}

QString DaemonStatus::owner()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return QString();
    const QDBusReply<QString> name = bus->serviceOwner(daemonName());
    return name.isValid() ? name.value() : QString();
}

QString DaemonStatus::lastRefusal()
{
    const QDBusReply<QString> reason = storeInterface()->last_refusal();
    return reason.isValid() ? reason.value() : QString();
}

QStringList DaemonStatus::storeNotes()
{
    const QDBusReply<QStringList> notes = storeInterface()->store_notes();
    return notes.isValid() ? notes.value() : QStringList();
}

} // namespace ClockApp
