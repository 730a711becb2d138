// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKAPP_ALARMCOMMANDS_H
#define CLOCKAPP_ALARMCOMMANDS_H

#include <QDBusError>
#include <QList>
#include <QVariantMap>
#include <QString>
#include <QTextStream>

#include "alarmlineformat.h"
#include "commands.h"
#include "ztalarm.h"

namespace ClockApp {

// Runs the alarm commands against the time daemon through the clock's store.
// Every change is checked against what the daemon lists before anything is
// written, so a refused command leaves the alarms as they were.
class AlarmCommands
{
public:
    // Lines are written in the language of the process default locale.
    AlarmCommands(QTextStream &out, QTextStream &err);

    // The exit status: 0 on success, 1 when the command failed.
    int run(const Command &command);

private:
    int list(bool nextOnly);
    int add(const AlarmChanges &changes);
    int change(long cookie, const AlarmChanges &changes);
    int remove(long cookie);
    int tone();
    int snooze(long cookie, int minutes);
    int dismiss(long cookie);
    int skip(long cookie);
    int unskip(long cookie);
    int unsnooze(long cookie);

    int fail(const QString &message);
    // The daemon cannot be reached: why, and what to do.
    int unreachable();
    // A change failed: lost with its answer when the daemon that got it has
    // gone since (`daemonBefore` held its name then), else refused.
    int changeFailed(const QString &daemonBefore, const QString &refused, const QString &lost);
    bool queryCookies(QList<long> &cookies);
    // Whether the cookie is one of the clock's alarms; when not, it says why
    // and `status` is the exit status.
    bool isClockAlarm(long cookie, int &status);
    bool waitForTriggerMap();
    QString timeLeftText(const Clock::ZtAlarmEvent &alarm) const;
    void applyChanges(Clock::ZtAlarmEvent &alarm, const AlarmChanges &changes) const;
    // The failure of a ring request as one line for the person; `kind` is
    // the command that made it.
    int ringFailure(CommandKind kind, long cookie, const QDBusError &error);
    // The failure of a ring request that changes the alarm: lost with its
    // answer when the daemon that got it has gone since, as changeFailed.
    int ringChangeFailed(CommandKind kind, long cookie, const QDBusError &error, const QString &daemonBefore);
    // Whether the alarm is switched off, and whether it repeats, as the
    // clock stored it; false when that cannot be read.
    bool switchedOff(long cookie, bool &repeats);
    // The alarm's ring state; on failure it says why as ringFailure does,
    // and `status` is the exit status.
    bool ringState(CommandKind kind, long cookie, QVariantMap &state, int &status);
    // Each alarm's ring state by cookie; empty when the daemon has none to
    // tell (an older daemon).
    QVariantMap ringStates();

    QTextStream &m_out;
    QTextStream &m_err;
    Clock::ZtAlarm m_store;
    AlarmLineFormat m_format;
};

} // namespace ClockApp

#endif
