#ifndef ALARMWIDGET_H
#define ALARMWIDGET_H

#include <QDateTime>

#include <vbasiclistitem.h>

class AlarmPlugin;
class VLocale;

// The alarm item of the status indicator menu: a fixed title, and below it
// the next enabled alarm's time of day or date, or the no-alarms text.
class AlarmWidget : public VBasicListItem
{
    Q_OBJECT

public:
    AlarmWidget(VBasicListItem::ItemStyle style, AlarmPlugin *plugin, QGraphicsItem *parent);
    ~AlarmWidget() override;

private slots:
    // Renders subtitle and icon from the state fields, in the current locale.
    void onSettingsChanged();

private:
    friend class AlarmWidgetTest;

    AlarmPlugin *plugin;
    QDateTime displayDateTime;
    VLocale *locale;
    bool hasEnabledAlarm;
    bool dayTimerArmed;
};

#endif
