// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "contextprovider.h"
#include "propertyvalue_p.h"

#include <busname.h>

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>

namespace {

// Path, interface and the prefix of per-key bus names; ContextProperty reaches them through
// objectPath(), interfaceName() and serviceName().
const char propertyPath[] = "/com/velmora/Property";
const char propertyInterface[] = "com.velmora.Property";
const char servicePrefix[] = "com.velmora.Property.";

// Returned only for the property path; it describes the Get method that handleMessage() answers
// and the Changed signal that emitChanged() sends.
const char introspection[] =
    "  <interface name=\"com.velmora.Property\">\n"
    "    <method name=\"Get\">\n"
    "      <arg name=\"key\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"published\" type=\"b\" direction=\"out\"/>\n"
    "      <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <signal name=\"Changed\">\n"
    "      <arg name=\"key\" type=\"s\"/>\n"
    "      <arg name=\"published\" type=\"b\"/>\n"
    "      <arg name=\"value\" type=\"v\"/>\n"
    "    </signal>\n"
    "  </interface>\n";

// A D-Bus variant cannot be empty: an unpublished property travels as an
// empty string with published = false.
QDBusVariant wireValue(bool published, const QVariant &value)
{
    // Published: the value itself goes out; unpublished: a variant holding an empty string, which
    // subscribers discard because published is false.
    return QDBusVariant(published ? value : QVariant(QString()));
}

// One object path per connection serves every key published over that
// connection; Get's key argument tells them apart.
class PropertyObject : public QDBusVirtualObject
{
public:
    // A QPointer turns null once its provider is destroyed, and handleMessage() then answers as
    // for an unknown key.
    QHash<QString, QPointer<ContextProvider>> providers;

    QString introspect(const QString &path) const override
    {
        return path == QLatin1String(propertyPath) ? QString::fromLatin1(introspection) : QString();
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // An empty interface is accepted because a D-Bus call may omit it; returning false for any
        // other interface or member leaves the message to Qt.
        if (message.interface() != QLatin1String(propertyInterface) && !message.interface().isEmpty())
            return false;
        if (message.member() != QLatin1String("Get"))
            return false;
        // A Get with the wrong arguments gets an InvalidArgs error and counts as handled, so Qt
        // does not answer it a second time.
        if (message.signature() != QLatin1String("s")) {
            connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                                                     QStringLiteral("Get takes one string, the key")));
            return true;
        }
        const QString key = message.arguments().constFirst().toString();
        // An unknown key gives a null provider and so the same answer as a provider without a
        // value: published false with an empty string.
        const ContextProvider *provider = providers.value(key);
        const QVariant value = provider ? provider->value() : QVariant();
        const bool published = value.isValid();
        connection.send(message.createReply(
            QVariantList{published, QVariant::fromValue(wireValue(published, value))}));
        return true;
    }
};

// Keyed by the connection's name; the object lives while a provider uses it.
QHash<QString, PropertyObject *> &propertyObjects()
{
    // A function-local static is built on first use; keying by connection name lets each
    // connection export its own object.
    static QHash<QString, PropertyObject *> objects;
    return objects;
}

} // namespace

class ContextProviderPrivate
{
public:
    ContextProviderPrivate(const QString &key, const QVariant &value, const QDBusConnection &connection)
        : key(key)
        , service(ContextProvider::serviceName(key))
        , connection(connection)
        , value(value)
    {
    }

    void registerOnBus(ContextProvider *q);
    void detach();

    // Set by registerOnBus() only when the name was owned, cleared by detach() on failure or
    // destruction.
    bool registered() const { return object != nullptr; }

    // The signal has no destination, so every subscriber matching this sender receives it,
    // including those following other keys on the same connection.
    void emitChanged() const
    {
        QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(propertyPath),
                                                         QLatin1String(propertyInterface),
                                                         QStringLiteral("Changed"));
        const bool published = value.isValid();
        signal << key << published << QVariant::fromValue(wireValue(published, value));
        connection.send(signal);
    }

    QString key;
    QString service;
    QDBusConnection connection;
    QVariant value;
    // Outside registerOnBus(), set exactly while the provider owns its name.
    PropertyObject *object = nullptr;
    QString error;
};

ContextProvider::ContextProvider(const QString &key, const QDBusConnection &connection, QObject *parent)
    : ContextProvider(key, QVariant(), connection, parent)
{
}

ContextProvider::ContextProvider(const QString &key, const QVariant &initialValue,
                                 const QDBusConnection &connection, QObject *parent)
    : QObject(parent)
    , d(new ContextProviderPrivate(key, initialValue, connection))
{
    d->registerOnBus(this);
}

void ContextProviderPrivate::registerOnBus(ContextProvider *q)
{
    if (!connection.isConnected()) {
        // The reason goes to errorString() and object stays null, so isRegistered() reports false.
        error = QStringLiteral("not connected to the bus: %1").arg(connection.lastError().message());
        return;
    }

    auto &objects = propertyObjects();
    PropertyObject *shared = objects.value(connection.name());
    // A key can be published once per process and connection; the check comes first, so a second
    // provider never touches the bus.
    if (shared && shared->providers.contains(key)) {
        error = QStringLiteral("the property %1 is already published by this process").arg(key);
        return;
    }
    if (!shared) {
        shared = new PropertyObject;
        // If the path cannot be exported, nothing is recorded and the new object is deleted again.
        if (!connection.registerVirtualObject(QLatin1String(propertyPath), shared)) {
            error = QStringLiteral("cannot export %1 on the bus").arg(QLatin1String(propertyPath));
            delete shared;
            return;
        }
        objects.insert(connection.name(), shared);
    }
    // Before the name is taken, so that a subscriber that sees the name
    // appear gets an answer to its Get.
    shared->providers.insert(key, q);
    object = shared;

    QString busError;
    // Owned leaves the provider registered; Taken or Failed record the reason and end in detach(),
    // which undoes the insertion just made.
    switch (PlatformSupport::ownBusName(connection, service, &busError)) {
    case PlatformSupport::BusNameResult::Owned:
        return;
    case PlatformSupport::BusNameResult::Taken:
        error = QStringLiteral("the name %1 is already owned on the bus").arg(service);
        break;
    case PlatformSupport::BusNameResult::Failed:
        error = QStringLiteral("cannot own the name %1: %2").arg(service, busError);
        break;
    }
    detach();
}

// Leaves the shared object, which goes away with its last provider.
void ContextProviderPrivate::detach()
{
    // Called both after a failed registration and from the destructor; the null check makes a
    // second call a no-op.
    if (!object)
        return;
    object->providers.remove(key);
    // With its last key gone the path is unexported and the map entry removed, so the next
    // provider on that connection builds a fresh object.
    if (object->providers.isEmpty()) {
        connection.unregisterObject(QLatin1String(propertyPath));
        propertyObjects().remove(connection.name());
        delete object;
    }
    object = nullptr;
}

ContextProvider::~ContextProvider()
{
    // Only a registered provider owns its name, so only then is the name released.
    if (d->registered()) {
        // Subscribers read the name's disappearance as the value going away.
        d->connection.unregisterService(d->service);
    }
    d->detach();
    delete d;
}

QString ContextProvider::key() const
{
    return d->key;
}

bool ContextProvider::isRegistered() const
{
    return d->registered();
}

QString ContextProvider::errorString() const
{
    return d->error;
}

QVariant ContextProvider::value() const
{
    return d->value;
}

void ContextProvider::setValue(const QVariant &value)
{
    // An invalid value means unset, so setValue(QVariant()) behaves like unsetValue().
    if (!value.isValid()) {
        unsetValue();
        return;
    }
    if (sameValue(d->value, value))
        return;
    d->value = value;
    // An unregistered provider keeps the value locally but sends nothing.
    if (d->registered())
        d->emitChanged();
}

void ContextProvider::unsetValue()
{
    if (!d->value.isValid())
        return;
    d->value = QVariant();
    if (d->registered())
        d->emitChanged();
}

QString ContextProvider::serviceName(const QString &key)
{
    // Bus names allow [A-Za-z0-9_-] per element and no element starting
    // with a digit; '-' is avoided because it is deprecated there.
    QStringList elements;
    // Each dot-separated part is cleaned separately: "alarm.next-1" gives the parts "alarm" and
    // "next_1", joined after the prefix as "alarm.next_1".
    const QStringList parts = key.split(QLatin1Char('.'));
    for (const QString &part : parts) {
        // Every character outside [A-Za-z0-9_] becomes one "_" (a character
        // beyond the BMP too, though it takes two UTF-16 units).
        QString element;
        element.reserve(part.size());
        for (int i = 0; i < part.size(); ++i) {
            const QChar c = part.at(i);
            if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')) {
                element += c;
            } else {
                // A surrogate pair is consumed whole, so one character beyond the BMP yields one
                // "_", not two.
                if (c.isHighSurrogate() && i + 1 < part.size() && part.at(i + 1).isLowSurrogate())
                    ++i;
                element += QLatin1Char('_');
            }
        }
        // An empty part, from an empty key or two dots in a row, or one starting with a digit gets
        // a leading "_": "a..2nd" becomes "a._._2nd".
        if (element.isEmpty() || element.at(0).isDigit())
            element.prepend(QLatin1Char('_'));
        elements << element;
    }
    return QLatin1String(servicePrefix) + elements.join(QLatin1Char('.'));
}

const char *ContextProvider::objectPath()
{
    return propertyPath;
}

const char *ContextProvider::interfaceName()
{
    return propertyInterface;
}
