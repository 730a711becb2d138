// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Interfaces made one after another, as the clock reads its alarms, reach
// kalendd over a direct connection when the daemon offers one: the same
// answers as over the bus, the caller still counted as its user, and back to
// the bus when the daemon goes. Any other interface stays on the bus, which
// follows the daemon across a restart.

#include "kalendevent.h"
#include "kalendinterface.h"
#include "testbus.h"

#include <QDBusConnection>
#include <QDBusReply>
#include <QtTest>

using Dravo::Kalend::Event;
using Dravo::Kalend::Interface;

namespace {

const QString kTooMany = QStringLiteral("org.dravo.kalend.Error.TooManyEvents");

QVariant alarmForm(const QString &title)
{
    Event event;
    event.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    event.setAttribute(QStringLiteral("TITLE"), title);
    event.setTicker(long(QDateTime::currentSecsSinceEpoch() + 3600));
    return event.dbus_output("tst_kalendpeer");
}

bool onBus(const Interface &daemon)
{
    return daemon.connection().name() == QDBusConnection::sessionBus().name();
}

// An interface made right after another one went, as in a run of reads.
std::unique_ptr<Interface> inRun()
{
    delete new Interface(nullptr);
    return std::make_unique<Interface>(nullptr);
}

} // namespace

class TestKalendPeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void readsTheSameAsTheBus();
    void countsTheCallerAsItsUser();
    void fallsBackToTheBusAndReturns();
    void aLoneInterfaceFollowsARestart();

private:
    std::unique_ptr<TestBus> m_bus;
    std::unique_ptr<TestKalendd> m_daemon;
};

void TestKalendPeer::initTestCase()
{
    m_bus = std::make_unique<TestBus>();
    QVERIFY(m_bus->start());
}

void TestKalendPeer::cleanup()
{
    m_daemon.reset();
}

void TestKalendPeer::readsTheSameAsTheBus()
{
    m_daemon = std::make_unique<TestKalendd>();
    QVERIFY(m_daemon->start());

    const auto run = inRun();
    Interface &direct = *run;
    QVERIFY2(!onBus(direct), "the daemon offers a direct connection; the interface should use it");
    const QDBusReply<uint> added = direct.asyncCall(QStringLiteral("add_event"), alarmForm(QStringLiteral("Wake")));
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));

    const QDBusMessage overBus = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QString::fromLatin1(Interface::serviceName()), QString::fromLatin1(Interface::objectPath()),
        QString::fromLatin1(Interface::staticInterfaceName()), QStringLiteral("query_attributes"))
        << QVariant::fromValue(added.value()));
    QCOMPARE(overBus.type(), QDBusMessage::ReplyMessage);
    const QDBusReply<QVariantMap> read =
        direct.asyncCall(QStringLiteral("query_attributes"), QVariant::fromValue(added.value()));
    QVERIFY2(read.isValid(), qPrintable(read.error().message()));
    QCOMPARE(read.value().value(QStringLiteral("TITLE")).toString(), QStringLiteral("Wake"));
    QCOMPARE(read.value(), qdbus_cast<QVariantMap>(overBus.arguments().value(0)));

    // The same connection serves every interface of the run.
    QCOMPARE(inRun()->connection().name(), direct.connection().name());
}

void TestKalendPeer::countsTheCallerAsItsUser()
{
    // One event per user: a second one is refused whichever way it comes.
    m_daemon = std::make_unique<TestKalendd>(QStringList{QStringLiteral("--max-events-per-user"), QStringLiteral("1")});
    QVERIFY(m_daemon->start());

    const auto run = inRun();
    Interface &direct = *run;
    QVERIFY(!onBus(direct));
    const QDBusReply<uint> first = direct.asyncCall(QStringLiteral("add_event"), alarmForm(QStringLiteral("One")));
    QVERIFY2(first.isValid(), qPrintable(first.error().message()));
    const QDBusReply<uint> second = direct.asyncCall(QStringLiteral("add_event"), alarmForm(QStringLiteral("Two")));
    QCOMPARE(second.error().name(), kTooMany);

    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(Interface::serviceName()), QString::fromLatin1(Interface::objectPath()),
        QString::fromLatin1(Interface::staticInterfaceName()), QStringLiteral("add_event"));
    call << alarmForm(QStringLiteral("Three"));
    QCOMPARE(QDBusConnection::sessionBus().call(call).errorName(), kTooMany);
}

void TestKalendPeer::fallsBackToTheBusAndReturns()
{
    m_daemon = std::make_unique<TestKalendd>();
    QVERIFY(m_daemon->start());
    {
        const auto direct = inRun();
        QVERIFY(!onBus(*direct));
        QVERIFY(QDBusReply<QVariantList>(direct->asyncCall(QStringLiteral("query"), QVariant(QVariantMap()))).isValid());
    }

    // Gone: the broken connection is dropped at once, before the bus has
    // said anything, and a call fails instead of waiting on it.
    m_daemon->stop();
    QTRY_VERIFY_WITH_TIMEOUT(
        onBus(*inRun()),
        30000);
    const QDBusReply<QVariantList> noDaemon = inRun()->asyncCall(QStringLiteral("query"), QVariant(QVariantMap()));
    QVERIFY(!noDaemon.isValid());

    // A new daemon: once the bus has told of its name, interfaces reach it
    // directly again.
    m_daemon = std::make_unique<TestKalendd>();
    QVERIFY(m_daemon->start());
    QTRY_VERIFY_WITH_TIMEOUT(
        !onBus(*inRun()),
        30000);
    const QDBusReply<uint> added = inRun()->asyncCall(QStringLiteral("add_event"), alarmForm(QStringLiteral("Again")));
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));
}

void TestKalendPeer::aLoneInterfaceFollowsARestart()
{
    m_daemon = std::make_unique<TestKalendd>();
    QVERIFY(m_daemon->start());
    // As a store keeps one: made on its own, long after any other went.
    QTest::qWait(300);
    Interface store(nullptr);
    QVERIFY(onBus(store));
    QVERIFY(QDBusReply<QVariantList>(store.asyncCall(QStringLiteral("query"), QVariant(QVariantMap()))).isValid());

    m_daemon = std::make_unique<TestKalendd>();
    QVERIFY(m_daemon->start());
    const QDBusReply<uint> added = store.asyncCall(QStringLiteral("add_event"), alarmForm(QStringLiteral("After")));
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));
}

QTEST_GUILESS_MAIN(TestKalendPeer)
#include "tst_kalendpeer.moc"
