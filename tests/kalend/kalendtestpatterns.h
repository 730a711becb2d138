#ifndef KALENDTESTPATTERNS_H
#define KALENDTESTPATTERNS_H

#include "kalendevent.h"

#include <QList>

// The pattern the clock gives an alarm: a time of day on the listed
// weekdays (every day when none), every day of the month, every month,
// filling gaps.
inline Dravo::Kalend::Recurrence *addDailyPattern(Dravo::Kalend::Event &event, int hour, int minute,
                                                  const QList<int> &weekdays = {})
{
    Dravo::Kalend::Recurrence *r = event.addRecurrence();
    r->addHour(hour);
    r->addMinute(minute);
    if (weekdays.isEmpty())
        r->everyDayOfWeek();
    for (int day : weekdays)
        r->addDayOfWeek(day);
    r->everyDayOfMonth();
    r->everyMonth();
    r->setFillingGapsFlag();
    return r;
}

#endif
