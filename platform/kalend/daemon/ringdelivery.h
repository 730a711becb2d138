// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_RINGDELIVERY_H
#define KALEND_RINGDELIVERY_H

#include <QString>
#include <QVariantMap>

#include <functional>

namespace Dravo {
namespace Kalend {

// Hands a ringing event to its application and tells the application when
// the ring ended without it. The queue sees only this, so that its tests
// watch what it hands over without a bus.
class RingDelivery
{
public:
    virtual ~RingDelivery() = default;

    // The event `cookie` rings as its occurrence `due`; `ringId` tells this
    // ring apart from a later one of the same occurrence. The application
    // is named by the "APPLICATION" attribute. Answers `undelivered` later
    // when nobody took it.
    virtual void ring(quint32 cookie, qint64 ringId, const QVariantMap &attributes, qint64 due) = 0;
    // The ring ended without the application ("snoozed", "dismissed",
    // "missed", "upcoming"). Never starts an application that is not
    // running: there is nothing to stop then.
    virtual void stop(quint32 cookie, const QVariantMap &attributes, const QString &state) = 0;

    // Set by the queue: the ring was taken by the application (named), or
    // could not be handed over (and why).
    std::function<void(quint32 cookie, qint64 ringId, const QString &application)> delivered;
    std::function<void(quint32 cookie, qint64 ringId, const QString &reason)> undelivered;
    // The application that took the ring went away (ended or crashed)
    // while the ring was not yet stopped.
    std::function<void(quint32 cookie, qint64 ringId, const QString &application)> lost;
};

} // namespace Kalend
} // namespace Dravo

#endif
