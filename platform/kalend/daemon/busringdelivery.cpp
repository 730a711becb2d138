// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "busringdelivery.h"

#include "clientproxy.h"
#include "kalenddlogging.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace Dravo {
namespace Kalend {

namespace {

// Applications known by a short name.
struct KnownApplication
{
    // The short name an APPLICATION attribute may hold.
    const char *application;
    const char *busName;
};

// Consulted before the bus-name check, so "clock" maps to its bus name even though it is not a bus
// name itself.
const KnownApplication knownApplications[] = {
    {"clock", "com.tarvik.clock"},
};

// A well-known bus name: two or more elements of letters, digits, "_" and
// "-", none starting with a digit, at most 255 characters.
bool isWellKnownBusName(const QString &name)
{
    // A leading ':' marks a unique connection name, which busNameOf refuses.
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char(':')))
        return false;
    // Example: "org.example.App" passes; "clock" has one element and "a.1b" has an element that
    // starts with a digit.
    const QStringList elements = name.split(QLatin1Char('.'));
    if (elements.size() < 2)
        return false;
    for (const QString &element : elements) {
        if (element.isEmpty() || element.at(0).isDigit())
            return false;
        for (QChar c : element) {
            // Only ASCII letters, digits, "_" and "-" count; any other character, non-ASCII
            // included, refuses the name.
            const ushort u = c.unicode();
            const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                || u == '_' || u == '-';
            if (!allowed)
                return false;
        }
    }
    return true;
}

QString applicationOf(const QVariantMap &attributes)
{
    // No attribute gives an empty text, which busNameOf turns into no bus name.
    return attributes.value(QStringLiteral("APPLICATION")).toString();
}

} // namespace

BusRingDelivery::BusRingDelivery(const QDBusConnection &bus, int timeoutMs, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_timeoutMs(timeoutMs)
    , m_owners(new QDBusServiceWatcher(this))
{
    m_owners->setConnection(m_bus);
    // Only the loss of a name is reported; watch() adds the owners one by one.
    m_owners->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_owners, &QDBusServiceWatcher::serviceUnregistered, this, &BusRingDelivery::ownerGone);
}

BusRingDelivery::~BusRingDelivery() = default;

QString BusRingDelivery::busNameOf(const QString &application)
{
    for (const KnownApplication &known : knownApplications) {
        if (application == QLatin1String(known.application))
            return QLatin1String(known.busName);
    }
    return isWellKnownBusName(application) ? application : QString();
}

OrgDravoKalendClientInterface *BusRingDelivery::client(const QString &busName)
{
    // A reference into the hash, so the first request inserts the slot and fills it; later calls
    // reuse that interface, owned by this object.
    OrgDravoKalendClientInterface *&client = m_clients[busName];
    if (!client) {
        client = new OrgDravoKalendClientInterface(busName, objectPath(), m_bus, this);
        client->setTimeout(m_timeoutMs);
    }
    return client;
}

void BusRingDelivery::watch(quint32 cookie, qint64 ringId, const QString &owner)
{
    // Only the ring that is still out: not one stopped or rung anew while
    // the answer was on its way.
    const auto found = m_taken.find(cookie);
    // An entry that already has an owner has been watched; a cookie rung again meanwhile has
    // another ringId.
    if (found == m_taken.end() || found->ringId != ringId || !found->owner.isEmpty())
        return;
    // An answer that did not come from a unique name cannot be watched, so the ring is forgotten.
    if (!owner.startsWith(QLatin1Char(':'))) {
        m_taken.erase(found);
        return;
    }
    found->owner = owner;
    m_owners->addWatchedService(owner);
    // It may have gone before the watch was in place; the bus answers this
    // after it has the watch, so nothing falls between the two.
    auto *check = new QDBusPendingCallWatcher(m_bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), owner),
                                              this);
    connect(check, &QDBusPendingCallWatcher::finished, this, [this, check, owner](QDBusPendingCallWatcher *) {
        check->deleteLater();
        const QDBusPendingReply<bool> reply = *check;
        // A failed NameHasOwner call leaves the watch in place.
        if (!reply.isError() && !reply.value())
            ownerGone(owner);
    });
}

void BusRingDelivery::unwatch(quint32 cookie)
{
    const auto found = m_taken.find(cookie);
    if (found == m_taken.end())
        return;
    const QString owner = found->owner;
    m_taken.erase(found);
    if (owner.isEmpty())
        return;
    // The service stays watched while any other taken ring has the same owner: with two cookies
    // taken by one connection, unwatching the first keeps the watch.
    for (const Taken &taken : qAsConst(m_taken)) {
        if (taken.owner == owner)
            return;
    }
    m_owners->removeWatchedService(owner);
}

void BusRingDelivery::ownerGone(const QString &owner)
{
    // Collected first because unwatch() erases from m_taken; the copies keep ringId and busName
    // for lost() after the entry is gone.
    QList<std::pair<quint32, Taken>> gone;
    for (auto it = m_taken.cbegin(); it != m_taken.cend(); ++it) {
        if (it->owner == owner)
            gone.append({it.key(), *it});
    }
    for (const auto &entry : qAsConst(gone)) {
        unwatch(entry.first);
        // lost() is given the bus name the ring went to, not the unique name that went away.
        if (lost)
            lost(entry.first, entry.second.ringId, entry.second.busName);
    }
}

void BusRingDelivery::ring(quint32 cookie, qint64 ringId, const QVariantMap &attributes, qint64 due)
{
    // A new ring of the event replaces the one that was watched.
    unwatch(cookie);
    const QString application = applicationOf(attributes);
    const QString busName = busNameOf(application);
    if (busName.isEmpty()) {
        const QString reason = application.isEmpty()
            ? QStringLiteral("it names no application")
            : QStringLiteral("its application \"%1\" is no bus name").arg(application);
        // Told at the next turn, like an answer from the bus.
        QMetaObject::invokeMethod(this, [this, cookie, ringId, reason] {
            if (undelivered)
                undelivered(cookie, ringId, reason);
        }, Qt::QueuedConnection);
        return;
    }
    // Entered before the call, with no owner yet, so the reply's watch() finds it.
    m_taken.insert(cookie, {ringId, QString(), busName});
    auto *watcher = new QDBusPendingCallWatcher(client(busName)->ring(cookie, attributes, due), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, cookie, ringId, busName](QDBusPendingCallWatcher *) {
                watcher->deleteLater();
                const QDBusPendingReply<> reply = *watcher;
                if (!reply.isError()) {
                    // The sender of the reply is the unique name of the connection that took the
                    // ring.
                    watch(cookie, ringId, reply.reply().service());
                    if (delivered)
                        delivered(cookie, ringId, busName);
                    return;
                }
                const auto found = m_taken.constFind(cookie);
                // Only this ring, and only while nobody has taken it; a newer ring of the same
                // cookie has another ringId and stays.
                if (found != m_taken.cend() && found->ringId == ringId && found->owner.isEmpty())
                    m_taken.erase(found);
                if (undelivered)
                    undelivered(cookie, ringId,
                                QStringLiteral("%1 did not take it: %2").arg(busName, reply.error().message()));
            });
}

QDBusMessage BusRingDelivery::stopMessage(const QString &busName, quint32 cookie, const QString &state)
{
    // Built by hand only to switch activation off: an application that has
    // ended rings nothing, and starting it to say so would be absurd.
    QDBusMessage message = QDBusMessage::createMethodCall(
        busName, objectPath(), QString::fromLatin1(OrgDravoKalendClientInterface::staticInterfaceName()),
        QStringLiteral("stop"));
    message << uint(cookie) << state;
    // Without this the bus would start an application that is not running just to deliver the
    // stop.
    message.setAutoStartService(false);
    return message;
}

void BusRingDelivery::stop(quint32 cookie, const QVariantMap &attributes, const QString &state)
{
    // Unwatched first, so the connection going away afterwards is not reported as a lost ring.
    unwatch(cookie);
    const QString busName = busNameOf(applicationOf(attributes));
    if (busName.isEmpty())
        return;
    // send() waits for no answer; a false result is only logged at debug level, with no retry.
    if (!m_bus.send(stopMessage(busName, cookie, state)))
        qCDebug(lcKalendd, "kalendd: cannot tell %s that event %u stopped ringing", qPrintable(busName), cookie);
}

} // namespace Kalend
} // namespace Dravo
