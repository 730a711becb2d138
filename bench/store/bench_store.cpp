// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// How long one refresh's worth of reading takes: one "query" and one
// "query_attributes" per alarm, each waited for, then the sort.

#include <QtTest>

#include "testbus.h"
#include "utility.h"
#include "ztalarm.h"
#include "ztalarmevent.h"

using Clock::ZtAlarm;
using Clock::ZtAlarmEvent;

class BenchStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void queryAndSort_data();
    void queryAndSort();

private:
    TestBus m_bus;
    TestKalendd m_kalendd;
    int m_alarms = 0;
};

void BenchStore::initTestCase()
{
    QVERIFY(m_bus.start());
    QVERIFY(m_kalendd.start());
    Clock::Utility::getInstance()->subscribeToContextFramework();

    ZtAlarm store;
    const int count = 50;
    for (int i = 0; i < count; ++i) {
        ZtAlarmEvent alarm;
        alarm.setApplicationID(QStringLiteral("clock"));
        alarm.setTitle(QStringLiteral("Alarm %1").arg(i));
        alarm.setAlarmTime(QTime(i % 24, (i * 7) % 60));
        // A mix of the kinds the list holds: weekly, one-shot, switched off.
        if (i % 3 == 0)
            alarm.setRecurrence({1 + i % 5});
        alarm.setEnabled(i % 4 != 0);
        QVERIFY(store.add(alarm) >= 0);
    }
    m_alarms = count;

    // Wait until the daemon has published its map for the armed alarms.
    QSignalSpy changed(Clock::Utility::getInstance(), &Clock::Utility::valueChanged);
    QDeadlineTimer deadline(10000);
    while (Clock::Utility::alarmTriggerMap().size() < count - count / 4 - 1 && !deadline.hasExpired())
        changed.wait(200);
    QVERIFY(!Clock::Utility::alarmTriggerMap().isEmpty());
}

void BenchStore::cleanupTestCase()
{
    QLoggingCategory::setFilterRules(QString());
    m_kalendd.stop();
}

void BenchStore::queryAndSort_data()
{
    QTest::addColumn<bool>("traced");
    QTest::addRow("trace lines off") << false;
    QTest::addRow("trace lines on, discarded") << true;
}

void BenchStore::queryAndSort()
{
    QFETCH(bool, traced);
    QtMessageHandler previous = nullptr;
    // The trace is written unless a rule keeps it out.
    QLoggingCategory::setFilterRules(traced ? QStringLiteral("tarvik.clock.debug=true")
                                            : QStringLiteral("tarvik.clock.debug=false"));
    if (traced)
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    ZtAlarm store;
    QList<ZtAlarmEvent> alarms;
    QBENCHMARK {
        alarms.clear();
        store.queryAndSortAlarmCookies(alarms);
    }

    if (traced)
        qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(alarms.size(), m_alarms);
    QVERIFY(alarms.constFirst().isEnabled());
}

QTEST_GUILESS_MAIN(BenchStore)
#include "bench_store.moc"
