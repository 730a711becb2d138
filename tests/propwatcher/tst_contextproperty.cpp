// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <contextproperty.h>
#include <contextprovider.h>
#include <testbus.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Key used by most cases; init checks that its service name is free before each one starts.
const QString triggerKey = QStringLiteral("Alarm.Trigger");
// Ten seconds, the timeout for every wait in this file.
const int waitMs = 10000;

// propwatcher-publish in a process of its own, driven through its stdin.
class Publisher
{
public:
    // Kills the process if it still runs, so a failed case never leaves a publisher holding the
    // name for the next one.
    ~Publisher() { stop(); }

    // Returns true only once the first "published " line is read, meaning the value is already on
    // the bus; a program that exits first, as on a refused name, yields false.
    bool start(const QStringList &args)
    {
        m_process.setProcessEnvironment(TestBus::childEnvironment());
        // Stderr stays on its own channel, so the lines read here are stdout only and the error
        // text can be read on its own afterwards.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(testBinary(QStringLiteral("propwatcher-publish")), args);
        return m_process.waitForStarted(waitMs) && !waitForLine(QStringLiteral("published ")).isEmpty();
    }

    // Each line sets a new value; the printed line confirms it is out.
    bool send(const QString &line)
    {
        // Each call writes one newline-terminated line and then waits for the program's
        // confirmation.
        m_process.write(line.toUtf8() + '\n');
        return !waitForLine(QStringLiteral("published ")).isEmpty();
    }

    // Returns the first trimmed stdout line starting with prefix, dropping any other lines it
    // reads; an empty string means the deadline passed or the process ended with no such line
    // buffered.
    QString waitForLine(const QString &prefix)
    {
        QDeadlineTimer deadline(waitMs);
        while (!deadline.hasExpired()) {
            // Lines already buffered are drained before the running check, so a line printed just
            // before the program exits is still found.
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            if (m_process.state() == QProcess::NotRunning)
                return QString();
            // Short waits keep the deadline and the process state checked often.
            m_process.waitForReadyRead(100);
        }
        return QString();
    }

    // Closing stdin is the ordinary way to stop it.
    int finish()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(waitMs))
            return -1;
        // A crash or a kill counts as -1, the same as a timeout, so only a normal exit reports its
        // own code.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(waitMs);
        }
    }

    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

// Stores every number as qulonglong, the type the received maps are compared with after the bus
// round trip.
QVariantMap triggerMap(std::initializer_list<std::pair<QString, quint64>> entries)
{
    QVariantMap map;
    for (const auto &entry : entries)
        map.insert(entry.first, QVariant::fromValue<qulonglong>(entry.second));
    return map;
}

} // namespace

class TestContextProperty : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void serviceName_data();
    void serviceName();
    void valuePublishedBeforeSubscribeArrives();
    void nestedValuesAreDemarshalled();
    void changesArePushedOnlyWhenTheyDiffer();
    void unsetValueTurnsInvalid();
    void providerOnTheSameConnection();
    void providerLeavingAndComingBack();
    void noProviderEmitsNothing();
    void unsubscribeStopsDelivery();
    void secondProviderIsRefused();
    void publisherProcess();
    void publisherRestartIsFetchedAgain();
    void publisherRejectsBadArguments_data();
    void publisherRejectsBadArguments();

private:
    TestBus m_bus;
    // Looks up by name the second connection opened in initTestCase, so providers sit on a
    // connection apart from the session bus that ContextProperty uses.
    QDBusConnection providerBus() const { return QDBusConnection(QStringLiteral("provider")); }
};

void TestContextProperty::initTestCase()
{
    QVERIFY(m_bus.start());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // Opens the named "provider" connection to the same private bus; later QDBusConnection objects
    // with that name reuse it.
    QVERIFY(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("provider")).isConnected());
}

void TestContextProperty::init()
{
    // A name still owned from an earlier case would make this case's provider fail to register.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(ContextProvider::serviceName(triggerKey)));
}

void TestContextProperty::cleanup()
{
    // Let name releases of the finished test reach the bus.
    QDeadlineTimer deadline(waitMs);
    // Polls until the name is gone or the deadline passes, whichever comes first.
    while (QDBusConnection::sessionBus().interface()->isServiceRegistered(ContextProvider::serviceName(triggerKey))
           && !deadline.hasExpired())
        QTest::qWait(10);
}

void TestContextProperty::serviceName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("service");
    // Rows trace the key to name mapping: a fixed prefix, characters other than letters, digits
    // and dots turned into underscores, and a lone underscore for an empty element or for a
    // digit-led element's prefix.
    QTest::addRow("plain") << "Alarm.Trigger" << "com.velmora.Property.Alarm.Trigger";
    QTest::addRow("digit first") << "Battery.1st" << "com.velmora.Property.Battery._1st";
    QTest::addRow("punctuation") << "Net/Wlan-state:x" << "com.velmora.Property.Net_Wlan_state_x";
    QTest::addRow("empty element") << "a..b" << "com.velmora.Property.a._.b";
    // Each non-ASCII character becomes its own underscore, so two characters give two.
    QTest::addRow("non-ASCII") << QStringLiteral("S\u00e4\u00e4") << "com.velmora.Property.S__";
    // A character outside the BMP, two UTF-16 units, maps to one underscore, so the mapping goes
    // by code point.
    QTest::addRow("beyond the BMP") << QString::fromUtf8("Clock\xf0\x9f\x95\x92.x") << "com.velmora.Property.Clock_.x";
    QTest::addRow("empty") << "" << "com.velmora.Property._";
}

void TestContextProperty::serviceName()
{
    QFETCH(QString, key);
    QFETCH(QString, service);
    QCOMPARE(ContextProvider::serviceName(key), service);
    // The bus itself must accept it.
    ContextProvider provider(key, providerBus());
    QVERIFY2(provider.isRegistered(), qPrintable(provider.errorString()));
    QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(service));
}

void TestContextProperty::valuePublishedBeforeSubscribeArrives()
{
    ContextProvider provider(triggerKey, providerBus());
    QVERIFY2(provider.isRegistered(), qPrintable(provider.errorString()));
    // Includes the largest 64-bit unsigned value, to show nothing is truncated or made signed on
    // the way.
    const QVariantMap published = triggerMap({{QStringLiteral("42"), 1300000000500000000ULL},
                                              {QStringLiteral("-7"), 18446744073709551615ULL},
                                              {QStringLiteral("0"), 1ULL}});
    provider.setValue(published);

    ContextProperty property(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    property.subscribe();
    // Delivered asynchronously, never inside subscribe().
    QCOMPARE(spy.count(), 0);
    // Until the asynchronous reply arrives the value stays invalid.
    QVERIFY(!property.value().isValid());
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 1);

    const QVariantMap map = property.value().toMap();
    QCOMPARE(map, published);
    // The entry arrives as an unsigned 64-bit integer rather than a narrower or floating type.
    QCOMPARE(map.value(QStringLiteral("42")).userType(), int(QMetaType::ULongLong));
    QCOMPARE(map.value(QStringLiteral("42")).toULongLong(), 1300000000500000000ULL);
    QCOMPARE(map.value(QStringLiteral("-7")).toULongLong(), 18446744073709551615ULL);
    // The fallback is returned only for an invalid value, so here the real map comes back.
    QCOMPARE(property.value(QStringLiteral("fallback")), QVariant(published));
}

void TestContextProperty::nestedValuesAreDemarshalled()
{
    ContextProvider provider(triggerKey, providerBus());
    QVERIFY(provider.isRegistered());
    QVariantMap inner;
    inner.insert(QStringLiteral("when"), QVariant::fromValue<qulonglong>(9007199254740993ULL)); // not a double
    inner.insert(QStringLiteral("days"), QVariantList{1, 3, 5});
    QVariantMap outer;
    outer.insert(QStringLiteral("alarm"), inner);
    outer.insert(QStringLiteral("names"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    // A negative signed 64-bit value, which must stay signed after the round trip.
    outer.insert(QStringLiteral("count"), QVariant::fromValue<qlonglong>(-5));
    provider.setValue(outer);

    ContextProperty property(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    property.subscribe();
    QVERIFY(spy.wait(waitMs));

    const QVariantMap map = property.value().toMap();
    // The nested map arrives as a QVariantMap, not a raw D-Bus argument, so toMap works on it
    // directly.
    QCOMPARE(map.value(QStringLiteral("alarm")).userType(), int(QMetaType::QVariantMap));
    const QVariantMap alarm = map.value(QStringLiteral("alarm")).toMap();
    QCOMPARE(alarm.value(QStringLiteral("when")).toULongLong(), 9007199254740993ULL);
    QCOMPARE(alarm.value(QStringLiteral("days")).toList(), (QVariantList{1, 3, 5}));
    QCOMPARE(map.value(QStringLiteral("names")).toStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(map.value(QStringLiteral("count")).toLongLong(), -5LL);
}

void TestContextProperty::changesArePushedOnlyWhenTheyDiffer()
{
    ContextProvider provider(triggerKey, providerBus());
    QVERIFY(provider.isRegistered());
    provider.setValue(triggerMap({{QStringLiteral("1"), 100}}));

    ContextProperty property(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    property.subscribe();
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 1);

    // A real change is pushed, bringing the count to two.
    provider.setValue(triggerMap({{QStringLiteral("1"), 100}, {QStringLiteral("2"), 200}}));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(property.value().toMap(), triggerMap({{QStringLiteral("1"), 100}, {QStringLiteral("2"), 200}}));

    // An equal value sends nothing; the next real change proves it, since
    // the provider's signals reach us in order.
    provider.setValue(triggerMap({{QStringLiteral("1"), 100}, {QStringLiteral("2"), 200}}));
    // A value of another type ends the sequence; it is the third signal, so the equal value before
    // it sent none.
    provider.setValue(QStringLiteral("not a map"));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(property.value(), QVariant(QStringLiteral("not a map")));
    // Since the value is now a string, toMap gives an empty map.
    QVERIFY(property.value().toMap().isEmpty());
}

void TestContextProperty::unsetValueTurnsInvalid()
{
    ContextProvider provider(triggerKey, providerBus());
    QVERIFY(provider.isRegistered());
    provider.setValue(QVariant::fromValue<qulonglong>(7));

    ContextProperty property(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    property.subscribe();
    QVERIFY(spy.wait(waitMs));

    // Unsetting is pushed as a change and turns the value invalid.
    provider.unsetValue();
    QVERIFY(spy.wait(waitMs));
    QVERIFY(!property.value().isValid());
    QCOMPARE(property.value(QStringLiteral("fallback")), QVariant(QStringLiteral("fallback")));

    provider.setValue(QVariant::fromValue<qulonglong>(7));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(property.value().toULongLong(), 7ULL);
    // Three signals: the first fetch, the unset and the new value.
    QCOMPARE(spy.count(), 3);
}

void TestContextProperty::providerOnTheSameConnection()
{
    // Provider and subscriber sharing one connection, as a daemon that
    // watches its own property would.
    ContextProvider provider(triggerKey);
    QVERIFY2(provider.isRegistered(), qPrintable(provider.errorString()));
    provider.setValue(triggerMap({{QStringLiteral("5"), 5}}));

    ContextProperty property(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    property.subscribe();
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(property.value().toMap(), triggerMap({{QStringLiteral("5"), 5}}));

    provider.setValue(triggerMap({{QStringLiteral("6"), 6}}));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(property.value().toMap(), triggerMap({{QStringLiteral("6"), 6}}));
}

void TestContextProperty::providerLeavingAndComingBack()
{
    // Held in unique_ptr so the provider can be destroyed and replaced in the middle of the case.
    auto provider = std::make_unique<ContextProvider>(triggerKey, providerBus());
    QVERIFY(provider->isRegistered());
    provider->setValue(triggerMap({{QStringLiteral("1"), 1}}));

    ContextProperty property(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    property.subscribe();
    QVERIFY(spy.wait(waitMs));

    // Destroying the provider releases its name; the property notices the owner leave and goes
    // invalid, the second signal.
    provider.reset();
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 2);
    QVERIFY(!property.value().isValid());

    // The new provider has its value before it owns the name, so no change
    // signal carries it: only the fetch on its arrival brings it.
    provider = std::make_unique<ContextProvider>(triggerKey, triggerMap({{QStringLiteral("2"), 2}}), providerBus());
    QVERIFY(provider->isRegistered());
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(property.value().toMap(), triggerMap({{QStringLiteral("2"), 2}}));

    // A provider that comes without a value leaves it invalid, silently,
    // until it publishes one.
    provider.reset();
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 4);
    // This provider starts with no value, so the count stays at four until its setValue below.
    provider = std::make_unique<ContextProvider>(triggerKey, providerBus());
    QVERIFY(provider->isRegistered());
    provider->setValue(triggerMap({{QStringLiteral("3"), 3}}));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(spy.count(), 5);
    QCOMPARE(property.value().toMap(), triggerMap({{QStringLiteral("3"), 3}}));
}

void TestContextProperty::noProviderEmitsNothing()
{
    ContextProperty lonely(QStringLiteral("Nobody.Publishes"));
    QSignalSpy lonelySpy(&lonely, &ContextProperty::valueChanged);
    lonely.subscribe();

    // The bus answers the first Get (nobody there) before it forwards the
    // second one, so once the second value is in, the first has its answer.
    ContextProvider provider(triggerKey, providerBus());
    provider.setValue(QStringLiteral("here"));
    ContextProperty present(triggerKey);
    QSignalSpy presentSpy(&present, &ContextProperty::valueChanged);
    present.subscribe();
    QVERIFY(presentSpy.wait(waitMs));
    // Delivers any reply to the lonely property already queued before its spy is counted.
    QCoreApplication::processEvents();

    QCOMPARE(lonelySpy.count(), 0);
    QVERIFY(!lonely.value().isValid());
}

void TestContextProperty::unsubscribeStopsDelivery()
{
    ContextProvider provider(triggerKey, providerBus());
    provider.setValue(QStringLiteral("one"));
    ContextProperty property(triggerKey);
    // The witness stays subscribed to the same key, so its signal proves the second value was sent
    // while the unsubscribed property stayed at one.
    ContextProperty witness(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    QSignalSpy witnessSpy(&witness, &ContextProperty::valueChanged);
    property.subscribe();
    witness.subscribe();
    QVERIFY(spy.wait(waitMs));
    QTRY_COMPARE_WITH_TIMEOUT(witnessSpy.count(), 1, waitMs);

    property.unsubscribe();
    provider.setValue(QStringLiteral("two"));
    QVERIFY(witnessSpy.wait(waitMs));
    // Flushes queued events so a late delivery to the unsubscribed property would show in its
    // count.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(property.value(), QVariant(QStringLiteral("one")));

    // Subscribing again fetches what was missed.
    property.subscribe();
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(property.value(), QVariant(QStringLiteral("two")));
}

void TestContextProperty::secondProviderIsRefused()
{
    ContextProvider first(triggerKey, providerBus());
    QVERIFY(first.isRegistered());
    first.setValue(QStringLiteral("first"));

    // A second provider on the same connection is refused locally with an "already published"
    // error.
    ContextProvider sameConnection(triggerKey, providerBus());
    QVERIFY(!sameConnection.isRegistered());
    QVERIFY(sameConnection.errorString().contains(QLatin1String("already published")));

    // On the default connection the bus refuses the name, and the error text names the service.
    ContextProvider otherConnection(triggerKey);
    QVERIFY(!otherConnection.isRegistered());
    QVERIFY2(otherConnection.errorString().contains(ContextProvider::serviceName(triggerKey)),
             qPrintable(otherConnection.errorString()));

    Publisher publisher;
    // As the third claimant the program never prints its line, so start fails; it then exits with
    // code 1 and "already owned" on stderr.
    QVERIFY(!publisher.start({triggerKey, QStringLiteral("--string"), QStringLiteral("third")}));
    // The process may already have exited by the time start returns, so the state is checked
    // before waiting.
    QVERIFY(publisher.process().state() == QProcess::NotRunning || publisher.process().waitForFinished(waitMs));
    QCOMPARE(publisher.process().exitCode(), 1);
    QVERIFY(QString::fromUtf8(publisher.process().readAllStandardError()).contains(QLatin1String("already owned")));

    // The refused ones did not disturb the first.
    ContextProperty property(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    property.subscribe();
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(property.value(), QVariant(QStringLiteral("first")));
}

void TestContextProperty::publisherProcess()
{
    Publisher publisher;
    // Numbers parse as unsigned, a negative one as signed, other text as a string; a key such as
    // -7 is taken as an entry name, not an option.
    QVERIFY(publisher.start({triggerKey, QStringLiteral("42=1300000000500000000"), QStringLiteral("-7=18446744073709551615"),
                             QStringLiteral("-3=-12"), QStringLiteral("name=Clock alert")}));

    ContextProperty property(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    property.subscribe();
    QVERIFY(spy.wait(waitMs));
    QVariantMap map = property.value().toMap();
    QCOMPARE(map.size(), 4);
    QCOMPARE(map.value(QStringLiteral("42")).toULongLong(), 1300000000500000000ULL);
    QCOMPARE(map.value(QStringLiteral("-7")).toULongLong(), 18446744073709551615ULL);
    QCOMPARE(map.value(QStringLiteral("-3")).toLongLong(), -12LL);
    QCOMPARE(map.value(QStringLiteral("name")).toString(), QStringLiteral("Clock alert"));

    // A sent line replaces the whole map, so only the one new entry remains.
    QVERIFY(publisher.send(QStringLiteral("42=1300000000500000001")));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(property.value().toMap(), triggerMap({{QStringLiteral("42"), 1300000000500000001ULL}}));

    // The quoted text arrives as a single string without the quotes.
    QVERIFY(publisher.send(QStringLiteral("--string \"two words\"")));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(property.value(), QVariant(QStringLiteral("two words")));

    QVERIFY(publisher.send(QStringLiteral("--uint 18446744073709551615")));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(property.value().toULongLong(), 18446744073709551615ULL);

    // Closing stdin gives exit code 0, and the name's release turns the value invalid.
    QCOMPARE(publisher.finish(), 0);
    QVERIFY(spy.wait(waitMs));
    QVERIFY(!property.value().isValid());
}

void TestContextProperty::publisherRestartIsFetchedAgain()
{
    // Subscribed before any publisher runs; the first signal comes only when one arrives.
    ContextProperty property(triggerKey);
    QSignalSpy spy(&property, &ContextProperty::valueChanged);
    property.subscribe();

    {
        Publisher publisher;
        QVERIFY(publisher.start({triggerKey, QStringLiteral("1=1000000000000000000")}));
        QVERIFY(spy.wait(waitMs));
        QCOMPARE(property.value().toMap(), triggerMap({{QStringLiteral("1"), 1000000000000000000ULL}}));
        // Killed, not asked: the bus still notices it leaving.
        publisher.stop();
        QVERIFY(spy.wait(waitMs));
        QVERIFY(!property.value().isValid());
    }

    Publisher again;
    QVERIFY(again.start({triggerKey, QStringLiteral("2=2000000000000000000")}));
    QVERIFY(spy.wait(waitMs));
    QCOMPARE(property.value().toMap(), triggerMap({{QStringLiteral("2"), 2000000000000000000ULL}}));
    // Three signals: the first publisher's arrival, its leaving and the second one's arrival.
    QCOMPARE(spy.count(), 3);

    // terminate sends SIGTERM, and the program must still exit normally with code 0.
    again.process().terminate();
    QVERIFY(again.process().waitForFinished(waitMs));
    QCOMPARE(again.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(again.process().exitCode(), 0);
}

void TestContextProperty::publisherRejectsBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addRow("no key") << QStringList() << "key";
    QTest::addRow("option as key") << QStringList{QStringLiteral("--string"), QStringLiteral("x")} << QStringLiteral("key");
    QTest::addRow("not an entry") << QStringList{triggerKey, QStringLiteral("42")} << QStringLiteral("NAME=VALUE");
    QTest::addRow("empty entry name") << QStringList{triggerKey, QStringLiteral("=5")} << QStringLiteral("NAME=VALUE");
    // Minus one and the value one above the largest 64-bit unsigned number both fall outside the
    // range accepted by --uint.
    QTest::addRow("negative uint") << QStringList{triggerKey, QStringLiteral("--uint"), QStringLiteral("-1")} << QStringLiteral("not a valid value");
    QTest::addRow("uint too large") << QStringList{triggerKey, QStringLiteral("--uint"), QStringLiteral("18446744073709551616")} << QStringLiteral("not a valid value");
    QTest::addRow("bad bool") << QStringList{triggerKey, QStringLiteral("--bool"), QStringLiteral("yes")} << QStringLiteral("not a valid value");
    QTest::addRow("missing text") << QStringList{triggerKey, QStringLiteral("--string")} << QStringLiteral("exactly one argument");
    QTest::addRow("unknown option") << QStringList{triggerKey, QStringLiteral("--float"), QStringLiteral("1")} << QStringLiteral("unknown option");
}

void TestContextProperty::publisherRejectsBadArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const ProgramRun run = runProgram(QStringLiteral("propwatcher-publish"), args, TestBus::childEnvironment());
    // Code 2 marks a usage error, distinct from the 1 given for a refused name in
    // secondProviderIsRefused.
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // A rejected run never registers the property's name on the bus.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(ContextProvider::serviceName(triggerKey)));
}

// No widgets here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestContextProperty)
#include "tst_contextproperty.moc"
