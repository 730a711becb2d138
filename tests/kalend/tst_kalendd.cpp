// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// kalendd on a private bus, its wall clock fixed with the test's: the five
// calls, the published "Alarm.Trigger" map, ringing, refused requests, the
// state file and the start-up failures.

#include "contextproperty.h"
#include "contextprovider.h"
#include "eventstore.h"
#include "fakeclock.h"
#include "kalendevent.h"
#include "kalendinterface.h"
#include "kalendtestpatterns.h"
#include "testbus.h"
#include "waketimer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <functional>
#include <memory>

using Dravo::Kalend::Event;
using Dravo::Kalend::EventMap;
using Dravo::Kalend::EventStore;
using Dravo::Kalend::StoredEvent;
using Dravo::Kalend::Interface;
using Dravo::Kalend::Recurrence;

using Cookies = QList<uint>;

namespace {

// A Wednesday at 08:00 local time, to which init sets the fake clock; the expected triggers below
// are written with a +02:00 offset, so they hold where local time on that date is UTC+2.
const QDateTime startTime(QDate(2026, 3, 4), QTime(8, 0)); // a Wednesday, local time
// The error name for any request the daemon refuses as malformed or impossible.
const QString invalidArgumentError = QStringLiteral("org.dravo.kalend.Error.InvalidArgument");

// Builds an event from attributes alone; the default -1 means no ticker, so 0 or above is set, and
// triggerMap shows that a ticker of 0 leaves an event waiting without a trigger.
Event withAttributes(const QMap<QString, QString> &attributes, long tickerValue = -1)
{
    Event e;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        e.setAttribute(it.key(), it.value());
    if (tickerValue >= 0)
        e.setTicker(tickerValue);
    return e;
}

// A state file as earlier versions wrote it.
QByteArray jsonState(quint32 nextCookie, const QMap<quint32, Event> &events)
{
    // Each event becomes one entry with its cookie, a WAITING state, ticker_rung false and the
    // event in its bus form; jsonState(4, {1, 3}) gives next_cookie 4 with the events 1 and 3.
    QJsonArray list;
    for (auto it = events.cbegin(); it != events.cend(); ++it)
        list.append(QJsonObject{{QStringLiteral("cookie"), qint64(it.key())}, {QStringLiteral("state"), QStringLiteral("WAITING")}, {QStringLiteral("ticker_rung"), false},
                                {QStringLiteral("event"), QJsonValue::fromVariant(it->dbus_output("test"))}});
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), 1}, {QStringLiteral("next_cookie"), qint64(nextCookie)}, {QStringLiteral("events"), list}}).toJson();
}

// Every file of a folder with its bytes, to show that nothing changed.
QMap<QString, QByteArray> folderContents(const QString &path)
{
    QMap<QString, QByteArray> contents;
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        // Entries that are not regular files, such as the named pipe of notAFile, are never opened
        // and show as "(not a file)", since opening a pipe for reading would block.
        contents.insert(name, QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "(not a file)");
    }
    return contents;
}

// A store of the daemon with events 1 ("Kept") and 2 ("Also kept"),
// closed cleanly.
bool writeStore(const QString &path)
{
    EventMap events;
    quint32 next = 1;
    QString error;
    // A null store means the file could not be opened, reported as false.
    std::unique_ptr<EventStore> store = EventStore::open(path, &events, &next, &error);
    if (!store)
        return false;
    StoredEvent stored;
    // Both events are copied from one StoredEvent with only its event changed between inserts, so
    // any other field is the same for both.
    stored.event = clockAlarm(QStringLiteral("Kept"), 7, 30);
    events.insert(1, stored);
    stored.event = clockAlarm(QStringLiteral("Also kept"), 9, 15);
    events.insert(2, stored);
    // The store is destroyed on return, which closes it; storeSetAside's intact rows then expect
    // the next added event to get cookie 3.
    return store->persist(events, {1, 2}, 3, &error);
}

// Runs statements on a closed store, as another program might.
bool runSql(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    // sqlite3_open gives a handle even when it fails, so the handle is closed in every case;
    // closing a null handle does nothing.
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Puts that text in the "state" column of event 1.
bool writeStoredState(const QString &path, const QByteArray &state)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *update = nullptr;
    // The state goes in as a bound parameter, byte for byte, so an empty or lower-case state is
    // stored as given; exactly one changed row proves event 1 was there.
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, "UPDATE events SET state = ? WHERE cookie = 1", -1, &update, nullptr) == SQLITE_OK
        && sqlite3_bind_text(update, 1, state.constData(), state.size(), SQLITE_TRANSIENT) == SQLITE_OK
        && sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(update);
    sqlite3_close(db);
    return ok;
}

// The files of a folder whose names start with `prefix`.
QStringList filesStartingWith(const QString &folder, const QString &prefix)
{
    // Names, not paths, sorted, with hidden files included; callers join them with the folder
    // themselves.
    return QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
}

int modeOf(const QString &path)
{
    struct stat st;
    // Only the permission bits: a regular file with mode 0100600 gives 0600; a path stat cannot
    // read gives -1, which matches no expected mode.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

bool damagePage(const QString &path, int page)
{
    QFile file(path);
    // Pages count from 1 in blocks of 4096 bytes: damagePage(path, 2) fills bytes 4096 to 8191
    // with the byte 0x5a, and fails if the file is shorter than 8192 bytes.
    if (!file.open(QIODevice::ReadWrite) || file.size() < qint64(page) * 4096 || !file.seek(qint64(page - 1) * 4096))
        return false;
    return file.write(QByteArray(4096, '\x5a')) == 4096;
}

bool writeForeignDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    // A valid SQLite file holding only a table of its own, for the "foreign" row of storeSetAside.
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr,
                        nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

// Runs the daemon as a child on the private bus with the test's fixed wall clock; each test starts
// it through startDaemon and cleanup stops it, while the bus and the client interface live for the
// whole case.
class TestKalenddService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addAndReadBack();
    void query_data();
    void query();
    void replaceAndCancel();
    void triggerMap();
    void ringsOverTheBus();
    void malformedChangesNothing_data();
    void malformedChangesNothing();
    void stateSurvivesRestart();
    void unimportableStateFile_data();
    void unimportableStateFile();
    void notAFile_data();
    void notAFile();
    void jsonImportedOnce();
    void defaultStore_data();
    void defaultStore();
    void storeSetAside_data();
    void storeSetAside();
    void emptyFileIsEmptyStore();
    void storeIsPrivate_data();
    void storeIsPrivate();
    void capHoldsAcrossRestarts();
    void firstVersionStoreUpgraded();
    void busNameTaken();
    void freshInterfaceFollowsOwner();
    void nameOwnedBeforePublishing();
    void capsOverTheBus_data();
    void capsOverTheBus();
    void saysOnceWhichClockItWaitsOn();
    void help();

private:
    // defaultStore and storeIsPrivate, which check the store under $XDG_DATA_HOME, are the callers
    // that pass false.
    bool startDaemon(const QStringList &args = {}, bool keepInMemory = true);
    // Waits until the daemon's name has left the bus, so the next startDaemon can take it.
    void stopDaemon();
    // Building a QDBusReply from the pending call waits for the answer, so each of these helpers
    // blocks until the daemon has replied.
    QDBusReply<uint> add(const Event &e) { return m_daemon->asyncCall(QStringLiteral("add_event"), e.dbus_output("test")); }
    QDBusReply<uint> replace(const Event &e, uint old)
    {
        return m_daemon->asyncCall(QStringLiteral("replace_event"), e.dbus_output("test"), old);
    }
    Cookies cookies(const QVariantMap &criteria = {}, QDBusError *error = nullptr);
    QVariantMap attributes(uint cookie, QDBusError *error = nullptr);
    Triggers triggers() const;
    // What the daemon says about its store.
    QStringList storeNotes();

    // One private bus for the whole case, shared by every daemon started on it.
    TestBus m_bus;
    // Destroying it stops the daemon; tests reset it directly as well as through cleanup.
    std::unique_ptr<TestKalendd> m_kalendd;
    // The client interface, created once and used across every daemon restart.
    std::unique_ptr<Interface> m_daemon;
    // A fresh subscription to Alarm.Trigger for each test, made in init.
    std::unique_ptr<ContextProperty> m_trigger;
};

void TestKalenddService::initTestCase()
{
    REQUIRE_FAKE_CLOCK();
    QVERIFY(m_bus.start());
    // Made once; freshInterfaceFollowsOwner shows that an interface follows the daemon's name as
    // it goes and comes back.
    m_daemon.reset(new Interface);
}

void TestKalenddService::init()
{
    // Every test starts at startTime, whatever an earlier test did with the clock.
    QVERIFY(FakeClock::set(startTime));
    m_trigger.reset(new ContextProperty(QStringLiteral("Alarm.Trigger")));
    m_trigger->subscribe();
}

void TestKalenddService::cleanup()
{
    // The daemon stops before its subscription goes, and the next test makes both anew.
    m_kalendd.reset();
    m_trigger.reset();
}

bool TestKalenddService::startDaemon(const QStringList &args, bool keepInMemory)
{
    // The previous TestKalendd, if any, is destroyed by reset before start is called, so its
    // daemon no longer holds the name.
    m_kalendd.reset(new TestKalendd(args, keepInMemory));
    // The daemon shares the test's fixed wall clock.
    return m_kalendd->start(true);
}

void TestKalenddService::stopDaemon()
{
    m_kalendd.reset();
    // QTRY_VERIFY runs the event loop and polls until the name is gone or the default timeout
    // passes.
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.dravo.kalend")));
}

Cookies TestKalenddService::cookies(const QVariantMap &criteria, QDBusError *error)
{
    // On an error reply value() is an empty list, so the result is empty and only *error tells a
    // failure from no match.
    QDBusReply<QVariantList> reply = m_daemon->asyncCall(QStringLiteral("query"), QVariant(criteria));
    if (error)
        *error = reply.error();
    Cookies result;
    for (const QVariant &v : reply.value())
        result.append(v.toUInt());
    return result;
}

QVariantMap TestKalenddService::attributes(uint cookie, QDBusError *error)
{
    // As in cookies: on an error the map is empty and only *error holds the failure.
    QDBusReply<QVariantMap> reply = m_daemon->asyncCall(QStringLiteral("query_attributes"), cookie);
    if (error)
        *error = reply.error();
    return reply.value();
}

QStringList TestKalenddService::storeNotes()
{
    // A method on a separate interface of the same object, called on the session bus directly
    // rather than through m_daemon.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.dravo.kalend"), QStringLiteral("/org/dravo/kalend"),
                                                       QStringLiteral("org.dravo.kalend.Store"), QStringLiteral("store_notes"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    // A call that gets no proper reply yields one "(no answer: ...)" entry, so a comparison with
    // the expected notes fails and shows why.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("(no answer: %1)").arg(reply.errorMessage())};
    return reply.arguments().value(0).toStringList();
}

// The published map with its values read as the clock reads them; a key
// whose value does not convert shows as 0.
Triggers TestKalenddService::triggers() const
{
    Triggers out;
    const QVariantMap map = m_trigger->value().toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        bool ok = false;
        // toULongLong clears ok for a value with no numeric form, so such a key is stored as 0 and
        // no expected trigger matches it.
        const quint64 value = it.value().toULongLong(&ok);
        out.insert(it.key(), ok ? value : 0);
    }
    return out;
}

void TestKalenddService::addAndReadBack()
{
    // Cookies start at 1 on a fresh daemon and go up by one per event.
    QVERIFY(startDaemon());
    const Event alarm = clockAlarm(QStringLiteral("Wake up"), 7, 30);
    QDBusReply<uint> first = add(alarm);
    QVERIFY2(first.isValid(), qPrintable(first.error().message()));
    QCOMPARE(first.value(), 1u);
    QDBusReply<uint> second = add(withAttributes({{QStringLiteral("APPLICATION"), QStringLiteral("calendar")}, {QStringLiteral("TITLE"), QStringLiteral("Dentist")}}, 0));
    QCOMPARE(second.value(), 2u);

    QDBusError error;
    const QVariantMap read = attributes(1, &error);
    QVERIFY2(!error.isValid(), qPrintable(error.message()));
    QVariantMap expected;
    const QMap<QString, QString> sent = alarm.attributes();
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        expected.insert(it.key(), it.value());
    // The daemon adds its own STATE key to the attributes it was sent; nothing else is added.
    expected.insert(QStringLiteral("STATE"), QStringLiteral("WAITING"));
    QCOMPARE(read, expected);
    for (const QVariant &value : read)
        QCOMPARE(value.userType(), int(QMetaType::QString));

    // Cookies come back as unsigned 32-bit numbers inside the variants.
    QDBusReply<QVariantList> all = m_daemon->asyncCall(QStringLiteral("query"), QVariant(QVariantMap()));
    QCOMPARE(all.value().size(), 2);
    for (const QVariant &cookie : all.value())
        QCOMPARE(cookie.userType(), int(QMetaType::UInt));

    QCOMPARE(attributes(2).value(QStringLiteral("TITLE")).toString(), QStringLiteral("Dentist"));
    QCOMPARE(attributes(2).value(QStringLiteral("STATE")).toString(), QStringLiteral("WAITING"));

    // Cookie 3 was never given out, so the read fails with the unknown-cookie error.
    attributes(3, &error);
    QCOMPARE(error.name(), QStringLiteral("org.dravo.kalend.Error.UnknownCookie"));
}

void TestKalenddService::query_data()
{
    QTest::addColumn<QVariantMap>("criteria");
    QTest::addColumn<Cookies>("expected");
    QTest::addColumn<QString>("error");

    // The three events of query: 1 from the clock with enabled "1", 2 from the clock with enabled
    // "0", and 3 from the calendar without any enabled attribute.
    QTest::addRow("no criteria: all") << QVariantMap() << Cookies{1, 2, 3} << QString();
    QTest::addRow("the clock's") << QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("clock")}} << Cookies{1, 2} << QString();
    QTest::addRow("every criterion must hold") << QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("clock")}, {QStringLiteral("enabled"), QStringLiteral("1")}}
                                               << Cookies{1} << QString();
    QTest::addRow("a number matches its text") << QVariantMap{{QStringLiteral("enabled"), 0}} << Cookies{2} << QString();
    QTest::addRow("the daemon's state") << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAITING")}} << Cookies{1, 2, 3} << QString();
    QTest::addRow("none served yet") << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("SERVED")}} << Cookies{} << QString();
    // STATE is matched whole and case by case: "WAIT" and "waiting" match nothing, nor does the
    // number 0.
    QTest::addRow("a state is named in full") << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAIT")}} << Cookies{} << QString();
    QTest::addRow("a state in lower case") << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("waiting")}} << Cookies{} << QString();
    QTest::addRow("a number is no state") << QVariantMap{{QStringLiteral("STATE"), 0}} << Cookies{} << QString();
    QTest::addRow("state and attribute") << QVariantMap{{QStringLiteral("STATE"), QStringLiteral("WAITING")}, {QStringLiteral("APPLICATION"), QStringLiteral("calendar")}}
                                         << Cookies{3} << QString();
    QTest::addRow("case matters") << QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("Clock")}} << Cookies{} << QString();
    // An empty value does not match event 3, which has no enabled attribute at all.
    QTest::addRow("absent attribute") << QVariantMap{{QStringLiteral("enabled"), QStringLiteral("")}} << Cookies{} << QString();
    QTest::addRow("no such value") << QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("nothing")}} << Cookies{} << QString();
    // A list as a value refuses the whole query with InvalidArgument and returns no cookies.
    QTest::addRow("a list is no criterion") << QVariantMap{{QStringLiteral("APPLICATION"), QStringList{QStringLiteral("clock")}}} << Cookies{}
                                            << invalidArgumentError;
}

void TestKalenddService::query()
{
    QFETCH(QVariantMap, criteria);
    QFETCH(Cookies, expected);
    QFETCH(QString, error);

    QVERIFY(startDaemon());
    QCOMPARE(add(clockAlarm(QStringLiteral("On"), 7, 30)).value(), 1u);
    Event off = clockAlarm(QStringLiteral("Off"), 8, 0);
    off.setAttribute(QStringLiteral("enabled"), QStringLiteral("0"));
    QCOMPARE(add(off).value(), 2u);
    QCOMPARE(add(withAttributes({{QStringLiteral("APPLICATION"), QStringLiteral("calendar")}})).value(), 3u);

    QDBusError failure;
    QCOMPARE(cookies(criteria, &failure), expected);
    // Rows that succeed leave an empty error name, equal to the empty QString of their row.
    QCOMPARE(failure.name(), error);
}

void TestKalenddService::replaceAndCancel()
{
    QVERIFY(startDaemon());
    const uint first = add(clockAlarm(QStringLiteral("First"), 7, 30)).value();
    // Weekdays 1 to 5 for the replacement; replace_event takes the new event and the cookie it
    // replaces.
    QDBusReply<uint> replaced = replace(clockAlarm(QStringLiteral("Second"), 6, 15, {1, 2, 3, 4, 5}), first);
    QVERIFY2(replaced.isValid(), qPrintable(replaced.error().message()));
    const uint second = replaced.value();
    // Replacing gives a new cookie above the old one, and only the new one is held afterwards.
    QVERIFY(second > first);
    QCOMPARE(cookies(), Cookies{second});
    QCOMPARE(attributes(second).value(QStringLiteral("TITLE")).toString(), QStringLiteral("Second"));
    QDBusError error;
    attributes(first, &error);
    QCOMPARE(error.name(), QStringLiteral("org.dravo.kalend.Error.UnknownCookie"));

    // Replacing what is not there is an error and changes nothing.
    replaced = replace(clockAlarm(QStringLiteral("Third"), 9, 0), first);
    QCOMPARE(replaced.error().name(), QStringLiteral("org.dravo.kalend.Error.UnknownCookie"));
    QCOMPARE(cookies(), Cookies{second});

    QDBusReply<bool> cancelled = m_daemon->asyncCall(QStringLiteral("cancel"), second);
    QVERIFY(cancelled.isValid());
    QVERIFY(cancelled.value());
    QCOMPARE(cookies(), Cookies{});
    // A second cancel of the same cookie, and one of 4294967295, the largest 32-bit cookie, both
    // answer false.
    cancelled = m_daemon->asyncCall(QStringLiteral("cancel"), second);
    QVERIFY2(cancelled.isValid(), "cancel of an unknown cookie is no error");
    QVERIFY(!cancelled.value());
    cancelled = m_daemon->asyncCall(QStringLiteral("cancel"), 4294967295u);
    QVERIFY(cancelled.isValid());
    QVERIFY(!cancelled.value());

    // Cookies are never given out twice.
    QCOMPARE(add(clockAlarm(QStringLiteral("Fourth"), 7, 0)).value(), second + 1);
}

void TestKalenddService::triggerMap()
{
    QVERIFY(startDaemon());
    // The map is published once the daemon runs, empty but valid, before any event is added.
    QTRY_VERIFY(m_trigger->value().isValid());
    QCOMPARE(triggers(), Triggers());

    // 07:30 has passed at 08:00: tomorrow.
    QCOMPARE(add(clockAlarm(QStringLiteral("Morning"), 7, 30)).value(), 1u);
    Triggers expected{{QStringLiteral("1"), triggerNs("2026-03-05T07:30:00+02:00")}};
    // QTRY_COMPARE because the map is published asynchronously, some time after the add call has
    // answered.
    QTRY_COMPARE(triggers(), expected);
    // The value travels as a number convertible to unsigned 64-bit, as triggers() reads it.
    QVERIFY(m_trigger->value().toMap().value(QStringLiteral("1")).canConvert<qulonglong>());

    // Ticker 0: stored and waiting, but without a trigger.
    Event dormant = clockAlarm(QStringLiteral("Off"), 9, 0);
    // Keeps only the attributes of the clock alarm, with ticker 0: no recurrence and no flags.
    dormant = withAttributes(dormant.attributes(), 0);
    QCOMPARE(add(dormant).value(), 2u);
    QCOMPARE(attributes(2).value(QStringLiteral("STATE")).toString(), QStringLiteral("WAITING"));

    // A weekly alarm on Monday and Friday, and an absolute ticker.
    QCOMPARE(add(clockAlarm(QStringLiteral("Weekly"), 6, 45, {1, 5})).value(), 3u);
    // A ticker is seconds since the epoch: startTime plus 3600 rings at 09:00 the same day.
    QCOMPARE(add(withAttributes({{QStringLiteral("TITLE"), QStringLiteral("Ticker")}}, long(startTime.toSecsSinceEpoch() + 3600))).value(), 4u);
    expected.insert(QStringLiteral("3"), triggerNs("2026-03-06T06:45:00+02:00"));
    expected.insert(QStringLiteral("4"), triggerNs(startTime.addSecs(3600)));
    QTRY_COMPARE(triggers(), expected);

    QDBusReply<bool> cancelled = m_daemon->asyncCall(QStringLiteral("cancel"), 1u);
    QVERIFY(cancelled.value());
    expected.remove(QStringLiteral("1"));
    QTRY_COMPARE(triggers(), expected);

    // Replacing cookie 4 by a ticker 7200 seconds after start gives cookie 5 at 10:00; key 4
    // leaves the map and key 5 joins it.
    const uint five = replace(withAttributes({{QStringLiteral("TITLE"), QStringLiteral("Later")}}, long(startTime.toSecsSinceEpoch() + 7200)), 4).value();
    QCOMPARE(five, 5u);
    expected.remove(QStringLiteral("4"));
    expected.insert(QStringLiteral("5"), triggerNs(startTime.addSecs(7200)));
    QTRY_COMPARE(triggers(), expected);

    // Switching the dormant one on is a replacement too.
    QCOMPARE(replace(clockAlarm(QStringLiteral("On again"), 9, 0), 2).value(), 6u);
    // 09:00 is still ahead at 08:00, so the trigger is today, 4 March.
    expected.insert(QStringLiteral("6"), triggerNs("2026-03-04T09:00:00+02:00"));
    QTRY_COMPARE(triggers(), expected);
}

// The daemon's own timer and the published map when events ring; the
// timing itself is the queue's test. Tickers already past ring at once, so
// nothing waits for the wall clock.
void TestKalenddService::ringsOverTheBus()
{
    QVERIFY(startDaemon());
    // One minute before the fixed clock, so both tickers are already past when added.
    const long past = long(startTime.toSecsSinceEpoch() - 60);
    QDBusReply<uint> served = add(withAttributes({{QStringLiteral("TITLE"), QStringLiteral("Once")}}, past));
    QVERIFY2(served.isValid(), qPrintable(served.error().message()));
    Event repeating = withAttributes({{QStringLiteral("TITLE"), QStringLiteral("Then daily")}}, past);
    // A ticker plus a daily pattern at 09:00: once the ticker has rung, the pattern gives the next
    // trigger.
    addDailyPattern(repeating, 9, 0);
    QDBusReply<uint> waiting = add(repeating);
    QVERIFY2(waiting.isValid(), qPrintable(waiting.error().message()));

    // Only the repeating event stays in the map, now at 09:00 today; the one-shot has rung and
    // left it.
    QTRY_COMPARE(triggers(),
                 (Triggers{{QString::number(waiting.value()), triggerNs("2026-03-04T09:00:00+02:00")}}));
    QCOMPARE(attributes(served.value()).value(QStringLiteral("STATE")).toString(), QStringLiteral("SERVED"));
    QCOMPARE(attributes(waiting.value()).value(QStringLiteral("STATE")).toString(), QStringLiteral("WAITING"));
    // A served event is still held and listed by query.
    QCOMPARE(cookies(), (Cookies{served.value(), waiting.value()}));
}

void TestKalenddService::malformedChangesNothing_data()
{
    QTest::addColumn<QVariant>("form");

    // The valid bus form of a clock alarm, copied and spoiled in one place for each row.
    const QVariantMap good = clockAlarm(QStringLiteral("Good"), 7, 30).dbus_output("test").toMap();
    QVariantMap badHour = good;
    QVariantList recurrences = badHour.value(QStringLiteral("recurrences")).toList();
    QVariantMap r = recurrences.value(0).toMap();
    // Replaces the hours of the first pattern with 24, one past the last hour of a day.
    r.insert(QStringLiteral("hours"), QVariantList{24});
    recurrences[0] = r;
    badHour.insert(QStringLiteral("recurrences"), recurrences);
    QTest::addRow("hour 24") << QVariant(badHour);

    Event e = clockAlarm(QStringLiteral("Bad minute"), 7, 30);
    // A second pattern with minute 60, made with the event builder rather than by editing the map.
    e.addRecurrence()->addMinute(60);
    QTest::addRow("minute 60 from the builder") << e.dbus_output("test");
    e = clockAlarm(QStringLiteral("Bad weekday"), 7, 30, {1, 8});
    QTest::addRow("weekday 8") << e.dbus_output("test");
    e = clockAlarm(QStringLiteral("Bad ticker"), 7, 30);
    // Set directly to -1, which withAttributes would take as no ticker at all.
    e.setTicker(-1);
    QTest::addRow("negative ticker") << e.dbus_output("test");

    QVariantMap f = good;
    // From here each row gives a field the wrong type, or removes one.
    f.insert(QStringLiteral("flags"), QStringLiteral("alarm"));
    QTest::addRow("flags as a text") << QVariant(f);
    f = good;
    f.insert(QStringLiteral("recurrences"), QStringList{QStringLiteral("07:30")});
    QTest::addRow("recurrences as texts") << QVariant(f);
    f = good;
    f.insert(QStringLiteral("attributes"), QVariantMap{{QStringLiteral("TITLE"), 5}});
    QTest::addRow("attribute not a text") << QVariant(f);
    f = good;
    f.remove(QStringLiteral("buttons"));
    QTest::addRow("buttons missing") << QVariant(f);
    QTest::addRow("empty map") << QVariant(QVariantMap());
}

void TestKalenddService::malformedChangesNothing()
{
    QFETCH(QVariant, form);

    QVERIFY(startDaemon());
    // Event 1 is stored and published first, so any change the refused requests made would show.
    QCOMPARE(add(clockAlarm(QStringLiteral("Kept"), 7, 30)).value(), 1u);
    const Triggers published{{QStringLiteral("1"), triggerNs("2026-03-05T07:30:00+02:00")}};
    QTRY_COMPARE(triggers(), published);
    const QVariantMap kept = attributes(1);

    QDBusReply<uint> added = m_daemon->asyncCall(QStringLiteral("add_event"), form);
    // Both add_event and replace_event of cookie 1 are refused with InvalidArgument, and the
    // refusal carries a message.
    QCOMPARE(added.error().name(), invalidArgumentError);
    QVERIFY(!added.error().message().isEmpty());
    QDBusReply<uint> replaced = m_daemon->asyncCall(QStringLiteral("replace_event"), form, 1u);
    QCOMPARE(replaced.error().name(), invalidArgumentError);

    QCOMPARE(cookies(), Cookies{1});
    QCOMPARE(attributes(1), kept);
    // The refused requests used up no cookie, and nothing was published.
    QCOMPARE(add(clockAlarm(QStringLiteral("Next"), 9, 0)).value(), 2u);
    // The map grows to two keys, with event 1's trigger as before.
    QTRY_COMPARE(triggers().size(), 2);
    QCOMPARE(triggers().value(QStringLiteral("1")), published.value(QStringLiteral("1")));
}

void TestKalenddService::stateSurvivesRestart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name ends in .json, but the daemon writes a database there, as the header check below
    // shows.
    const QString path = dir.filePath(QStringLiteral("kalendd.json"));
    const QStringList args{QStringLiteral("--state"), path};

    QVERIFY(startDaemon(args));
    QCOMPARE(add(clockAlarm(QStringLiteral("Morning"), 7, 30)).value(), 1u);
    // Ticker 0 and no recurrence: an event that is kept but has no trigger.
    Event dormant = withAttributes({{QStringLiteral("APPLICATION"), QStringLiteral("clock")}, {QStringLiteral("enabled"), QStringLiteral("0")}}, 0);
    QCOMPARE(add(dormant).value(), 2u);
    QCOMPARE(add(clockAlarm(QStringLiteral("Gone"), 9, 0)).value(), 3u);
    QDBusReply<bool> cancelled = m_daemon->asyncCall(QStringLiteral("cancel"), 3u);
    QVERIFY(cancelled.value());
    const QVariantMap morning = attributes(1);
    const QVariantMap off = attributes(2);
    // Stops the daemon directly and waits until its name is free, as stopDaemon does.
    m_kalendd.reset();
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.dravo.kalend")));

    // The store is a database of its own, whatever the name says.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first 16 bytes of an SQLite file: the text "SQLite format 3" and its terminating zero
    // byte, which the length 16 includes.
    QCOMPARE(file.read(16), QByteArray("SQLite format 3", 16));

    QVERIFY(startDaemon(args));
    QCOMPARE(cookies(), (Cookies{1, 2}));
    QCOMPARE(attributes(1), morning);
    // Events 1 and 2 come back with the same attributes; the cancelled event 3 does not.
    QCOMPARE(attributes(2), off);
    // Only the morning alarm is published; the dormant one has no trigger.
    QTRY_COMPARE(triggers(), (Triggers{{QStringLiteral("1"), triggerNs("2026-03-05T07:30:00+02:00")}}));
    // Cookie 3 was given out before the restart: it stays used.
    QCOMPARE(add(clockAlarm(QStringLiteral("After"), 10, 0)).value(), 4u);
}

void TestKalenddService::unimportableStateFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("outcome"); // "set aside", "imported nothing" or "empty"

    // An event whose first pattern has hour 99, so the file is valid JSON but its event cannot be
    // taken.
    QVariantMap event = clockAlarm(QStringLiteral("Broken"), 7, 30).dbus_output("test").toMap();
    QVariantList recurrences = event.value(QStringLiteral("recurrences")).toList();
    QVariantMap r = recurrences.value(0).toMap();
    r.insert(QStringLiteral("hours"), QVariantList{99});
    recurrences[0] = r;
    event.insert(QStringLiteral("recurrences"), recurrences);
    QJsonObject entry{{QStringLiteral("cookie"), 1}, {QStringLiteral("state"), QStringLiteral("WAITING")}, {QStringLiteral("ticker_rung"), false},
                      {QStringLiteral("event"), QJsonValue::fromVariant(event)}};
    QJsonObject root{{QStringLiteral("format"), 1}, {QStringLiteral("next_cookie"), 2}, {QStringLiteral("events"), QJsonArray{entry}}};

    const QString aside = QStringLiteral("set aside");
    const QString nothing = QStringLiteral("imported nothing");
    // "set aside" rows are not JSON at all, "imported nothing" rows are JSON the daemon cannot
    // import, and the empty file is an empty store.
    QTest::addRow("not JSON") << QByteArray("events: none\n") << aside;
    // 3000 bytes from a fixed formula, so the row is the same on each run.
    QByteArray random(3000, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QTest::addRow("random bytes") << random << aside;
    QTest::addRow("empty") << QByteArray("") << QStringLiteral("empty");
    // The first 40 bytes of a valid file: JSON cut off in the middle.
    QTest::addRow("cut short") << QJsonDocument(root).toJson().left(40) << nothing;
    QTest::addRow("not an object") << QByteArray("[1, 2]") << nothing;
    QTest::addRow("events not a list") << QByteArray(R"({"format": 1, "next_cookie": 1, "events": {}})") << nothing;
    QTest::addRow("unknown format") << QByteArray(R"({"format": 2, "next_cookie": 1, "events": []})") << nothing;
    QTest::addRow("malformed event") << QJsonDocument(root).toJson() << nothing;
    root.insert(QStringLiteral("next_cookie"), 1);
    QTest::addRow("cookie not below the next one") << QJsonDocument(root).toJson() << nothing;
    // Back to next cookie 2; the remaining rows use a valid event, so only its state is at fault.
    root.insert(QStringLiteral("next_cookie"), 2);
    for (const char *state : {"DONE", "served", ""}) {
        QJsonObject other = entry;
        other.insert(QStringLiteral("state"), QString::fromLatin1(state));
        other.insert(QStringLiteral("event"), QJsonValue::fromVariant(clockAlarm(QStringLiteral("Other"), 7, 30).dbus_output("test")));
        root.insert(QStringLiteral("events"), QJsonArray{other});
        QTest::addRow("unknown state \"%s\"", state) << QJsonDocument(root).toJson() << nothing;
    }
    QJsonObject stateless = entry;
    stateless.remove(QStringLiteral("state"));
    stateless.insert(QStringLiteral("event"), QJsonValue::fromVariant(clockAlarm(QStringLiteral("Other"), 7, 30).dbus_output("test")));
    root.insert(QStringLiteral("events"), QJsonArray{stateless});
    QTest::addRow("no state") << QJsonDocument(root).toJson() << nothing;
}

// A state file the daemon cannot take never keeps it from starting, and its
// bytes stay as they were: a JSON file in its place (it is only ever read),
// anything else set aside beside it. An empty file is an empty store.
void TestKalenddService::unimportableStateFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, outcome);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kalendd.json"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    // The daemon starts whatever the file holds, and serves no events from it.
    QVERIFY(startDaemon({QStringLiteral("--state"), path}));
    QCOMPARE(cookies(), Cookies{});
    const QStringList notes = storeNotes();
    // Set-aside copies take the file's name plus ".set-aside-" and a suffix; only the "set aside"
    // rows expect one.
    const QStringList aside = filesStartingWith(dir.path(), QStringLiteral("kalendd.json.set-aside-"));
    QString kept = path;
    if (outcome == QStringLiteral("set aside")) {
        QCOMPARE(aside.size(), 1);
        kept = dir.filePath(aside.first());
        QCOMPARE(notes.size(), 1);
        // The note names the copy's full path and says the file is neither kind, and gives no JSON
        // error position.
        QVERIFY2(notes.first().contains(QStringLiteral("neither a database of kalendd nor a JSON state file")), qPrintable(notes.first()));
        QVERIFY2(notes.first().contains(kept), qPrintable(notes.first()));
        QVERIFY(!notes.first().contains(QStringLiteral("JSON at offset")));
    } else if (outcome == QStringLiteral("imported nothing")) {
        QCOMPARE(aside, QStringList());
        QCOMPARE(notes.size(), 1);
        // The file stays where it was, and the note names it.
        QVERIFY2(notes.first().contains(QStringLiteral("cannot be imported")) && notes.first().contains(path), qPrintable(notes.first()));
    } else {
        QCOMPARE(aside, QStringList());
        QCOMPARE(notes, QStringList());
    }
    // kept is the copy for a set-aside file and the path itself otherwise; its bytes must equal
    // what was written.
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    file.close();

    // The daemon serves: a change is kept across a restart, and nothing is
    // set aside a second time.
    const QDBusReply<uint> added = add(clockAlarm(QStringLiteral("After"), 9, 0));
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));
    stopDaemon();
    QVERIFY(startDaemon({QStringLiteral("--state"), path}));
    QCOMPARE(cookies(), Cookies{added.value()});
    QCOMPARE(storeNotes(), QStringList());
    QCOMPARE(filesStartingWith(dir.path(), QStringLiteral("kalendd.json.set-aside-")), aside);
}

void TestKalenddService::notAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    // Each reason is the end of the daemon's error line for that kind of path.
    QTest::addRow("a named pipe") << "fifo" << "it is a named pipe, not a regular file";
    QTest::addRow("a device") << "device" << "it is a device, not a regular file";
    QTest::addRow("a folder") << "folder" << "it is a directory";
}

// A path that names no file cannot hold a store: the daemon says so and
// stops, and opens nothing there (a pipe would block, a device never end).
void TestKalenddService::notAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("kalendd.db"));
    // The pipe is made at the store's path, the device row uses /dev/zero outside the folder, and
    // the folder row makes a directory with the store's name.
    if (kind == QStringLiteral("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QStringLiteral("device"))
        path = QStringLiteral("/dev/zero");
    else
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kalendd.db")));
    // The folder before the run; only a lock file may be added by it.
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    // kalendd runs once as a plain program, not through TestKalendd, and its exit code and stderr
    // are captured.
    const ProgramRun run = runProgram(QStringLiteral("kalendd"), {QStringLiteral("--state"), path}, TestBus::childEnvironment(true));
    // Exit 1 with the line naming the path and the reason, and the daemon never took its bus name.
    QVERIFY2(run.code == 1, qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("kalendd: cannot use the state file \"") + path + QStringLiteral("\": ") + reason), qPrintable(run.err));
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.dravo.kalend")));
    QMap<QString, QByteArray> after = folderContents(dir.path());
    after.remove(QStringLiteral("kalendd.db.lock"));
    QCOMPARE(after, before);
}

// An earlier version's JSON file is imported once into "<file>.db" and never
// changed; later starts use the database, also once the JSON file is gone.
void TestKalenddService::jsonImportedOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kalendd.json"));
    // A file with events 1 and 3 and next cookie 4.
    const QByteArray json = jsonState(4, {{1, clockAlarm(QStringLiteral("Morning"), 7, 30)}, {3, clockAlarm(QStringLiteral("Evening"), 20, 0)}});
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(json), qint64(json.size()));
    }
    // The modification time before any start, to show the daemon never writes the JSON file.
    const QDateTime modified = QFileInfo(path).lastModified();

    QVERIFY(startDaemon({QStringLiteral("--state"), path}));
    QCOMPARE(cookies(), (Cookies{1, 3}));
    QCOMPARE(attributes(3).value(QStringLiteral("TITLE")).toString(), QStringLiteral("Evening"));
    QDBusReply<bool> cancelled = m_daemon->asyncCall(QStringLiteral("cancel"), 3u);
    QVERIFY(cancelled.value());
    // The imported next cookie 4 is the one given out now.
    QCOMPARE(add(clockAlarm(QStringLiteral("Added"), 9, 0)).value(), 4u);
    stopDaemon();

    // Not imported again: the cancelled event stays cancelled.
    QVERIFY(startDaemon({QStringLiteral("--state"), path}));
    QCOMPARE(cookies(), (Cookies{1, 4}));
    QCOMPARE(attributes(1).value(QStringLiteral("TITLE")).toString(), QStringLiteral("Morning"));
    stopDaemon();

    // The JSON bytes and modification time are as before, and the database sits beside the file as
    // path plus ".db".
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), json);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    file.close();
    QVERIFY(QFile::exists(path + QStringLiteral(".db")));

    // With the JSON file renamed away, the daemon still serves from path plus ".db", and adds
    // cookie 5 without writing a new file at path.
    QVERIFY(QFile::rename(path, dir.filePath(QStringLiteral("old.json"))));
    QVERIFY(startDaemon({QStringLiteral("--state"), path}));
    QCOMPARE(cookies(), (Cookies{1, 4}));
    QCOMPARE(add(clockAlarm(QStringLiteral("Later"), 10, 0)).value(), 5u);
    QVERIFY(!QFile::exists(path));
}

void TestKalenddService::defaultStore_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("kept");

    QTest::addRow("default place") << QStringList() << true;
    QTest::addRow("memory only") << QStringList{QStringLiteral("--memory")} << false;
}

// Without --state the events are kept under $XDG_DATA_HOME; --memory keeps
// them nowhere.
void TestKalenddService::defaultStore()
{
    QFETCH(QStringList, args);
    QFETCH(bool, kept);

    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // The guard restores XDG_DATA_HOME on every way out, also when a check fails and returns
    // early.
    const auto restore = qScopeGuard([&previous] { qputenv("XDG_DATA_HOME", previous); });

    QVERIFY(startDaemon(args, false));
    QCOMPARE(add(clockAlarm(QStringLiteral("Morning"), 7, 30)).value(), 1u);
    stopDaemon();
    QVERIFY(startDaemon(args, false));
    // Only the default store keeps event 1 across the restart.
    QCOMPARE(cookies(), kept ? Cookies{1} : Cookies{});

    // The default store is kalendd/events.db under XDG_DATA_HOME.
    const QString store = data.filePath(QStringLiteral("kalendd/events.db"));
    QCOMPARE(QFileInfo(store).isFile(), kept);
    if (kept) {
        QFile file(store);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(16), QByteArray("SQLite format 3", 16));
    } else {
        // With --memory the data folder stays empty: no folder, no file, not even hidden ones.
        QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

void TestKalenddService::storeSetAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Cookies>("served"); // of events 1 "Kept" and 2 "Also kept"
    QTest::addColumn<uint>("nextCookie");

    // Rows that refuse the whole store serve nothing and start cookies at 1.
    QTest::addRow("another application's database") << "foreign" << "a database of another application" << Cookies{} << 1u;
    QTest::addRow("a database of a later version") << "version 9" << "a database of an unknown version (9)" << Cookies{} << 1u;
    // An unknown state in event 1 drops that event alone: 2 is served and the next cookie stays 3.
    QTest::addRow("an event in an unknown state") << "state DONE" << "event 1 has an unknown state" << Cookies{2} << 3u;
    QTest::addRow("an event in a state in lower case") << "state waiting" << "event 1 has an unknown state" << Cookies{2} << 3u;
    QTest::addRow("an event in an empty state") << "state " << "event 1 has an unknown state" << Cookies{2} << 3u;
    // Event 2 whose text is not JSON: only event 1 is served.
    QTest::addRow("an event that is not JSON") << "event text" << "event 2 is malformed" << Cookies{1} << 3u;
    // Two daemons on one store once handed out the same cookies: the events
    // are kept and no cookie is handed out twice.
    QTest::addRow("a cookie beyond the next one") << "next 2" << "event 2 has a cookie out of range" << Cookies{1, 2} << 3u;
    // A missing counter still gives cookie 3 next, one past the highest cookie held.
    QTest::addRow("no next cookie") << "no next" << "the next cookie cannot be read" << Cookies{1, 2} << 3u;
    // -1u in a Cookies list is 4294967295, the sign that the served events are not compared.
    QTest::addRow("a damaged database") << "damaged" << "the database is damaged" << Cookies{-1u} << 0u;
    QTest::addRow("a database cut short") << "cut" << "the database is damaged" << Cookies{-1u} << 0u;
    QTest::addRow("a damaged database of an import") << "damaged import" << "the database is damaged" << Cookies{-1u} << 0u;
}

// A store that holds what the daemon cannot take is moved aside unchanged,
// with the date in its name; the events that could be read are served from
// a fresh store, and the daemon says what it set aside. The served events
// ({-1} where the damage decides) and the next cookie (0: not checked) are
// given.
void TestKalenddService::storeSetAside()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(Cookies, served);
    QFETCH(uint, nextCookie);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kalendd.db"));
    QString database = path;
    if (kind == QStringLiteral("foreign")) {
        QVERIFY(writeForeignDatabase(path));
    } else if (kind == QStringLiteral("damaged import")) {
        // A JSON file at the path with no events, and beside it the database an import made from
        // it, damaged; that database at path plus ".db" is the one set aside.
        QFile json(path);
        QVERIFY(json.open(QIODevice::WriteOnly));
        QVERIFY(json.write(jsonState(1, {})) > 0);
        json.close();
        database = path + QStringLiteral(".db");
        QVERIFY(writeStore(database));
        QVERIFY(damagePage(database, 2));
    } else {
        // Each of these rows starts from writeStore's intact store with events 1 and 2 and spoils
        // one thing.
        QVERIFY(writeStore(path));
        if (kind.startsWith(QStringLiteral("state ")))
            QVERIFY(writeStoredState(path, kind.mid(6).toUtf8()));
        else if (kind == QStringLiteral("version 9"))
            QVERIFY(runSql(path, "PRAGMA user_version = 9"));
        else if (kind == QStringLiteral("event text"))
            QVERIFY(runSql(path, "UPDATE events SET event = 'not json' WHERE cookie = 2"));
        else if (kind == QStringLiteral("next 2"))
            QVERIFY(runSql(path, "UPDATE counters SET value = 2 WHERE name = 'next_cookie'"));
        else if (kind == QStringLiteral("no next"))
            QVERIFY(runSql(path, "DELETE FROM counters WHERE name = 'next_cookie'"));
        else if (kind == QStringLiteral("damaged"))
            QVERIFY(damagePage(path, 2));
        else {
            // The last kind, "cut", drops the final 4096 bytes of the file.
            QFile file(path);
            QVERIFY(file.resize(file.size() - 4096));
        }
    }
    // The database's bytes before the start, to compare with the set-aside copy.
    const QByteArray original = folderContents(dir.path()).value(QFileInfo(database).fileName());
    QVERIFY(!original.isEmpty());

    QVERIFY(startDaemon({QStringLiteral("--state"), path}));
    const QStringList aside = filesStartingWith(dir.path(), QFileInfo(database).fileName() + QStringLiteral(".set-aside-"));
    QCOMPARE(aside.size(), 1);
    // The suffix is a date and time as eight digits, a dash and six digits.
    QVERIFY2(QRegularExpression(QStringLiteral("\\.set-aside-\\d{8}-\\d{6}$")).match(aside.first()).hasMatch(), qPrintable(aside.first()));
    QCOMPARE(folderContents(dir.path()).value(aside.first()), original);
    // The copy has mode 0600: only its owner reads and writes it.
    QCOMPARE(modeOf(dir.filePath(aside.first())), 0600);

    const QStringList notes = storeNotes();
    QCOMPARE(notes.size(), 1);
    // One note, naming both the reason and the copy's full path.
    QVERIFY2(notes.first().contains(reason) && notes.first().contains(dir.filePath(aside.first())), qPrintable(notes.first()));

    const Cookies now = cookies();
    // served is compared only where the row gives it; the titles tell the events apart, 1 "Kept"
    // and 2 "Also kept".
    if (served != Cookies{-1u}) {
        QCOMPARE(now, served);
        for (uint cookie : now)
            QCOMPARE(attributes(cookie).value(QStringLiteral("TITLE")).toString(), cookie == 1 ? QStringLiteral("Kept") : QStringLiteral("Also kept"));
    }
    const QDBusReply<uint> added = add(clockAlarm(QStringLiteral("After"), 10, 0));
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));
    if (nextCookie != 0)
        QCOMPARE(added.value(), nextCookie);
    // The new cookie is never one already served.
    QVERIFY(!now.contains(added.value()));

    // The fresh store is sound: a restart serves the same, sets nothing
    // aside and has nothing to say.
    stopDaemon();
    QVERIFY(startDaemon({QStringLiteral("--state"), path}));
    // Cookies(now) is a copy, so now stays unchanged: the served events plus the added one.
    QCOMPARE(cookies(), Cookies(now) << added.value());
    QCOMPARE(storeNotes(), QStringList());
    QCOMPARE(filesStartingWith(dir.path(), QFileInfo(database).fileName() + QStringLiteral(".set-aside-")), aside);
}

// A file left empty (a full disk at the very first change) is an empty
// store, not a damaged one.
void TestKalenddService::emptyFileIsEmptyStore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("events.db"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(startDaemon({QStringLiteral("--state"), path}));
    QCOMPARE(cookies(), Cookies{});
    // No note and nothing set aside, unlike a damaged store; the first event gets cookie 1 and is
    // kept across a restart.
    QCOMPARE(storeNotes(), QStringList());
    QCOMPARE(add(clockAlarm(QStringLiteral("First"), 7, 0)).value(), 1u);
    stopDaemon();
    QVERIFY(startDaemon({QStringLiteral("--state"), path}));
    QCOMPARE(cookies(), Cookies{1});
    QCOMPARE(filesStartingWith(dir.path(), QStringLiteral("events.db.set-aside-")), QStringList());
}

void TestKalenddService::storeIsPrivate_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addRow("a new store") << false;
    QTest::addRow("a store an earlier version left readable by all") << true;
}

// The store holds alarm titles: the store, its log, its lock and its
// folder are their owner's alone, also when an earlier version made them
// readable by everyone.
void TestKalenddService::storeIsPrivate()
{
    QFETCH(bool, existing);

    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const auto restore = qScopeGuard([&previous] { qputenv("XDG_DATA_HOME", previous); });
    const QString folder = data.filePath(QStringLiteral("kalendd"));
    const QString store = folder + QStringLiteral("/events.db");
    // An existing store whose folder has mode 0755 and file 0644, readable by all.
    if (existing) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeStore(store));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(store).constData(), 0644), 0);
    }

    QVERIFY(startDaemon({}, false));
    const QDBusReply<uint> added = add(clockAlarm(QStringLiteral("Private"), 7, 0));
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));
    // After the daemon has started and stored an event: the folder 0700, and the database, its
    // write-ahead log and its lock file 0600; modeOf gives -1 for a missing one, so each must
    // exist.
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(store), 0600);
    QCOMPARE(modeOf(store + QStringLiteral("-wal")), 0600);
    QCOMPARE(modeOf(store + QStringLiteral(".lock")), 0600);
}

// The cap on events per user counts what the store holds, not what this
// run added; events of a store that kept no owners (here imported from an
// earlier version's file) count for the daemon's own user, which is the
// user of every caller of a session daemon.
void TestKalenddService::capHoldsAcrossRestarts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kalendd.db"));
    // A cap of two events per user; every call here comes from one user.
    const QStringList args{QStringLiteral("--state"), path, QStringLiteral("--max-events-per-user"), QStringLiteral("2")};
    const QString tooMany = QStringLiteral("org.dravo.kalend.Error.TooManyEvents");

    QVERIFY(startDaemon(args));
    QCOMPARE(add(clockAlarm(QStringLiteral("One"), 7, 0)).value(), 1u);
    QCOMPARE(add(clockAlarm(QStringLiteral("Two"), 8, 0)).value(), 2u);
    stopDaemon();
    // Two restarts in turn: the third event is refused each time, since the two stored ones count
    // although that run added none.
    for (int run = 0; run < 2; ++run) {
        QVERIFY(startDaemon(args));
        QCOMPARE(add(clockAlarm(QStringLiteral("Three"), 9, 0)).error().name(), tooMany);
        stopDaemon();
    }
    QVERIFY(startDaemon(args));
    // Cancelling 1 makes room for exactly one: Three gets 3, Four is refused.
    QVERIFY(QDBusReply<bool>(m_daemon->asyncCall(QStringLiteral("cancel"), 1u)).value());
    QCOMPARE(add(clockAlarm(QStringLiteral("Three"), 9, 0)).value(), 3u);
    QCOMPARE(add(clockAlarm(QStringLiteral("Four"), 10, 0)).error().name(), tooMany);
    stopDaemon();

    const QString json = dir.filePath(QStringLiteral("old.json"));
    QFile file(json);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A JSON file with two events and no owners, imported on start: they count for the daemon's
    // user, so a third is refused.
    QVERIFY(file.write(jsonState(3, {{1, clockAlarm(QStringLiteral("Old one"), 7, 0)}, {2, clockAlarm(QStringLiteral("Old two"), 8, 0)}})) > 0);
    file.close();
    QVERIFY(startDaemon({QStringLiteral("--state"), json, QStringLiteral("--max-events-per-user"), QStringLiteral("2")}));
    QCOMPARE(cookies(), (Cookies{1, 2}));
    QCOMPARE(add(clockAlarm(QStringLiteral("Third"), 9, 0)).error().name(), tooMany);
}

// A store of the first version keeps no owners: it is read as it is, its
// events count for the daemon's own user, and the first change brings it up
// to date without losing any.
void TestKalenddService::firstVersionStoreUpgraded()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kalendd.db"));
    QVERIFY(writeStore(path));
    // Drops the ring and owner columns and sets user_version 1, the layout the daemon must still
    // read.
    QVERIFY(runSql(path, "ALTER TABLE events DROP COLUMN ring; ALTER TABLE events DROP COLUMN owner; PRAGMA user_version = 1"));
    auto version = [&path] {
        sqlite3 *db = nullptr;
        sqlite3_stmt *query = nullptr;
        int value = -1;
        if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
            && sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr) == SQLITE_OK
            && sqlite3_step(query) == SQLITE_ROW)
            value = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
        sqlite3_close(db);
        return value;
    };
    QCOMPARE(version(), 1);
    const QStringList args{QStringLiteral("--state"), path, QStringLiteral("--max-events-per-user"), QStringLiteral("2")};

    QVERIFY(startDaemon(args));
    QCOMPARE(cookies(), (Cookies{1, 2}));
    QCOMPARE(storeNotes(), QStringList());
    // The two ownerless events count for the daemon's user against the cap of 2.
    QCOMPARE(add(clockAlarm(QStringLiteral("Third"), 9, 0)).error().name(), QStringLiteral("org.dravo.kalend.Error.TooManyEvents"));
    stopDaemon();
    QCOMPARE(version(), 1); // reading alone upgrades nothing

    QVERIFY(startDaemon(args));
    QVERIFY(QDBusReply<bool>(m_daemon->asyncCall(QStringLiteral("cancel"), 1u)).value());
    stopDaemon();
    // The first change, the cancel, raised the version to 3.
    QCOMPARE(version(), 3);
    QVERIFY(startDaemon(args));
    QCOMPARE(cookies(), Cookies{2});
    QCOMPARE(attributes(2).value(QStringLiteral("TITLE")).toString(), QStringLiteral("Also kept"));
    // With event 1 gone one place is free: Third gets 3 and Fourth is refused.
    QCOMPARE(add(clockAlarm(QStringLiteral("Third"), 9, 0)).value(), 3u);
    QCOMPARE(add(clockAlarm(QStringLiteral("Fourth"), 9, 0)).error().name(), QStringLiteral("org.dravo.kalend.Error.TooManyEvents"));
    // The upgrade set nothing aside.
    QCOMPARE(filesStartingWith(dir.path(), QStringLiteral("kalendd.db.set-aside-")), QStringList());
}

void TestKalenddService::busNameTaken()
{
    QVERIFY(startDaemon());
    QCOMPARE(add(clockAlarm(QStringLiteral("Still here"), 7, 30)).value(), 1u);
    // A second kalendd in the bus's environment finds the name held and exits 1.
    const ProgramRun run = runProgram(QStringLiteral("kalendd"), {}, TestBus::childEnvironment(true));
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("kalendd: the bus name org.dravo.kalend is already taken")), qPrintable(run.err));
    // The first daemon still answers and keeps its event.
    QCOMPARE(cookies(), Cookies{1});
    // The first one still publishes, and goes on doing so.
    QTRY_COMPARE(triggers(), (Triggers{{QStringLiteral("1"), triggerNs("2026-03-05T07:30:00+02:00")}}));
    // It goes on taking events: the next one gets cookie 2, and its trigger joins the map.
    QCOMPARE(add(clockAlarm(QStringLiteral("Added after"), 9, 0)).value(), 2u);
    QTRY_COMPARE(triggers().size(), 2);
}

// A client that sees "Alarm.Trigger" appear reads the events at once: the
// daemon owns its name by then. Names appear on the bus in the order they
// are taken.
void TestKalenddService::nameOwnedBeforePublishing()
{
    const QString daemonName = QStringLiteral("org.dravo.kalend");
    const QString propertyName = ContextProvider::serviceName(QStringLiteral("Alarm.Trigger"));
    // One watcher for both names, each reported when it is registered.
    QDBusServiceWatcher watcher(daemonName, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration);
    watcher.addWatchedService(propertyName);
    QStringList appeared;
    connect(&watcher, &QDBusServiceWatcher::serviceRegistered, this,
            [&appeared](const QString &name) { appeared.append(name); });

    QVERIFY(startDaemon());
    QTRY_COMPARE(appeared.size(), 2);
    // The daemon's name first, then the property's service name as ContextProvider::serviceName
    // gives it.
    QCOMPARE(appeared, (QStringList{daemonName, propertyName}));
}

void TestKalenddService::capsOverTheBus_data()
{
    QTest::addColumn<EventPtr>("event");
    QTest::addColumn<QString>("error");

    // A title of 1 << 20, that is 1048576, characters with ticker 0.
    EventPtr big(new Event(withAttributes({{QStringLiteral("TITLE"), QString(1 << 20, QLatin1Char('x'))}}, 0)));
    QTest::addRow("a megabyte of title") << big << "org.dravo.kalend.Error.EventTooLarge";
    EventPtr many(new Event);
    // Hours i % 24 and minutes i / 24 for i from 0 to 64 give 65 distinct patterns, from 00:00 to
    // 16:02.
    for (int i = 0; i < 65; ++i)
        addDailyPattern(*many, i % 24, i / 24);
    QTest::addRow("65 patterns") << many << "org.dravo.kalend.Error.TooManyPatterns";
    EventPtr impossible(new Event);
    Recurrence *r = impossible->addRecurrence();
    r->addHour(7);
    r->addMinute(0);
    r->everyDayOfWeek();
    // Day 31 in month 2: a pattern that never matches any date.
    r->addDayOfMonth(31);
    r->addMonth(2);
    QTest::addRow("31 February") << impossible << invalidArgumentError;
    // A ticker at the start of the year 2603, in UTC.
    EventPtr late(new Event(withAttributes({{QStringLiteral("TITLE"), QStringLiteral("2603")}},
                                           long(QDateTime(QDate(2603, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch()))));
    QTest::addRow("a ticker in 2603") << late << invalidArgumentError;
    // A valid event, refused only because two events are already stored.
    QTest::addRow("a third event") << EventPtr(new Event(clockAlarm(QStringLiteral("Third"), 9, 0)))
                                   << "org.dravo.kalend.Error.TooManyEvents";
}

// The caps as set on the command line, for a client on the bus (this test
// is one user): refused with an error of their own, nothing stored.
void TestKalenddService::capsOverTheBus()
{
    QFETCH(EventPtr, event);
    QFETCH(QString, error);

    // A cap of two, filled by the first two events.
    QVERIFY(startDaemon({QStringLiteral("--max-events-per-user"), QStringLiteral("2")}));
    QCOMPARE(add(clockAlarm(QStringLiteral("First"), 7, 30)).value(), 1u);
    QCOMPARE(add(clockAlarm(QStringLiteral("Second"), 8, 30)).value(), 2u);
    QDBusReply<uint> refused = add(*event);
    QCOMPARE(refused.error().name(), error);
    QVERIFY(!refused.error().message().isEmpty());
    refused = replace(*event, 1);
    // Replacing keeps the count at two, so the event over the cap is accepted as a replacement;
    // every other row is refused there as well.
    QCOMPARE(refused.error().name(), error == QStringLiteral("org.dravo.kalend.Error.TooManyEvents") ? QString() : error);
    // Two events are held either way: the refusals stored nothing, and a replacement only swapped
    // one for another.
    QCOMPARE(cookies().size(), 2);
}

// A new client interface learns the daemon's owner from what the process
// follows, not from the bus: it must see the daemon go and come back.
void TestKalenddService::freshInterfaceFollowsOwner()
{
    QVERIFY(startDaemon());
    // Each Interface() is a fresh temporary whose isValid is read at once.
    QVERIFY(Interface().isValid());
    QCOMPARE(add(clockAlarm(QStringLiteral("Before"), 7, 30)).value(), 1u);

    m_kalendd.reset();
    // Up to 20 seconds for a fresh interface to see that the daemon has left.
    QTRY_VERIFY_WITH_TIMEOUT(!Interface().isValid(), 20000);
    {
        Interface gone;
        // A call through an interface made while the daemon is gone fails.
        const QDBusReply<QVariantMap> reply = gone.asyncCall(QStringLiteral("query_attributes"), 1u);
        QVERIFY(!reply.isValid());
    }

    QVERIFY(startDaemon());
    // Again up to 20 seconds until a fresh interface sees the new daemon; calls through it then
    // succeed.
    QTRY_VERIFY_WITH_TIMEOUT(Interface().isValid(), 20000);
    Interface back;
    const QDBusReply<uint> cookie = back.asyncCall(QStringLiteral("add_event"), clockAlarm(QStringLiteral("After"), 8, 0).dbus_output("test"));
    QVERIFY2(cookie.isValid(), qPrintable(cookie.error().message()));
    const QDBusReply<QVariantMap> reply = back.asyncCall(QStringLiteral("query_attributes"), cookie.value());
    QVERIFY2(reply.isValid(), qPrintable(reply.error().message()));
    QCOMPARE(reply.value().value(QStringLiteral("TITLE")).toString(), QStringLiteral("After"));
}

// At start the daemon says once whether its timer can wake a suspended
// system: on the alarm clock where it has the right (as this test has or
// has not), else on the ordinary one.
void TestKalenddService::saysOnceWhichClockItWaitsOn()
{
    // A probe of the alarm clock: a timer on it can be made only where the process has the right,
    // and errno tells why not.
    const int probe = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
    const int refusal = probe >= 0 ? 0 : errno;
    const clockid_t expected = probe >= 0 ? CLOCK_REALTIME_ALARM : CLOCK_REALTIME;
    // The probe timer is only closed; it was made to learn the right and the refusal.
    if (probe >= 0)
        close(probe);
    m_kalendd.reset(new TestKalendd);
    // Its lines, not forwarded to the test's.
    m_kalendd->process().setProcessChannelMode(QProcess::SeparateChannels);
    QVERIFY(m_kalendd->start(true));
    QVERIFY(add(withAttributes({{QStringLiteral("TITLE"), QStringLiteral("Any")}}, 0)).isValid());
    m_kalendd->stop();
    // Read after stop, so all the daemon's stderr is there.
    const QString errors = QString::fromUtf8(m_kalendd->process().readAllStandardError());
    // Exactly one "waiting on" line, holding the text WakeTimer::describe gives for the clock the
    // probe chose, its refusal and hasWakeAlarm.
    QVERIFY2(errors.count(QStringLiteral("kalendd: waiting on ")) == 1, qPrintable(errors));
    QVERIFY2(errors.contains(Dravo::Kalend::WakeTimer::describe(expected, refusal,
                                                                  Dravo::Kalend::WakeTimer::hasWakeAlarm())),
             qPrintable(errors));
}

void TestKalenddService::help()
{
    // --help exits 0 with the options listed on stdout, among them the state file, the three caps
    // and --memory.
    const ProgramRun run = runProgram(QStringLiteral("kalendd"), {QStringLiteral("--help")}, TestBus::childEnvironment(true));
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains(QStringLiteral("--state <file>")), qPrintable(run.out));
    for (const char *cap : {"--max-event-size <bytes>", "--max-patterns <count>", "--max-events-per-user <count>"})
        QVERIFY2(run.out.contains(QLatin1String(cap)), cap);
    QVERIFY(run.out.contains(QStringLiteral("--memory")));
    // The default store is named, here under the test bus's data folder.
    QVERIFY2(run.out.contains(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/kalendd/events.db")), qPrintable(run.out));
    // The help also names the published property.
    QVERIFY(run.out.contains(QStringLiteral("Alarm.Trigger")));
}

QTEST_GUILESS_MAIN(TestKalenddService)
#include "tst_kalendd.moc"
