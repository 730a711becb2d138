#include "schedule.h"

#include "kalendevent.h"

#include <QDate>
#include <QString>

#include <ctime>

namespace Dravo {
namespace Kalend {

namespace {

// Far enough for 29 February on a given weekday, which can take 40 years.
constexpr int kHorizonYears = 41;

long offsetAt(qint64 t)
{
    const time_t tt = time_t(t);
    struct tm tm = {};
    localtime_r(&tt, &tm);
    return tm.tm_gmtoff;
}

// The local wall time at instant t, as seconds counted as if it were UTC.
qint64 wallAt(qint64 t)
{
    return t + offsetAt(t);
}

} // namespace

qint64 Schedule::localInstant(int year, int month, int day, int hour, int minute, bool fillGaps)
{
    struct tm want = {};
    want.tm_year = year - 1900;
    want.tm_mon = month - 1;
    want.tm_mday = day;
    want.tm_hour = hour;
    want.tm_min = minute;
    const qint64 wall = qint64(timegm(&want));

    // An instant t shows `wall` when t + offset(t) == wall. The offsets in
    // force a day before and a day after cover the one transition that may
    // lie between; trying both finds every occurrence of the wall time.
    const long before = offsetAt(wall - 86400);
    const long after = offsetAt(wall + 86400);
    qint64 first = Never;
    for (const long offset : {before, after}) {
        const qint64 t = wall - offset;
        if (wallAt(t) == wall && (first == Never || t < first))
            first = t;
    }
    if (first != Never || !fillGaps)
        return first;

    if (before >= after) {
        // Not a plain forward jump (two transitions within a day); let the
        // C library pick something after the gap.
        struct tm tmp = want;
        tmp.tm_isdst = -1;
        const time_t t = mktime(&tmp);
        return t == time_t(-1) ? Never : qint64(t);
    }
    // Inside a gap: the wall clock jumps from below `wall` to above it at the
    // transition; find that instant, the first moment after the gap.
    qint64 lo = wall - after;  // still before the jump: shows less than wall
    qint64 hi = wall - before; // already after it: shows more than wall
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (wallAt(mid) > wall)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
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
        return Never;

    const time_t afterT = time_t(after);
    struct tm now = {};
    localtime_r(&afterT, &now);
    const QDate start(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    const QDate last = start.addYears(kHorizonYears);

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
                    if (t != Never && t > after)
                        return t;
                }
            }
        }
        day = day.addDays(1);
    }
    return Never;
}

qint64 Schedule::nextTrigger(const Event &event, bool tickerRung, qint64 after)
{
    qint64 best = Never;
    if (event.hasTicker()) {
        if (event.ticker() == 0)
            return Never;
        if (!tickerRung && event.ticker() > 0)
            best = event.ticker();
    }
    for (const Recurrence &pattern : event.recurrences()) {
        const qint64 t = nextOccurrence(pattern, after);
        if (t != Never && (best == Never || t < best))
            best = t;
    }
    return best > Last ? Never : best;
}

} // namespace Kalend
} // namespace Dravo
