// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_BUSRINGDELIVERY_H
#define KALEND_BUSRINGDELIVERY_H

#include "ringdelivery.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>

#include <memory>

class OrgDravoKalendClientInterface;
class QDBusServiceWatcher;

namespace Dravo {
namespace Kalend {

// Ring delivery over D-Bus: org.dravo.kalend.Client.ring on the
// application's bus name, by name, so that bus activation starts an
// application that is not running. No answer within the time given,
// activation included, counts as not delivered. The connection that took a
// ring is watched until the ring stops, so that its going away is known.
class BusRingDelivery : public QObject, public RingDelivery
{
    Q_OBJECT
public:
    // Long enough for the bus to start a program under load, short enough
    // that a ring nobody can take is known to be missed soon after it is due.
    static constexpr int defaultTimeoutMs = 15000;

    explicit BusRingDelivery(const QDBusConnection &bus, int timeoutMs = defaultTimeoutMs, QObject *parent = nullptr);
    ~BusRingDelivery() override;

    // The bus name an application attribute stands for: the table of known
    // applications, else the attribute itself when it is a well-known bus
    // name, else nothing (empty).
    static QString busNameOf(const QString &application);
    static QString objectPath() { return QStringLiteral("/org/dravo/kalend/Client"); }

    // The call that tells the application on that bus name to stop
    // ringing; it never starts the application.
    static QDBusMessage stopMessage(const QString &busName, quint32 cookie, const QString &state);

    void ring(quint32 cookie, qint64 ringId, const QVariantMap &attributes, qint64 due) override;
    void stop(quint32 cookie, const QVariantMap &attributes, const QString &state) override;

private:
    // A ring handed over: the bus name it went to and, once taken, the
    // connection (a unique name) that took it.
    struct Taken
    {
        qint64 ringId = 0;
        QString owner;
        QString busName;
    };

    OrgDravoKalendClientInterface *client(const QString &busName);
    void watch(quint32 cookie, qint64 ringId, const QString &owner);
    void unwatch(quint32 cookie);
    void ownerGone(const QString &owner);

    QDBusConnection m_bus;
    int m_timeoutMs;
    QHash<QString, OrgDravoKalendClientInterface *> m_clients;
    QDBusServiceWatcher *m_owners = nullptr;
    QHash<quint32, Taken> m_taken;
};

} // namespace Kalend
} // namespace Dravo

#endif
