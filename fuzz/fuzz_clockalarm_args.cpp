// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// clock-alarm's command line: the bytes are split into arguments at NUL
// bytes (a shell cannot pass a NUL, so it is the one separator that never
// occurs inside an argument) and go behind the program name.
#include "commands.h"

#include <cstdio>
#include <cstdlib>

using namespace ClockApp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList arguments{QStringLiteral("clock-alarm")};
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (!bytes.isEmpty()) {
        for (const QByteArray &piece : bytes.split('\0'))
            arguments.append(QString::fromLocal8Bit(piece));
    }

    Command command;
    QString error;
    const bool ok = parseCommandLine(arguments, command, error);
    if (!ok && error.isEmpty()) {
        std::fprintf(stderr, "fuzz_clockalarm_args: refused without a reason\n");
        std::abort();
    }
    // One line, as the header promises.
    if (!ok && error.contains(QLatin1Char('\n'))) {
        std::fprintf(stderr, "fuzz_clockalarm_args: error of more than one line: %s\n", qPrintable(error));
        std::abort();
    }
    if (ok) {
        const AlarmChanges &c = command.changes;
        const bool badSnooze = c.snooze && (*c.snooze < 1 || *c.snooze > 255);
        const bool badTime = c.time && !c.time->isValid();
        const bool badCookie = command.kind != CommandKind::Help && command.cookie != -1
            && (command.cookie < 0 || command.cookie > 0xffffffffL);
        if (badSnooze || badTime || badCookie) {
            std::fprintf(stderr, "fuzz_clockalarm_args: accepted an out-of-range value\n");
            std::abort();
        }
    }

    // The pieces the command line is made of, each on its own.
    const QString text = arguments.size() > 1 ? arguments.at(1) : QString();
    QTime time;
    QList<int> days;
    int minutes = 0;
    long cookie = 0;
    if (parseTime(text, time, error) && !time.isValid())
        std::abort();
    if (parseDays(text, days, error)) {
        for (int i = 0; i < days.size(); ++i) {
            if (days.at(i) < 0 || days.at(i) > 6 || days.indexOf(days.at(i)) != i)
                std::abort();
        }
    }
    if (parseSnooze(text, minutes, error) && (minutes < 1 || minutes > 255))
        std::abort();
    if (parseCookie(text, cookie, error) && (cookie < 0 || cookie > 0xffffffffL))
        std::abort();
    return 0;
}
