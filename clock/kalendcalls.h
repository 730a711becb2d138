// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCK_KALENDCALLS_H
#define CLOCK_KALENDCALLS_H

#include "clock_export.h"

#include <QDBusPendingCall>
#include <QMap>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "kalendevent.h"
#include "kalendinterface.h"

namespace Clock {

// The five calls to the time daemon. Each returns at once; callers wait
// through a typed QDBusReply.
CLOCK_EXPORT QDBusPendingCall query_async(Dravo::Kalend::Interface &daemon, const QMap<QString, QVariant> &criteria);
CLOCK_EXPORT QDBusPendingCall add_event_async(Dravo::Kalend::Interface &daemon, const Dravo::Kalend::Event &event);
CLOCK_EXPORT QDBusPendingCall replace_event_async(Dravo::Kalend::Interface &daemon, const Dravo::Kalend::Event &event,
                                     uint32_t oldCookie);
CLOCK_EXPORT QDBusPendingCall cancel_async(Dravo::Kalend::Interface &daemon, uint32_t cookie);
CLOCK_EXPORT QDBusPendingCall query_attributes_async(Dravo::Kalend::Interface &daemon, uint32_t cookie);

} // namespace Clock

#endif
