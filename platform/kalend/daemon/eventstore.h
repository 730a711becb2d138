// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_EVENTSTORE_H
#define KALEND_EVENTSTORE_H

#include "storedevent.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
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
// A store that exists but cannot be used is reported and never written, so
// that whatever it holds can still be rescued. A JSON state file of earlier
// versions is imported once into a database next to it ("<file>.db") and
// left exactly as it was.
class EventStore
{
public:
    ~EventStore();
    EventStore(const EventStore &) = delete;
    EventStore &operator=(const EventStore &) = delete;

    // Opens the store that `path` names and reads what it holds. A missing
    // file means no events yet; the database is created at the first change.
    static std::unique_ptr<EventStore> open(const QString &path, EventMap *events, quint32 *nextCookie,
                                            QString *error);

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

    bool connect(bool create, QString *error);
    // Whether the path still names the file that is open: changes written
    // to a file that was moved or deleted would be lost at the next start.
    bool stillInPlace(QString *error) const;
    void disconnect(bool checkpoint);
    bool readAll(EventMap *events, quint32 *nextCookie, QString *error);
    int writeChange(const EventMap &events, const QList<quint32> &touchedCookies, quint32 nextCookie,
                    const Counters &counters);
    int exec(const char *sql);
    int prepare(sqlite3_stmt **statement, const char *sql);
    QString reason(int code) const;

    static std::unique_ptr<EventStore> openDatabase(const QString &path, EventMap *events, quint32 *nextCookie,
                                                    QString *error);
    static std::unique_ptr<EventStore> openImported(const QString &path, EventMap *events, quint32 *nextCookie,
                                                    QString *error);
    static bool import(const QString &jsonPath, const QString &databasePath, EventMap *events,
                       quint32 *nextCookie, QString *error);

    QString m_path;
    QString m_importedFrom;
    int m_importedCount = 0;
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
    bool m_needsMigration = false;
    Counters m_counters;
};

} // namespace Kalend
} // namespace Dravo

#endif
