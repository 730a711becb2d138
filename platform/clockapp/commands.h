// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_COMMANDS_H
#define CLOCKAPP_COMMANDS_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The command line of clock-alarm, parsed without touching the bus so that
// every check on the user's input happens before anything is stored.
namespace ClockApp {

enum class CommandKind { Help, Version, List, Add, Set, On, Off, Remove, Next, Tone, Serve, Snooze, Dismiss, Skip, Unskip,
                         Unsnooze };

// What an add or a set asks for; an unset field keeps what the alarm has.
struct AlarmChanges
{
    std::optional<QTime> time;
    std::optional<QList<int>> days; // 0 Sunday .. 6 Saturday; empty rings once
    std::optional<QString> title;
    std::optional<int> snooze;      // minutes, 1..255
    std::optional<QString> sound;
    std::optional<bool> enabled;

    bool isEmpty() const;
};

struct Command
{
    CommandKind kind = CommandKind::Help;
    long cookie = -1;
    AlarmChanges changes;
    // snooze: minutes, 0 for the alarm's own length.
    int minutes = 0;
    bool verbose = false;
};

// "H:MM" or "HH:MM", 00:00 to 23:59.
bool parseTime(const QString &text, QTime &time, QString &error);
// A comma-separated list of day names (mon or monday, any case), or one of
// weekdays, weekend, daily, once. The result is in week order from Monday,
// each day once.
bool parseDays(const QString &text, QList<int> &days, QString &error);
// Whole minutes, 1 to 255: the record keeps snooze in one byte.
bool parseSnooze(const QString &text, int &minutes, QString &error);
// How long a snooze lasts: whole minutes, 1 to 1440 (a day), as the daemon
// takes them.
bool parseSnoozeLength(const QString &text, int &minutes, QString &error);
// A time-daemon cookie: an unsigned 32-bit decimal number.
bool parseCookie(const QString &text, long &cookie, QString &error);

// arguments as QCoreApplication::arguments() gives them, program name first.
// On failure error says what is wrong, in one line.
bool parseCommandLine(const QStringList &arguments, Command &command, QString &error);

QString usage();

// The user's own text inside an error: control characters are written as
// escapes, so that the error stays the one line it promises to be and a
// stray escape sequence cannot reach the terminal.
QString printable(const QString &text);

// Text with its decimal digits, of any script, as 0-9: what the line shows
// in a person's digits reads back as a cookie or a time.
QString asciiDigits(const QString &text);

} // namespace ClockApp

#endif
