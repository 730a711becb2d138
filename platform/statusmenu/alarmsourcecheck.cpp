// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmsourcecheck.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <kalendinterface.h>

namespace {

// The question the alarm item asks: the events of the clock application.
QVariantMap clockEvents()
{
    return {{QStringLiteral("APPLICATION"), QStringLiteral("clock")}};
}

QString describe(const QDBusError &error)
{
    const QString daemon = QString::fromLatin1(Dravo::Kalend::Interface::serviceName());
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
        return QStringLiteral("the time daemon %1 is not running and the session bus cannot start it (%2)")
            .arg(daemon, error.message());
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return QStringLiteral("the time daemon %1 does not answer (%2)").arg(daemon, error.message());
    default:
        break;
    }
    // Spawn errors (the daemon exited at start, for example over its
    // store) and the daemon's own errors: the bus's words are the reason.
    return QStringLiteral("the time daemon %1 failed: %2 (%3)").arg(daemon, error.message(), error.name());
}

} // namespace

AlarmSourceCheck::AlarmSourceCheck(QObject *parent)
    : QObject(parent)
{
}

AlarmSourceCheck::~AlarmSourceCheck() = default;

void AlarmSourceCheck::start()
{
    // Deleting an earlier watcher also disconnects its finished lambda, so a dropped call can no
    // longer conclude; clearing m_pending keeps isRunning() false until a new call is in flight.
    delete m_pending;
    m_pending = nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // A connection that was never tried can have no valid last error, so a fixed reason fills
        // the gap.
        const QString reason = bus.lastError().isValid() ? bus.lastError().message() : QStringLiteral("not connected");
        conclude(QStringLiteral("no session bus (%1); start the menu in a desktop session or set "
                                "DBUS_SESSION_BUS_ADDRESS")
                     .arg(reason));
        // conclude() runs before start() returns here, so finished is emitted synchronously; a
        // slot connected after start() misses it, and problem() must be read instead.
        return;
    }
    QDBusMessage query = QDBusMessage::createMethodCall(
        QString::fromLatin1(Dravo::Kalend::Interface::serviceName()),
        QString::fromLatin1(Dravo::Kalend::Interface::objectPath()),
        QString::fromLatin1(Dravo::Kalend::Interface::staticInterfaceName()), QStringLiteral("query"));
    query << QVariant(clockEvents());
    // Parenting the watcher to this check destroys a still-running call together with the check.
    m_pending = new QDBusPendingCallWatcher(bus.asyncCall(query), this);
    connect(m_pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        const QDBusPendingReply<QVariantList> reply = *call;
        // deleteLater, not delete: the watcher is still emitting the signal that runs this lambda.
        call->deleteLater();
        m_pending = nullptr;
        // Only success or error matters; the returned list itself is not looked at, and an empty
        // problem means the daemon answered.
        conclude(reply.isError() ? describe(reply.error()) : QString());
    });
}

void AlarmSourceCheck::conclude(const QString &problem)
{
    // Stored before the emit, so a slot that calls problem() already sees the new reason.
    m_problem = problem;
    emit finished(problem);
}
