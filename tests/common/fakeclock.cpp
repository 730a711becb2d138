// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "fakeclock.h"

#include <QFile>
#include <QSaveFile>
#include <QtGlobal>

namespace FakeClock {

bool isActive()
{
    // Both must hold: a stamp file alone does not move the clock unless libfaketime is preloaded.
    return !qgetenv("FAKETIME_TIMESTAMP_FILE").isEmpty()
        && qgetenv("LD_PRELOAD").contains("faketime");
}

bool set(const QDateTime &localNow)
{
    const QByteArray path = qgetenv("FAKETIME_TIMESTAMP_FILE");
    if (path.isEmpty())
        return false;
    // libfaketime reads an absolute stamp as local time.
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Converted to local time first because libfaketime reads the stamp as local; a UTC value is
    // written in the local zone's hours, and milliseconds are dropped.
    const QByteArray stamp = localNow.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + '\n';
    // True only when the whole stamp was written.
    return file.write(stamp) == stamp.size();
}

bool setSecsSinceEpoch(qint64 secs)
{
    // Goes through set, so the seconds are written as local time.
    return set(QDateTime::fromSecsSinceEpoch(secs));
}

} // namespace FakeClock
