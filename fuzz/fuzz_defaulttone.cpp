// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The two profile files that name the default alarm tone, which the
// clock reads afresh each time: any bytes in either file give a tone, the
// built-in one when neither names it. The input is the custom file, a NUL
// byte, then the vendor file.
#include "fuzzfiles.h"
#include "utility.h"

#include <QFile>
#include <QSettings>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void failWith(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_defaulttone: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

bool names(const QString &path)
{
    return QSettings(path, QSettings::IniFormat).contains(Clock::Utility::fallbackToneKey);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int split = input.indexOf('\0');
    // QSettings keeps what it read by path and time stamp: a new pair of
    // names for every input, so that none is read from that cache.
    static quint64 run = 0;
    ++run;
    const QString custom = fuzzFilePath(QStringLiteral("custom-%1.ini").arg(run));
    const QString vendor = fuzzFilePath(QStringLiteral("vendor-%1.ini").arg(run));
    fuzzWriteFile(custom, split < 0 ? input : input.left(split));
    fuzzWriteFile(vendor, split < 0 ? QByteArray() : input.mid(split + 1));

    const QString tone = Clock::Utility::fetchDefaultTone(custom, vendor);
    if (!names(custom) && !names(vendor) && tone != Clock::Utility::defaultToneFile)
        failWith("a tone that neither file names", tone);

    QFile::remove(custom);
    QFile::remove(vendor);
    return 0;
}
