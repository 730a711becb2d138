// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_STORELOCK_H
#define KALEND_STORELOCK_H

#include <QString>
#include <memory>

namespace Dravo {
namespace Kalend {

// One daemon per store: an exclusive lock (flock) on "<store>.lock" beside
// the store, held for the daemon's life. The kernel drops it when the holder
// ends in any way, so a killed daemon never blocks the next one. The file
// holds a line about its holder (pid, bus name, bus address) for the message
// of a daemon that finds the store taken; the lock, not that line, decides.
class StoreLock
{
public:
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    enum class Result {
        Taken,    // this process holds the lock now
        Held,     // another process holds it; `error` names it as far as known
        Failed,   // the lock could not be tried; `error` says why
    };

    // Locks the store that `storePath` names. In a folder that cannot take
    // the lock file (read-only), the store file itself is locked when it
    // exists; a store that is neither is left unlocked (null, Taken, with a
    // note in `error`): nobody can write there anyway.
    static Result take(const QString &storePath, std::unique_ptr<StoreLock> *lock, QString *error);

    // Records who holds the lock for a second daemon's message, for example
    // "pid 1234, bus name :1.5 on unix:path=/run/user/1000/bus".
    void describeHolder(const QString &holder);

    QString path() const { return m_path; }

private:
    StoreLock(const QString &path, int fd, bool writable);

    QString m_path;
    int m_fd = -1;
    bool m_writable = false;
};

} // namespace Kalend
} // namespace Dravo

#endif
