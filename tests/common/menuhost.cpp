// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "menuhost.h"

#include "testbus.h"

#include <QChar>
#include <QRegularExpression>

QString itemLine(const QString &subtitle, const QString &icon)
{
    // arg(subtitle, icon) fills %1 and %2 in one pass, so a % sign inside the subtitle is not read
    // as a marker.
    return QStringLiteral("item title=\"Alarms\" subtitle=\"%1\" icon=\"%2\"").arg(subtitle, icon);
}

QString noAlarmsLine()
{
    return itemLine(QStringLiteral("No alarms set"), QStringLiteral("icon-m-status-menu-alarm-mute"));
}

QString nextAlarmLine(const QString &when)
{
    return itemLine(QStringLiteral("Next alarm ") + when, QStringLiteral("icon-m-status-menu-alarm"));
}

QString clockTime(const char *hoursMinutes, const char *amPm)
{
    // "7:30" and "AM" give "7:30", then U+202F (a narrow no-break space), then "AM", with no plain
    // space anywhere.
    return QLatin1String(hoursMinutes) + QChar(0x202F) + QLatin1String(amPm);
}

QStringList itemFields(const QString &line)
{
    // The pattern is static, so it is compiled once. Each field excludes quotes and the pattern is
    // anchored at both ends, so anything beyond the three fields makes the line unreadable.
    static const QRegularExpression pattern(
        QStringLiteral("^item title=\"([^\"]*)\" subtitle=\"([^\"]*)\" icon=\"([^\"]*)\"$"));
    const QRegularExpressionMatch match = pattern.match(line);
    // capturedTexts() begins with the whole match, and mid(1) leaves title, subtitle and icon in
    // that order.
    return match.hasMatch() ? match.capturedTexts().mid(1) : QStringList();
}

bool MenuHost::start(const QStringList &arguments)
{
    return ChildProcess::start(testBinary(QStringLiteral("statusmenu-host")), arguments);
}

bool MenuHost::startWithAlarmItem()
{
    return start({QStringLiteral("--plugin"), QStringLiteral(TEST_PLUGIN_PATH), QStringLiteral("--print"),
                  QStringLiteral("--commands")});
}
