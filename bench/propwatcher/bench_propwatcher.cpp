// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// How long a new "Alarm.Trigger" map takes from the provider's setValue to
// the subscriber's valueChanged, and how long the first fetch takes, for
// maps of the sizes a phone's clock sees.

#include <contextproperty.h>
#include <contextprovider.h>
#include <testbus.h>

#include <QDBusConnection>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Builds entries keys centred on zero, with values rising by 60000000000 from base; for entries =
// 4 and base = 1, the keys run from -2 to 1 and the values are 1, 60000000001 and so on.
QVariantMap triggerMap(int entries, quint64 base)
{
    QVariantMap map;
    for (int i = 0; i < entries; ++i)
        map.insert(QString::number(i - entries / 2), QVariant::fromValue<qulonglong>(base + quint64(i) * 60000000000ULL));
    return map;
}

} // namespace

class BenchPropwatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_bus.start());
        // A second connection named provider on the same bus, so provider and subscriber are
        // separate peers; change and firstFetch reach it by this name.
        QVERIFY(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("provider")).isConnected());
    }

    void change_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addRow("1 alarm") << 1;
        QTest::addRow("20 alarms") << 20;
        QTest::addRow("500 alarms") << 500;
    }

    void change()
    {
        QFETCH(int, entries);
        ContextProvider provider(QStringLiteral("Alarm.Trigger"), triggerMap(entries, 0),
                                 QDBusConnection(QStringLiteral("provider")));
        QVERIFY(provider.isRegistered());
        ContextProperty property(QStringLiteral("Alarm.Trigger"));
        QSignalSpy spy(&property, &ContextProperty::valueChanged);
        property.subscribe();
        // The first valueChanged comes from the initial fetch; waiting for it here keeps that
        // fetch out of the timed loop.
        QVERIFY(spy.wait(10000));

        // base grows on each pass, so each setValue publishes a map unlike the one before.
        quint64 base = 1;
        QBENCHMARK {
            provider.setValue(triggerMap(entries, base++));
            if (!spy.wait(10000))
                QFAIL("no change delivered");
        }
        // The last delivered map must hold as many keys as were published.
        QCOMPARE(property.value().toMap().size(), entries);
    }

    // Uses the same three map sizes as change.
    void firstFetch_data() { change_data(); }

    void firstFetch()
    {
        QFETCH(int, entries);
        ContextProvider provider(QStringLiteral("Alarm.Trigger"), triggerMap(entries, 0),
                                 QDBusConnection(QStringLiteral("provider")));
        QVERIFY(provider.isRegistered());
        // Each pass builds a new subscriber, so the time covers subscribing plus the first value's
        // delivery, with the provider already registered.
        QBENCHMARK {
            ContextProperty property(QStringLiteral("Alarm.Trigger"));
            QSignalSpy spy(&property, &ContextProperty::valueChanged);
            property.subscribe();
            if (!spy.wait(10000))
                QFAIL("no value fetched");
        }
    }

private:
    TestBus m_bus;
};

QTEST_GUILESS_MAIN(BenchPropwatcher)
#include "bench_propwatcher.moc"
