// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "contextproperty.h"
#include "contextprovider.h"
#include "propertyvalue_p.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

// Values come off the wire with every container still marshalled; turn
// them into plain Qt values so that value().toMap() and friends work and
// 64-bit numbers keep their type.
QVariant demarshal(const QVariant &value)
{
    // A QDBusVariant wrapper is peeled off and its content is demarshalled again, so a variant
    // nested inside a variant ends up as its innermost value.
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return demarshal(value.value<QDBusVariant>().variant());
    // Anything that is neither a QDBusVariant nor a QDBusArgument is already a plain Qt value,
    // such as a qulonglong or a QString, and passes through with its type.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return value;

    const QDBusArgument argument = value.value<QDBusArgument>();
    switch (argument.currentType()) {
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            const QVariant key = demarshal(argument.asVariant());
            const QVariant entry = demarshal(argument.asVariant());
            argument.endMapEntry();
            // QVariantMap needs string keys, so every key is converted: a map keyed by integers
            // such as {1: "a"} arrives as {"1": "a"}.
            map.insert(key.toString(), entry);
        }
        argument.endMap();
        return map;
    }
    case QDBusArgument::ArrayType: {
        // A byte array ("ay") is read in one piece into a QByteArray rather than as a list of
        // one-byte variants.
        if (argument.currentSignature() == QLatin1String("ay")) {
            QByteArray bytes;
            argument >> bytes;
            return bytes;
        }
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list << demarshal(argument.asVariant());
        argument.endArray();
        return list;
    }
    // A structure carries no field names on the wire, so its fields become a list in their wire
    // order.
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        while (!argument.atEnd())
            fields << demarshal(argument.asVariant());
        argument.endStructure();
        return fields;
    }
    case QDBusArgument::VariantType:
    case QDBusArgument::BasicType:
        // asVariant() reads the current element, so a basic value or a nested variant is
        // demarshalled once more.
        return demarshal(argument.asVariant());
    default:
        // Any other argument type yields an invalid QVariant, which the property then reports as
        // having no value.
        return QVariant();
    }
}

} // namespace

// Holds the subscription state and receives everything from the bus on the public object's behalf;
// it is a QObject so that the Changed signal, the name watcher and pending replies can reach its
// slots.
class ContextPropertyPrivate : public QObject
{
    Q_OBJECT
public:
    ContextPropertyPrivate(ContextProperty *q, const QString &key)
        : q(q)
        , key(key)
        , service(ContextProvider::serviceName(key))
        , connection(QStringLiteral("propwatcher-none"))
    {
    }

    void subscribe();
    void unsubscribe();
    void fetch();
    void update(bool published, const QVariant &newValue);

public slots:
    void onChanged(const QString &changedKey, bool published, const QDBusVariant &newValue);
    void onServiceRegistered();
    void onServiceUnregistered();
    void onFetched(QDBusPendingCallWatcher *call);

public:
    ContextProperty *q;
    QString key;
    QString service;
    QDBusConnection connection;
    QVariant value;
    bool subscribed = false;
    bool signalConnected = false;
    QDBusServiceWatcher *watcher = nullptr;
    // Only the latest Get counts; an older reply is stale.
    QDBusPendingCallWatcher *pending = nullptr;
};

void ContextPropertyPrivate::subscribe()
{
    if (subscribed)
        return;
    connection = QDBusConnection::sessionBus();
    // With no session bus, subscribed stays false and nothing is watched, so a later subscribe()
    // tries again.
    if (!connection.isConnected())
        return;
    subscribed = true;

    // The signal first, then the Get: the provider answers in order, so
    // a change made after our Get reaches us after its reply.
    signalConnected = connection.connect(service, QLatin1String(ContextProvider::objectPath()),
                                         QLatin1String(ContextProvider::interfaceName()),
                                         QStringLiteral("Changed"), this,
                                         SLOT(onChanged(QString, bool, QDBusVariant)));
    // Watching the name makes the property follow the provider: registration triggers a new Get,
    // unregistration clears the value.
    watcher = new QDBusServiceWatcher(service, connection,
                                      QDBusServiceWatcher::WatchForRegistration
                                          | QDBusServiceWatcher::WatchForUnregistration,
                                      this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &ContextPropertyPrivate::onServiceRegistered);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            &ContextPropertyPrivate::onServiceUnregistered);
    fetch();
}

void ContextPropertyPrivate::unsubscribe()
{
    if (!subscribed)
        return;
    subscribed = false;
    if (signalConnected) {
        connection.disconnect(service, QLatin1String(ContextProvider::objectPath()),
                              QLatin1String(ContextProvider::interfaceName()),
                              QStringLiteral("Changed"), this,
                              SLOT(onChanged(QString, bool, QDBusVariant)));
        signalConnected = false;
    }
    // Deleting the watcher and any pending call drops name changes and replies still to come; the
    // last value is kept.
    delete watcher;
    watcher = nullptr;
    delete pending;
    pending = nullptr;
}

void ContextPropertyPrivate::fetch()
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, QLatin1String(ContextProvider::objectPath()),
                                                       QLatin1String(ContextProvider::interfaceName()),
                                                       QStringLiteral("Get"));
    // A missing provider is an ordinary state, not something to start.
    call.setAutoStartService(false);
    call << key;
    // Deleting the previous watcher keeps its finished() from reaching onFetched(), so of two
    // overlapping Gets only the later is applied.
    delete pending;
    pending = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, &ContextPropertyPrivate::onFetched);
}

void ContextPropertyPrivate::onFetched(QDBusPendingCallWatcher *call)
{
    if (call != pending)
        return;
    pending = nullptr;
    // deleteLater() because the watcher is still emitting the signal that called this slot.
    call->deleteLater();
    const QDBusPendingReply<bool, QDBusVariant> reply = *call;
    // No provider (yet): its arrival on the bus brings the value.
    if (reply.isError())
        return;
    // Argument 0 says whether the property is published, argument 1 carries the value; update()
    // discards the value when it is not published.
    update(reply.argumentAt<0>(), reply.argumentAt<1>().variant());
}

void ContextPropertyPrivate::onChanged(const QString &changedKey, bool published, const QDBusVariant &newValue)
{
    // One provider process can publish several keys from the same connection and sender, so
    // Changed signals for its other keys match too and are dropped here.
    if (changedKey != key)
        return;
    // A change is never older than an answer still on its way: that answer
    // may carry the value from before the change, so it no longer counts.
    delete pending;
    pending = nullptr;
    update(published, newValue.variant());
}

void ContextPropertyPrivate::onServiceRegistered()
{
    fetch();
}

void ContextPropertyPrivate::onServiceUnregistered()
{
    delete pending;
    pending = nullptr;
    // The provider is gone, so the value becomes invalid; valueChanged() fires only if a value was
    // set before.
    update(false, QVariant());
}

void ContextPropertyPrivate::update(bool published, const QVariant &newValue)
{
    // An unpublished value becomes an invalid QVariant whatever the wire carried, since the
    // provider sends an empty string then.
    const QVariant next = published ? demarshal(newValue) : QVariant();
    // sameValue() also compares types: a qulonglong 5 replacing a qlonglong 5 still emits
    // valueChanged().
    if (sameValue(value, next))
        return;
    value = next;
    emit q->valueChanged();
}

ContextProperty::ContextProperty(const QString &key, QObject *parent)
    : QObject(parent)
    , d(new ContextPropertyPrivate(this, key))
{
}

ContextProperty::~ContextProperty()
{
    // Unsubscribing first drops the bus match, the name watcher and any pending call before the
    // private object is deleted.
    d->unsubscribe();
    delete d;
}

QString ContextProperty::key() const
{
    return d->key;
}

QVariant ContextProperty::value() const
{
    return d->value;
}

QVariant ContextProperty::value(const QVariant &defaultValue) const
{
    // An invalid value covers never received, unpublished and provider gone; defaultValue stands
    // in for all three.
    return d->value.isValid() ? d->value : defaultValue;
}

void ContextProperty::subscribe() const
{
    // Calling it again while subscribed does nothing, because of the subscribed flag.
    d->subscribe();
}

void ContextProperty::unsubscribe() const
{
    d->unsubscribe();
}

#include "contextproperty.moc"
