// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// "Alarm.Trigger" as any provider on the bus may publish it: a value of any
// bus type, a map with entries of any type, nested variants, large maps.
// Each entry is taken as a trigger or refused; what is taken is a positive
// whole number that the value itself holds, never a stand-in for something
// that did not read.
#include "dbusvalue.h"
#include "utility.h"

#include <QMetaType>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void failWith(const char *what, const QVariant &value)
{
    std::fprintf(stderr, "fuzz_triggervalue: %s: type %s\n", what, value.typeName() ? value.typeName() : "none");
    std::abort();
}

bool isIntegral(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

void checkEntry(const QVariant &value)
{
    const unsigned long long untouched = 0x5a5a5a5a5a5a5a5aULL;
    unsigned long long trigger = untouched;
    if (!Clock::Utility::triggerFromValue(value, trigger)) {
        if (trigger != untouched)
            failWith("a refused value changed the trigger", value);
        return;
    }
    if (!isIntegral(value))
        failWith("took a value that is no integer", value);
    if (trigger == 0 || trigger != value.toULongLong())
        failWith("took another number than the value holds", value);
    if (value.toLongLong() < 0 && value.userType() != QMetaType::ULongLong && value.userType() != QMetaType::ULong)
        failWith("took a negative number", value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBytes bytes(data, size);
    static const QStringList keys{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("42"),
                                  QStringLiteral("-1"), QStringLiteral("4294967295"), QString()};
    int budget = 20000;
    const QVariant value = fuzzDBusValue(bytes, keys, 0, budget);

    checkEntry(value);
    // The map, as the clock code reads it, and each of its entries.
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        checkEntry(it.value());
    return 0;
}
