// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "kalendservice.h"

#include "eventqueue.h"
#include "kalendadaptor.h"
#include "kalenddlogging.h"
#include "ringadaptor.h"
#include "storeadaptor.h"

#include <QDBusConnectionInterface>

using Dravo::Kalend::EventQueue;
using Dravo::Kalend::QueueError;

KalendService::KalendService(EventQueue *queue, QObject *parent)
    : QObject(parent)
    , m_queue(queue)
{
    new KalendAdaptor(this);
    new RingAdaptor(this);
    // The queue's ring state changes go out again as this service's own signal, with the cookie
    // widened to a D-Bus uint.
    connect(queue, &EventQueue::ringStateChanged, this,
            [this](quint32 cookie, const QVariantMap &state) { emit ring_state_changed(cookie, state); });
    new StoreAdaptor(this);
}

KalendService::~KalendService() = default;

void KalendService::reply(const QueueError &error)
{
    // Only a call that came over D-Bus has a sender to answer; a call made inside the daemon gets
    // the error as a warning line instead.
    if (calledFromDBus())
        sendErrorReply(error.name, error.message);
    else
        qCWarning(Dravo::Kalend::lcKalendd, "kalendd: %s: %s", qPrintable(error.name), qPrintable(error.message));
}

bool KalendService::caller(uint *user)
{
    // Calls from within the daemon count for the local user, with no bus lookup.
    if (!calledFromDBus()) {
        *user = EventQueue::localUser;
        return true;
    }
    // The sender's unique bus name is the cache key, so each connection asks the bus for its uid
    // at most once while cached.
    const QString name = message().service();
    const auto cached = m_uids.constFind(name);
    if (cached != m_uids.cend()) {
        *user = *cached;
        return true;
    }
    // Asks the bus daemon which uid owns the sender's connection; a failed lookup refuses the call
    // with UnknownCaller.
    const QDBusReply<uint> uid = connection().interface()->serviceUid(name);
    if (!uid.isValid()) {
        reply(QueueError{QStringLiteral("org.dravo.kalend.Error.UnknownCaller"),
                         QStringLiteral("Cannot tell which user %1 is: %2").arg(name, uid.error().message())});
        return false;
    }
    // At 1024 names the whole cache is dropped rather than trimmed; every later caller is simply
    // looked up again.
    if (m_uids.size() >= 1024)
        m_uids.clear();
    m_uids.insert(name, uid.value());
    *user = uid.value();
    return true;
}

QVariantList KalendService::query(const QVariantMap &criteria)
{
    QList<quint32> cookies;
    QueueError error;
    QVariantList result;
    // A failed query answers with the error and an empty list.
    if (!m_queue->query(criteria, &cookies, &error)) {
        reply(error);
        return result;
    }
    for (quint32 cookie : qAsConst(cookies))
        result.append(uint(cookie));
    return result;
}

uint KalendService::add_event(const QVariantMap &event)
{
    quint32 cookie = 0;
    QueueError error;
    uint user = 0;
    // caller() has already sent its error, so 0 is returned and last_refusal keeps its earlier
    // value.
    if (!caller(&user))
        return 0;
    // The refusal is recorded as well as replied, so last_refusal holds the reason even for a
    // local call, where reply() only logs it.
    if (!m_queue->add(event, &cookie, &error, user)) {
        changeAnswered(error.message);
        reply(error);
        return 0;
    }
    // A kept change clears the last refusal.
    changeAnswered(QString());
    return cookie;
}

uint KalendService::replace_event(const QVariantMap &event, uint old_cookie)
{
    quint32 cookie = 0;
    QueueError error;
    uint user = 0;
    if (!caller(&user))
        return 0;
    // On success the event gets a new cookie, which is returned instead of old_cookie.
    if (!m_queue->replace(event, old_cookie, &cookie, &error, user)) {
        changeAnswered(error.message);
        reply(error);
        return 0;
    }
    changeAnswered(QString());
    return cookie;
}

bool KalendService::cancel(uint cookie)
{
    QueueError error;
    if (!m_queue->cancel(cookie, &error)) {
        changeAnswered(error.message);
        // A failure without an error name records its message but sends no error reply; the caller
        // just gets false.
        if (!error.name.isEmpty())
            reply(error);
        return false;
    }
    changeAnswered(QString());
    return true;
}

QVariantMap KalendService::query_attributes(uint cookie)
{
    QVariantMap attributes;
    QueueError error;
    // For a D-Bus caller the error reply stands in for the returned value; a local caller gets
    // whatever the queue left in the map.
    if (!m_queue->attributes(cookie, &attributes, &error))
        reply(error);
    return attributes;
}

qlonglong KalendService::snooze(uint cookie, uint minutes)
{
    qint64 until = 0;
    QueueError error;
    // On failure the caller sees 0 as the snooze end unless an error reply replaces it.
    if (!m_queue->snooze(cookie, minutes, &until, &error))
        reply(error);
    return until;
}

void KalendService::dismiss(uint cookie)
{
    QueueError error;
    if (!m_queue->dismiss(cookie, &error))
        reply(error);
}

qlonglong KalendService::skip(uint cookie)
{
    qint64 skipped = 0;
    QueueError error;
    if (!m_queue->skip(cookie, &skipped, &error))
        reply(error);
    return skipped;
}

void KalendService::cancel_skip(uint cookie)
{
    QueueError error;
    if (!m_queue->cancelSkip(cookie, &error))
        reply(error);
}

void KalendService::cancel_snooze(uint cookie)
{
    QueueError error;
    if (!m_queue->cancelSnooze(cookie, &error))
        reply(error);
}

QVariantMap KalendService::ring_state(uint cookie)
{
    QVariantMap state;
    QueueError error;
    if (!m_queue->ringState(cookie, &state, &error))
        reply(error);
    return state;
}

QVariantMap KalendService::ring_states()
{
    return m_queue->ringStates();
}

QVariantMap KalendService::ring_settings()
{
    // The settings go out as a map so D-Bus can carry them.
    return m_queue->ringSettings().toMap();
}

void KalendService::set_ring_settings(const QVariantMap &settings)
{
    QueueError error;
    if (!m_queue->setRingSettings(settings, &error))
        reply(error);
}
