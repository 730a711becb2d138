// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "eventstore.h"

#include "statefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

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
// 3: each event keeps the user who stored it ("owner", null when not
// known), so that the cap on events per user holds across restarts.
const int schemaVersion = 3;
const int oldestSchemaVersion = 1;
const char importSuffix[] = ".db";
const char setAsideInfix[] = ".set-aside-";
// The side files SQLite keeps next to the database.
const char *const sideSuffixes[] = {"-wal", "-shm", "-journal"};
// The store holds alarm titles: its owner's alone.
const mode_t fileMode = 0600;
// What problems a start names, the rest only counted.
const int problemsNamed = 3;

const char schemaStatements[] =
    "CREATE TABLE IF NOT EXISTS events ("
    " cookie INTEGER PRIMARY KEY,"
    " state TEXT NOT NULL,"
    " ticker_rung INTEGER NOT NULL,"
    " event TEXT NOT NULL,"
    " ring TEXT NOT NULL DEFAULT '',"
    " owner INTEGER);"
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "PRAGMA application_id = 1801546852;"
    "PRAGMA user_version = 3;";
// What brings a store of an older version up to each later one; run by the
// first change, in its transaction, so that a store that is only read
// stays as it was.
struct Upgrade
{
    int toVersion;
    const char *statements;
};
const Upgrade upgrades[] = {
    // The rows keep their events and ring nothing yet.
    {2, "ALTER TABLE events ADD COLUMN ring TEXT NOT NULL DEFAULT '';"},
    {3, "ALTER TABLE events ADD COLUMN owner INTEGER;"},
};
const char setVersionStatement[] = "PRAGMA user_version = 3;";
static_assert(storeApplicationId == 1801546852, "the schema names the same application id");
static_assert(schemaVersion == 3, "the schema, its upgrades and the version set name the same version");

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

// Failures of the system rather than of what the file holds: the file is
// not damaged, so it is not set aside.
bool isSystemFailure(int code)
{
    for (int primary : {SQLITE_CANTOPEN, SQLITE_IOERR, SQLITE_BUSY, SQLITE_LOCKED, SQLITE_NOMEM, SQLITE_PERM,
                        SQLITE_AUTH, SQLITE_FULL})
        if (isPrimary(code, primary))
            return true;
    return false;
}

void removeDatabaseFiles(const QString &path)
{
    QFile::remove(path);
    for (const char *suffix : sideSuffixes)
        QFile::remove(path + QLatin1String(suffix));
}

// Stores made before they were private are made so when opened for writing.
void makePrivate(const QString &path)
{
    for (const QString &file : {path, path + QLatin1String("-wal"), path + QLatin1String("-shm")}) {
        struct stat st;
        const QByteArray name = QFile::encodeName(file);
        if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != fileMode)
            (void)::chmod(name.constData(), fileMode);
    }
}

// Not SQLite, but perhaps an earlier version's JSON file: its first byte
// that is not white space opens an object or a list.
bool looksLikeJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (char c : file.read(4096)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        return c == '{' || c == '[';
    }
    return false;
}

QString namedProblems(const QStringList &problems)
{
    QStringList named = problems.mid(0, problemsNamed);
    if (problems.size() > problemsNamed)
        named.append(QStringLiteral("%1 more").arg(problems.size() - problemsNamed));
    return named.join(QLatin1String("; "));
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
        std::unique_ptr<EventStore> store(new EventStore(path));
        const QString why = store->notWritable();
        if (!why.isEmpty())
            store->m_notes.append(QStringLiteral("The store \"%1\" cannot be created: %2. Changes are refused until "
                                                 "it can be.").arg(path, why));
        return store;
    }
    // An empty file (a full disk at the very first change leaves one) is an
    // empty store, which SQLite fills in at the first change.
    if (QFileInfo(path).size() == 0 || hasSqliteHeader(path))
        return openDatabase(path, events, nextCookie, error);
    if (!looksLikeJson(path))
        return openForeign(path, QStringLiteral("it is neither a database of kalendd nor a JSON state file of an "
                                                "earlier version"),
                           events, nextCookie);

    // A JSON state file of an earlier version.
    if (!QFileInfo::exists(imported)) {
        QString reason;
        if (!import(path, imported, events, nextCookie, &reason)) {
            // The JSON file is never written, so it stays as it was to be
            // repaired; it is tried again at each start until a change makes
            // the database.
            events->clear();
            *nextCookie = 1;
            std::unique_ptr<EventStore> store(new EventStore(imported));
            store->m_notes.append(QStringLiteral("The JSON state file \"%1\" of an earlier version cannot be imported "
                                                 "(%2); it is left as it was, and the daemon starts without its "
                                                 "events.").arg(path, reason));
            return store;
        }
        std::unique_ptr<EventStore> store = openImported(imported, events, nextCookie, error);
        if (store) {
            store->m_importedFrom = path;
            store->m_importedCount = events->size();
        }
        return store;
    }
    return openImported(imported, events, nextCookie, error);
}

std::unique_ptr<EventStore> EventStore::openForeign(const QString &path, const QString &why, EventMap *events,
                                                    quint32 *nextCookie)
{
    events->clear();
    *nextCookie = 1;
    std::unique_ptr<EventStore> store(new EventStore(path));
    QString reason;
    const QString aside = store->moveAside(&reason);
    if (aside.isEmpty()) {
        store->m_refuse = QStringLiteral("the store holds what this daemon cannot take (%1) and cannot be set "
                                         "aside (%2); move it away to make changes").arg(why, reason);
        store->m_notes.append(QStringLiteral("The store \"%1\" holds what this daemon cannot take (%2) and cannot "
                                             "be set aside: %3. No alarm could be read from it; changes are refused "
                                             "until it is moved away.").arg(path, why, reason));
    } else {
        store->m_notes.append(QStringLiteral("The store \"%1\" held what this daemon cannot take (%2); it was set "
                                             "aside, unchanged, as \"%3\". No alarm could be read from it; the "
                                             "daemon starts with an empty store.").arg(path, why, aside));
    }
    return store;
}

QString EventStore::moveAside(QString *error)
{
    // The date says when, and a count keeps two set aside in one second apart.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QLatin1String(setAsideInfix) + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = m_path + QLatin1String(setAsideInfix) + stamp + QLatin1Char('-') + QString::number(n);
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(aside).constData()) != 0) {
        *error = qt_error_string(errno);
        return QString();
    }
    (void)::chmod(QFile::encodeName(aside).constData(), fileMode);
    // The log goes along under the matching name, so that the copy opens
    // with everything it held.
    for (const char *suffix : sideSuffixes) {
        const QByteArray from = QFile::encodeName(m_path + QLatin1String(suffix));
        const QByteArray to = QFile::encodeName(aside + QLatin1String(suffix));
        if (::rename(from.constData(), to.constData()) == 0)
            (void)::chmod(to.constData(), fileMode);
    }
    syncFolder(QFileInfo(m_path).absolutePath());
    m_setAside = aside;
    m_device = 0;
    m_inode = 0;
    m_hasSchema = false;
    m_version = 0;
    return aside;
}

void EventStore::rebuild(const EventMap &events, quint32 nextCookie)
{
    if (events.isEmpty())
        return; // created at the first change like any new store
    QString reason;
    if (!persist(events, events.keys(), nextCookie, &reason, m_counters))
        m_notes.append(QStringLiteral("The events read from it cannot be written to a fresh store yet (%1); they "
                                      "are served and written with the next change.").arg(reason));
}

QString EventStore::notWritable() const
{
    const QByteArray file = QFile::encodeName(m_path);
    struct stat st;
    if (::stat(file.constData(), &st) == 0 && ::access(file.constData(), W_OK) != 0)
        return QStringLiteral("the file cannot be written (%1)").arg(qt_error_string(errno));
    // The log and its index are made in the folder.
    QString folder = QFileInfo(m_path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) == 0)
        return QString();
    if (errno != ENOENT)
        return QStringLiteral("its folder cannot be written (%1)").arg(qt_error_string(errno));
    // A folder that is not there is made at the first change, when the
    // nearest one that is takes it.
    while (!QFileInfo::exists(folder) && folder != QFileInfo(folder).absolutePath())
        folder = QFileInfo(folder).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("its folder cannot be made (%1)").arg(qt_error_string(errno));
    return QString();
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
        if (!store.connect(Access::Create, &reason)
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
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0) {
        *error = QStringLiteral("it cannot be read (%1); give its owner the right to read and write it (chmod u+rw)")
                     .arg(qt_error_string(errno));
        return nullptr;
    }
    std::unique_ptr<EventStore> store(new EventStore(path));
    const QString log = path + QLatin1String("-wal");
    const QString index = path + QLatin1String("-shm");
    const bool hadLog = QFileInfo::exists(log);
    const bool hadIndex = QFileInfo::exists(index);
    // Whatever the file holds stays as it is: no checkpoint on close, and
    // the empty log and index that opening made go again.
    auto leaveAsItWas = [&store, &log, &index, hadLog, hadIndex] {
        store->disconnect(false);
        if (!hadLog && QFileInfo(log).size() == 0 && QFile::remove(log) && !hadIndex)
            QFile::remove(index);
    };
    const QString notWritable = store->notWritable();
    EventMap read;
    quint32 next = 1;
    QStringList problems;
    QString reason;
    if (!store->connect(notWritable.isEmpty() ? Access::Existing : Access::ReadOnly, &reason)) {
        if (isSystemFailure(store->m_lastCode)) {
            leaveAsItWas();
            *error = reason;
            return nullptr;
        }
        problems.append(reason);
    } else if (!store->readAll(&read, &next, &problems, &reason)) {
        if (isSystemFailure(store->m_lastCode)) {
            leaveAsItWas();
            *error = reason;
            return nullptr;
        }
        problems.append(reason);
    }
    if (problems.isEmpty()) {
        if (!notWritable.isEmpty()) {
            // Read; each change tries to write again and says why it cannot.
            leaveAsItWas();
            store->m_notes.append(QStringLiteral("The store \"%1\" cannot be written: %2. Its alarms ring, but "
                                                 "changes are refused until it can be written.")
                                      .arg(path, notWritable));
        }
        *events = read;
        *nextCookie = next;
        return store;
    }

    leaveAsItWas();
    const QString why = namedProblems(problems);
    QString moveError;
    const QString aside = notWritable.isEmpty() ? store->moveAside(&moveError) : QString();
    if (aside.isEmpty()) {
        const QString cause = notWritable.isEmpty() ? moveError : notWritable;
        store->m_refuse = QStringLiteral("the store holds what this daemon cannot take (%1) and cannot be set aside "
                                         "(%2); move it away to make changes").arg(why, cause);
        store->m_notes.append(QStringLiteral("The store \"%1\" holds what this daemon cannot take (%2) and cannot be "
                                             "set aside: %3. The %4 alarms that could be read are served; changes are "
                                             "refused until it is moved away.")
                                  .arg(path, why, cause).arg(read.size()));
    } else {
        store->m_notes.append(QStringLiteral("The store \"%1\" held what this daemon cannot take (%2); it was set "
                                             "aside, unchanged, as \"%3\". The %4 events that could be read from it "
                                             "are served from a fresh store.")
                                  .arg(path, why, aside).arg(read.size()));
        store->rebuild(read, next);
    }
    *events = read;
    *nextCookie = next;
    return store;
}

bool EventStore::connect(Access access, QString *error)
{
    const bool create = access == Access::Create;
    const QByteArray file = QFile::encodeName(m_path);
    m_lastCode = SQLITE_OK;
    if (create) {
        // SQLite makes its log and index with the mode of the database: made
        // here first, all three are the owner's alone.
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, fileMode);
        if (fd >= 0)
            ::close(fd);
        else if (errno != EEXIST) {
            *error = qt_error_string(errno);
            m_lastCode = SQLITE_CANTOPEN;
            return false;
        }
    }
    if (access != Access::ReadOnly)
        makePrivate(m_path);
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    flags |= access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(file.constData(), &m_db, flags, nullptr);
    if (rc == SQLITE_OK && access == Access::ReadOnly) {
        // A database in WAL mode needs its index, which a read-only folder
        // cannot take: read it as it lies on disk then (its log, if any, was
        // folded in when it was closed).
        sqlite3_stmt *probe = nullptr;
        const int probed = sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
        const int stepped = probed == SQLITE_OK ? sqlite3_step(probe) : probed;
        sqlite3_finalize(probe);
        if (stepped != SQLITE_ROW && !QFileInfo::exists(m_path + QLatin1String("-wal"))) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            const QByteArray uri = QUrl::fromLocalFile(m_path).toEncoded() + "?immutable=1";
            rc = sqlite3_open_v2(uri.constData(), &m_db, flags | SQLITE_OPEN_URI, nullptr);
        }
    }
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
            if (!create || access == Access::ReadOnly) {
                // Ours are always in WAL mode; switching would write to a file
                // that is perhaps not ours. readAll() names what is wrong.
            } else {
                rc = exec("PRAGMA journal_mode = WAL");
            }
        }
    }
    if (rc != SQLITE_OK) {
        m_lastCode = rc;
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
    if (::stat(file.constData(), &st) != 0) {
        *error = qt_error_string(errno);
        m_lastCode = SQLITE_CANTOPEN;
        disconnect(false);
        return false;
    }
    // The file read at start must be the one written later.
    if (m_inode != 0 && (quint64(st.st_dev) != m_device || quint64(st.st_ino) != m_inode)) {
        *error = QStringLiteral("the database file was replaced by another one");
        m_lastCode = SQLITE_CANTOPEN;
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

bool EventStore::readAll(EventMap *events, quint32 *nextCookie, QStringList *problems, QString *error)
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
        m_lastCode = rc;
        return refuse(QStringLiteral("not a usable database: ") + reason(rc));
    }
    if (applicationId == 0 && version == 0 && tables == 0) {
        // Left by a crash while it was being created: nothing was confirmed.
        m_hasSchema = false;
        m_version = 0;
        return true;
    }
    if (applicationId != storeApplicationId)
        return refuse(QStringLiteral("a database of another application"));
    if (version < oldestSchemaVersion || version > schemaVersion)
        return refuse(QStringLiteral("a database of an unknown version (%1)").arg(version));

    // The whole file is checked once at start, so that damage shows now and
    // not at a later change; what can still be read is read all the same.
    {
        Finalizer check;
        rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &check.statement, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(check.statement)) == SQLITE_ROW) {
            const QString verdict = columnText(check.statement, 0);
            if (verdict != QLatin1String("ok"))
                problems->append(QStringLiteral("the database is damaged: ") + verdict);
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            if (isSystemFailure(rc)) {
                m_lastCode = rc;
                return refuse(reason(rc));
            }
            problems->append(reason(rc));
        }
    }

    qint64 next = 0;
    rc = scalar("SELECT value FROM counters WHERE name = 'next_cookie'", &next);
    if (rc != SQLITE_OK) {
        problems->append(QStringLiteral("the next cookie cannot be read: ") + reason(rc));
        next = 0;
    } else if (next < 1 || next > qint64(maxCookie) + 1) {
        problems->append(QStringLiteral("the next cookie is not a number from 1 to %1").arg(qint64(maxCookie) + 1));
        next = 0;
    }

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
            problems->append(QStringLiteral("the counters cannot be read: ") + reason(rc));
    }

    EventMap loaded;
    qint64 highest = 0;
    Finalizer rows;
    const char *select = version >= 3
        ? "SELECT cookie, state, ticker_rung, event, ring, owner FROM events ORDER BY cookie"
        : version >= 2 ? "SELECT cookie, state, ticker_rung, event, ring, NULL FROM events ORDER BY cookie"
                       : "SELECT cookie, state, ticker_rung, event, '', NULL FROM events ORDER BY cookie";
    rc = sqlite3_prepare_v2(m_db, select, -1, &rows.statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows.statement)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const qint64 cookie = sqlite3_column_int64(rows.statement, 0);
        const QString where = QStringLiteral("event %1").arg(cookie);
        if (cookie < 1 || cookie > qint64(maxCookie)) {
            problems->append(where + QStringLiteral(" has a cookie out of range"));
            continue;
        }
        StoredEvent stored;
        if (!stateFromName(columnText(rows.statement, 1), &stored.state)) {
            problems->append(where + QStringLiteral(" has an unknown state"));
            continue;
        }
        const qint64 rung = sqlite3_column_int64(rows.statement, 2);
        if (sqlite3_column_type(rows.statement, 2) != SQLITE_INTEGER || (rung != 0 && rung != 1)) {
            problems->append(where + QStringLiteral(" has no valid \"ticker_rung\""));
            continue;
        }
        stored.tickerRung = rung == 1;
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(columnText(rows.statement, 3).toUtf8(), &parseError);
        QString why;
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()
            || !StateFile::eventFromJson(QJsonValue(doc.object()), &stored.event, &why)) {
            problems->append(where + QStringLiteral(" is malformed: ")
                             + (why.isEmpty() ? parseError.errorString() : why));
            continue;
        }
        const auto *ring = reinterpret_cast<const char *>(sqlite3_column_text(rows.statement, 4));
        if (!RingRecord::fromStored(QByteArray(ring, sqlite3_column_bytes(rows.statement, 4)), &stored.ring, &why)) {
            problems->append(where + QStringLiteral(" is malformed: ") + why);
            continue;
        }
        if (sqlite3_column_type(rows.statement, 5) == SQLITE_INTEGER) {
            const qint64 owner = sqlite3_column_int64(rows.statement, 5);
            if (owner >= 0 && owner < qint64(StoredEvent::noOwner))
                stored.owner = uint(owner);
        }
        loaded.insert(quint32(cookie), stored);
        highest = cookie;
    }
    if (rc != SQLITE_DONE) {
        if (isSystemFailure(rc) && !isPrimary(rc, SQLITE_IOERR)) {
            m_lastCode = rc;
            return refuse(QStringLiteral("the events cannot be read: ") + reason(rc));
        }
        problems->append(loaded.isEmpty() ? QStringLiteral("the events cannot be read: ") + reason(rc)
                                          : QStringLiteral("the events after event %1 cannot be read: %2")
                                                .arg(highest)
                                                .arg(reason(rc)));
    }
    // A cookie handed out must never be handed out again.
    if (highest >= next) {
        if (next != 0)
            problems->append(QStringLiteral("event %1 has a cookie out of range").arg(highest));
        next = qMin(highest + 1, qint64(maxCookie) + 1);
    }
    m_hasSchema = true;
    m_version = int(version);
    m_counters = counters;
    *events = loaded;
    *nextCookie = quint32(next);
    return true;
}

bool EventStore::persist(const EventMap &events, const QList<quint32> &touchedCookies, quint32 nextCookie,
                         QString *error, const Counters &counters)
{
    if (!m_refuse.isEmpty()) {
        *error = m_refuse;
        return false;
    }
    if (!m_db) {
        // Read-only at start, or not made yet: each change tries again, so
        // that a store that became writable takes changes at once.
        const QString why = notWritable();
        if (!why.isEmpty()) {
            *error = QStringLiteral("the store cannot be written: %1; its alarms still ring, changes wait until it can "
                                    "be written").arg(why);
            return false;
        }
        const QString folder = QFileInfo(m_path).absolutePath();
        if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
            (void)::chmod(QFile::encodeName(folder).constData(), 0700);
        const bool exists = QFileInfo::exists(m_path);
        if (!exists && m_inode != 0) {
            *error = QStringLiteral("the database file has gone; was it moved or deleted?");
            return false;
        }
        if (!connect(exists ? Access::Existing : Access::Create, error))
            return false;
    } else if (!stillInPlace(error)) {
        return false;
    }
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
    else if (m_version < schemaVersion) {
        for (const Upgrade &upgrade : upgrades) {
            if (rc == SQLITE_OK && upgrade.toVersion > m_version)
                rc = exec(upgrade.statements);
        }
        if (rc == SQLITE_OK)
            rc = exec(setVersionStatement);
    }
    if (rc == SQLITE_OK)
        rc = prepare(&m_put,
                     "INSERT OR REPLACE INTO events (cookie, state, ticker_rung, event, ring, owner) "
                     "VALUES (?, ?, ?, ?, ?, ?)");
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
            if (it->owner == StoredEvent::noOwner)
                sqlite3_bind_null(statement, 6);
            else
                sqlite3_bind_int64(statement, 6, qint64(it->owner));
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
        // An upgrade rolled back with the change: the statements prepared
        // for the new column go with it.
        if (m_version < schemaVersion) {
            for (sqlite3_stmt **statement : {&m_put, &m_remove, &m_setNext}) {
                sqlite3_finalize(*statement);
                *statement = nullptr;
            }
        }
        return rc;
    }
    m_hasSchema = true;
    m_version = schemaVersion;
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
