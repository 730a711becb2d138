// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef FAKEKALEND_H
#define FAKEKALEND_H

#include <QDBusConnection>
#include <QDBusContext>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class ContextProvider;

// A time daemon that answers from crafted data and remembers what it was
// sent, for the answers the real daemon never gives. Like kalendd it serves
// the adaptor generated from the daemon's interface description, so clients
// see the same interface. It runs on its own bus connection in its own
// thread, so that the store's blocking calls from the test's thread are
// answered.
class FakeKalend : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    FakeKalend();

    struct Call
    {
        QString method;
        QVariantList arguments;
    };

    // Attribute maps answered by query_attributes; other cookies get an error.
    void setAttributes(uint cookie, const QVariantMap &attributes);
    void clearAttributes();
    void setQueryAnswer(const QVariantList &cookies);
    void setNextCookie(uint cookie);
    void setCancelAnswer(bool answer);
    // add_event, replace_event and cancel answer with this D-Bus error
    // (recorded all the same) until it is set back to an empty name.
    void setChangeError(const QString &name, const QString &message = QString());
    // Each change (add, replace, cancel, and the ring requests that change a
    // ring) is recorded and then the daemon's connection ends without an
    // answer: a daemon killed after it committed.
    void setEndAfterChange(bool end);
    // What ring_state answers for every cookie.
    void setRingState(const QVariantMap &state);
    // How the daemon's connection ends; set by the service that owns it.
    void setEndConnection(std::function<void()> end) { m_endConnection = std::move(end); }
    QList<Call> calls() const;
    void clearCalls();

    // What the adaptor calls, one for each method of the interface.
public slots:
    QVariantList query(const QVariantMap &criteria);
    uint add_event(const QVariantMap &event);
    uint replace_event(const QVariantMap &event, uint oldCookie);
    bool cancel(uint cookie);
    QVariantMap query_attributes(uint cookie);
    // The ring interface, served beside the events.
    qlonglong snooze(uint cookie, uint minutes);
    void dismiss(uint cookie);
    qlonglong skip(uint cookie);
    void cancel_skip(uint cookie);
    void cancel_snooze(uint cookie);
    QVariantMap ring_state(uint cookie);
    QVariantMap ring_states();
    QVariantMap ring_settings();
    void set_ring_settings(const QVariantMap &settings);

private:
    void record(const QString &method, const QVariantList &arguments);
    // Sends the change error when one is set; true when it did.
    bool refuseChange();
    void endAfterChange();

    mutable QMutex m_mutex;
    QMap<uint, QVariantMap> m_attributes;
    QVariantList m_queryAnswer;
    uint m_nextCookie = 1;
    bool m_cancelAnswer = true;
    QString m_changeError;
    QString m_changeErrorMessage;
    bool m_endAfterChange = false;
    QVariantMap m_ringState;
    std::function<void()> m_endConnection;
    QList<Call> m_calls;
};

// Owns the fake daemon, its thread and connection, and an "Alarm.Trigger"
// publisher on the same connection.
class FakeKalendService
{
public:
    FakeKalendService();
    ~FakeKalendService();

    // Call after the test bus is up.
    bool start();
    void stop();
    FakeKalend &daemon() { return *m_daemon; }

    // Publishes the trigger map as the real daemon would.
    void publishTriggers(const QVariantMap &triggers);
    // Publishes any value as "Alarm.Trigger", as a faulty provider might.
    void publishValue(const QVariant &value);
    // Gives up or takes again the daemon's name, the publisher staying on:
    // a daemon that publishes before it answers.
    bool releaseName();
    bool takeName();

private:
    QThread m_thread;
    FakeKalend *m_daemon = nullptr;
    ContextProvider *m_provider = nullptr;
    QString m_connectionName;
};

#endif
