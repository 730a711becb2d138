// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ALARMPLUGIN_H
#define ALARMPLUGIN_H

#include "clock_export.h"

#include <QObject>
#include <QtPlugin>

#include <vstatusindicatormenuextensioninterface.h>

class AlarmWidget;
class VStatusIndicatorMenuInterface;

// The object that the status indicator menu loads: it hands the host the
// alarm item and keeps the host's menu interface for the item's tap.
class CLOCK_EXPORT AlarmPlugin : public QObject, public VStatusIndicatorMenuExtensionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.velmora.core.VStatusIndicatorMenuExtensionInterface/1.0")
    Q_INTERFACES(VStatusIndicatorMenuExtensionInterface VApplicationExtensionInterface)

public:
    AlarmPlugin();

    void setStatusIndicatorMenuInterface(VStatusIndicatorMenuInterface &menuInterface) override;
    bool initialize(const QString &interface) override;
    QGraphicsWidget *widget() override;

    VStatusIndicatorMenuInterface *statusIndicatorMenuInterface() const;

private:
    VStatusIndicatorMenuInterface *menuInterface;
    AlarmWidget *alarmWidget;
};

#endif
