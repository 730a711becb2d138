// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ringstatetext.h"

#include "vlocale.h"

#include <QStringList>

namespace ClockApp {

namespace {

QDateTime instant(const QVariantMap &state, const char *key)
{
    const qint64 seconds = state.value(QLatin1String(key)).toLongLong();
    return seconds > 0 ? QDateTime::fromSecsSinceEpoch(seconds) : QDateTime();
}

bool today(const QDateTime &at, const QDateTime &now)
{
    return at.date() == now.date();
}

// The time of day, with the date in front when it is not today's. The texts
// around it have a form for either: a language may say "at" before a time
// but not before a date, and its date with time may have the word already
// (Finnish "15.12.2026 klo 21.56").
QString when(const QDateTime &at, const QDateTime &now, const VLocale &locale)
{
    if (today(at, now))
        return locale.formatDateTime(at, VLocale::DateNone, VLocale::TimeShort);
    return locale.formatDateTime(at, VLocale::DateMedium, VLocale::TimeShort);
}

// Between the parts of a state: "missed at 7:30 AM, skips Tuesday", with
// the separator the alarm list puts between the parts of a row.
QString joined(const QStringList &parts)
{
    return parts.join(qtTrId("qtn_cloc_list_separator"));
}

QString weekday(const QDateTime &at, const VLocale &locale)
{
    return locale.formatDateTimeICU(at, QStringLiteral("EEEE"));
}

} // namespace

QString ringStateText(const QVariantMap &state, const QDateTime &now, const VLocale &locale)
{
    QStringList parts;
    const QString name = state.value(QStringLiteral("state")).toString();
    if (name == QLatin1String("ringing")) {
        //% "ringing"
        parts << qtTrId("qtn_cloc_ring_state_ringing");
    } else if (name == QLatin1String("snoozed")) {
        const QDateTime until = instant(state, "until");
        if (until.isValid()) {
            //% "snoozed until %1"
            QString text = qtTrId("qtn_cloc_ring_state_snoozed");
            if (!today(until, now)) {
                //: %1 is a date with its time
                //% "snoozed until %1"
                text = qtTrId("qtn_cloc_ring_state_snoozed_date");
            }
            parts << text.arg(when(until, now, locale));
        }
    } else if (name == QLatin1String("missed")) {
        const QDateTime due = instant(state, "due");
        if (due.isValid()) {
            //% "missed at %1"
            QString text = qtTrId("qtn_cloc_ring_state_missed");
            if (!today(due, now)) {
                //: %1 is a date with its time
                //% "missed at %1"
                text = qtTrId("qtn_cloc_ring_state_missed_date");
            }
            parts << text.arg(when(due, now, locale));
        }
    }
    // A skip that has passed says nothing any more.
    const QDateTime skip = instant(state, "skip");
    if (skip.isValid() && skip > now) {
        //% "skips %1"
        parts << qtTrId("qtn_cloc_ring_state_skips").arg(weekday(skip, locale));
    }
    return joined(parts);
}

QString unskippedText(const QVariantMap &after, const QDateTime &skipped, const QDateTime &now,
                      const VLocale &locale)
{
    QStringList parts;
    const QString holds = ringStateText(after, now, locale);
    if (!holds.isEmpty())
        parts << holds;
    //% "rings %1"
    parts << qtTrId("qtn_cloc_ring_state_rings_on").arg(weekday(skipped, locale));
    return joined(parts);
}

QString unsnoozedText(const QVariantMap &before, const QVariantMap &after, const QDateTime &now,
                      const VLocale &locale)
{
    QStringList parts;
    // The daemon sends an alarm snoozed ahead of time back to the
    // occurrence it was snoozed from.
    const QDateTime due = instant(before, "due");
    if (due.isValid() && due > now) {
        //% "rings at %1"
        QString text = qtTrId("qtn_cloc_ring_state_rings_at");
        if (!today(due, now)) {
            //: %1 is a date with its time
            //% "rings at %1"
            text = qtTrId("qtn_cloc_ring_state_rings_at_date");
        }
        parts << text.arg(when(due, now, locale));
    } else {
        //% "no longer snoozed"
        parts << qtTrId("qtn_cloc_ring_state_unsnoozed");
    }
    const QString holds = ringStateText(after, now, locale);
    if (!holds.isEmpty())
        parts << holds;
    return joined(parts);
}

} // namespace ClockApp
