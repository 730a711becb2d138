// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmlineformat.h"

#include "alarmformat.h"
#include "daynames.h"
#include "ztalarmevent.h"

#include <QStringList>

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numsys.h>
#include <unicode/unistr.h>

#include <memory>

namespace ClockApp {

namespace {

QString fromUnicode(const icu::UnicodeString &text)
{
    // QString copies the ICU buffer's UTF-16 code units as they stand, so no conversion is needed
    // and the ICU string need not outlive the result.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The ten digits of the locale's default numbering system; empty for
// systems that are no plain run of ten digits (they keep 0-9).
QString localeDigits(const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberingSystem> system(icu::NumberingSystem::createInstance(locale, status));
    // Algorithmic systems, and systems not in base ten, have no digit string to substitute one
    // character for one, so they keep 0-9.
    if (U_FAILURE(status) || !system || system->isAlgorithmic() || system->getRadix() != 10)
        return QString();
    const QString digits = fromUnicode(system->getDescription());
    // Digits outside the Basic Multilingual Plane take two code units each, so their description
    // runs past ten QChars and is refused.
    return digits.size() == 10 ? digits : QString();
}

} // namespace

AlarmLineFormat::AlarmLineFormat(const QString &localeName)
{
    const icu::Locale locale(localeName.toLatin1().constData());
    m_english = locale.isBogus() || qstrcmp(locale.getLanguage(), "en") == 0;
    m_digits = localeDigits(locale);
    // Clearing the plain digits lets localDigits hand text back untouched.
    if (m_digits == QLatin1String("0123456789"))
        m_digits.clear();
    // The short names are filled first, so any day ICU leaves empty keeps its fallback name.
    for (int day = 0; day < 7; ++day)
        m_dayNames[day] = QLatin1String(dayNames[day].shortName);
    if (m_english)
        return;
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status))
        return;
    int32_t count = 0;
    // ICU counts from Sunday = 1; index 0 is empty.
    const icu::UnicodeString *names =
        symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::ABBREVIATED);
    if (!names || count < 8)
        return;
    for (int day = 0; day < 7; ++day) {
        // Day 0 here is Sunday and ICU's Sunday is 1, so Monday (day 1) reads names[2].
        const QString name = fromUnicode(names[day + 1]);
        if (!name.isEmpty())
            m_dayNames[day] = name;
    }
}

QString AlarmLineFormat::localDigits(const QString &text) const
{
    if (m_digits.isEmpty())
        return text;
    QString out = text;
    for (QChar &c : out) {
        // Each ASCII digit indexes the ten-digit string by its value; for example '7' becomes
        // m_digits.at(7).
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = m_digits.at(c.unicode() - '0');
    }
    return out;
}

QString AlarmLineFormat::days(const QList<int> &days) const
{
    if (days.isEmpty())
        //% "once"
        return qtTrId("qtn_cloc_cli_once");
    bool present[7] = {};
    bool unknown = false;
    // Both 0 and 7 land on present[0], and duplicates collapse. For {1, 7, 0, 9} the result is
    // Monday's name, then Sunday's, then a single "?".
    for (int day : days) {
        if (day >= 0 && day <= 7)
            present[day % 7] = true;
        else
            unknown = true;
    }
    QStringList names;
    for (int day : weekOrder) {
        if (present[day])
            names.append(m_dayNames[day]);
    }
    if (unknown)
        names.append(QStringLiteral("?"));
    return names.join(QLatin1Char(','));
}

QString AlarmLineFormat::time(const QTime &time) const
{
    return localDigits(formatAlarmTime(time));
}

QString AlarmLineFormat::state(bool enabled) const
{
    //% "on"
    const QString on = qtTrId("qtn_cloc_cli_on");
    //% "off"
    const QString off = qtTrId("qtn_cloc_cli_off");
    // Padding both words to the longer one keeps the later columns aligned; in English "on"
    // becomes "on " to match "off".
    const int width = qMax(on.size(), off.size());
    return (enabled ? on : off).leftJustified(width, QLatin1Char(' '));
}

QString AlarmLineFormat::line(const Clock::ZtAlarmEvent &alarm, const QString &timeLeft) const
{
    // The cookie is rendered in local digits like the time, but the title still passes through
    // unchanged apart from the single-line cleanup.
    return formatAlarmLine(alarm, timeLeft, localDigits(QString::number(alarm.getCookie())), time(alarm.getAlarmTime()),
                           state(alarm.isEnabled()), days(alarm.getRecurrence()));
}

} // namespace ClockApp
