// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The criteria of the daemon's "query" method, an a{sv} that any client
// sends: every value type, any keys, nested variants. Driven through the
// queue's public query() against a few stored events, so that the target
// does not depend on how the criteria are read inside. The answer is a
// list of stored cookies, each once, or an error with a name.
#include "dbusvalue.h"
#include "eventqueue.h"
#include "kalendevent.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

using namespace Dravo::Kalend;

namespace {

EventQueue *queue = nullptr;
QList<quint32> stored;

[[noreturn]] void failWith(const char *what)
{
    std::fprintf(stderr, "fuzz_kalendquery: %s\n", what);
    std::abort();
}

void addEvent(const QString &application, const QString &title, long ticker)
{
    Event event;
    event.setAttribute(QStringLiteral("APPLICATION"), application);
    event.setAttribute(QStringLiteral("TITLE"), title);
    event.setAttribute(QStringLiteral("alarmtime"), QStringLiteral("07:30"));
    event.setTicker(ticker);
    event.setAlarmFlag();
    quint32 cookie = 0;
    QueueError error;
    if (!queue->add(event.dbus_output("fuzz"), &cookie, &error))
        failWith("a seed event was refused");
    stored.append(cookie);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    new QCoreApplication(*argc, *argv);
    queue = new EventQueue;
    queue->start();
    const long now = long(QDateTime::currentSecsSinceEpoch());
    addEvent(QStringLiteral("clock"), QStringLiteral("Work"), now + 3600);
    addEvent(QStringLiteral("clock"), QString(), now + 7200);
    addEvent(QStringLiteral("calendar"), QStringLiteral("42"), now + 86400);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBytes bytes(data, size);
    static const QStringList keys{QStringLiteral("APPLICATION"), QStringLiteral("TITLE"), QStringLiteral("STATE"),
                                  QStringLiteral("alarmtime"), QString()};
    int budget = 4096;
    const QVariant value = fuzzDBusValue(bytes, keys, 0, budget);
    // The method's argument is a map; anything else arrives as an empty one.
    const QVariantMap criteria = value.toMap();

    QList<quint32> cookies{0xdeadbeef};
    QueueError error;
    if (!queue->query(criteria, &cookies, &error)) {
        if (error.name.isEmpty() || error.message.isEmpty())
            failWith("refused without an error");
        return 0;
    }
    for (int i = 0; i < cookies.size(); ++i) {
        if (!stored.contains(cookies.at(i)) || cookies.indexOf(cookies.at(i)) != i)
            failWith("answered a cookie that is not stored, or one twice");
    }
    if (criteria.isEmpty() && cookies.size() != stored.size())
        failWith("no criteria did not answer every event");
    return 0;
}
