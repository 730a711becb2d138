#include "alarmformat.h"

#include "daynames.h"
#include "ztalarmevent.h"

#include <kalendtime.h>

#include <QStringList>

namespace ClockApp {

namespace {

// One alarm stays on one line whatever its title holds.
QString singleLine(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

QString formatDays(const QList<int> &days)
{
    if (days.isEmpty())
        return QStringLiteral("once");
    bool present[7] = {};
    bool unknown = false;
    for (int day : days) {
        if (day >= 0 && day <= 7)
            present[day % 7] = true;
        else
            unknown = true;
    }
    QStringList names;
    for (int day : weekOrder) {
        if (present[day])
            names.append(QLatin1String(dayNames[day].shortName));
    }
    if (unknown)
        names.append(QStringLiteral("?"));
    return names.join(QLatin1Char(','));
}

QString formatAlarmTime(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QStringLiteral("--:--");
}

time_t triggerSeconds(const Clock::ZtAlarmEvent &alarm)
{
    return time_t(alarm.getTriggerContextPropetyValue() / Dravo::Kalend::nanosecondsPerSecond);
}

QString formatAlarmLine(const Clock::ZtAlarmEvent &alarm, const QString &timeLeft)
{
    // The record keeps an empty title as one space.
    QString title = alarm.getTitle();
    if (title == QLatin1String(" "))
        title.clear();
    QString line = QStringLiteral("%1  %2  %3  %4  \"%5\"")
                       .arg(alarm.getCookie())
                       .arg(formatAlarmTime(alarm.getAlarmTime()),
                            alarm.isEnabled() ? QStringLiteral("on ") : QStringLiteral("off"),
                            formatDays(alarm.getRecurrence()), singleLine(title));
    if (!timeLeft.isEmpty())
        line += QStringLiteral("  ") + timeLeft;
    return line;
}

} // namespace ClockApp
