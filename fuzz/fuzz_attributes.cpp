// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The attribute map of one event, as "query_attributes" answers it, read
// into the clock's alarm record: any keys, any value types. The record
// must come out as the rules say whatever the map holds, and writing it
// back into an event must not fail on what was read.
#include "dbusvalue.h"
#include "kalendevent.h"
#include "ztalarmevent.h"

#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void failWith(const char *what)
{
    std::fprintf(stderr, "fuzz_attributes: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The record traces every step at debug level.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBytes bytes(data, size);
    static const QStringList keys{QStringLiteral("APPLICATION"), QStringLiteral("TITLE"),
                                  QStringLiteral("enabled"),     QStringLiteral("sound"),
                                  QStringLiteral("snooze"),      QStringLiteral("alarmtime"),
                                  QStringLiteral("trigger"),     QStringLiteral("recurrence"),
                                  QStringLiteral("PLUGIN"),      QStringLiteral("STATE")};
    QVariantMap attributes;
    int budget = 4096;
    const int count = bytes.next() % 16;
    for (int i = 0; i < count && !bytes.atEnd(); ++i) {
        const uint8_t pick = bytes.next();
        const QString key = pick < 230 ? keys.at(pick % keys.size()) : bytes.text();
        // Mostly text, as the daemon keeps attributes; any type otherwise.
        const QVariant value = (bytes.next() & 3) ? QVariant(bytes.text()) : fuzzDBusValue(bytes, keys, 1, budget);
        attributes.insert(key, value);
    }

    Clock::ZtAlarmEvent alarm;
    alarm.setCookie(long(qint32(bytes.wide(4))));
    alarm.fromAttributes(attributes);

    for (const int day : alarm.getRecurrence()) {
        if (day < -1 || day > 9)
            failWith("a recurrence entry that no character gives");
    }
    if (alarm.getSnooze() != uchar(attributes.value(QStringLiteral("snooze")).toUInt() & 0xff))
        failWith("snooze is not the low byte of the attribute");
    if (alarm.getAlarmTime().isValid()
        && alarm.getAlarmTime() != QTime::fromString(attributes.value(QStringLiteral("alarmtime")).toString(),
                                                     QStringLiteral("hh:mm")))
        failWith("an alarm time that the attribute does not hold");

    // What the clock would send back when the user changes the alarm.
    Dravo::Kalend::Event event;
    alarm.toDravoKalendEvent(event);
    Dravo::Kalend::Event again;
    QString error;
    if (Dravo::Kalend::Event::fromDBus(event.dbus_output("fuzz"), again, &error) && again != event)
        failWith("the written event does not read back equal");
    return 0;
}
