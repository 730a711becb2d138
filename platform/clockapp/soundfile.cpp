// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "soundfile.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

#include <algorithm>

namespace ClockApp {

// Accepts a path only when it names a readable regular file whose content, not its name, is
// detected as a MIME type under audio/, either directly or through any ancestor type. A missing or
// unreadable path, or one that is not a regular file, returns false before the database is asked.
bool isPlayableSound(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
    const auto isAudio = [](const QString &name) { return name.startsWith(QLatin1String("audio/")); };
    const QStringList ancestors = type.allAncestors();
    return isAudio(type.name()) || std::any_of(ancestors.cbegin(), ancestors.cend(), isAudio);
}

} // namespace ClockApp
