// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_FAILURETEXT_H
#define CLOCKWINDOW_FAILURETEXT_H

#include <QString>

namespace ClockWindow {

// What a person reads when the time daemon did not take a change, or could
// not be asked: one sentence per kind of D-Bus error, in the person's
// language.
class FailureText
{
public:
    enum class Action { Save, Delete, Switch, Skip, CancelSkip, CancelSnooze };

    // Before the reason is known.
    static QString headline(Action action);
    // For a D-Bus error name; an unknown name gets the general refusal.
    static QString reason(const QString &errorName);
    // The alarm's cookie is not the daemon's any more.
    static QString alarmGone();
    // The list could not be read.
    static QString listUnavailable();
    // Over a list shown as last read, while the daemon cannot be asked.
    static QString listOutOfDate();
    // The error says the daemon was not there to answer.
    static bool meansDaemonAbsent(const QString &name);
};

} // namespace ClockWindow

#endif
