// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "schedule.h"

#include "kalendevent.h"

#include <QDate>
#include <QString>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <memory>

#include <ctime>

namespace Dravo {
namespace Kalend {

namespace {

// Far enough for 29 February on a given weekday, which can take 40 years.
constexpr int horizonYears = 41;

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

qint64 Schedule::nextOccurrence(const Recurrence &pattern, qint64 after)
{
    if (!canRing(pattern))
        return never;

    const time_t afterT = time_t(after);
    struct tm now = {};
    localtime_r(&afterT, &now);
    const QDate start(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    const QDate last = start.addYears(horizonYears);

    for (QDate day = start; day.isValid() && day <= last;) {
        if (!(pattern.months() & (1u << day.month()))) {
            day = QDate(day.year(), day.month(), 1).addMonths(1);
            continue;
        }
        if ((pattern.daysOfMonth() & (1u << day.day())) && (pattern.daysOfWeek() & (1u << (day.dayOfWeek() % 7)))) {
            // On the first day, times of day well before `after` cannot be
            // after it; skip them without asking the C library. Three hours
            // covers any daylight-saving shift.
            const int firstHour = day == start ? now.tm_hour - 3 : 0;
            for (int hour = qMax(0, firstHour); hour < 24; ++hour) {
                if (!(pattern.hours() & (1u << hour)))
                    continue;
                for (int minute = 0; minute < 60; ++minute) {
                    if (!(pattern.minutes() & (quint64(1) << minute)))
                        continue;
                    const qint64 t = localInstant(day.year(), day.month(), day.day(), hour, minute,
                                                  pattern.fillingGaps());
                    // Wall times of one day map to instants in their own
                    // order, so the first one past `after` is the earliest.
                    if (t != never && t > after)
                        return t;
                }
            }
        }
        day = day.addDays(1);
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
