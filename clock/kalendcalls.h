#ifndef CLOCK_KALENDCALLS_H
#define CLOCK_KALENDCALLS_H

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
QDBusPendingCall query_async(Dravo::Kalend::Interface &daemon, const QMap<QString, QVariant> &criteria);
QDBusPendingCall add_event_async(Dravo::Kalend::Interface &daemon, const Dravo::Kalend::Event &event);
QDBusPendingCall replace_event_async(Dravo::Kalend::Interface &daemon, const Dravo::Kalend::Event &event,
                                     uint32_t oldCookie);
QDBusPendingCall cancel_async(Dravo::Kalend::Interface &daemon, uint32_t cookie);
QDBusPendingCall query_attributes_async(Dravo::Kalend::Interface &daemon, uint32_t cookie);

} // namespace Clock

#endif
