// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "statefile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Dravo {
namespace Kalend {

namespace {

const int stateFormat = 1;

// JSON has only one kind of number; the bus form wants integers where it
// has them, so whole numbers are turned back into integers.
QVariant integersBack(const QVariant &v)
{
    switch (v.userType()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        double whole = 0;
        // Whole doubles below 2^53 in magnitude become qlonglong, since beyond 2^53 a double no
        // longer holds every integer exactly; for example 3.0 becomes 3 while 2.5 stays a double.
        // Maps and lists are rebuilt with each member converted in turn, so numbers nested at any
        // depth come back as integers; all other types pass through as they are.
        if (std::modf(d, &whole) == 0.0 && std::fabs(d) < 9007199254740992.0)
            return QVariant(qlonglong(d));
        return v;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = integersBack(it.value());
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = v.toList();
        for (QVariant &item : list)
            item = integersBack(item);
        return list;
    }
    default:
        return v;
    }
}

// Accepts only a JSON number with no fractional part inside [min, max]; for example 2.0 passes,
// while 2.5 or the string "2" fail. On false *out is left as it was.
bool wholeNumber(const QJsonValue &v, qint64 min, qint64 max, qint64 *out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    double whole = 0;
    if (std::modf(d, &whole) != 0.0 || d < double(min) || d > double(max))
        return false;
    *out = qint64(d);
    return true;
}

} // namespace

StateFile::StateFile(const QString &path)
    : m_path(path)
{
}

bool StateFile::load(EventMap *events, quint32 *nextCookie, QString *error) const
{
    // Both outputs are reset before anything is read, so any failure leaves an empty map and next
    // cookie 1. The parsed events are copied out only after every entry has passed.
    events->clear();
    *nextCookie = 1;

    const QFileInfo info(m_path);
    // A dangling symbolic link does not count as missing here: it falls through to notRegularFile,
    // which reports it.
    if (!info.exists() && !info.isSymLink())
        return true;
    const QString notRegular = notRegularFile(m_path);
    if (!notRegular.isEmpty()) {
        *error = notRegular;
        return false;
    }

    // Opened without blocking and checked again on the open file, in case
    // the path was swapped for a pipe in between.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("it is not a regular file");
        ::close(fd);
        return false;
    }
    QFile file;
    // Once this open succeeds, QFile owns fd through AutoCloseHandle and closes it. Only the
    // failure branch closes it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *error = file.errorString();
        ::close(fd);
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFile::NoError) {
        *error = file.errorString();
        return false;
    }

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not valid JSON at offset %1 (%2)").arg(parseError.offset).arg(parseError.errorString());
        return false;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("the document is not a JSON object");
        return false;
    }
    const QJsonObject root = doc.object();
    qint64 number = 0;
    // With min and max both stateFormat, only that exact version is accepted.
    if (!wholeNumber(root.value(QLatin1String("format")), stateFormat, stateFormat, &number)) {
        *error = QStringLiteral("\"format\" is not %1").arg(stateFormat);
        return false;
    }
    // One past maxCookie is allowed and means every cookie has been handed out. 2147483648 still
    // fits quint32.
    if (!wholeNumber(root.value(QLatin1String("next_cookie")), 1, qint64(maxCookie) + 1, &number)) {
        *error = QStringLiteral("\"next_cookie\" is not a number from 1 to %1").arg(qint64(maxCookie) + 1);
        return false;
    }
    const quint32 next = quint32(number);
    const QJsonValue list = root.value(QLatin1String("events"));
    if (!list.isArray()) {
        *error = QStringLiteral("\"events\" is not a list");
        return false;
    }

    EventMap loaded;
    const QJsonArray array = list.toArray();
    for (int i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("event %1 of the list").arg(i + 1);
        const QJsonObject entry = array.at(i).toObject();
        if (!array.at(i).isObject()) {
            *error = where + QStringLiteral(" is not an object");
            return false;
        }
        // Each cookie must be unique and below next_cookie, so a cookie handed out later cannot
        // collide with a loaded one. For example, next_cookie 5 admits cookies 1 to 4, and
        // next_cookie 1 admits an empty list only.
        if (!wholeNumber(entry.value(QLatin1String("cookie")), 1, qint64(next) - 1, &number)
            || loaded.contains(quint32(number))) {
            *error = where + QStringLiteral(" has a missing, repeated or out-of-range cookie");
            return false;
        }
        const quint32 cookie = quint32(number);
        StoredEvent stored;
        // A missing or non-text "state" reads as an empty string, which names no state and is
        // rejected.
        if (!stateFromName(entry.value(QLatin1String("state")).toString(), &stored.state)) {
            *error = where + QStringLiteral(" has an unknown state");
            return false;
        }
        const QJsonValue rung = entry.value(QLatin1String("ticker_rung"));
        if (!rung.isBool()) {
            *error = where + QStringLiteral(" lacks \"ticker_rung\"");
            return false;
        }
        stored.tickerRung = rung.toBool();
        QString reason;
        // The event body goes through eventFromJson, the same conversion the database uses.
        if (!eventFromJson(entry.value(QLatin1String("event")), &stored.event, &reason)) {
            *error = where + QStringLiteral(" is malformed: ") + reason;
            return false;
        }
        loaded.insert(cookie, stored);
    }
    *events = loaded;
    *nextCookie = next;
    return true;
}

bool StateFile::save(const EventMap &events, quint32 nextCookie, QString *error) const
{
    // Only cookie, state, ticker_rung and event are written, in ascending cookie order. ring, due,
    // lastRang and owner are not written, and the file holds no field for them.
    QJsonArray list;
    for (auto it = events.cbegin(); it != events.cend(); ++it) {
        QJsonObject entry;
        entry.insert(QLatin1String("cookie"), qint64(it.key()));
        entry.insert(QLatin1String("state"), stateName(it->state));
        entry.insert(QLatin1String("ticker_rung"), it->tickerRung);
        entry.insert(QLatin1String("event"), eventToJson(it->event));
        list.append(entry);
    }
    QJsonObject root;
    root.insert(QLatin1String("format"), stateFormat);
    root.insert(QLatin1String("next_cookie"), qint64(nextCookie));
    root.insert(QLatin1String("events"), list);

    // Written beside the old file and renamed over it: a crash leaves
    // either the old state or the new one, never half of each.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // A short write must not be committed over the good file.
    const QByteArray data = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // cancelWriting drops the temporary file, so the file already at m_path is not touched.
    if (file.write(data) != data.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // commit renames the temporary file over m_path. If that fails, the file at m_path is left as
    // it was.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QJsonValue StateFile::eventToJson(const Event &event)
{
    // JSON stores every number as a double, so integers in the bus form come back as doubles;
    // eventFromJson undoes that on reading.
    return QJsonValue::fromVariant(event.dbus_output("kalendd store"));
}

bool StateFile::eventFromJson(const QJsonValue &value, Event *event, QString *reason)
{
    // integersBack runs before Event::fromDBus so that fields written as integers are seen as
    // integers again.
    return Event::fromDBus(integersBack(value.toVariant()), *event, reason);
}

QString StateFile::notRegularFile(const QString &path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file passes. If stat says ENOENT but
    // lstat succeeds, the path is a link whose target is gone. A path that is truly missing gives
    // an empty text, just as a regular file does. Other stat errors, such as EACCES, return the
    // system message.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT) {
            struct stat link;
            if (::lstat(QFile::encodeName(path).constData(), &link) == 0)
                return QStringLiteral("it is a symbolic link to nothing");
            return QString();
        }
        return qt_error_string(errno);
    }
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a directory");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("it is a named pipe, not a regular file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("it is a device, not a regular file");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("it is a socket, not a regular file");
    return QStringLiteral("it is not a regular file");
}

} // namespace Kalend
} // namespace Dravo
