// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "utility.h"
#include "clocklogging.h"
#include "ztalarmevent.h"

#include <contextproperty.h>
#include <kalendtime.h>
#include <vlocale.h>

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <time.h>

namespace Clock {

// Built at load in this order, destroyed at unload in the reverse one.
const QString Utility::defaultAlarmTime = QStringLiteral("08:00:00");
const QString Utility::defaultClockType = QStringLiteral("analog");
const QString Utility::settingsOrganization = QStringLiteral("Tarvik");
const QString Utility::settingsApplication = QStringLiteral("Clock");
const QString Utility::snoozeTimeKey = QStringLiteral("Clock/SnoozeTime");
const QString Utility::defaultToneKey = QStringLiteral("Clock/DefaultTone");
const QString Utility::customProfileFile = QStringLiteral("/etc/modusd/97.custom.ini");
const QString Utility::vendorProfileFile = QStringLiteral("/etc/modusd/93.tarvik.ini");
const QString Utility::fallbackToneKey = QStringLiteral("fallback/clock.alert.tone");
const QString Utility::defaultAlarmTimeKey = QStringLiteral("Clock/DefaultAlarmTime");
const QString Utility::lastVisitedTabKey = QStringLiteral("Clock/LastVisitedTab");
const QString Utility::clockTabValue = QStringLiteral("ClockTab");
const QString Utility::alarmTabValue = QStringLiteral("AlarmTab");
const QString Utility::alarmTriggerKey = QStringLiteral("Alarm.Trigger");
const QString Utility::alertToneKey = QStringLiteral("clock.alert.tone");
const QString Utility::clockTypeKey = QStringLiteral("/apps/clock/clocktype");
const QString Utility::defaultToneFile = QStringLiteral("/usr/share/sounds/ring-tones/Clock alert 1.aac");

ContextProperty *Utility::contextProperty = nullptr;
QVariantMap Utility::alarmTriggerPropertyValue;
bool Utility::isSubscribedToContextFramework_ = false;
Utility *Utility::instance = nullptr;

namespace {

using Dravo::Kalend::nanosecondsPerSecond;
const qint64 secondsPerDay = 86400;

} // namespace

Utility::Utility()
    : QObject(nullptr)
{
}

Utility *Utility::getInstance()
{
    if (!instance)
        instance = new Utility;
    return instance;
}

void Utility::subscribeToContextFramework()
{
    qCDebug(lcClock) << "void Clock::Utility::subscribeToContextFramework()";
    // An earlier property stays alive and connected as our child; only the
    // latest one is read when a notification comes.
    contextProperty = new ContextProperty(alarmTriggerKey, this);
    connect(contextProperty, SIGNAL(valueChanged()), this, SLOT(onValueChanged()));
    contextProperty->subscribe();
}

bool Utility::isSubscribedToContextFramework()
{
    return isSubscribedToContextFramework_;
}

void Utility::onValueChanged()
{
    isSubscribedToContextFramework_ = true;
    // Anything but a map (nothing published, or another type) empties it.
    alarmTriggerPropertyValue = contextProperty ? contextProperty->value().toMap() : QVariantMap();
    emit valueChanged();
}

QVariantMap Utility::alarmTriggerMap()
{
    return alarmTriggerPropertyValue;
}

bool Utility::containsTriggerTime(long cookie, unsigned long long &triggerTime)
{
    const QString key = QString::number(qint64(cookie));
    const QVariantMap &map = alarmTriggerPropertyValue;
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return false;
    triggerTime = it.value().toULongLong();
    return true;
}

bool Utility::getAlarmTriggerTimeSecs(long cookie, long &seconds)
{
    seconds = 0;
    unsigned long long triggerTime = 0;
    const bool found = containsTriggerTime(cookie, triggerTime);
    if (found)
        seconds = long(triggerTime / nanosecondsPerSecond);
    return found;
}

bool Utility::isAlarmTimeBroken(long cookie, const QTime &alarmTime)
{
    unsigned long long triggerTime = 0;
    if (!containsTriggerTime(cookie, triggerTime))
        return false;
    // The C library's local time, in the zone as it is now: tzset() reads a
    // changed TZ or zone file, as localtime() does (localtime_r alone keeps
    // the zone it last read). Qt's local time would differ after 2037.
    const time_t seconds = time_t(triggerTime / nanosecondsPerSecond);
    tzset();
    struct tm local = {};
    // A trigger that cannot be placed on the calendar tells us nothing.
    if (!localtime_r(&seconds, &local))
        return false;
    if (alarmTime.hour() != local.tm_hour)
        return true;
    return alarmTime.minute() != local.tm_min;
}

void Utility::checkAndUpdateAlarm(ZtAlarmEvent &alarm)
{
    if (alarm.isEnabled())
        return;
    if (alarm.isRecurring())
        return;
    const QDateTime trigger = alarm.getTrigger();
    if (QDateTime::currentDateTime() < trigger)
        return;
    alarm.setTrigger(trigger.addDays(1));
}

void Utility::timeLeftForAlarmToTrigger(const time_t &alarmTime, QString &text)
{
    qCDebug(lcClock) << "static void Clock::Utility::timeLeftForAlarmToTrigger(const time_t&, QString&)"
             << "alarmTime" << alarmTime;

    VLocale locale;

    // A moment already past reads as no time left rather than as a
    // meaningless day count.
    const qint64 difference = qint64(alarmTime) - qint64(::time(nullptr));
    const quint64 timeLeft = difference > 0 ? quint64(difference) : 0;

    if (timeLeft < quint64(secondsPerDay)) {
        const quint64 minutes = timeLeft / 60;
        const int hours = int(minutes / 60);
        const int minutesOfHour = int(minutes % 60);
        // Only the time is printed; the date just has to be a real one.
        const QDateTime clock(QDate(2011, 2, 23), QTime(hours, minutesOfHour, 0, 0));
        //% "Alarm in %1"
        text = qtTrId("qtn_cloc_time_left_alarm").arg(locale.formatDateTimeICU(clock, QStringLiteral("HH:mm")));
    } else {
        // Rounded to the nearest day, a half day rounding up.
        const int days = int((timeLeft + quint64(secondsPerDay / 2)) / quint64(secondsPerDay));
        //% "Alarm in %1"
        const QString alarmIn = qtTrId("qtn_cloc_time_left_alarm");
        //% "about %n day(s)"
        text = alarmIn.arg(qtTrId("qtn_cloc_about_days", days));
    }
}

QString Utility::fetchDefaultTone()
{
    return fetchDefaultTone(customProfileFile, vendorProfileFile);
}

namespace {

// The tone's value as the profile file writes it. Qt's INI reader splits an
// unquoted comma into a list and trims the blanks around each comma, which
// loses how the path was written; such a value is taken from its line. The
// line is decoded as Latin-1, as the INI reader decodes it.
QString rawToneValue(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString section = Utility::fallbackToneKey.section(QLatin1Char('/'), 0, 0);
    const QString key = Utility::fallbackToneKey.section(QLatin1Char('/'), 1);
    QString current;
    QString value;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // A key given twice counts with its last value, as in the INI reader.
        if (current == section && equals > 0 && line.left(equals).trimmed() == key)
            value = line.mid(equals + 1).trimmed();
    }
    // Read as the INI reader reads it, commas aside: a ";" outside quotes
    // starts a comment, quotes go, and a backslash takes the next character.
    QString path;
    bool quoted = false;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            path += value.at(++i);
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(';') && !quoted) {
            break;
        } else {
            path += c;
        }
    }
    return path.trimmed();
}

QString toneText(const QSettings &settings, const QVariant &value)
{
    if (value.userType() == QMetaType::QStringList)
        return rawToneValue(settings.fileName());
    return value.toString();
}

} // namespace

QString Utility::fetchDefaultTone(const QString &customFile, const QString &vendorFile)
{
    // Read afresh each time: the profiles may change while the clock runs.
    const QSettings custom(customFile, QSettings::IniFormat);
    if (custom.contains(fallbackToneKey))
        return toneText(custom, custom.value(fallbackToneKey, defaultToneFile));
    const QSettings vendor(vendorFile, QSettings::IniFormat);
    return toneText(vendor, vendor.value(fallbackToneKey, defaultToneFile));
}

} // namespace Clock
