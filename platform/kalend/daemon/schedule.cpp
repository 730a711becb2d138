// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "schedule.h"

#include "kalendevent.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

namespace Dravo {
namespace Kalend {

namespace {

// Far enough for 29 February on a given weekday, which can take 40 years.
constexpr int horizonYears = 41;

// The fields' bits that name a value; others never match.
constexpr quint32 hourBits = 0xffffff;
constexpr quint64 minuteBits = (quint64(1) << 60) - 1;
constexpr quint32 weekdayBits = 0x7f;

// Bits 1, 8, 15, 22, 29 (and 36, beyond any month): the days of a month
// that fall on its first day's weekday.
constexpr quint64 everySeventhDay = (quint64(1) << 1) | (quint64(1) << 8) | (quint64(1) << 15) | (quint64(1) << 22)
    | (quint64(1) << 29) | (quint64(1) << 36);

// The days of a month (bit d for day d) that fall on one of `weekdays` (bit
// w for weekday w, 0 Sunday) when the month begins on `firstWeekday`.
quint32 daysOnWeekdays(quint32 weekdays, int firstWeekday)
{
    quint64 days = 0;
    for (int weekday = 0; weekday < 7; ++weekday) {
        if (weekdays & (1u << weekday))
            days |= everySeventhDay << ((weekday - firstWeekday + 7) % 7);
    }
    return quint32(days);
}

// Days 1 .. last as bits.
quint32 daysUpTo(int last)
{
    return quint32(((quint64(1) << (last + 1)) - 1) & ~quint64(1));
}

int lowestBit(quint64 bits)
{
    return __builtin_ctzll(bits);
}

// The host's zone as the C library has it, which is the local time of every
// other program (Qt's too): the system's zone database, or a rule string in
// TZ. tzset() reads it again when TZ changes or the daemon is told that the
// zone changed; localtime_r() alone keeps the zone it last read.
struct HostZone
{
    bool read = false;
    bool tzSet = false;
    std::string tz;
};

HostZone &hostZone()
{
    static HostZone host;
    return host;
}

void followHostZone()
{
    HostZone &host = hostZone();
    const char *tz = std::getenv("TZ");
    if (host.read && (tz != nullptr) == host.tzSet && (!tz || host.tz == tz))
        return;
    tzset();
    host.read = true;
    host.tzSet = tz != nullptr;
    host.tz = tz ? tz : "";
}

// The local wall time of an instant, read as if it were UTC: its seconds
// since the epoch plus the offset in force then.
bool localWall(qint64 t, qint64 *wall, struct tm *fields = nullptr)
{
    const time_t seconds = time_t(t);
    struct tm local = {};
    if (!localtime_r(&seconds, &local))
        return false;
    *wall = t + local.tm_gmtoff;
    if (fields)
        *fields = local;
    return true;
}

} // namespace

void Schedule::hostZoneChanged()
{
    hostZone().read = false;
}

qint64 Schedule::localInstant(int year, int month, int day, int hour, int minute, bool fillGaps)
{
    followHostZone();
    const QDate date(year, month, day);
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return never;
    // 2440588 is the Julian day of 1970-01-01.
    const qint64 wall = (date.toJulianDay() - 2440588) * 86400 + hour * 3600 + minute * 60;
    // An instant lies within 14 hours before and 12 hours after its wall
    // time read as UTC: the offsets in force a day either side (and at the
    // middle) are those that the wall time can have.
    qint64 offsets[3] = {};
    int count = 0;
    for (const qint64 probe : {wall - 86400, wall, wall + 86400}) {
        qint64 probeWall = 0;
        if (!localWall(probe, &probeWall))
            return never;
        const qint64 offset = probeWall - probe;
        if (std::find(offsets, offsets + count, offset) == offsets + count)
            offsets[count++] = offset;
    }
    // A wall time that occurs twice means its first occurrence.
    qint64 first = never;
    for (int i = 0; i < count; ++i) {
        const qint64 t = wall - offsets[i];
        qint64 tWall = 0;
        if (localWall(t, &tWall) && tWall == wall && (first == never || t < first))
            first = t;
    }
    if (first != never || !fillGaps)
        return first;
    // In a gap: its end, the first instant whose wall time lies past it.
    // Before the change the wall time reads earlier than `wall`, after it
    // later, so the change is found by halving.
    qint64 low = wall - *std::max_element(offsets, offsets + count);
    qint64 high = wall - *std::min_element(offsets, offsets + count);
    qint64 highWall = 0;
    if (!localWall(high, &highWall) || highWall <= wall)
        return never;
    while (high - low > 1) {
        const qint64 middle = low + (high - low) / 2;
        qint64 middleWall = 0;
        if (!localWall(middle, &middleWall))
            return never;
        if (middleWall > wall)
            high = middle;
        else
            low = middle;
    }
    return high;
}

namespace {

// The local date of `after` and its minute of the day (hours * 60 +
// minutes), in the host's zone, which the wall times are turned into
// instants through.
bool localDay(qint64 after, QDate *date, int *minuteOfDay)
{
    followHostZone();
    qint64 wall = 0;
    struct tm local = {};
    if (!localWall(after, &wall, &local))
        return false;
    *date = QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    *minuteOfDay = local.tm_hour * 60 + local.tm_min;
    return date->isValid();
}

// The first time of the pattern on that day, from the wall time `from`
// (minute of the day) on, whose instant lies after `after`. Wall times map
// to instants in their own order (a gap's times to its end, a repeated
// time to its first occurrence), so no time of day before `after`'s own
// lies after it, and the first one found past it is the earliest. Only a
// repeated hour or a gap can make more than one or two of them fail.
qint64 firstTimeOfDay(const Recurrence &pattern, int year, int month, int day, int from, qint64 after)
{
    const quint32 hours = pattern.hours() & hourBits;
    const quint64 minutes = pattern.minutes() & minuteBits;
    for (int hour = from / 60; hour < 24; ++hour) {
        if (!(hours & (1u << hour)))
            continue;
        quint64 left = minutes;
        if (hour == from / 60)
            left &= ~((quint64(1) << (from % 60)) - 1);
        for (; left; left &= left - 1) {
            const qint64 t = Schedule::localInstant(year, month, day, hour, lowestBit(left), pattern.fillingGaps());
            if (t != Schedule::never && t > after)
                return t;
        }
    }
    return Schedule::never;
}

} // namespace

bool Schedule::canRing(const Recurrence &pattern, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!pattern.hours())
        return fail(QStringLiteral("it has no hour"));
    if (!pattern.minutes())
        return fail(QStringLiteral("it has no minute"));
    if (!pattern.daysOfWeek())
        return fail(QStringLiteral("it has no day of the week"));
    if (!pattern.daysOfMonth())
        return fail(QStringLiteral("it has no day of the month"));
    if (!pattern.months())
        return fail(QStringLiteral("it has no month"));
    // Every day of the month that a month can have falls on every weekday
    // within the horizon (29 February too), so only day and month can clash.
    for (int month = 1; month <= 12; ++month) {
        if (!(pattern.months() & (1u << month)))
            continue;
        const int longest = month == 2 ? 29 : QDate(2001, month, 1).daysInMonth();
        for (int day = 1; day <= longest; ++day) {
            if (pattern.daysOfMonth() & (1u << day))
                return true;
        }
    }
    return fail(QStringLiteral("none of its months has any of its days of the month"));
}

// Bounded whatever the pattern: the days are found a month at a time from
// bit masks (each month's days on the pattern's weekdays), so a rare date
// such as 29 February on a Monday costs one step per month of the horizon;
// and the local calendar is asked only about times of a matching day that
// can lie after `after`.
qint64 Schedule::nextOccurrence(const Recurrence &pattern, qint64 after)
{
    if (!canRing(pattern))
        return never;
    QDate start;
    int fromMinute = 0;
    if (!localDay(after, &start, &fromMinute))
        return never;
    const QDate last = start.addYears(horizonYears);
    const quint32 weekdays = pattern.daysOfWeek() & weekdayBits;

    for (int year = start.year(); year <= last.year(); ++year) {
        for (int month = year == start.year() ? start.month() : 1; month <= 12; ++month) {
            if (!(pattern.months() & (1u << month)))
                continue;
            const QDate first(year, month, 1);
            if (first > last)
                return never;
            quint32 days = pattern.daysOfMonth() & daysUpTo(first.daysInMonth())
                & daysOnWeekdays(weekdays, first.dayOfWeek() % 7);
            const bool startMonth = year == start.year() && month == start.month();
            if (startMonth)
                days &= ~daysUpTo(start.day() - 1);
            if (year == last.year() && month == last.month())
                days &= daysUpTo(last.day());
            for (; days; days &= days - 1) {
                const int day = lowestBit(days);
                const int from = startMonth && day == start.day() ? fromMinute : 0;
                const qint64 t = firstTimeOfDay(pattern, year, month, day, from, after);
                if (t != never)
                    return t;
            }
        }
    }
    return never;
}

qint64 Schedule::nextTrigger(const Event &event, bool tickerRung, qint64 after)
{
    qint64 best = never;
    if (event.hasTicker()) {
        if (event.ticker() == 0)
            return never;
        if (!tickerRung && event.ticker() > 0)
            best = event.ticker();
    }
    for (const Recurrence &pattern : event.recurrences()) {
        const qint64 t = nextOccurrence(pattern, after);
        if (t != never && (best == never || t < best))
            best = t;
    }
    return best > lastInstant ? never : best;
}

} // namespace Kalend
} // namespace Dravo
