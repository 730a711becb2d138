// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CONTEXTPROPERTY_H
#define CONTEXTPROPERTY_H

#include <QObject>
#include <QString>
#include <QVariant>

class ContextPropertyPrivate;

// Follows one property that a provider (see ContextProvider) publishes on the
// session bus. Values are pushed: after subscribe() the current value arrives
// through valueChanged(), even when it was published earlier, and so does
// every later change. When the provider leaves the bus the value turns
// invalid; when it comes back the value is fetched again.
class ContextProperty : public QObject
{
    Q_OBJECT
public:
    explicit ContextProperty(const QString &key, QObject *parent = nullptr);
    ~ContextProperty() override;

    QString key() const;
    QVariant value() const;
    QVariant value(const QVariant &defaultValue) const;

    void subscribe() const;
    void unsubscribe() const;

signals:
    void valueChanged();

private:
    friend class ContextPropertyPrivate;
    ContextPropertyPrivate *d;
};

#endif
