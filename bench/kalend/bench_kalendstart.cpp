// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The daemon's start and a zone change with the largest store its caps
// allow, each against reading the same store without working out any
// trigger, taken in the same run (repetitions interleaved, medians of
// processor time). The
// store: one user's whole share of events, each with the most patterns an
// event may have, all of a rare date (29 February on one weekday), which
// costs the search the most. scripts/bench.sh runs it after the system's
// table; it needs no bus.

#include "benchsupport.h"
#include "eventqueue.h"
#include "eventstore.h"
#include "kalendevent.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using Dravo::Kalend::Event;
using Dravo::Kalend::EventMap;
using Dravo::Kalend::EventQueue;
using Dravo::Kalend::EventStore;
using Dravo::Kalend::QueueLimits;
using Dravo::Kalend::Recurrence;
using Dravo::Kalend::StoredEvent;

namespace {

using BenchSupport::median;
using BenchSupport::note;

double cpuMs()
{
    struct timespec ts = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Processor time, not wall time: the machine may be busy with other work,
// and figure and reference are both work of this one process.
double elapsedMs(const std::function<void()> &work)
{
    const double started = cpuMs();
    work();
    return cpuMs() - started;
}

void setZone(const char *zone)
{
    qputenv("TZ", zone);
    tzset();
}

// An alarm as the clock stores it, with `patterns` patterns of 29 February
// on a Monday, each at another time of day.
Event rareEvent(int i, int patterns)
{
    Event e;
    e.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    e.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Alarm %1").arg(i));
    e.setAttribute(QStringLiteral("enabled"), QStringLiteral("1"));
    e.setAttribute(QStringLiteral("alarmtime"), QStringLiteral("07:30"));
    e.setAttribute(QStringLiteral("snooze"), QStringLiteral("10"));
    for (int p = 0; p < patterns; ++p) {
        Recurrence *r = e.addRecurrence();
        r->addHour((i + p) % 24);
        r->addMinute((i * 7 + p) % 60);
        r->addDayOfWeek(1);
        r->addDayOfMonth(29);
        r->addMonth(2);
        r->setFillingGapsFlag();
    }
    e.setAlarmFlag();
    return e;
}

struct Row
{
    QString measure;
    double value = 0;
    double reference = 0;
    double bound = 0;
    double ratio() const { return reference > 0 ? value / reference : 0; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("dravo.kalendd.info=false"));
    const QStringList args = app.arguments();
    auto option = [&](const QString &name, const QString &fallback) {
        const int at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
    };
    const int repetitions = std::max(1, option(QStringLiteral("--repetitions"), QStringLiteral("5")).toInt());
    const QueueLimits caps;
    const int events = option(QStringLiteral("--events"), QString::number(caps.maxEventsPerUser)).toInt();
    const int patterns = caps.maxPatterns;

    setZone("Europe/Helsinki");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.db"));
    {
        // The store written in one change: what a daemon at the cap leaves.
        EventMap none;
        quint32 next = 1;
        QString error;
        std::unique_ptr<EventStore> store = EventStore::open(path, &none, &next, &error);
        EventMap full;
        for (int i = 0; i < events; ++i) {
            StoredEvent stored;
            stored.event = rareEvent(i, patterns);
            full.insert(quint32(i + 1), stored);
        }
        if (!store || !store->persist(full, full.keys(), quint32(events + 1), &error)) {
            note(QStringLiteral("cannot write the store: %1").arg(error));
            return 1;
        }
    }
    note(QStringLiteral("store of %1 events of %2 patterns: %3 MB")
             .arg(events)
             .arg(patterns)
             .arg(QFileInfo(path).size() / 1048576.0, 0, 'f', 1));

    std::vector<double> read, start, zone;
    int triggers = 0;
    for (int r = 0; r < repetitions; ++r) {
        read.push_back(elapsedMs([&] {
            EventMap loaded;
            quint32 next = 1;
            QString error;
            std::unique_ptr<EventStore> store = EventStore::open(path, &loaded, &next, &error);
            if (loaded.size() != events)
                note(QStringLiteral("read %1 events of %2: %3").arg(loaded.size()).arg(events).arg(error));
        }));
        EventQueue queue;
        start.push_back(elapsedMs([&] {
            QString error;
            if (!queue.useStateFile(path, &error))
                note(QStringLiteral("cannot use the store: %1").arg(error));
            queue.start();
        }));
        triggers = queue.triggerMap().size();
        // Each zone change moves every trigger: 29 February 2044 keeps its
        // date, its instant moves.
        zone.push_back(elapsedMs([&] {
            setZone(r % 2 ? "Europe/Helsinki" : "America/New_York");
            queue.onTimeOrSettingsChanged();
        }));
        setZone("Europe/Helsinki");
    }
    if (triggers != events)
        note(QStringLiteral("%1 triggers for %2 events").arg(triggers).arg(events));

    const double reading = median(read);
    const QString label = QStringLiteral("%1 events x %2 patterns").arg(events).arg(patterns);
    const std::vector<Row> rows = {
        {QStringLiteral("start, %1").arg(label), median(start), reading, 3},
        {QStringLiteral("zone change, %1").arg(label), median(zone), reading, 3},
    };

    QTextStream out(stdout);
    QJsonArray json;
    QFile tsv(option(QStringLiteral("--tsv"), QString()));
    const bool writeTsv = !tsv.fileName().isEmpty() && tsv.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream tsvOut(&tsv);
    if (writeTsv)
        tsvOut << "measure\tvalue\tunit\treference\treference_text\tratio\tbound\n";
    for (const Row &row : rows) {
        const QString referenceText = QStringLiteral("reading the store %1 ms").arg(row.reference, 0, 'f', 1);
        const QString verdict = row.ratio() <= row.bound ? QStringLiteral("ok") : QStringLiteral("OVER");
        out << QStringLiteral("%1  %2  %3  %4  <= %5 %6\n")
                   .arg(row.measure, -44)
                   .arg(QStringLiteral("%1 ms").arg(row.value, 0, 'f', 1), 12)
                   .arg(referenceText, -30)
                   .arg(row.ratio(), 6, 'f', 2)
                   .arg(row.bound)
                   .arg(verdict);
        json.append(QJsonObject{{QStringLiteral("measure"), row.measure},
                                {QStringLiteral("value"), row.value},
                                {QStringLiteral("unit"), QStringLiteral("ms")},
                                {QStringLiteral("reference"), row.reference},
                                {QStringLiteral("reference_text"), referenceText},
                                {QStringLiteral("ratio"), row.ratio()},
                                {QStringLiteral("bound"), row.bound}});
        if (writeTsv)
            tsvOut << row.measure << '\t' << row.value << "\tms\t" << row.reference << '\t' << referenceText << '\t'
                   << row.ratio() << '\t' << row.bound << '\n';
    }
    out.flush();
    const QString jsonPath = option(QStringLiteral("--json"), QString());
    if (!jsonPath.isEmpty()) {
        QFile file(jsonPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("rows"), json}}).toJson());
    }
    return 0;
}
