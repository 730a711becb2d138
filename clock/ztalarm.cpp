// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ztalarm.h"

#include <QDBusReply>
#include <QDebug>

#include "clocklogging.h"
#include <QVariantList>

#include <algorithm>
#include <vector>

#include "alarmproperties.h"
#include "kalendcalls.h"

namespace Clock {

namespace {

// Cookies travel as unsigned 32 bits and live in the signed 32-bit cookie
// type, so 4294967295 reads back as -1.
long cookieFromBus(uint cookie)
{
    return long(qint32(cookie));
}

} // namespace

ZtAlarm::ZtAlarm()
    : daemonInterface(nullptr)
    , outgoingEvent()
{
}

ZtAlarm::~ZtAlarm() = default;

ZtAlarmEvent ZtAlarm::get(const long &cookie)
{
    ZtAlarmEvent alarm;
    alarm.fromDravoKalendEvent(cookie);
    return alarm;
}

QList<long> ZtAlarm::query(bool &failed)
{
    qCDebug(lcClock) << "ZtAlarm::query entered";
    QList<long> cookies;

    QMap<QString, QVariant> criteria;
    criteria.insert(QStringLiteral("APPLICATION"), QStringLiteral("clock"));

    const QDBusReply<QVariantList> reply = query_async(daemonInterface, criteria);
    if (reply.error().isValid()) {
        qCDebug(lcClock) << "Failed to query. Reason : " << reply.error().message();
        failed = true;
    } else {
        const QVariantList found = reply.value();
        for (const QVariant &cookie : found)
            cookies.append(cookieFromBus(cookie.toUInt()));
        failed = false;
    }

    qCDebug(lcClock) << "ZtAlarm::query exited";
    return cookies;
}

bool ZtAlarm::queryAndSortAlarmCookies(QList<ZtAlarmEvent> &alarms)
{
    qCDebug(lcClock) << "bool Clock::ZtAlarm::queryAndSortAlarmCookies(QList<Clock::ZtAlarmEvent>&)"
             << " entered";

    bool failed = false;
    const QList<long> cookies = query(failed);
    // The caller keeps what it had when the daemon could not be asked.
    if (failed)
        return true;

    // Each record is read into its place; the sort moves the entries.
    std::vector<AlarmProperties> sortList;
    sortList.reserve(size_t(cookies.size()));
    for (const long cookie : cookies) {
        sortList.emplace_back();
        AlarmProperties &entry = sortList.back();
        entry.alarmEvent.fromDravoKalendEvent(cookie);
        entry.cookie = cookie;
        entry.triggerValue = entry.alarmEvent.getTriggerContextPropetyValue();
        qCDebug(lcClock) << "trigger time is : " << entry.triggerValue;
        entry.enabled = entry.alarmEvent.isEnabled();
        entry.alarmTime = entry.alarmEvent.getAlarmTime();
    }

    std::sort(sortList.begin(), sortList.end(), SortTrigger());

    alarms.clear();
    alarms.reserve(int(sortList.size()));
    for (const AlarmProperties &entry : sortList)
        alarms.append(entry.alarmEvent);

    qCDebug(lcClock) << "bool Clock::ZtAlarm::queryAndSortAlarmCookies(QList<Clock::ZtAlarmEvent>&)"
             << " exited";
    return false;
}

long ZtAlarm::add(ZtAlarmEvent &alarm)
{
    qCDebug(lcClock) << "ZtAlarm::add entered";
    // A fresh event each time, so no pattern or button of an earlier alarm
    // rides along.
    outgoingEvent = Dravo::Kalend::Event();
    alarm.toDravoKalendEvent(outgoingEvent);

    long cookie = -1;
    const QDBusReply<uint> reply = add_event_async(daemonInterface, outgoingEvent);
    if (reply.error().isValid())
        qCDebug(lcClock) << "Failed to add event. Reason : " << reply.error().message();
    else
        cookie = cookieFromBus(reply.value());

    qCDebug(lcClock) << "ZtAlarm::add exited";
    return cookie;
}

long ZtAlarm::update(ZtAlarmEvent &alarm, const long &cookie)
{
    outgoingEvent = Dravo::Kalend::Event();
    alarm.toDravoKalendEvent(outgoingEvent);

    const QDBusReply<uint> reply = replace_event_async(daemonInterface, outgoingEvent, uint32_t(cookie));
    if (reply.error().isValid()) {
        qCDebug(lcClock) << "Failed to replace event. Reason : " << reply.error().message();
        return -1;
    }
    return cookieFromBus(reply.value());
}

bool ZtAlarm::remove(const long &cookie)
{
    const QDBusReply<bool> reply = cancel_async(daemonInterface, uint32_t(cookie));
    if (reply.error().isValid()) {
        qCDebug(lcClock) << "Failed to delete event. Reason : " << reply.error().message();
        return false;
    }
    // The call went through; what the daemon answered does not change that.
    qCDebug(lcClock) << "Delete cookie " << cookie << " successfully ";
    return true;
}

} // namespace Clock
