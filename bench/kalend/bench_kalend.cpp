// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// How fast kalendd works out triggers, and what one add plus one attribute
// query cost over a private bus.

#include "eventqueue.h"
#include "kalendevent.h"
#include "kalendinterface.h"
#include "schedule.h"
#include "testbus.h"

#include <QDBusReply>
#include <QDateTime>
#include <QtTest>

#include <ctime>
#include <memory>
#include <vector>

using Dravo::Kalend::Event;
using Dravo::Kalend::EventQueue;
using Dravo::Kalend::QueueError;
using Dravo::Kalend::Recurrence;
using Dravo::Kalend::Schedule;

namespace {

// The number of events each benchmark builds; recomputeAfterTimeChange also expects exactly this
// many triggers at the end.
const int eventCount = 1000;

// A mix like a phone's: one-shots, weekday alarms, some tickers, a few
// odd calendars.
Event makeEvent(int i)
{
    Event e;
    e.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    e.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Alarm %1").arg(i));
    // i % 4 picks the kind: 0 is a ticker i minutes from now, 1 a pattern on every weekday with
    // the single-shot flag, 2 and 3 patterns on days 1 to 5. For example, i = 5 gives hour 5,
    // minute 5, any weekday.
    switch (i % 4) {
    case 0:
        e.setTicker(long(QDateTime::currentSecsSinceEpoch() + 60 * i));
        break;
    default: {
        Recurrence *r = e.addRecurrence();
        r->addHour(i % 24);
        r->addMinute(i % 60);
        if (i % 4 == 1) {
            r->everyDayOfWeek();
            e.setSingleShotFlag();
        } else {
            for (int d = 1; d <= 5; ++d)
                r->addDayOfWeek(d);
        }
        // Half of the kind-3 events (i = 3, 11, 19, ...) are narrowed to 29 February; every other
        // pattern allows any day of any month.
        if (i % 4 == 3 && i % 8 == 3)
            r->addDayOfMonth(29), r->addMonth(2), r->everyDayOfWeek();
        else
            r->everyDayOfMonth(), r->everyMonth();
        r->setFillingGapsFlag();
    }
    }
    return e;
}

} // namespace

class BenchKalend : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs a benchmark function more than once, so the bus and the
    // daemon are set up here, once.
    void initTestCase()
    {
        // The zone is fixed before anything is worked out, so figures do not follow the machine's
        // zone; tzset makes the C library read the new TZ.
        qputenv("TZ", "Europe/Helsinki");
        tzset();
        QVERIFY(m_bus.start());
        // The daemon starts only after the bus it needs, and cleanupTestCase stops it before the
        // bus.
        m_kalendd.reset(new TestKalendd);
        QVERIFY(m_kalendd->start());
    }

    void cleanupTestCase()
    {
        m_kalendd.reset();
        m_bus.stop();
    }

    void nextTriggerOfManyEvents()
    {
        std::vector<Event> events;
        for (int i = 0; i < eventCount; ++i)
            events.push_back(makeEvent(i));
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        qint64 sum = 0;
        QBENCHMARK {
            for (const Event &e : events)
                sum += Schedule::nextTrigger(e, false, now);
        }
        // A sum of zero would mean no event gave a trigger.
        QVERIFY(sum != 0);
    }

    void recomputeAfterTimeChange()
    {
        EventQueue queue;
        // All events are added before the timed block, so each pass recomputes the same full
        // queue.
        queue.start();
        QueueError error;
        quint32 cookie = 0;
        for (int i = 0; i < eventCount; ++i)
            QVERIFY(queue.add(makeEvent(i).dbus_output("bench"), &cookie, &error));
        QBENCHMARK {
            queue.onTimeOrSettingsChanged();
        }
        // Every added event must still hold a trigger after the repeated recomputes.
        QCOMPARE(queue.triggerMap().size(), eventCount);
    }

    void addAndReadAttributesOverTheBus()
    {
        Dravo::Kalend::Interface daemon;
        const QVariant form = makeEvent(1).dbus_output("bench");
        // Building a QDBusReply from the pending call waits for the answer, so each pass times two
        // round trips in order; each pass also adds one more event to the daemon.
        QBENCHMARK {
            QDBusReply<uint> cookie = daemon.asyncCall(QStringLiteral("add_event"), form);
            QDBusReply<QVariantMap> attributes = daemon.asyncCall(QStringLiteral("query_attributes"), cookie.value());
            if (!attributes.isValid())
                QFAIL(qPrintable(attributes.error().message()));
        }
    }

private:
    TestBus m_bus;
    std::unique_ptr<TestKalendd> m_kalendd;
};

QTEST_GUILESS_MAIN(BenchKalend)
#include "bench_kalend.moc"
