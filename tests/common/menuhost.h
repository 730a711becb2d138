// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef MENUHOST_H
#define MENUHOST_H

#include "childprocess.h"

#include <QString>
#include <QStringList>

// The item line that statusmenu-host prints (--print) for the alarm item.
QString itemLine(const QString &subtitle, const QString &icon);
QString noAlarmsLine();
QString nextAlarmLine(const QString &when);
// A short time as en_US writes it: ICU 72 puts a narrow no-break space
// between the time and AM/PM.
QString clockTime(const char *hoursMinutes, const char *amPm);
// The title, subtitle and icon of one item line; empty when it is none.
QStringList itemFields(const QString &line);

// One run of statusmenu-host, read line by line.
class MenuHost : public ChildProcess
{
public:
    explicit MenuHost(const QProcessEnvironment &env) : ChildProcess(env) {}

    bool start(const QStringList &arguments);
    // With the real plug-in, printing its item and reading commands.
    bool startWithAlarmItem();
};

#endif
