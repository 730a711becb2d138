// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmcommands.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include "alarmformat.h"
#include "kalendcalls.h"
#include "kalendinterface.h"
#include "ringproxy.h"
#include "ringstatetext.h"
#include "daemonstatus.h"
#include "soundfile.h"
#include "utility.h"
#include "vlocale.h"

#include <QDBusReply>

#include <ctime>

namespace ClockApp {

namespace {

// The daemon publishes "Alarm.Trigger" as soon as it runs; this only bounds
// the wait when it does not.
constexpr int triggerMapTimeoutMs = 3000;

const char *const clockApplicationId = "clock";

QString noAlarms()
{
    //% "no alarms"
    return qtTrId("qtn_cloc_cli_no_alarms");
}

// The daemon's ring requests, on the object that also serves its events.
std::unique_ptr<OrgDravoKalendRingInterface> ringInterface()
{
    return std::make_unique<OrgDravoKalendRingInterface>(
        QString::fromLatin1(Dravo::Kalend::Interface::serviceName()),
        QString::fromLatin1(Dravo::Kalend::Interface::objectPath()), QDBusConnection::sessionBus());
}

bool isRingCommand(CommandKind kind)
{
    return kind == CommandKind::Snooze || kind == CommandKind::Dismiss || kind == CommandKind::Skip
        || kind == CommandKind::Unskip || kind == CommandKind::Unsnooze;
}

} // namespace

AlarmCommands::AlarmCommands(QTextStream &out, QTextStream &err)
    : m_out(out)
    , m_err(err)
    , m_format(VLocale::defaultName())
{
}

int AlarmCommands::run(const Command &command)
{
    // Everything but the default tone goes through the daemon on the bus.
    if (command.kind != CommandKind::Tone) {
        const QString noBus = DaemonStatus::noBus();
        if (!noBus.isEmpty())
            return fail(noBus);
    }
    // The daemon rings every application's events; this tool answers for
    // the clock's alarms only, as remove and set do.
    int status = 1;
    if (isRingCommand(command.kind) && !isClockAlarm(command.cookie, status))
        return status;
    switch (command.kind) {
    case CommandKind::List:
        return list(false);
    case CommandKind::Next:
        return list(true);
    case CommandKind::Add:
        return add(command.changes);
    case CommandKind::Set:
    case CommandKind::On:
    case CommandKind::Off:
        return change(command.cookie, command.changes);
    case CommandKind::Remove:
        return remove(command.cookie);
    case CommandKind::Tone:
        return tone();
    case CommandKind::Snooze:
        return snooze(command.cookie, command.minutes);
    case CommandKind::Dismiss:
        return dismiss(command.cookie);
    case CommandKind::Skip:
        return skip(command.cookie);
    case CommandKind::Unskip:
        return unskip(command.cookie);
    case CommandKind::Unsnooze:
        return unsnooze(command.cookie);
    case CommandKind::Help:
    case CommandKind::Version:
    case CommandKind::Serve:
        break;
    }
    return fail(QStringLiteral("not an alarm command"));
}

int AlarmCommands::unreachable()
{
    const QString why = DaemonStatus::whyUnreachable();
    return fail(why.isEmpty() ? QStringLiteral("the time daemon kalendd did not answer; try again") : why);
}

int AlarmCommands::changeFailed(const QString &daemonBefore, const QString &refused, const QString &lost)
{
    // The daemon that got the change is gone: it may have kept the change
    // and ended before its answer went out. Trying again could make it twice.
    if (daemonBefore.isEmpty() || DaemonStatus::owner() != daemonBefore)
        return fail(lost + QStringLiteral("; see clock-alarm list"));
    const QString reason = DaemonStatus::lastRefusal();
    return fail(reason.isEmpty() ? refused : refused + QStringLiteral(": ") + reason);
}

int AlarmCommands::fail(const QString &message)
{
    m_err << "clock-alarm: " << message << Qt::endl;
    return 1;
}

bool AlarmCommands::queryCookies(QList<long> &cookies)
{
    bool failed = true;
    cookies = m_store.query(failed);
    return !failed;
}

bool AlarmCommands::isClockAlarm(long cookie, int &status)
{
    QList<long> cookies;
    if (!queryCookies(cookies)) {
        status = unreachable();
        return false;
    }
    if (!cookies.contains(cookie)) {
        status = fail(QStringLiteral("no alarm with cookie %1; see clock-alarm list").arg(cookie));
        return false;
    }
    return true;
}

// Whether an alarm is on, and when it rings next, comes from the daemon's
// "Alarm.Trigger" map; records read before it arrives would all look off.
bool AlarmCommands::waitForTriggerMap()
{
    Clock::Utility *utility = Clock::Utility::getInstance();
    if (Clock::Utility::isSubscribedToContextFramework())
        return true;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(utility, &Clock::Utility::valueChanged, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    utility->subscribeToContextFramework();
    if (!Clock::Utility::isSubscribedToContextFramework()) {
        timeout.start(triggerMapTimeoutMs);
        loop.exec();
    }
    return Clock::Utility::isSubscribedToContextFramework();
}

QString AlarmCommands::timeLeftText(const Clock::ZtAlarmEvent &alarm) const
{
    if (!alarm.isEnabled())
        return QString();
    const time_t seconds = triggerSeconds(alarm);
    if (seconds <= 0)
        return QString();
    QString text;
    Clock::Utility::timeLeftForAlarmToTrigger(seconds, text);
    return text;
}

int AlarmCommands::list(bool nextOnly)
{
    QList<long> cookies;
    if (!queryCookies(cookies))
        return unreachable();
    if (!cookies.isEmpty() && !waitForTriggerMap())
        m_err << "clock-alarm: the daemon published no \"Alarm.Trigger\"; on/off may be out of date" << Qt::endl;

    QList<Clock::ZtAlarmEvent> alarms;
    if (m_store.queryAndSortAlarmCookies(alarms))
        return unreachable();

    const QVariantMap states = alarms.isEmpty() ? QVariantMap() : ringStates();
    const QDateTime now = QDateTime::currentDateTime();
    const VLocale locale;
    // Ringing, snoozed, missed or skipped after the time left.
    auto line = [&](const Clock::ZtAlarmEvent &alarm) {
        QString text = m_format.line(alarm, timeLeftText(alarm));
        const QVariantMap state = qdbus_cast<QVariantMap>(states.value(QString::number(quint32(alarm.getCookie()))));
        const QString said = ringStateText(state, now, locale);
        if (!said.isEmpty())
            text += QStringLiteral("  ") + said;
        return text;
    };

    if (nextOnly) {
        // Enabled alarms sort first, so only the first can be the next one.
        if (alarms.isEmpty() || !alarms.first().isEnabled()) {
            m_out << noAlarms() << Qt::endl;
            return 0;
        }
        m_out << line(alarms.first()) << Qt::endl;
        return 0;
    }
    if (alarms.isEmpty())
        m_out << noAlarms() << Qt::endl;
    for (const Clock::ZtAlarmEvent &alarm : qAsConst(alarms))
        m_out << line(alarm) << Qt::endl;
    // A store set aside or that cannot be written is what a person looking
    // at the list most needs to hear of; on stderr, so the list stays a list.
    for (const QString &note : DaemonStatus::storeNotes())
        m_err << "clock-alarm: note from kalendd: " << note << Qt::endl;
    return 0;
}

void AlarmCommands::applyChanges(Clock::ZtAlarmEvent &alarm, const AlarmChanges &changes) const
{
    alarm.setApplicationID(QString::fromLatin1(clockApplicationId));
    if (changes.time)
        alarm.setAlarmTime(*changes.time);
    if (changes.days)
        alarm.setRecurrence(*changes.days);
    if (changes.title)
        alarm.setTitle(*changes.title);
    if (changes.snooze)
        alarm.setSnooze(static_cast<unsigned char>(*changes.snooze));
    if (changes.sound) {
        // The daemon and the alarm dialog do not share our working directory.
        alarm.setSound(QDir::cleanPath(QFileInfo(*changes.sound).absoluteFilePath()));
    }
    if (changes.enabled)
        alarm.setEnabled(*changes.enabled);
    // A switched-off one-shot keeps a trigger that may have passed; the
    // clock moves such a trigger a day ahead before storing it.
    Clock::Utility::checkAndUpdateAlarm(alarm);
}

namespace {

// A sound that is not there would make an alarm that rings with a fallback
// tone at best: refuse it while the person is still at the terminal.
bool checkSoundFile(const AlarmChanges &changes, QString &error)
{
    if (!changes.sound)
        return true;
    // The path as it will be stored (see applyChanges).
    const QFileInfo file(QDir::cleanPath(QFileInfo(*changes.sound).absoluteFilePath()));
    if (!file.exists())
        error = QStringLiteral("the sound file \"%1\" does not exist").arg(printable(*changes.sound));
    else if (!file.isFile() || !file.isReadable())
        error = QStringLiteral("the sound file \"%1\" is not a readable file").arg(printable(*changes.sound));
    return error.isEmpty();
}

// A file that is there but does not read as sound is kept (a codec may come
// later) and said, as the window says it: the ring would take the default
// tone instead.
QString soundNote(const AlarmChanges &changes)
{
    if (!changes.sound || isPlayableSound(QDir::cleanPath(QFileInfo(*changes.sound).absoluteFilePath())))
        return QString();
    return QStringLiteral("note: \"%1\" does not read as a sound; the alarm rings with the default tone instead")
        .arg(printable(*changes.sound));
}

} // namespace

int AlarmCommands::add(const AlarmChanges &changes)
{
    QString soundError;
    if (!checkSoundFile(changes, soundError))
        return fail(soundError);

    QList<long> cookies;
    if (!queryCookies(cookies))
        return unreachable();

    Clock::ZtAlarmEvent alarm;
    alarm.setTitle(QString());
    alarm.setSnooze(10);
    alarm.setSound(Clock::Utility::fetchDefaultTone());
    alarm.setEnabled(true);
    applyChanges(alarm, changes);

    const QString daemon = DaemonStatus::owner();
    const long cookie = m_store.add(alarm);
    if (cookie == -1)
        return changeFailed(daemon, QStringLiteral("the time daemon did not store the alarm"),
                            QStringLiteral("the time daemon ended before it answered: the alarm may have been "
                                           "stored"));
    m_out << cookie << Qt::endl;
    const QString note = soundNote(changes);
    if (!note.isEmpty())
        m_err << "clock-alarm: " << note << Qt::endl;
    return 0;
}

int AlarmCommands::change(long cookie, const AlarmChanges &changes)
{
    QString soundError;
    if (!checkSoundFile(changes, soundError))
        return fail(soundError);
    int status = 1;
    if (!isClockAlarm(cookie, status))
        return status;

    // Reading the alarm without the trigger map would turn it off on store.
    if (!waitForTriggerMap() && !changes.enabled) {
        return fail(QStringLiteral("cannot tell whether alarm %1 is on: the daemon published no "
                                   "\"Alarm.Trigger\"; give --on or --off")
                        .arg(cookie));
    }

    Clock::ZtAlarmEvent alarm = m_store.get(cookie);
    // Every alarm the daemon hands out has a trigger; none means the read failed
    // and the record holds defaults that must not replace the stored alarm.
    if (!alarm.getTrigger().isValid())
        return fail(QStringLiteral("could not read alarm %1 from the time daemon").arg(cookie));
    // An event that another client stored without "alarmtime" and "trigger"
    // reads as midnight on 1 January 1970; stored back it would move the
    // alarm to 00:00 with every unset field at zero.
    if (!alarm.getAlarmTime().isValid() || alarm.getTrigger().toSecsSinceEpoch() <= 0)
        return fail(QStringLiteral("alarm %1 has no time of its own (no \"alarmtime\" and \"trigger\"): not "
                                   "changed; remove it and add it again")
                        .arg(cookie));
    applyChanges(alarm, changes);

    const QString daemon = DaemonStatus::owner();
    const long newCookie = m_store.update(alarm, cookie);
    if (newCookie == -1)
        return changeFailed(daemon, QStringLiteral("the time daemon did not replace alarm %1").arg(cookie),
                            QStringLiteral("the time daemon ended before it answered: alarm %1 may have been "
                                           "changed").arg(cookie));
    m_out << newCookie << Qt::endl;
    const QString note = soundNote(changes);
    if (!note.isEmpty())
        m_err << "clock-alarm: " << note << Qt::endl;
    return 0;
}

int AlarmCommands::remove(long cookie)
{
    int status = 1;
    if (!isClockAlarm(cookie, status))
        return status;
    const QString daemon = DaemonStatus::owner();
    if (!m_store.remove(cookie))
        return changeFailed(daemon, QStringLiteral("the time daemon did not remove alarm %1").arg(cookie),
                            QStringLiteral("the time daemon ended before it answered: alarm %1 may have been "
                                           "removed").arg(cookie));
    return 0;
}

QVariantMap AlarmCommands::ringStates()
{
    const QDBusReply<QVariantMap> reply = ringInterface()->ring_states();
    return reply.isValid() ? reply.value() : QVariantMap();
}

bool AlarmCommands::switchedOff(long cookie, bool &repeats)
{
    Dravo::Kalend::Interface daemon;
    const QDBusReply<QVariantMap> reply = Clock::query_attributes_async(daemon, uint(cookie));
    if (!reply.isValid())
        return false;
    // What the clock wrote: a switched-off alarm keeps its days here, while
    // the daemon sees an event without a pattern that never comes due.
    const QVariantMap attributes = reply.value();
    repeats = !attributes.value(QStringLiteral("recurrence")).toString().isEmpty();
    return attributes.value(QStringLiteral("enabled")).toString() == QLatin1String("0");
}

int AlarmCommands::ringFailure(CommandKind kind, long cookie, const QDBusError &error)
{
    const QString name = error.name();
    if (name == QLatin1String("org.dravo.kalend.Error.NoSuchEvent"))
        return fail(QStringLiteral("no alarm with cookie %1; see clock-alarm list").arg(cookie));
    if (name == QLatin1String("org.dravo.kalend.Error.NotRinging")) {
        bool repeats = false;
        if (kind == CommandKind::Snooze && switchedOff(cookie, repeats))
            return fail(QStringLiteral("alarm %1 is switched off: there is no ring to snooze").arg(cookie));
        if (kind == CommandKind::Unsnooze)
            return fail(QStringLiteral("alarm %1 is not snoozed").arg(cookie));
        return fail(QStringLiteral("alarm %1 is not ringing, snoozed or missed").arg(cookie));
    }
    if (name == QLatin1String("org.dravo.kalend.Error.NotRepeating")) {
        bool repeats = false;
        if (switchedOff(cookie, repeats)) {
            // Switching it on is what a repeating alarm needs; a one-time
            // alarm would still have no next ring to skip.
            return fail(repeats ? QStringLiteral("alarm %1 is switched off: there is no next ring to skip").arg(cookie)
                                : QStringLiteral("alarm %1 is switched off and does not repeat: there is no next "
                                                 "ring to skip").arg(cookie));
        }
        return fail(QStringLiteral("alarm %1 does not repeat: there is no next ring to skip").arg(cookie));
    }
    // The bus's own errors (no daemon, one that ended as it started, no
    // answer) are not the daemon's refusals.
    if (error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::NoReply
        || error.type() == QDBusError::Disconnected || error.type() == QDBusError::Timeout
        || error.type() == QDBusError::TimedOut
        || name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn.")))
        return unreachable();
    return fail(QStringLiteral("the time daemon refused: %1").arg(error.message()));
}

namespace {

// The bus's word that a request went out and no answer came back: the
// daemon had it, and may have done it.
bool noAnswer(const QDBusError &error)
{
    return error.type() == QDBusError::NoReply || error.type() == QDBusError::Disconnected
        || error.type() == QDBusError::Timeout || error.type() == QDBusError::TimedOut;
}

QString lostRingText(CommandKind kind, long cookie)
{
    switch (kind) {
    case CommandKind::Snooze:
        //% "the time daemon ended before it answered: alarm %1 may have been snoozed; see clock-alarm list"
        return qtTrId("qtn_cloc_cli_lost_snooze").arg(cookie);
    case CommandKind::Dismiss:
        //% "the time daemon ended before it answered: alarm %1 may have been dismissed; see clock-alarm list"
        return qtTrId("qtn_cloc_cli_lost_dismiss").arg(cookie);
    case CommandKind::Skip:
        //% "the time daemon ended before it answered: the next ring of alarm %1 may have been skipped; see clock-alarm list"
        return qtTrId("qtn_cloc_cli_lost_skip").arg(cookie);
    case CommandKind::Unskip:
        //% "the time daemon ended before it answered: the skip of alarm %1 may have been taken back; see clock-alarm list"
        return qtTrId("qtn_cloc_cli_lost_unskip").arg(cookie);
    default:
        //% "the time daemon ended before it answered: the snooze of alarm %1 may have been taken back; see clock-alarm list"
        return qtTrId("qtn_cloc_cli_lost_unsnooze").arg(cookie);
    }
}

} // namespace

int AlarmCommands::ringChangeFailed(CommandKind kind, long cookie, const QDBusError &error,
                                    const QString &daemonBefore)
{
    // As with the other changes: a daemon that ended with the request in
    // hand may have done it, and asked again a snooze would come on top of
    // the first.
    if (noAnswer(error) && (daemonBefore.isEmpty() || DaemonStatus::owner() != daemonBefore))
        return fail(lostRingText(kind, cookie));
    return ringFailure(kind, cookie, error);
}

bool AlarmCommands::ringState(CommandKind kind, long cookie, QVariantMap &state, int &status)
{
    const QDBusReply<QVariantMap> reply = ringInterface()->ring_state(uint(cookie));
    if (!reply.isValid()) {
        status = ringFailure(kind, cookie, reply.error());
        return false;
    }
    state = reply.value();
    return true;
}

int AlarmCommands::snooze(long cookie, int minutes)
{
    const QString daemon = DaemonStatus::owner();
    const QDBusReply<qlonglong> until = ringInterface()->snooze(uint(cookie), uint(minutes));
    if (!until.isValid())
        return ringChangeFailed(CommandKind::Snooze, cookie, until.error(), daemon);
    QVariantMap state;
    state.insert(QStringLiteral("state"), QStringLiteral("snoozed"));
    state.insert(QStringLiteral("until"), until.value());
    m_out << ringStateText(state, QDateTime::currentDateTime(), VLocale()) << Qt::endl;
    return 0;
}

int AlarmCommands::dismiss(long cookie)
{
    const QString daemon = DaemonStatus::owner();
    const QDBusReply<void> done = ringInterface()->dismiss(uint(cookie));
    if (!done.isValid())
        return ringChangeFailed(CommandKind::Dismiss, cookie, done.error(), daemon);
    return 0;
}

int AlarmCommands::skip(long cookie)
{
    const QString daemon = DaemonStatus::owner();
    const QDBusReply<qlonglong> skipped = ringInterface()->skip(uint(cookie));
    if (!skipped.isValid()) {
        // The daemon refuses a second skip with a plain invalid argument
        // and its own instant in ISO form; the skip it keeps says it better.
        if (skipped.error().name() == QLatin1String("org.dravo.kalend.Error.InvalidArgument")) {
            const QDBusReply<QVariantMap> state = ringInterface()->ring_state(uint(cookie));
            const qint64 seconds = state.isValid() ? state.value().value(QStringLiteral("skip")).toLongLong() : 0;
            const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds);
            if (seconds > 0 && at > QDateTime::currentDateTime()) {
                return fail(QStringLiteral("alarm %1 already skips %2; take that back with clock-alarm unskip %1 "
                                           "first")
                                .arg(QString::number(cookie), VLocale().formatDateTimeICU(at, QStringLiteral("EEEE"))));
            }
        }
        return ringChangeFailed(CommandKind::Skip, cookie, skipped.error(), daemon);
    }
    QVariantMap state;
    state.insert(QStringLiteral("skip"), skipped.value());
    m_out << ringStateText(state, QDateTime::currentDateTime(), VLocale()) << Qt::endl;
    return 0;
}

int AlarmCommands::unskip(long cookie)
{
    // The daemon takes back a skip that is not there without a word: ask
    // first, so that the person hears there was none.
    QVariantMap before;
    int status = 1;
    if (!ringState(CommandKind::Unskip, cookie, before, status))
        return status;
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 seconds = before.value(QStringLiteral("skip")).toLongLong();
    const QDateTime skipped = QDateTime::fromSecsSinceEpoch(seconds);
    if (seconds <= 0 || skipped <= now)
        return fail(QStringLiteral("alarm %1 skips no ring: there is nothing to take back").arg(cookie));

    const QString daemon = DaemonStatus::owner();
    const QDBusReply<void> done = ringInterface()->cancel_skip(uint(cookie));
    if (!done.isValid())
        return ringChangeFailed(CommandKind::Unskip, cookie, done.error(), daemon);
    QVariantMap after;
    if (!ringState(CommandKind::Unskip, cookie, after, status))
        return status;
    m_out << unskippedText(after, skipped, QDateTime::currentDateTime(), VLocale()) << Qt::endl;
    return 0;
}

int AlarmCommands::unsnooze(long cookie)
{
    // Whether the snooze was taken ahead of time decides what the alarm
    // does now; only the state from before tells.
    QVariantMap before;
    int status = 1;
    if (!ringState(CommandKind::Unsnooze, cookie, before, status))
        return status;
    const QString daemon = DaemonStatus::owner();
    const QDBusReply<void> done = ringInterface()->cancel_snooze(uint(cookie));
    if (!done.isValid())
        return ringChangeFailed(CommandKind::Unsnooze, cookie, done.error(), daemon);
    QVariantMap after;
    if (!ringState(CommandKind::Unsnooze, cookie, after, status))
        return status;
    m_out << unsnoozedText(before, after, QDateTime::currentDateTime(), VLocale()) << Qt::endl;
    return 0;
}

int AlarmCommands::tone()
{
    m_out << Clock::Utility::fetchDefaultTone() << Qt::endl;
    return 0;
}

} // namespace ClockApp
