// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmwidget.h"

#include "alarmplugin.h"
#include "kalendinterface.h"
#include "utility.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QTimer>

#include <vapplicationifproxy.h>
#include <vimagewidget.h>
#include <vlocale.h>
#include <vstatusindicatormenuinterface.h>

#include <algorithm>
#include <climits>
#include <ctime>

namespace {
// The item's own lines, "tarvik.alarmitem" (the clock code it calls traces
// under "tarvik.clock").
Q_LOGGING_CATEGORY(lcAlarmItem, "tarvik.alarmitem", QtInfoMsg)

// The time form takes over when this much is left: 23 h 59 min.
const qint64 timeFormSeconds = 86340;
// The longest wait the timer holds, armed for alarms further away than it
// reaches. Real intervals are whole seconds, so never exactly this.
const int shortenedInterval = INT_MAX;
}

AlarmWidget::AlarmWidget(VBasicListItem::ItemStyle style, AlarmPlugin *plugin, QGraphicsItem *parent)
    : VBasicListItem(style, parent),
      plugin(plugin),
      displayDateTime(),
      locale(new VLocale()),
      alarmStore(),
      nextAlarm(),
      timeNotifier(),
      hasEnabledAlarm(false),
      dayTimer(nullptr),
      dayTimerArmed(false),
      daemonWatcher(nullptr),
      lastQueryFailed(false)
{
    locale->connectSettings();
    connect(locale, SIGNAL(settingsChanged()), this, SLOT(onSettingsChanged()));

    // The clock's message IDs resolve through this locale from here on.
    locale->installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(*locale);

    connect(&timeNotifier, SIGNAL(timeOrSettingsChanged(Velmora::ZtTimeWhatChanged)),
            this, SLOT(onTimeSettingsChanged()));
    connect(this, SIGNAL(clicked()), this, SLOT(buttonClicked()));

    Clock::Utility::getInstance()->subscribeToContextFramework();
    connect(Clock::Utility::getInstance(), SIGNAL(valueChanged()), this, SLOT(onAlarmSettingsChanged()));

    // Exists before the first refresh, which may start it.
    dayTimer = new QTimer(this);
    // A coarse timer may fire up to 5 % early: a day ahead that is over an
    // hour of showing the time form too soon.
    dayTimer->setTimerType(Qt::PreciseTimer);
    connect(dayTimer, SIGNAL(timeout()), this, SLOT(timerCB()));

    // A daemon that starts or restarts may publish "Alarm.Trigger" before it
    // answers on its name; a refresh in between finds nothing. Watched from
    // the start, so that the bus tells of the name after any failed query,
    // and no timer has to ask again. A function object, not a slot: the
    // item's slots are the six it has always had.
    daemonWatcher = new QDBusServiceWatcher(QLatin1String(Dravo::Kalend::Interface::serviceName()),
                                            QDBusConnection::sessionBus(),
                                            QDBusServiceWatcher::WatchForRegistration, this);
    connect(daemonWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (lastQueryFailed)
            onAlarmSettingsChanged();
    });

    onAlarmSettingsChanged();

    setStyleName(QStringLiteral("CommonBasicListItemInverted"));
    //% "Alarms"
    setTitle(qtTrId("qtn_cloc_status_menu_alarms"));
}

AlarmWidget::~AlarmWidget()
{
    delete locale;
}

void AlarmWidget::onSettingsChanged()
{
    // Arabic or Hebrew lay the item out from the right.
    setLayoutDirection(locale->layoutDirection());
    if (hasEnabledAlarm) {
        // The date form while the day timer waits for the switch, else the time of day.
        const QString when = dayTimerArmed
            ? locale->formatDateTime(displayDateTime, VLocale::DateMedium, VLocale::TimeNone,
                                     VLocale::DefaultCalendar)
            : locale->formatDateTime(displayDateTime, VLocale::DateNone, VLocale::TimeShort,
                                     VLocale::DefaultCalendar);
        //% "Next alarm %1"
        setSubtitle(qtTrId("qtn_cloc_status_menu_next").arg(when, 0, QLatin1Char(' ')));
        imageWidget()->setImage(QStringLiteral("icon-m-status-menu-alarm"));
    } else {
        //% "No alarms set"
        setSubtitle(qtTrId("qtn_cloc_statusm_noalarms"));
        imageWidget()->setImage(QStringLiteral("icon-m-status-menu-alarm-mute"));
    }
}

void AlarmWidget::disarmDayTimer()
{
    if (dayTimerArmed) {
        dayTimerArmed = false;
        dayTimer->stop();
    }
}

void AlarmWidget::onAlarmSettingsChanged()
{
    disarmDayTimer();

    QList<Clock::ZtAlarmEvent> alarms;
    // A failed query leaves the list empty: the no-alarm state, until the
    // daemon is back (the watcher above) or publishes again.
    lastQueryFailed = alarmStore.queryAndSortAlarmCookies(alarms);

    // A record without a trigger instant is one whose read failed (the alarm
    // went between the query and its attributes): enabled with trigger 0, it
    // sorts first and would show a time nobody set. Every other record is
    // taken as it comes, whatever its "alarmtime" holds.
    const auto shown = std::find_if(alarms.cbegin(), alarms.cend(), [](const Clock::ZtAlarmEvent &alarm) {
        return alarm.getTriggerContextPropetyValue() != 0;
    });
    if (shown == alarms.cend()) {
        hasEnabledAlarm = false;
    } else {
        nextAlarm = *shown;
        if (nextAlarm.isEnabled()) {
            hasEnabledAlarm = true;
            findAlarmText();
        } else {
            // Enabled alarms sort first: none is enabled.
            hasEnabledAlarm = false;
        }
    }

    onSettingsChanged();
}

void AlarmWidget::findAlarmText()
{
    const quint64 triggerSeconds = quint64(nextAlarm.getTriggerContextPropetyValue() * 1e-9);
    const qint64 timeLeft = qint64(triggerSeconds) - qint64(::time(nullptr));

    qint64 roundedLeft = timeLeft;
    if (timeLeft % 60 != 0)
        roundedLeft += 60 - timeLeft % 60;

    // Under a day: the time form. So is a trigger that has come already (the
    // alarm is ringing, or its new trigger is not published yet) or is
    // unknown (0): the alarm's time of day is the best answer, and there is
    // nothing to switch later. On a day whose clock skips the alarm's time of
    // day this local date-time is one Qt holds invalid; the locale still
    // shows the time of day it was given, the one the alarm was set for.
    if (timeLeft <= 0 || roundedLeft / 86400 == 0) {
        displayDateTime = QDateTime(QDate::currentDate(), nextAlarm.getAlarmTime());
        return;
    }

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime triggerTime = QDateTime::fromSecsSinceEpoch(qint64(triggerSeconds));
    const qint64 days = now.daysTo(triggerTime);

    // Past about 24.8 days the interval does not fit the timer: wait as long
    // as it can, then look again.
    const qint64 interval = (timeLeft - timeFormSeconds) * 1000;
    dayTimer->start(int(qMin<qint64>(interval, shortenedInterval)));
    dayTimerArmed = true;

    displayDateTime = now.addDays(days);
}

void AlarmWidget::timerCB()
{
    // One switch per arming: left running, the timer would wake the host
    // again and again until the next refresh.
    disarmDayTimer();

    // A wait cut to the timer's reach: the alarm is still far, look again.
    if (dayTimer->interval() == shortenedInterval) {
        findAlarmText();
    } else {
        displayDateTime = QDateTime(QDate::currentDate(), nextAlarm.getAlarmTime());
    }
    onSettingsChanged();
}

void AlarmWidget::onTimeSettingsChanged()
{
    disarmDayTimer();
    // Without an enabled alarm there is no form to decide, and no reason to
    // arm the day timer for a stale record.
    if (hasEnabledAlarm)
        findAlarmText();
    onSettingsChanged();
}

void AlarmWidget::buttonClicked()
{
    const QString clockServiceName = QStringLiteral("com.tarvik.clock");
    VApplicationIfProxy *proxy = new VApplicationIfProxy(clockServiceName, this);

    if (proxy->connection().isConnected())
        proxy->launch();
    else
        qCWarning(lcAlarmItem).noquote() << "Could not launch" << clockServiceName << "- DBus not connected?";

    VStatusIndicatorMenuInterface *menu = plugin ? plugin->statusIndicatorMenuInterface() : nullptr;
    if (menu)
        menu->closeMenu();

    delete proxy;
}
