// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The record's two conversions to and from the time daemon's event form.

#include "ztalarmevent.h"

#include <QDBusReply>
#include <QDate>
#include <QDebug>
#include <QLocale>

#include "clocklogging.h"
#include <QVariantMap>

#include <algorithm>
#include <ctime>

#include "kalendcalls.h"
#include "kalendevent.h"
#include "kalendinterface.h"
#include "kalendtime.h"
#include "utility.h"

namespace Clock {

namespace {

const QString applicationKey = QStringLiteral("APPLICATION");
const QString titleKey = QStringLiteral("TITLE");
const QString enabledKey = QStringLiteral("enabled");
const QString soundKey = QStringLiteral("sound");
const QString snoozeKey = QStringLiteral("snooze");
const QString alarmTimeKey = QStringLiteral("alarmtime");
const QString triggerKey = QStringLiteral("trigger");
const QString recurrenceKey = QStringLiteral("recurrence");
const QString pluginKey = QStringLiteral("PLUGIN");
const QString stateKey = QStringLiteral("STATE");
const QString alarmTimeFormat = QStringLiteral("hh:mm");

// QDateTime::toTime_t, which Qt 5 deprecates: the daemon stores triggers as
// 32-bit unsigned seconds; anything that does not fit, an invalid date-time
// included, is written as 2^32 - 1.
uint toUnsignedSeconds(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return uint(-1);
    const qint64 secs = dateTime.toSecsSinceEpoch();
    if (quint64(secs) >= Q_UINT64_C(0xFFFFFFFF))
        return uint(-1);
    return uint(secs);
}

// The time of day a trigger was set for. Qt moves a local time that a
// change to summer time skips on by the gap (3:30 becomes 4:30): where the
// alarm's own time is skipped on the trigger's day and the trigger lies
// where Qt moved it, the alarm's time is the one meant, not the moved one,
// which a pattern would keep for every day after.
QTime timeOfDaySet(const QDateTime &trigger, const QTime &alarmTime)
{
    const QTime time = trigger.time();
    if (!trigger.isValid() || !alarmTime.isValid() || time == alarmTime)
        return time;
    if (QDateTime(trigger.date(), alarmTime).isValid())
        return time;
    const qint64 instant = trigger.toSecsSinceEpoch();
    const int gap = trigger.offsetFromUtc() - QDateTime::fromSecsSinceEpoch(instant - 86400).offsetFromUtc();
    return gap > 0 && alarmTime.addSecs(gap) == time ? alarmTime : time;
}

// The stored time of day as QTime::fromString(text, "hh:mm") reads it. The
// clock itself always writes two digits, a colon and two digits: that form
// is read here directly, without Qt's format parser; anything else still
// goes through it, whose leniencies ("+7:30") stay as they were.
QTime alarmTimeFromText(const QString &text)
{
    const auto digit = [&text](int at) {
        const ushort c = text.at(at).unicode();
        return c >= '0' && c <= '9' ? int(c - '0') : -1;
    };
    if (text.size() == 5 && text.at(2) == QLatin1Char(':')) {
        const int h1 = digit(0), h2 = digit(1), m1 = digit(3), m2 = digit(4);
        if (h1 >= 0 && h2 >= 0 && m1 >= 0 && m2 >= 0) {
            const int hour = h1 * 10 + h2;
            const int minute = m1 * 10 + m2;
            if (hour < 24 && minute < 60)
                return QTime(hour, minute);
        }
    }
    return QTime::fromString(text, alarmTimeFormat);
}

// The offset from UTC of local time at that instant, in the zone as it is
// now: tzset() reads a changed TZ or zone file, as Qt's local time does.
int localOffsetNow(qint64 seconds)
{
    tzset();
    const time_t t = time_t(seconds);
    struct tm local = {};
    return localtime_r(&t, &local) ? int(local.tm_gmtoff) : 0;
}

// Sunday 0 to Saturday 6, in the zone the process has now (Qt reads TZ
// again; localtime_r would keep the zone it first saw).
int todaysWeekday()
{
    return QDate::currentDate().dayOfWeek() % 7;
}

} // namespace

void ZtAlarmEvent::fromDravoKalendEvent(const long &cookie)
{
    qCDebug(lcClock) << "ZtAlarmEvent::fromDravoKalendEvent entered";
    // The cookie is kept even when the daemon cannot tell us anything else.
    setCookie(cookie);

    // The interface goes before the answer is waited for: its end is a
    // hand-over to Qt's bus thread, which that thread then takes together
    // with sending the call, instead of waking once more after the answer.
    QDBusPendingCall pending = [&cookie] {
        Dravo::Kalend::Interface daemon(nullptr);
        return query_attributes_async(daemon, uint32_t(cookie));
    }();
    const QDBusReply<QVariantMap> reply = pending;
    if (reply.error().isValid()) {
        qCDebug(lcClock) << "Failed in getting attributes for cookie : " << cookie;
        qCDebug(lcClock) << "ZtAlarmEvent::fromDravoKalendEvent exited";
        return;
    }

    const QVariantMap attributes = reply.value();
    qCDebug(lcClock) << "Attributes : " << attributes;
    fromAttributes(attributes);

    qCDebug(lcClock) << "ZtAlarmEvent::fromDravoKalendEvent exited";
}

void ZtAlarmEvent::fromAttributes(const QVariantMap &attributes)
{
    const long cookie = m_cookie;
    setApplicationID(attributes.value(applicationKey).toString());
    // Stored as the daemon has it: an empty title stays empty here.
    m_title = attributes.value(titleKey).toString();

    // A published trigger means the daemon has the alarm armed; otherwise fall
    // back to the stored trigger so the alarm still sorts by a real instant.
    // The entry is read as every other reader of the map reads it.
    unsigned long long triggerValue = 0;
    if (Utility::containsTriggerTime(cookie, triggerValue)) {
        m_triggerContextValue = triggerValue;
        m_enabled = true;
    } else {
        m_enabled = false;
        m_triggerContextValue = attributes.value(triggerKey).toULongLong() * Dravo::Kalend::nanosecondsPerSecond;
    }
    // A waiting event knows best whether the user switched it on.
    if (attributes.contains(stateKey) && attributes.contains(enabledKey)
        && attributes.value(stateKey).toString() == QLatin1String("WAITING")) {
        m_enabled = attributes.value(enabledKey).toString() == QLatin1String("1");
    }

    setSound(attributes.value(soundKey).toString());
    // setAlarmTime would also move the trigger to today, a local-time
    // conversion or two that the stored trigger replaces at once.
    m_alarmTime = alarmTimeFromText(attributes.value(alarmTimeKey).toString());
    m_trigger = QDateTime();
    m_storedTrigger = qint64(attributes.value(triggerKey).toUInt());
    m_storedOffset = localOffsetNow(m_storedTrigger);
    setSnooze(static_cast<unsigned char>(attributes.value(snoozeKey).toUInt() & 0xFF));

    if (attributes.contains(recurrenceKey)) {
        const QString days = attributes.value(recurrenceKey).toString();
        m_recurrence.clear();
        for (const QChar day : days) {
            if (day.isNull())
                break;
            m_recurrence.append(day.digitValue());
        }
    }
}

void ZtAlarmEvent::toDravoKalendEvent(Dravo::Kalend::Event &event)
{
    qCDebug(lcClock) << "ZtAlarmEvent::toDravoKalendEvent entered";
    // The trigger is worked with as a local date-time from here on.
    m_trigger = getTrigger();
    m_storedTrigger = -1;
    // Taken before the trigger is stepped to its day, which can land it in a
    // skipped hour.
    const QTime timeOfDay = timeOfDaySet(m_trigger, m_alarmTime);

    event.setAttribute(applicationKey, m_applicationId);
    event.setAttribute(titleKey, m_title);
    event.setAttribute(enabledKey, QString::number(m_enabled ? 1 : 0));
    event.setAttribute(soundKey, m_sound);
    event.setAttribute(snoozeKey, QString::number(m_snooze));

    if (isRecurring()) {
        // Bring the trigger to the next of the alarm's weekdays, so that the
        // record and the stored "trigger" both name the next occurrence.
        const int today = todaysWeekday();
        QList<int> daysAhead;
        for (const int day : qAsConst(m_recurrence)) {
            int ahead = day - today;
            if (ahead <= 0)
                ahead += 7;
            daysAhead.append(ahead);
        }
        std::sort(daysAhead.begin(), daysAhead.end());

        QDateTime candidate = QDateTime::currentDateTime();
        candidate.setTime(timeOfDay);
        if (daysAhead.contains(7) && !(QTime::currentTime() > timeOfDay)) {
            qCDebug(lcClock) << "Will trigger today..Don't touch it..";
        } else {
            m_trigger = candidate.addDays(daysAhead.first());
        }
        if (!m_enabled)
            event.setTicker(0);
    } else if (m_enabled) {
        // Rings once, at the next occurrence of the time of day.
        Dravo::Kalend::Recurrence *pattern = event.addRecurrence();
        pattern->addHour(timeOfDay.hour());
        pattern->addMinute(timeOfDay.minute());
        pattern->everyDayOfWeek();
        pattern->everyDayOfMonth();
        pattern->everyMonth();
        pattern->setFillingGapsFlag();
        event.setSingleShotFlag();
    } else {
        // Kept in the daemon but dormant until switched on again.
        event.setTicker(0);
    }

    // In ASCII digits whatever the locale: Qt writes a time in the system
    // locale's digits, and the store is read in every locale.
    event.setAttribute(alarmTimeKey, QLocale::c().toString(m_alarmTime, alarmTimeFormat));
    event.setAttribute(triggerKey, QString::number(toUnsignedSeconds(m_trigger)));

    if (isRecurring()) {
        if (m_enabled) {
            Dravo::Kalend::Recurrence *pattern = event.addRecurrence();
            pattern->addHour(timeOfDay.hour());
            pattern->addMinute(timeOfDay.minute());
            pattern->everyDayOfMonth();
            pattern->everyMonth();
            pattern->setFillingGapsFlag();
            qCDebug(lcClock) << "Recurrence list : " << m_recurrence;
            for (const int day : qAsConst(m_recurrence))
                pattern->addDayOfWeek(day);
        }
        QString days;
        for (const int day : qAsConst(m_recurrence))
            days += QString::number(day);
        event.setAttribute(recurrenceKey, days);
    }

    event.setKeepAliveFlag();
    event.setBootFlag();
    event.setAlarmFlag();
    event.setBackupFlag();

    const int snoozeSeconds = int(m_snooze) * 60;
    event.addButton()->setSnooze(snoozeSeconds);

    event.setAlignedSnoozeFlag();
    event.hideSnoozeButton1();
    event.setReminderFlag();

    event.setTimeoutSnooze(snoozeSeconds);
    event.setMaximalTimeoutSnoozeCounter(3);

    event.setAttribute(pluginKey, QStringLiteral("libclockalarm"));

    qCDebug(lcClock) << "ZtAlarmEvent::toDravoKalendEvent exited";
}

} // namespace Clock
