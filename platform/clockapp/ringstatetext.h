// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_RINGSTATETEXT_H
#define CLOCKAPP_RINGSTATETEXT_H

#include <QDateTime>
#include <QString>
#include <QVariantMap>

class VLocale;

namespace ClockApp {

// What an alarm's ring state says to a person, in the locale's language
// and forms: "ringing", "snoozed until 7:40 AM", "missed at 7:30 AM" (with
// the date when that was not today), "skips Tuesday"; empty for an alarm
// that is simply upcoming or was dismissed. `state` is the daemon's bus form
// (org.dravo.kalend.Ring), `now` the local time it is read at.
QString ringStateText(const QVariantMap &state, const QDateTime &now, const VLocale &locale);

// The line of an alarm whose skip was taken back: what still holds, then
// the ring that comes again ("snoozed until 9:15 AM, rings Thursday").
// `skipped` is the occurrence that was passed over, `after` the state now.
QString unskippedText(const QVariantMap &after, const QDateTime &skipped, const QDateTime &now,
                      const VLocale &locale);

// The line of an alarm whose snooze was taken back: one snoozed ahead of
// time rings at its own time again ("rings at 9:00 AM"), one snoozed after
// it rang is "no longer snoozed"; then what still holds ("skips Thursday").
// `before` is the state while snoozed, `after` the state now.
QString unsnoozedText(const QVariantMap &before, const QVariantMap &after, const QDateTime &now,
                      const VLocale &locale);

} // namespace ClockApp

#endif
