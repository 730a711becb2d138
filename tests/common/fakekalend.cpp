// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "fakekalend.h"
#include "fakekalendadaptor.h"
#include "fakekalendringadaptor.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QMetaObject>
#include <QMutexLocker>

#include "contextprovider.h"
#include "kalendinterface.h"

FakeKalend::FakeKalend()
{
    // Owned by the daemon; moves to its thread with it.
    new FakeKalendAdaptor(this);
    // Both adaptors are children of this object, and registering it with ExportAdaptors serves
    // both interfaces on the same path.
    new FakeKalendRingAdaptor(this);
}

void FakeKalend::setAttributes(uint cookie, const QVariantMap &attributes)
{
    // Every setter locks because the test's thread writes these while the daemon's thread answers
    // calls.
    QMutexLocker lock(&m_mutex);
    m_attributes.insert(cookie, attributes);
}

void FakeKalend::clearAttributes()
{
    QMutexLocker lock(&m_mutex);
    m_attributes.clear();
}

void FakeKalend::setQueryAnswer(const QVariantList &cookies)
{
    QMutexLocker lock(&m_mutex);
    m_queryAnswer = cookies;
}

void FakeKalend::setNextCookie(uint cookie)
{
    QMutexLocker lock(&m_mutex);
    m_nextCookie = cookie;
}

void FakeKalend::setCancelAnswer(bool answer)
{
    QMutexLocker lock(&m_mutex);
    m_cancelAnswer = answer;
}

void FakeKalend::setEndAfterChange(bool end)
{
    QMutexLocker lock(&m_mutex);
    m_endAfterChange = end;
}

void FakeKalend::endAfterChange()
{
    // Called with m_mutex held by the change slot that recorded the call.
    if (!m_endAfterChange)
        return;
    // A delayed reply keeps QtDBus from sending the slot's return value, so the caller gets no
    // answer; without m_endConnection the answer simply never comes.
    setDelayedReply(true);
    // After this call has returned: the bus then tells the caller that no
    // answer will come and releases the daemon's name.
    if (m_endConnection)
        QMetaObject::invokeMethod(this, m_endConnection, Qt::QueuedConnection);
}

QList<FakeKalend::Call> FakeKalend::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

void FakeKalend::clearCalls()
{
    QMutexLocker lock(&m_mutex);
    m_calls.clear();
}

void FakeKalend::record(const QString &method, const QVariantList &arguments)
{
    // The caller holds m_mutex; taking it here too would deadlock, since QMutex is not recursive.
    m_calls.append(Call{method, arguments});
}

QVariantList FakeKalend::query(const QVariantMap &criteria)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("query"), {criteria});
    // The criteria are only recorded; every query gets the same configured list.
    return m_queryAnswer;
}

void FakeKalend::setChangeError(const QString &name, const QString &message)
{
    QMutexLocker lock(&m_mutex);
    m_changeError = name;
    m_changeErrorMessage = message;
}

bool FakeKalend::refuseChange()
{
    if (m_changeError.isEmpty())
        return false;
    // An error reply from QDBusContext goes out in place of the answer, so the slot's return value
    // is dropped.
    sendErrorReply(m_changeError, m_changeErrorMessage);
    return true;
}

uint FakeKalend::add_event(const QVariantMap &event)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("add_event"), {event});
    // Recorded before the refusal, so calls() also lists refused changes.
    if (refuseChange())
        return 0;
    endAfterChange();
    // Every add and replace gets the same cookie, 1 unless setNextCookie changed it.
    return m_nextCookie;
}

uint FakeKalend::replace_event(const QVariantMap &event, uint oldCookie)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("replace_event"), {event, oldCookie});
    if (refuseChange())
        return 0;
    endAfterChange();
    return m_nextCookie;
}

bool FakeKalend::cancel(uint cookie)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("cancel"), {cookie});
    if (refuseChange())
        return false;
    endAfterChange();
    return m_cancelAnswer;
}

QVariantMap FakeKalend::query_attributes(uint cookie)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("query_attributes"), {cookie});
    // A cookie without attributes answers InvalidArgs naming it, e.g. "no event 7".
    if (!m_attributes.contains(cookie)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no event %1").arg(cookie));
        return QVariantMap();
    }
    return m_attributes.value(cookie);
}

void FakeKalend::setRingState(const QVariantMap &state)
{
    QMutexLocker lock(&m_mutex);
    m_ringState = state;
}

qlonglong FakeKalend::snooze(uint cookie, uint minutes)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("snooze"), {cookie, minutes});
    endAfterChange();
    // The "until" entry of the ring state, 0 when the state has none.
    return m_ringState.value(QStringLiteral("until")).toLongLong();
}

void FakeKalend::dismiss(uint cookie)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("dismiss"), {cookie});
    endAfterChange();
}

qlonglong FakeKalend::skip(uint cookie)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("skip"), {cookie});
    endAfterChange();
    // The "skip" entry of the ring state, 0 when missing.
    return m_ringState.value(QStringLiteral("skip")).toLongLong();
}

void FakeKalend::cancel_skip(uint cookie)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("cancel_skip"), {cookie});
    endAfterChange();
}

void FakeKalend::cancel_snooze(uint cookie)
{
    QMutexLocker lock(&m_mutex);
    record(QStringLiteral("cancel_snooze"), {cookie});
    endAfterChange();
}

// The ring's reads are not recorded: the clock's window reads the states
// with every list, and the calls are kept for the changes.
QVariantMap FakeKalend::ring_state(uint)
{
    QMutexLocker lock(&m_mutex);
    // The same map whatever the cookie.
    return m_ringState;
}

QVariantMap FakeKalend::ring_states()
{
    // ring_states and ring_settings always answer an empty map, whatever set_ring_settings was
    // sent.
    return QVariantMap();
}

QVariantMap FakeKalend::ring_settings()
{
    return QVariantMap();
}

void FakeKalend::set_ring_settings(const QVariantMap &settings)
{
    QMutexLocker lock(&m_mutex);
    // Only recorded: it does not end the connection after a change and does not change what
    // ring_settings answers.
    record(QStringLiteral("set_ring_settings"), {settings});
}

FakeKalendService::FakeKalendService()
    : m_connectionName(QStringLiteral("fake-kalend"))
{
}

FakeKalendService::~FakeKalendService()
{
    stop();
}

bool FakeKalendService::start()
{
    // The thread runs before the daemon moves into it, so the daemon's slots and queued calls run
    // there.
    m_thread.start();
    m_daemon = new FakeKalend;
    m_daemon->moveToThread(&m_thread);

    // A named connection of the daemon's own, so calls to it are answered in the daemon's thread
    // while the test's thread blocks on its default session bus connection.
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    // On a failed start m_daemon is already set, so stop() still ends the thread and deletes the
    // daemon.
    if (!connection.isConnected())
        return false;
    if (!connection.registerObject(QString::fromLatin1(Dravo::Kalend::Interface::objectPath()), m_daemon,
                                   QDBusConnection::ExportAdaptors))
        return false;
    if (!connection.registerService(QString::fromLatin1(Dravo::Kalend::Interface::serviceName())))
        return false;

    // Everything that holds the connection lets go of it, so that it closes.
    m_daemon->setEndConnection([this] {
        delete m_provider;
        m_provider = nullptr;
        QDBusConnection::disconnectFromBus(m_connectionName);
    });
    // The publisher lives with the daemon, so that it answers while the
    // test's thread waits on a call.
    bool registered = false;
    // Blocking, so the provider is made in the daemon's thread before start returns; that is why
    // registered may be captured by reference.
    QMetaObject::invokeMethod(
        m_daemon,
        [this, connection, &registered] {
            m_provider = new ContextProvider(QStringLiteral("Alarm.Trigger"), connection);
            registered = m_provider->isRegistered();
        },
        Qt::BlockingQueuedConnection);
    return registered;
}

void FakeKalendService::stop()
{
    if (!m_daemon)
        return;
    // The provider goes first, in its own thread, while the connection still exists.
    QMetaObject::invokeMethod(
        m_daemon,
        [this] {
            delete m_provider;
            m_provider = nullptr;
        },
        Qt::BlockingQueuedConnection);
    {
        // Scoped so this handle is released before disconnectFromBus.
        QDBusConnection connection(m_connectionName);
        // Not connected when an ended change has already closed it.
        if (connection.isConnected()) {
            connection.unregisterService(QString::fromLatin1(Dravo::Kalend::Interface::serviceName()));
            connection.unregisterObject(QString::fromLatin1(Dravo::Kalend::Interface::objectPath()));
        }
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
    // The thread ends before the daemon is deleted, so no slot runs while it goes.
    m_thread.quit();
    m_thread.wait();
    delete m_daemon;
    m_daemon = nullptr;
}

void FakeKalendService::publishTriggers(const QVariantMap &triggers)
{
    // Blocks until the value is set; needs a started service whose provider is still there.
    QMetaObject::invokeMethod(
        m_daemon, [this, triggers] { m_provider->setValue(triggers); }, Qt::BlockingQueuedConnection);
}

void FakeKalendService::publishValue(const QVariant &value)
{
    QMetaObject::invokeMethod(
        m_daemon, [this, value] { m_provider->setValue(value); }, Qt::BlockingQueuedConnection);
}

bool FakeKalendService::releaseName()
{
    // Only the name goes; the object and the publisher stay registered on the connection.
    return QDBusConnection(m_connectionName)
        .unregisterService(QString::fromLatin1(Dravo::Kalend::Interface::serviceName()));
}

bool FakeKalendService::takeName()
{
    return QDBusConnection(m_connectionName)
        .registerService(QString::fromLatin1(Dravo::Kalend::Interface::serviceName()));
}
