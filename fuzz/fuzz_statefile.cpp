// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// kalendd's state file: any bytes on disk must load or be refused with a
// reason. What loads must survive a save and a second load unchanged, or a
// restart of the daemon would alter the alarms it keeps.
#include "fuzzfiles.h"
#include "statefile.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace Dravo::Kalend;

namespace {

[[noreturn]] void failWith(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_statefile: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

// Qt's own JSON parser leaves a few bytes behind on some malformed
// documents; that is outside this code and would stop every run early. Qt
// has no frame pointers, so the fast unwinder rarely reaches the parser's
// name and only the library can be matched.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The state file is read from disk, so each input goes through a real file.
    const QString path = fuzzFilePath(QStringLiteral("in.state"));
    fuzzWriteFile(path, QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));

    EventMap events;
    quint32 next = 0;
    QString error;
    if (!StateFile(path).load(&events, &next, &error)) {
        if (error.isEmpty())
            failWith("refused without a reason", QString());
        return 0;
    }

    const QString again = fuzzFilePath(QStringLiteral("again.state"));
    if (!StateFile(again).save(events, next, &error))
        failWith("cannot save what was loaded", error);
    EventMap reloaded;
    quint32 reloadedNext = 0;
    if (!StateFile(again).load(&reloaded, &reloadedNext, &error))
        failWith("a saved state does not load", error);
    if (reloadedNext != next || reloaded.keys() != events.keys())
        failWith("cookies changed over save and load", QString());
    for (auto it = events.cbegin(); it != events.cend(); ++it) {
        const StoredEvent &b = reloaded.value(it.key());
        if (it->state != b.state || it->tickerRung != b.tickerRung || it->event != b.event)
            failWith("event changed over save and load", QString::number(it.key()));
    }
    return 0;
}
