// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CONTEXTPROVIDER_H
#define CONTEXTPROVIDER_H

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariant>

class ContextProviderPrivate;

// Publishes one property on the bus for ContextProperty subscribers. The
// provider owns the property's bus name; a second provider of the same key
// is refused (isRegistered() false, errorString() says why).
class ContextProvider : public QObject
{
    Q_OBJECT
public:
    explicit ContextProvider(const QString &key,
                             const QDBusConnection &connection = QDBusConnection::sessionBus(),
                             QObject *parent = nullptr);
    // Publishes initialValue from the start: subscribers that see the name
    // appear fetch it, no change signal is sent for it.
    ContextProvider(const QString &key, const QVariant &initialValue,
                    const QDBusConnection &connection = QDBusConnection::sessionBus(),
                    QObject *parent = nullptr);
    ~ContextProvider() override;

    QString key() const;
    bool isRegistered() const;
    QString errorString() const;

    QVariant value() const;
    // Publishes the value; subscribers are told only when it differs.
    void setValue(const QVariant &value);
    void unsetValue();

    // The bus name under which the property of that key is published.
    static QString serviceName(const QString &key);
    static const char *objectPath();
    static const char *interfaceName();

private:
    ContextProviderPrivate *d;
};

#endif
