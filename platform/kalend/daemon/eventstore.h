// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_EVENTSTORE_H
#define KALEND_EVENTSTORE_H

#include "storedevent.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace Dravo {
namespace Kalend {

// The daemon's events across restarts: an SQLite database in WAL mode, one
// row per event plus the next cookie. Each change is one transaction that
// writes only the rows it touched, committed and synced before it returns,
// so its cost does not grow with the number of events and a crash keeps
// every change that was confirmed.
//
// A store that holds something the daemon cannot take never keeps the
// person from the alarms that can still be read, and is never written over:
// it is moved aside whole (renamed, beside the store, with the date in its
// name), and what could be read from it goes into a fresh store. A store
// that can be read but not written is served as it is; each change then
// tries to write and is refused with the reason while that fails. An empty
// file is an empty store. A JSON state file of earlier versions is imported
// once into a database next to it ("<file>.db") and left exactly as it was.
// The store and its side files are readable by their owner only.
class EventStore
{
public:
    ~EventStore();
    EventStore(const EventStore &) = delete;
    EventStore &operator=(const EventStore &) = delete;

    // Opens the store that `path` names and reads what it holds. A missing
    // file means no events yet; the database is created at the first change.
    // Null with the reason only for a path that cannot be a store (a folder,
    // a pipe, a device) or a file that cannot be read at all.
    static std::unique_ptr<EventStore> open(const QString &path, EventMap *events, quint32 *nextCookie,
                                            QString *error);

    // What the person should know about the store as it was found at start,
    // one sentence each: what was set aside and where, what could not be
    // imported, that it cannot be written. Empty for a sound store.
    QStringList notes() const { return m_notes; }
    // The copy set aside at this start, or empty.
    QString setAside() const { return m_setAside; }

    // The database file (for an imported JSON file, the one next to it).
    QString path() const { return m_path; }
    // The JSON file imported at this start, or empty.
    QString importedFrom() const { return m_importedFrom; }
    int importedCount() const { return m_importedCount; }

    // Named numbers kept beside the events (settings, marks of the
    // daemon's own), by name.
    using Counters = QMap<QByteArray, qint64>;

    // One change: writes each touched cookie's row from `events`, or deletes
    // it when the cookie is no longer there, the next cookie and the given
    // counters. All or nothing; false with the reason (for example "No
    // space left on device") when it could not be made durable.
    bool persist(const EventMap &events, const QList<quint32> &touchedCookies, quint32 nextCookie,
                 QString *error, const Counters &counters = Counters());
    // The counters as the store held them at open, with those written since.
    const Counters &counters() const { return m_counters; }

private:
    explicit EventStore(const QString &path);

    enum class Access { Create, Existing, ReadOnly };
    bool connect(Access access, QString *error);
    // Why the store cannot be written now, or empty when it can.
    QString notWritable() const;
    // Whether the path still names the file that is open: changes written
    // to a file that was moved or deleted would be lost at the next start.
    bool stillInPlace(QString *error) const;
    void disconnect(bool checkpoint);
    // Reads the events. False when nothing in the file can be read as ours;
    // otherwise true, with what could not be taken in `problems` (empty for a
    // sound store).
    bool readAll(EventMap *events, quint32 *nextCookie, QStringList *problems, QString *error);
    // Moves the file and its log aside; the new name, or empty with `error`.
    QString moveAside(QString *error);
    // Writes what was read into a fresh store at the path.
    void rebuild(const EventMap &events, quint32 nextCookie);
    int writeChange(const EventMap &events, const QList<quint32> &touchedCookies, quint32 nextCookie,
                    const Counters &counters);
    int exec(const char *sql);
    int prepare(sqlite3_stmt **statement, const char *sql);
    QString reason(int code) const;

    static std::unique_ptr<EventStore> openDatabase(const QString &path, EventMap *events, quint32 *nextCookie,
                                                    QString *error);
    // A file that is not a store of ours: set aside, the daemon starts empty.
    static std::unique_ptr<EventStore> openForeign(const QString &path, const QString &why, EventMap *events,
                                                   quint32 *nextCookie);
    static std::unique_ptr<EventStore> openImported(const QString &path, EventMap *events, quint32 *nextCookie,
                                                    QString *error);
    static bool import(const QString &jsonPath, const QString &databasePath, EventMap *events,
                       quint32 *nextCookie, QString *error);

    QString m_path;
    QString m_importedFrom;
    int m_importedCount = 0;
    QStringList m_notes;
    QString m_setAside;
    // Set when the store can take no change at all (it could not be set
    // aside): every change is refused with it.
    QString m_refuse;
    // The SQLite result of the last failed connect().
    int m_lastCode = 0;
    // The schema version of the file: older ones are brought up to date by
    // the first change.
    int m_version = 0;
    sqlite3 *m_db = nullptr;
    // The tables exist (the file may exist without them after a crash
    // during its creation).
    bool m_hasSchema = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    sqlite3_stmt *m_put = nullptr;
    sqlite3_stmt *m_remove = nullptr;
    sqlite3_stmt *m_setNext = nullptr;
    sqlite3_stmt *m_setCounter = nullptr;
    // Read from a store of the first version, which lacks the ring states:
    // it gains them with the first change written.
    Counters m_counters;
};

} // namespace Kalend
} // namespace Dravo

#endif
