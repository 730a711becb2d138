// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The daemon's store keeps each event's ring state and the named counters
// (settings and marks) across restarts; a store of the first version, which
// had no ring states, is read as it is and gains them at its first change.

#include "eventstore.h"
#include "kalendevent.h"
#include "kalendtestpatterns.h"
#include "ringrecord.h"
#include "storedevent.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using Dravo::Kalend::EventMap;
using Dravo::Kalend::EventStore;
using Dravo::Kalend::RingRecord;
using Dravo::Kalend::RingState;
using Dravo::Kalend::StoredEvent;

namespace {

// Builds a stored alarm whose event comes from clockAlarm with the title, 7 and 30, then sets its
// ring fields; snoozes is 1 only when `until` is nonzero. For example, alarm("Work", Snoozed, d,
// u) gives snoozes 1, and alarm("Tea") gives Upcoming with due, until and snoozes all 0.
StoredEvent alarm(const QString &title, RingState state = RingState::Upcoming, qint64 due = 0, qint64 until = 0)
{
    StoredEvent stored;
    stored.event = clockAlarm(title, 7, 30);
    stored.ring.state = state;
    stored.ring.due = due;
    stored.ring.until = until;
    stored.ring.snoozes = until != 0 ? 1 : 0;
    return stored;
}

// Runs raw SQL on the file directly, outside EventStore, to build or damage a database. It is true
// only when both open and exec succeed. sqlite3_close runs even after a failed open, because
// SQLite may hand back a handle then, and closing a null handle does nothing.
bool exec(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

qint64 scalar(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    qint64 value = -1;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Hashes the file's whole contents with SHA-256, or returns an empty array when the file cannot be
// opened, so two files can be compared byte for byte.
QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The first version's layout, with one event written as it wrote them.
const char firstVersion[] =
    "PRAGMA journal_mode = WAL;"
    "CREATE TABLE events (cookie INTEGER PRIMARY KEY, state TEXT NOT NULL, ticker_rung INTEGER NOT NULL,"
    " event TEXT NOT NULL);"
    "CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "INSERT INTO counters VALUES ('next_cookie', 3);"
    "PRAGMA application_id = 1801546852;"
    "PRAGMA user_version = 1;";

} // namespace

// Each slot works in its own QTemporaryDir, so no slot sees another's database.
class TestRingStore : public QObject
{
    Q_OBJECT
private slots:
    void ringStatesAndCountersKept();
    void firstVersionGainsRingStates();
    void damagedRingStateSetAside_data();
    void damagedRingStateSetAside();
};

// Fills and changes a store, closes it at the end of the inner scope, then reopens into a fresh
// map to show what came back from the file.
void TestRingStore::ringStatesAndCountersKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.db"));
    EventMap events;
    // Receives the next cookie from open; the 4 passed to persist must come back here after
    // reopening.
    quint32 next = 0;
    QString error;
    {
        // A path with no file yet opens, with no counters.
        std::unique_ptr<EventStore> store = EventStore::open(path, &events, &next, &error);
        QVERIFY2(store, qPrintable(error));
        QVERIFY(store->counters().isEmpty());
        events.insert(1, alarm(QStringLiteral("Work"), RingState::Snoozed, 1772602200, 1772602800));
        events.insert(2, alarm(QStringLiteral("Gym"), RingState::Missed, 1772602200));
        events.insert(3, alarm(QStringLiteral("Tea")));
        // skip is set after alarm() so that one record also carries a nonzero skip.
        events[3].ring.skip = 1772688600;
        // The list names cookies 1 to 3, and 4 is the next cookie; the two counters are set at the
        // same time.
        QVERIFY2(store->persist(events, {1, 2, 3}, 4, &error, {{"ring_minutes", 5}, {"handled_until", 1772602900}}),
                 qPrintable(error));
        // A later change writes only its counter; the others stay.
        events[2].ring.state = RingState::Dismissed;
        QVERIFY2(store->persist(events, {2}, 4, &error, {{"ring_minutes", 7}}), qPrintable(error));
        // counters() shows the new value at once, before any reopen.
        QCOMPARE(store->counters().value("ring_minutes"), 7);
    }
    // An empty map, so every ring record compared below must have come from the file.
    EventMap read;
    std::unique_ptr<EventStore> store = EventStore::open(path, &read, &next, &error);
    QVERIFY2(store, qPrintable(error));
    QCOMPARE(next, 4u);
    QCOMPARE(read.keys(), events.keys());
    // The message names the cookie whose ring record differs.
    for (quint32 cookie : events.keys())
        QVERIFY2(read.value(cookie).ring == events.value(cookie).ring, qPrintable(QString::number(cookie)));
    QCOMPARE(read.value(2).ring.state, RingState::Dismissed);
    // handled_until, written only by the first persist, is still present after the second one,
    // which named only ring_minutes.
    QCOMPARE(store->counters(), (EventStore::Counters{{"handled_until", 1772602900}, {"ring_minutes", 7}}));
    // Any write by this store leaves user_version 3.
    QCOMPARE(scalar(path, "PRAGMA user_version"), 3);
}

void TestRingStore::firstVersionGainsRingStates()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.db"));
    // Builds the first layout with SQLite alone: next_cookie 3 and no event rows.
    QVERIFY(exec(path, firstVersion));
    EventMap events;
    quint32 next = 0;
    QString error;
    {
        std::unique_ptr<EventStore> store = EventStore::open(path, &events, &next, &error);
        QVERIFY2(store, qPrintable(error));
        // next is read from the old counters table.
        QCOMPARE(next, 3u);
        QVERIFY(events.isEmpty());
    }
    // Opening alone changes nothing: a daemon that only starts leaves the
    // store as an older daemon can still read it.
    QCOMPARE(scalar(path, "PRAGMA user_version"), 1);

    // An event written by the first version, then the migration at the
    // first change, which keeps it.
    {
        std::unique_ptr<EventStore> store = EventStore::open(path, &events, &next, &error);
        QVERIFY2(store, qPrintable(error));
        events.insert(1, alarm(QStringLiteral("Old")));
        // This first change runs the migration and adds the ring and owner columns.
        QVERIFY2(store->persist(events, {1}, 3, &error), qPrintable(error));
    }
    // Drops the columns the migration added and resets the version, so event 1 becomes a row of
    // the first version again.
    QVERIFY(exec(path, "PRAGMA user_version = 1; ALTER TABLE events DROP COLUMN ring; ALTER TABLE events DROP COLUMN owner;"));
    QCOMPARE(scalar(path, "PRAGMA user_version"), 1);
    {
        std::unique_ptr<EventStore> store = EventStore::open(path, &events, &next, &error);
        QVERIFY2(store, qPrintable(error));
        QCOMPARE(events.keys(), QList<quint32>({1}));
        // A row with no ring column reads as a default RingRecord.
        QVERIFY(events.value(1).ring == RingRecord());
        events.insert(2, alarm(QStringLiteral("New"), RingState::Snoozed, 1772602200, 1772602800));
        // Only event 2 is written, but the whole file is migrated, so event 1's old row must
        // survive the migration.
        QVERIFY2(store->persist(events, {2}, 3, &error), qPrintable(error));
    }
    QCOMPARE(scalar(path, "PRAGMA user_version"), 3);
    EventMap read;
    std::unique_ptr<EventStore> store = EventStore::open(path, &read, &next, &error);
    QVERIFY2(store, qPrintable(error));
    QCOMPARE(read.keys(), QList<quint32>({1, 2}));
    // The event text itself survives, not only its cookie.
    QCOMPARE(read.value(1).event.attributes().value(QStringLiteral("TITLE")), QStringLiteral("Old"));
    QVERIFY(read.value(1).ring == RingRecord());
    QVERIFY(read.value(2).ring == events.value(2).ring);
}

// Each row damages a valid version-3 store in one way and gives the text its one note must
// contain.
void TestRingStore::damagedRingStateSetAside_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QString>("reason");

    QTest::addRow("a state of no name") << QByteArray("UPDATE events SET ring = '{\"state\":\"asleep\"}'")
                                        << QStringLiteral("event 1 is malformed: its ring state names no state");
    QTest::addRow("not JSON") << QByteArray("UPDATE events SET ring = 'snoozed'")
                              << QStringLiteral("event 1 is malformed: its ring state is not a JSON object");
    // A version above 3 is refused rather than read.
    QTest::addRow("a later version") << QByteArray("PRAGMA user_version = 4")
                                     << QStringLiteral("a database of an unknown version (4)");
}

void TestRingStore::damagedRingStateSetAside()
{
    QFETCH(QByteArray, sql);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.db"));
    EventMap events;
    quint32 next = 0;
    QString error;
    {
        std::unique_ptr<EventStore> store = EventStore::open(path, &events, &next, &error);
        QVERIFY2(store, qPrintable(error));
        events.insert(1, alarm(QStringLiteral("Work"), RingState::Missed, 1772602200));
        // Writes a good store first, with one event and next cookie 2, so the only fault is the
        // one each row adds.
        QVERIFY2(store->persist(events, {1}, 2, &error), qPrintable(error));
    }
    // The damage is applied after the store has closed.
    QVERIFY(exec(path, sql.constData()));
    // The hash is taken after the damage and before the open, which pins the exact bytes that open
    // finds.
    const QByteArray before = digest(path);
    QVERIFY(!before.isEmpty());
    // Open still returns a store, but with no events; setAside() gives the path of the file it
    // found.
    std::unique_ptr<EventStore> store = EventStore::open(path, &events, &next, &error);
    QVERIFY2(store, qPrintable(error));
    QVERIFY(events.isEmpty());
    // Set aside as it was, for whoever rescues it, and said.
    QVERIFY(!store->setAside().isEmpty());
    QCOMPARE(digest(store->setAside()), before);
    // There is exactly one note, and it holds the row's reason.
    QCOMPARE(store->notes().size(), 1);
    QVERIFY2(store->notes().first().contains(reason), qPrintable(store->notes().first()));
}

QTEST_GUILESS_MAIN(TestRingStore)
#include "tst_kalendringstore.moc"
