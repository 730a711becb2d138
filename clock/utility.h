// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCK_UTILITY_H
#define CLOCK_UTILITY_H

#include "clock_export.h"

#include <QObject>
#include <QString>
#include <QTime>
#include <QVariantMap>
#include <ctime>

class ContextProperty;

namespace Clock {

class ZtAlarmEvent;

// The clock's process-wide utility: shared constants, the "Alarm.Trigger"
// subscription with its trigger map, and the clock's static helpers.
class CLOCK_EXPORT Utility : public QObject
{
    Q_OBJECT
public:
    static const QString defaultAlarmTime;
    static const QString defaultClockType;
    static const QString settingsOrganization;
    static const QString settingsApplication;
    static const QString snoozeTimeKey;
    static const QString defaultToneKey;
    static const QString customProfileFile;
    static const QString vendorProfileFile;
    static const QString fallbackToneKey;
    static const QString defaultAlarmTimeKey;
    static const QString lastVisitedTabKey;
    static const QString clockTabValue;
    static const QString alarmTabValue;
    static const QString alarmTriggerKey;
    static const QString alertToneKey;
    static const QString clockTypeKey;
    // Where the daemon-less fallback tone lives.
    static const QString defaultToneFile;

    static Utility *getInstance();

    void subscribeToContextFramework();
    static bool isSubscribedToContextFramework();

    // A copy of the trigger map: cookie in base 10 -> next trigger in ns.
    static QVariantMap alarmTriggerMap();

    // The one reading of a trigger-map entry: QVariant's conversion to an
    // unsigned 64-bit integer, whatever the entry's type (a value that does
    // not convert is found with 0).
    static bool containsTriggerTime(long cookie, unsigned long long &triggerTime);
    static bool getAlarmTriggerTimeSecs(long cookie, long &seconds);
    static bool isAlarmTimeBroken(long cookie, const QTime &alarmTime);
    static void checkAndUpdateAlarm(ZtAlarmEvent &alarm);

    static void timeLeftForAlarmToTrigger(const time_t &alarmTime, QString &text);

    static QString fetchDefaultTone();
    // Same lookup over other profile files; lets tests use files of their own.
    static QString fetchDefaultTone(const QString &customFile, const QString &vendorFile);

signals:
    void valueChanged();

public slots:
    void onValueChanged();

private:
    Utility();

    static ContextProperty *contextProperty;
    static QVariantMap alarmTriggerPropertyValue;
    static bool isSubscribedToContextFramework_;
    static Utility *instance;
};

} // namespace Clock

#endif
