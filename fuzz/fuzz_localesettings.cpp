// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The locale settings file, which the user or a settings tool writes and
// the item reads on every change: any bytes must give a usable locale
// name (or none, and the fallback), and the locale made from it must
// format a date and a time.
#include "fuzzfiles.h"
#include "vlocale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

QString settingsPath;

[[noreturn]] void failWith(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_localesettings: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    settingsPath = fuzzFilePath(QStringLiteral("locale.conf"));
    qputenv("VELMORA_LOCALE_FILE", QFile::encodeName(settingsPath));
    // The fallback when the file names nothing.
    qputenv("LANG", "en_US.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzWriteFile(settingsPath, QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));

    const QString name = VLocale::systemLocaleName();
    if (name.isEmpty())
        failWith("no locale name at all", name);
    // Encoding and modifier are cut off, and "-" becomes "_".
    if (name.contains(QLatin1Char('.')) || name.contains(QLatin1Char('@')) || name.contains(QLatin1Char('-')))
        failWith("a name that was not cleaned", name);

    VLocale locale(name);
    const QDateTime when(QDate(2026, 3, 4), QTime(7, 30));
    const QString text = locale.formatDateTime(when, VLocale::DateMedium, VLocale::TimeShort, VLocale::DefaultCalendar);
    if (text.isEmpty())
        failWith("a locale that formats nothing", name);
    return 0;
}
