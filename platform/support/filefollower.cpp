// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "filefollower.h"

#include <QDir>
#include <QFileInfo>

namespace PlatformSupport {

FileFollower::FileFollower(const QStringList &files, QObject *parent)
    : QObject(parent)
    , m_files(files)
{
    // Both watcher signals share this handler, and rewatch() runs before changed() is emitted, so
    // a slot that reads the files finds the new file already watched.
    auto onChange = [this] {
        rewatch();
        emit changed();
    };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, onChange);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, onChange);
    rewatch();
}

void FileFollower::rewatch()
{
    // Every watch is dropped before paths are added again; the emptiness checks keep removePaths
    // from being called with an empty list.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    QStringList paths;
    for (const QString &file : m_files) {
        if (QFileInfo::exists(file))
            paths << file;
        QDir dir = QFileInfo(file).absoluteDir();
        // Climbs to the nearest folder that exists, stopping at the root; e.g. for /a/b/c.conf
        // with only /a present, the loop goes from /a/b to /a.
        while (!dir.exists() && !dir.isRoot())
            dir.setPath(QFileInfo(dir.absolutePath()).absolutePath());
        paths << dir.absolutePath();
    }
    // Files that share a folder would otherwise add it twice.
    paths.removeDuplicates();
    m_watcher.addPaths(paths);
}

} // namespace PlatformSupport
