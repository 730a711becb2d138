// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_QUEUEERROR_H
#define KALEND_QUEUEERROR_H

#include <QString>

namespace Dravo {
namespace Kalend {

// What a request did wrong, in the form a D-Bus error reply takes.
struct QueueError
{
    QString name;
    QString message;

    static QString invalidArgument() { return QStringLiteral("org.dravo.kalend.Error.InvalidArgument"); }
    static QString unknownCookie() { return QStringLiteral("org.dravo.kalend.Error.UnknownCookie"); }
    static QString cookiesExhausted() { return QStringLiteral("org.dravo.kalend.Error.CookiesExhausted"); }
    static QString stateNotSaved() { return QStringLiteral("org.dravo.kalend.Error.StateNotSaved"); }
    static QString eventTooLarge() { return QStringLiteral("org.dravo.kalend.Error.EventTooLarge"); }
    static QString tooManyPatterns() { return QStringLiteral("org.dravo.kalend.Error.TooManyPatterns"); }
    static QString tooManyEvents() { return QStringLiteral("org.dravo.kalend.Error.TooManyEvents"); }
};

} // namespace Kalend
} // namespace Dravo

#endif
