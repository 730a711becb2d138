// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "eventstore.h"

#include "statefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <sqlite3.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Dravo {
namespace Kalend {

namespace {

// Marks the file as ours in the database header ("kald").
const int storeApplicationId = 0x6b616c64;
// 2: each event's ring state ("ring"); 1 lacked it.
const int schemaVersion = 2;
const int firstSchemaVersion = 1;
const char importSuffix[] = ".db";

const char schemaStatements[] =
    "CREATE TABLE IF NOT EXISTS events ("
    " cookie INTEGER PRIMARY KEY,"
    " state TEXT NOT NULL,"
    " ticker_rung INTEGER NOT NULL,"
    " event TEXT NOT NULL,"
    " ring TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "PRAGMA application_id = 1801546852;"
    "PRAGMA user_version = 2;";
// From the first version: the rows keep their events and ring nothing yet.
const char migrationStatements[] =
    "ALTER TABLE events ADD COLUMN ring TEXT NOT NULL DEFAULT '';"
    "PRAGMA user_version = 2;";
static_assert(storeApplicationId == 1801546852, "the schema names the same application id");

bool hasSqliteHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray header("SQLite format 3", 16); // with its final NUL
    return file.read(16) == header;
}

bool isPrimary(int code, int primary)
{
    return (code & 0xff) == primary;
}

void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

} // namespace

EventStore::EventStore(const QString &path)
    : m_path(path)
{
}

EventStore::~EventStore()
{
    disconnect(true);
}

std::unique_ptr<EventStore> EventStore::open(const QString &path, EventMap *events, quint32 *nextCookie,
                                             QString *error)
{
    events->clear();
    *nextCookie = 1;
    const QString notRegular = StateFile::notRegularFile(path);
    if (!notRegular.isEmpty()) {
        *error = notRegular;
        return nullptr;
    }
    const QString imported = path + QLatin1String(importSuffix);
    if (!QFileInfo::exists(path)) {
        // A JSON file imported earlier and then moved away: its events live on
        // in the database beside it.
        if (QFileInfo::exists(imported))
            return openImported(imported, events, nextCookie, error);
        // Created at the first change, so that a daemon that only starts
        // leaves nothing behind.
        return std::unique_ptr<EventStore>(new EventStore(path));
    }
    if (hasSqliteHeader(path))
        return openDatabase(path, events, nextCookie, error);

    // Anything else must be a JSON state file of an earlier version.
    if (!QFileInfo::exists(imported)) {
        if (!import(path, imported, events, nextCookie, error))
            return nullptr;
        std::unique_ptr<EventStore> store = openImported(imported, events, nextCookie, error);
        if (store) {
            store->m_importedFrom = path;
            store->m_importedCount = events->size();
        }
        return store;
    }
    return openImported(imported, events, nextCookie, error);
}

std::unique_ptr<EventStore> EventStore::openImported(const QString &path, EventMap *events, quint32 *nextCookie,
                                                     QString *error)
{
    QString reason;
    std::unique_ptr<EventStore> store = openDatabase(path, events, nextCookie, &reason);
    if (!store)
        *error = QStringLiteral("its database \"%1\": %2").arg(path, reason);
    return store;
}

bool EventStore::import(const QString &jsonPath, const QString &databasePath, EventMap *events,
                        quint32 *nextCookie, QString *error)
{
    QString reason;
    if (!StateFile(jsonPath).load(events, nextCookie, &reason)) {
        *error = reason;
        return false;
    }
    // Built under another name and renamed into place, so that a crash
    // leaves either no database (and the import runs again) or a whole one.
    const QString building = databasePath + QLatin1String(".import");
    removeDatabaseFiles(building);
    {
        EventStore store(building);
        if (!store.connect(true, &reason)
            || !store.persist(*events, events->keys(), *nextCookie, &reason)) {
            *error = QStringLiteral("cannot import it into \"%1\": %2").arg(databasePath, reason);
            store.disconnect(false);
            removeDatabaseFiles(building);
            return false;
        }
        // Closing checkpoints the log into the file and removes it.
        store.disconnect(true);
    }
    if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(databasePath).constData()) != 0) {
        *error = QStringLiteral("cannot import it into \"%1\": %2").arg(databasePath, qt_error_string(errno));
        removeDatabaseFiles(building);
        return false;
    }
    syncFolder(QFileInfo(databasePath).absolutePath());
    return true;
}

std::unique_ptr<EventStore> EventStore::openDatabase(const QString &path, EventMap *events, quint32 *nextCookie,
                                                     QString *error)
{
    const QString notRegular = StateFile::notRegularFile(path);
    if (!notRegular.isEmpty()) {
        *error = notRegular;
        return nullptr;
    }
    std::unique_ptr<EventStore> store(new EventStore(path));
    const QString log = path + QLatin1String("-wal");
    const QString index = path + QLatin1String("-shm");
    const bool hadLog = QFileInfo::exists(log);
    const bool hadIndex = QFileInfo::exists(index);
    QString reason;
    if (!store->connect(false, &reason) || !store->readAll(events, nextCookie, &reason)) {
        // Whatever the file holds stays as it is: no checkpoint on close, and
        // the empty log and index that opening made go again.
        store->disconnect(false);
        if (!hadLog && QFileInfo(log).size() == 0 && QFile::remove(log) && !hadIndex)
            QFile::remove(index);
        *error = reason;
        events->clear();
        *nextCookie = 1;
        return nullptr;
    }
    return store;
}

bool EventStore::connect(bool create, QString *error)
{
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &m_db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(m_db, 1);
        // An unusable file must not be changed by closing it.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A short wait covers a reader such as the sqlite3 tool.
        sqlite3_busy_timeout(m_db, 2000);
        rc = exec("PRAGMA synchronous = FULL");
    }
    // After the start a change touches a handful of pages, which the
    // system's file cache holds anyway; the default cache of 2 MB would
    // only grow with the store and stay resident.
    if (rc == SQLITE_OK)
        rc = exec("PRAGMA cache_size = -256");
    if (rc == SQLITE_OK) {
        // Only switch to WAL when the file is not in WAL mode already: on an
        // existing file this is a read, so a refused file stays untouched.
        sqlite3_stmt *mode = nullptr;
        rc = prepare(&mode, "PRAGMA journal_mode");
        QByteArray current;
        if (rc == SQLITE_OK && (rc = sqlite3_step(mode)) == SQLITE_ROW) {
            current = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(mode, 0)));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(mode);
        if (rc == SQLITE_OK && current != "wal") {
            if (!create) {
                // Ours are always in WAL mode; switching would write to a file
                // that is perhaps not ours. readAll() names what is wrong.
            } else {
                rc = exec("PRAGMA journal_mode = WAL");
            }
        }
    }
    if (rc != SQLITE_OK) {
        *error = reason(rc);
        // A file that cannot be created shows as missing; the folder tells why.
        const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
        if (create && isPrimary(rc, SQLITE_CANTOPEN) && !QFileInfo::exists(m_path)
            && ::access(folder.constData(), W_OK) != 0)
            *error = qt_error_string(errno);
        disconnect(false);
        return false;
    }
    struct stat st;
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0) {
        *error = qt_error_string(errno);
        disconnect(false);
        return false;
    }
    m_device = quint64(st.st_dev);
    m_inode = quint64(st.st_ino);
    return true;
}

bool EventStore::stillInPlace(QString *error) const
{
    struct stat st;
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0) {
        *error = QStringLiteral("the database file has gone (%1); was it moved or deleted?").arg(qt_error_string(errno));
        return false;
    }
    if (quint64(st.st_dev) != m_device || quint64(st.st_ino) != m_inode) {
        *error = QStringLiteral("the database file was replaced by another one");
        return false;
    }
    return true;
}

void EventStore::disconnect(bool checkpoint)
{
    for (sqlite3_stmt **statement : {&m_put, &m_remove, &m_setNext, &m_setCounter}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (!m_db)
        return;
    if (checkpoint)
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

int EventStore::exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

int EventStore::prepare(sqlite3_stmt **statement, const char *sql)
{
    if (*statement)
        return SQLITE_OK;
    return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
}

bool EventStore::readAll(EventMap *events, quint32 *nextCookie, QString *error)
{
    struct Finalizer
    {
        sqlite3_stmt *statement = nullptr;
        ~Finalizer() { sqlite3_finalize(statement); }
    };
    auto scalar = [this](const char *sql, qint64 *value) {
        Finalizer query;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &query.statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(query.statement);
            if (rc == SQLITE_ROW) {
                *value = sqlite3_column_int64(query.statement, 0);
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_NOTFOUND;
            }
        }
        return rc;
    };

    auto refuse = [error](const QString &why) {
        *error = why;
        return false;
    };

    qint64 applicationId = 0;
    qint64 version = 0;
    qint64 tables = 0;
    int rc = scalar("PRAGMA application_id", &applicationId);
    if (rc == SQLITE_OK)
        rc = scalar("PRAGMA user_version", &version);
    if (rc == SQLITE_OK)
        rc = scalar("SELECT count(*) FROM sqlite_master", &tables);
    if (rc != SQLITE_OK) {
        *error = QStringLiteral("not a usable database: ") + reason(rc);
        return false;
    }
    if (applicationId == 0 && version == 0 && tables == 0) {
        // Left by a crash while it was being created: nothing was confirmed.
        m_hasSchema = false;
        return true;
    }
    if (applicationId != storeApplicationId)
        return refuse(QStringLiteral("a database of another application"));
    if (version != schemaVersion && version != firstSchemaVersion)
        return refuse(QStringLiteral("a database of an unknown version (%1)").arg(version));
    const bool hasRing = version == schemaVersion;

    // The whole file is checked once at start, so that damage shows now and
    // not at a later change.
    {
        Finalizer check;
        rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &check.statement, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(check.statement)) == SQLITE_ROW) {
            const QString verdict = columnText(check.statement, 0);
            if (verdict != QLatin1String("ok"))
                return refuse(QStringLiteral("the database is damaged: ") + verdict);
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK)
            return refuse(reason(rc));
    }

    qint64 next = 0;
    rc = scalar("SELECT value FROM counters WHERE name = 'next_cookie'", &next);
    if (rc != SQLITE_OK)
        return refuse(QStringLiteral("the next cookie cannot be read: ") + reason(rc));
    if (next < 1 || next > qint64(maxCookie) + 1)
        return refuse(QStringLiteral("the next cookie is not a number from 1 to %1").arg(qint64(maxCookie) + 1));

    Counters counters;
    {
        Finalizer named;
        rc = sqlite3_prepare_v2(m_db, "SELECT name, value FROM counters WHERE name != 'next_cookie'", -1,
                                &named.statement, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(named.statement)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            counters.insert(columnText(named.statement, 0).toUtf8(), sqlite3_column_int64(named.statement, 1));
        }
        if (rc != SQLITE_DONE)
            return refuse(QStringLiteral("the counters cannot be read: ") + reason(rc));
    }

    EventMap loaded;
    Finalizer rows;
    rc = sqlite3_prepare_v2(m_db,
                            hasRing ? "SELECT cookie, state, ticker_rung, event, ring FROM events ORDER BY cookie"
                                    : "SELECT cookie, state, ticker_rung, event FROM events ORDER BY cookie",
                            -1, &rows.statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows.statement)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const qint64 cookie = sqlite3_column_int64(rows.statement, 0);
        const QString where = QStringLiteral("event %1").arg(cookie);
        if (cookie < 1 || cookie >= next)
            return refuse(where + QStringLiteral(" has a cookie out of range"));
        StoredEvent stored;
        if (!stateFromName(columnText(rows.statement, 1), &stored.state))
            return refuse(where + QStringLiteral(" has an unknown state"));
        const qint64 rung = sqlite3_column_int64(rows.statement, 2);
        if (sqlite3_column_type(rows.statement, 2) != SQLITE_INTEGER || (rung != 0 && rung != 1))
            return refuse(where + QStringLiteral(" has no valid \"ticker_rung\""));
        stored.tickerRung = rung == 1;
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(columnText(rows.statement, 3).toUtf8(), &parseError);
        QString why;
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()
            || !StateFile::eventFromJson(QJsonValue(doc.object()), &stored.event, &why))
            return refuse(where + QStringLiteral(" is malformed: ") + (why.isEmpty() ? parseError.errorString() : why));
        if (hasRing) {
            const auto *ring = reinterpret_cast<const char *>(sqlite3_column_text(rows.statement, 4));
            if (!RingRecord::fromStored(QByteArray(ring, sqlite3_column_bytes(rows.statement, 4)), &stored.ring, &why))
                return refuse(where + QStringLiteral(" is malformed: ") + why);
        }
        loaded.insert(quint32(cookie), stored);
    }
    if (rc != SQLITE_DONE)
        return refuse(QStringLiteral("the events cannot be read: ") + reason(rc));
    m_hasSchema = true;
    m_needsMigration = !hasRing;
    m_counters = counters;
    *events = loaded;
    *nextCookie = quint32(next);
    return true;
}

bool EventStore::persist(const EventMap &events, const QList<quint32> &touchedCookies, quint32 nextCookie,
                         QString *error, const Counters &counters)
{
    if (m_db ? !stillInPlace(error) : !connect(true, error))
        return false;
    int rc = writeChange(events, touchedCookies, nextCookie, counters);
    if (rc != SQLITE_OK && (isPrimary(rc, SQLITE_FULL) || isPrimary(rc, SQLITE_IOERR))) {
        // The log only grows until a checkpoint; after one the next
        // transaction writes over it from the start. Once more, then give up.
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        rc = writeChange(events, touchedCookies, nextCookie, counters);
    }
    if (rc != SQLITE_OK) {
        *error = reason(rc);
        return false;
    }
    return true;
}

int EventStore::writeChange(const EventMap &events, const QList<quint32> &touchedCookies, quint32 nextCookie,
                            const Counters &counters)
{
    // A file left empty by a crash while it was created may lack WAL mode.
    if (!m_hasSchema) {
        const int rc = exec("PRAGMA journal_mode = WAL");
        if (rc != SQLITE_OK)
            return rc;
    }
    int rc = exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return rc;
    if (!m_hasSchema)
        rc = exec(schemaStatements);
    else if (m_needsMigration)
        rc = exec(migrationStatements);
    if (rc == SQLITE_OK)
        rc = prepare(&m_put, "INSERT OR REPLACE INTO events (cookie, state, ticker_rung, event, ring) "
                             "VALUES (?, ?, ?, ?, ?)");
    if (rc == SQLITE_OK)
        rc = prepare(&m_remove, "DELETE FROM events WHERE cookie = ?");
    if (rc == SQLITE_OK)
        rc = prepare(&m_setNext, "INSERT OR REPLACE INTO counters (name, value) VALUES ('next_cookie', ?)");
    if (rc == SQLITE_OK)
        rc = prepare(&m_setCounter, "INSERT OR REPLACE INTO counters (name, value) VALUES (?, ?)");
    for (int i = 0; rc == SQLITE_OK && i < touchedCookies.size(); ++i) {
        const quint32 cookie = touchedCookies.at(i);
        const auto it = events.constFind(cookie);
        sqlite3_stmt *statement = it == events.cend() ? m_remove : m_put;
        sqlite3_bind_int64(statement, 1, qint64(cookie));
        if (it != events.cend()) {
            const QByteArray state = stateName(it->state).toUtf8();
            const QByteArray event = QJsonDocument(StateFile::eventToJson(it->event).toObject()).toJson(QJsonDocument::Compact);
            sqlite3_bind_text(statement, 2, state.constData(), state.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int(statement, 3, it->tickerRung ? 1 : 0);
            sqlite3_bind_text(statement, 4, event.constData(), event.size(), SQLITE_TRANSIENT);
            const QByteArray ring = it->ring.toStored();
            sqlite3_bind_text(statement, 5, ring.constData(), ring.size(), SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(m_setNext, 1, qint64(nextCookie));
        rc = sqlite3_step(m_setNext);
        sqlite3_reset(m_setNext);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    for (auto it = counters.cbegin(); rc == SQLITE_OK && it != counters.cend(); ++it) {
        sqlite3_bind_text(m_setCounter, 1, it.key().constData(), it.key().size(), SQLITE_TRANSIENT);
        sqlite3_bind_int64(m_setCounter, 2, it.value());
        rc = sqlite3_step(m_setCounter);
        sqlite3_reset(m_setCounter);
        sqlite3_clear_bindings(m_setCounter);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    // With synchronous = FULL the commit returns once the log is on disk.
    if (rc == SQLITE_OK)
        rc = exec("COMMIT");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(m_db))
            exec("ROLLBACK");
        // A failed statement may keep its table locked until it is reset.
        for (sqlite3_stmt *statement : {m_put, m_remove, m_setNext, m_setCounter}) {
            if (statement)
                sqlite3_reset(statement);
        }
        return rc;
    }
    m_hasSchema = true;
    m_needsMigration = false;
    for (auto it = counters.cbegin(); it != counters.cend(); ++it)
        m_counters.insert(it.key(), it.value());
    return SQLITE_OK;
}

QString EventStore::reason(int code) const
{
    if (isPrimary(code, SQLITE_FULL)) {
        // SQLite reports a short write as a full disk without an errno: a
        // file-size limit that the file has reached is told apart.
        struct rlimit limit;
        if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            const qint64 largest = qMax(QFileInfo(m_path).size(), QFileInfo(m_path + QLatin1String("-wal")).size());
            if (largest + 2 * 65536 >= qint64(limit.rlim_cur))
                return qt_error_string(EFBIG);
        }
        return qt_error_string(ENOSPC);
    }
    // The system's own words name the cause best ("No space left on
    // device", "Read-only file system", "File too large"); SQLite keeps the
    // errno only for these two kinds of failure.
    if (m_db && (isPrimary(code, SQLITE_IOERR) || isPrimary(code, SQLITE_CANTOPEN))) {
        const int systemError = sqlite3_system_errno(m_db);
        if (systemError != 0)
            return qt_error_string(systemError);
    }
    const QString message = QString::fromUtf8(m_db && sqlite3_extended_errcode(m_db) == code ? sqlite3_errmsg(m_db)
                                                                                             : sqlite3_errstr(code));
    if (isPrimary(code, SQLITE_CORRUPT) || isPrimary(code, SQLITE_NOTADB))
        return QStringLiteral("the database is damaged (%1)").arg(message);
    return message;
}

} // namespace Kalend
} // namespace Dravo
