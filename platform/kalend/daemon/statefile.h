// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_STATEFILE_H
#define KALEND_STATEFILE_H

#include "storedevent.h"

#include <QJsonValue>
#include <QString>

namespace Dravo {
namespace Kalend {

// The JSON state file of earlier versions of the daemon, written whole and
// atomically; the daemon now only imports it into its database (EventStore).
// A file that is missing means no events yet; one that exists but cannot be
// used is reported and never replaced, so that whatever it holds can still
// be rescued by hand.
class StateFile
{
public:
    explicit StateFile(const QString &path);

    QString path() const { return m_path; }

    bool load(EventMap *events, quint32 *nextCookie, QString *error) const;
    bool save(const EventMap &events, quint32 nextCookie, QString *error) const;

    // One event's kept form, shared with the database: the bus form as JSON.
    static QJsonValue eventToJson(const Event &event);
    static bool eventFromJson(const QJsonValue &value, Event *event, QString *reason);
    // Why a path cannot be a store (a folder, a pipe, a device), or an
    // empty text for a regular file or a missing one. Such paths are
    // refused before anything opens them: a pipe blocks, a device never ends.
    static QString notRegularFile(const QString &path);

private:
    QString m_path;
};

} // namespace Kalend
} // namespace Dravo

#endif
