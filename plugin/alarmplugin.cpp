// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmplugin.h"

#include "alarmwidget.h"

#include <QByteArray>
#include <QSysInfo>

AlarmPlugin::AlarmPlugin()
    : menuInterface(nullptr), alarmWidget(nullptr)
{
}

void AlarmPlugin::setStatusIndicatorMenuInterface(VStatusIndicatorMenuInterface &menuInterface)
{
    this->menuInterface = &menuInterface;
}

VStatusIndicatorMenuInterface *AlarmPlugin::statusIndicatorMenuInterface() const
{
    return menuInterface;
}

bool AlarmPlugin::initialize(const QString &)
{
    // The host owns what widget() hands out: an earlier widget is left alone.
    alarmWidget = new AlarmWidget(VBasicListItem::IconWithTitleAndSubtitle, this, nullptr);
    return true;
}

QGraphicsWidget *AlarmPlugin::widget()
{
    return alarmWidget;
}

// Qt 5 no longer generates the verification record, but hosts that check
// it still ask: answer with the record of the Qt build we were built against.
extern "C" Q_DECL_EXPORT const char *qt_plugin_query_verification_data()
{
#if defined(Q_OS_LINUX)
    static const char os[] = "linux";
#else
    static const char os[] = "unix";
#endif
#if defined(Q_CC_CLANG)
    static const QByteArray compiler = QByteArrayLiteral("clang");
#elif defined(Q_CC_GNU)
    static const QByteArray compiler = "g++-" + QByteArray::number(__GNUC__);
#else
    static const QByteArray compiler = QByteArrayLiteral("unknown");
#endif
#if defined(QT_NO_DEBUG)
    static const char debug[] = "false";
#else
    static const char debug[] = "true";
#endif
    static const QByteArray record = QByteArrayLiteral("pattern=QT_PLUGIN_VERIFICATION_DATA\n")
        + "version=" QT_VERSION_STR "\n"
        + "debug=" + debug + "\n"
        + "buildkey=" + QSysInfo::buildCpuArchitecture().toLatin1() + ' ' + os + ' ' + compiler
        + " full-config";
    return record.constData();
}
