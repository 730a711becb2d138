// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "failuretext.h"

#include <QLatin1String>

#include <initializer_list>

namespace ClockWindow {

namespace {

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names) {
        if (name == QLatin1String(candidate))
            return true;
    }
    return false;
}

} // namespace

QString FailureText::headline(Action action)
{
    switch (action) {
    case Action::Save:
        //% "The alarm was not saved."
        return qtTrId("qtn_cloc_err_not_saved");
    case Action::Delete:
        //% "The alarm was not deleted."
        return qtTrId("qtn_cloc_err_not_deleted");
    case Action::Switch:
        //% "The alarm was not switched."
        return qtTrId("qtn_cloc_err_not_switched");
    case Action::Skip:
        //% "The next ring was not skipped."
        return qtTrId("qtn_cloc_err_not_skipped");
    case Action::CancelSkip:
        //% "The skip was not taken back."
        return qtTrId("qtn_cloc_err_skip_not_cancelled");
    case Action::CancelSnooze:
        //% "The snooze was not cancelled."
        return qtTrId("qtn_cloc_err_snooze_not_cancelled");
    }
    return QString();
}

bool FailureText::meansDaemonAbsent(const QString &name)
{
    // The daemon is missing, did not start, or went while we waited.
    return isOneOf(name, {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
                          "org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.Timeout",
                          "org.freedesktop.DBus.Error.TimedOut", "org.freedesktop.DBus.Error.Disconnected",
                          "org.freedesktop.DBus.Error.NoServer"})
        || name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

QString FailureText::reason(const QString &name)
{
    if (meansDaemonAbsent(name)) {
        //% "The alarm service is not running. Try again in a moment."
        return qtTrId("qtn_cloc_err_daemon_absent");
    }
    if (name == QLatin1String("org.dravo.kalend.Error.StateNotSaved")) {
        //% "The alarm service could not write its store. The disk may be full or read-only."
        return qtTrId("qtn_cloc_err_state_not_saved");
    }
    if (name == QLatin1String("org.dravo.kalend.Error.TooManyEvents")) {
        //% "There are too many alarms and events stored. Delete some and try again."
        return qtTrId("qtn_cloc_err_too_many_events");
    }
    if (name == QLatin1String("org.dravo.kalend.Error.EventTooLarge")) {
        //% "The alarm is too large to store. Shorten its title."
        return qtTrId("qtn_cloc_err_event_too_large");
    }
    if (isOneOf(name, {"org.dravo.kalend.Error.UnknownCookie", "org.dravo.kalend.Error.NoSuchEvent"}))
        return alarmGone();
    if (name == QLatin1String("org.dravo.kalend.Error.NotRinging")) {
        //% "This alarm is not ringing or snoozed any more."
        return qtTrId("qtn_cloc_err_not_ringing");
    }
    if (name == QLatin1String("org.dravo.kalend.Error.CookiesExhausted")) {
        //% "The alarm service cannot take any new alarms."
        return qtTrId("qtn_cloc_err_cookies_exhausted");
    }
    if (isOneOf(name, {"org.dravo.kalend.Error.InvalidArgument", "org.dravo.kalend.Error.TooManyPatterns"})) {
        //% "The alarm service did not accept these alarm settings."
        return qtTrId("qtn_cloc_err_invalid_alarm");
    }
    if (isOneOf(name, {"org.dravo.kalend.Error.UnknownCaller", "org.freedesktop.DBus.Error.AccessDenied"})) {
        //% "The alarm service refused to take changes from the clock."
        return qtTrId("qtn_cloc_err_access_denied");
    }
    if (name == QLatin1String("org.dravo.kalend.Error.NotRepeating")) {
        //% "Only an alarm that repeats can skip a ring."
        return qtTrId("qtn_cloc_err_not_repeating");
    }
    //% "The alarm service refused the change."
    return qtTrId("qtn_cloc_err_refused");
}

QString FailureText::alarmGone()
{
    //% "This alarm no longer exists. It was changed or deleted elsewhere."
    return qtTrId("qtn_cloc_err_alarm_gone");
}

QString FailureText::listUnavailable()
{
    //% "The alarm service is not running, so the alarms cannot be shown."
    return qtTrId("qtn_cloc_err_list_unavailable");
}

QString FailureText::listOutOfDate()
{
    //% "The alarm service is not running: these alarms are as last read, and changes cannot be saved now."
    return qtTrId("qtn_cloc_err_list_out_of_date");
}

} // namespace ClockWindow
