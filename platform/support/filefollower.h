// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef PLATFORMSUPPORT_FILEFOLLOWER_H
#define PLATFORMSUPPORT_FILEFOLLOWER_H

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

namespace PlatformSupport {

// Follows files that are replaced rather than written into (editors, mv and
// package tools swap in a new file, which drops the watch on the old one).
// Each file is watched with the folder it lives in, or the nearest folder
// above that exists yet; after every change the watch is taken up again.
class FileFollower : public QObject
{
    Q_OBJECT
public:
    explicit FileFollower(const QStringList &files, QObject *parent = nullptr);

    QStringList files() const { return m_files; }

signals:
    // Something changed in a file or its folder; the watch is renewed by now.
    // Callers check whether what they read from the files changed.
    void changed();

private:
    void rewatch();

    const QStringList m_files;
    QFileSystemWatcher m_watcher;
};

} // namespace PlatformSupport

#endif
