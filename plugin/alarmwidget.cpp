#include "alarmwidget.h"

#include "alarmplugin.h"

#include <vimagewidget.h>
#include <vlocale.h>

AlarmWidget::AlarmWidget(VBasicListItem::ItemStyle style, AlarmPlugin *plugin, QGraphicsItem *parent)
    : VBasicListItem(style, parent),
      plugin(plugin),
      displayDateTime(),
      locale(new VLocale()),
      hasEnabledAlarm(false),
      dayTimerArmed(false)
{
    locale->connectSettings();
    connect(locale, SIGNAL(settingsChanged()), this, SLOT(onSettingsChanged()));

    // The clock's message IDs resolve through this locale from here on.
    locale->installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(*locale);

    // First refresh: no alarm is known yet.
    hasEnabledAlarm = false;
    onSettingsChanged();

    setStyleName(QStringLiteral("CommonBasicListItemInverted"));
    setTitle(qtTrId("qtn_cloc_status_menu_alarms"));
}

AlarmWidget::~AlarmWidget()
{
    delete locale;
}

void AlarmWidget::onSettingsChanged()
{
    if (hasEnabledAlarm) {
        // The date form while the day timer waits for the switch, else the time of day.
        const QString when = dayTimerArmed
            ? locale->formatDateTime(displayDateTime, VLocale::DateType(2), VLocale::TimeType(0),
                                     VLocale::CalendarType(0))
            : locale->formatDateTime(displayDateTime, VLocale::DateType(0), VLocale::TimeType(1),
                                     VLocale::CalendarType(0));
        setSubtitle(qtTrId("qtn_cloc_status_menu_next", -1).arg(when, 0, QLatin1Char(' ')));
        imageWidget()->setImage(QStringLiteral("icon-m-status-menu-alarm"));
    } else {
        setSubtitle(qtTrId("qtn_cloc_statusm_noalarms", -1));
        imageWidget()->setImage(QStringLiteral("icon-m-status-menu-alarm-mute"));
    }
}
