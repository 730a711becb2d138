// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "schedule.h"

#include "kalendevent.h"

#include <QDate>
#include <QString>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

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

// ICU settles its default zone once per process; the host's zone is taken
// afresh when TZ changes or the daemon is told the zone changed, so that
// the calendar agrees with the C library's local time.
struct HostCalendar
{
    QByteArray tz;
    std::unique_ptr<icu::Calendar> calendar;
};

HostCalendar &hostCalendar()
{
    static HostCalendar host;
    return host;
}

icu::Calendar *calendar()
{
    HostCalendar &host = hostCalendar();
    const QByteArray tz = qgetenv("TZ");
    if (!host.calendar || tz != host.tz) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> made(
            new icu::GregorianCalendar(icu::TimeZone::detectHostTimeZone(), status));
        if (U_FAILURE(status))
            return nullptr;
        // A wall time that occurs twice means its first occurrence.
        made->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        host.calendar = std::move(made);
        host.tz = tz;
    }
    return host.calendar.get();
}

} // namespace

void Schedule::hostZoneChanged()
{
    hostCalendar().calendar.reset();
}

qint64 Schedule::localInstant(int year, int month, int day, int hour, int minute, bool fillGaps)
{
    icu::Calendar *cal = calendar();
    if (!cal)
        return never;
    // A wall time in a gap moves to the end of the gap; when gaps are not
    // filled, that move tells it was in one.
    cal->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    cal->clear();
    cal->set(year, month - 1, day, hour, minute, 0);
    UErrorCode status = U_ZERO_ERROR;
    const UDate ms = cal->getTime(status);
    if (U_FAILURE(status))
        return never;
    if (!fillGaps) {
        cal->setTime(ms, status);
        const bool asAsked = cal->get(UCAL_HOUR_OF_DAY, status) == hour && cal->get(UCAL_MINUTE, status) == minute
            && cal->get(UCAL_DATE, status) == day;
        if (U_FAILURE(status) || !asAsked)
            return never;
    }
    return qint64(ms / 1000);
}

namespace {

// The local date of `after` and its minute of the day (hours * 60 +
// minutes), in the calendar's zone, which the wall times are turned into
// instants through.
bool localDay(qint64 after, QDate *date, int *minuteOfDay)
{
    icu::Calendar *cal = calendar();
    if (!cal)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(UDate(after) * 1000, status);
    *date = QDate(cal->get(UCAL_YEAR, status), cal->get(UCAL_MONTH, status) + 1, cal->get(UCAL_DATE, status));
    *minuteOfDay = cal->get(UCAL_HOUR_OF_DAY, status) * 60 + cal->get(UCAL_MINUTE, status);
    return !U_FAILURE(status) && date->isValid();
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
