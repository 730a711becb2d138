// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ALARMWIDGET_H
#define ALARMWIDGET_H

#include "clock_export.h"

#include <QDateTime>

#include <vbasiclistitem.h>
#include <zttime.h>

#include "ztalarm.h"
#include "ztalarmevent.h"

class AlarmPlugin;
class QDBusServiceWatcher;
class QTimer;
class VLocale;

// The alarm item of the status indicator menu: a fixed title, and below it
// the next enabled alarm's time of day or date, or the no-alarms text.
class CLOCK_EXPORT AlarmWidget : public VBasicListItem
{
    Q_OBJECT

public:
    AlarmWidget(VBasicListItem::ItemStyle style, AlarmPlugin *plugin, QGraphicsItem *parent);
    ~AlarmWidget() override;

private slots:
    // Renders subtitle and icon from the state fields, in the current locale.
    void onSettingsChanged();
    // "Alarm.Trigger" changed: reads the alarms again.
    void onAlarmSettingsChanged();
    // The wall clock or the time zone changed: decides the form again.
    void onTimeSettingsChanged();
    // Chooses between time and date form for nextAlarm.
    void findAlarmText();
    // A tap: opens the clock application and closes the menu.
    void buttonClicked();
    // 23 h 59 min before a far alarm: switches to the time form.
    void timerCB();

private:
    friend class AlarmWidgetTest;
    friend class AlarmRefreshTest;

    AlarmPlugin *plugin;
    QDateTime displayDateTime;
    VLocale *locale;
    Clock::ZtAlarm alarmStore;
    Clock::ZtAlarmEvent nextAlarm;
    Velmora::ZtTime timeNotifier;
    bool hasEnabledAlarm;
    QTimer *dayTimer;
    bool dayTimerArmed;
    QDBusServiceWatcher *daemonWatcher;
    bool lastQueryFailed;

    void disarmDayTimer();
};

#endif
