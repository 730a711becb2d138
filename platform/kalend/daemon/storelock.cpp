// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "storelock.h"

#include "kalenddlogging.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Dravo {
namespace Kalend {

namespace {

const char lockSuffix[] = ".lock";
// More than any holder line needs; a longer file is not ours.
const int holderMax = 1024;

QString readHolder(int fd)
{
    char buffer[holderMax];
    const ssize_t size = ::pread(fd, buffer, sizeof buffer, 0);
    if (size <= 0)
        return QString();
    return QString::fromUtf8(buffer, int(size)).trimmed();
}

} // namespace

StoreLock::StoreLock(const QString &path, int fd, bool writable)
    : m_path(path)
    , m_fd(fd)
    , m_writable(writable)
{
}

StoreLock::~StoreLock()
{
    if (m_fd < 0)
        return;
    // Emptied first, so that a line never outlives its holder for long; the
    // file itself stays, as removing it would race with a daemon that has
    // just opened it.
    if (m_writable && ::ftruncate(m_fd, 0) != 0) {
        const QString why = qt_error_string(errno);
        qCWarning(lcKalendd, "kalendd: cannot empty the lock file %s: %s", qPrintable(m_path), qPrintable(why));
    }
    ::close(m_fd);
}

StoreLock::Result StoreLock::take(const QString &storePath, std::unique_ptr<StoreLock> *lock, QString *error)
{
    lock->reset();
    const QString lockPath = storePath + QLatin1String(lockSuffix);
    const QByteArray encoded = QFile::encodeName(lockPath);
    QString path = lockPath;
    bool writable = true;
    int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM || errno == ENOENT)) {
        // A lock file that exists can be locked through a read-only handle;
        // a folder that cannot be written (or made) may still hold a store.
        writable = false;
        fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            const int why = errno;
            path = storePath;
            fd = ::open(QFile::encodeName(storePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0) {
                if (errno == ENOENT) {
                    *error = QStringLiteral("no lock file \"%1\" (%2), and no store to lock")
                                 .arg(lockPath, qt_error_string(why));
                    return Result::Taken;
                }
                *error = QStringLiteral("cannot open \"%1\" to lock the store: %2").arg(lockPath, qt_error_string(why));
                return Result::Failed;
            }
        }
    }
    if (fd < 0) {
        *error = QStringLiteral("cannot open \"%1\" to lock the store: %2").arg(lockPath, qt_error_string(errno));
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            const QString holder = readHolder(fd);
            *error = holder.isEmpty() ? QStringLiteral("another kalendd serves this store (it has not said who it is yet)")
                                      : QStringLiteral("another kalendd serves this store: ") + holder;
            ::close(fd);
            return Result::Held;
        }
        ::close(fd);
        *error = QStringLiteral("cannot lock \"%1\": %2").arg(path, qt_error_string(why));
        return Result::Failed;
    }
    // An existing lock file of a store made before the store was private.
    if (writable)
        (void)::fchmod(fd, 0600);
    lock->reset(new StoreLock(path, fd, writable));
    return Result::Taken;
}

void StoreLock::describeHolder(const QString &holder)
{
    if (m_fd < 0 || !m_writable)
        return;
    const QByteArray line = holder.toUtf8().left(holderMax - 1) + '\n';
    // Only the message of a second daemon depends on the line: the lock
    // holds without it.
    ssize_t written = -1;
    if (::ftruncate(m_fd, 0) == 0)
        written = ::pwrite(m_fd, line.constData(), size_t(line.size()), 0);
    if (written != ssize_t(line.size())) {
        const QString why = written < 0 ? qt_error_string(errno) : QStringLiteral("written in part");
        qCWarning(lcKalendd, "kalendd: cannot say who holds the lock in %s: %s", qPrintable(m_path), qPrintable(why));
    }
}

} // namespace Kalend
} // namespace Dravo
