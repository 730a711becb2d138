// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "soundmodule.h"

#include "soundbackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPluginLoader>
#include <QThread>

namespace ClockRing {
namespace SoundModule {

const char fileName[] = CLOCK_SOUND_MODULE_FILE;

QString path()
{
    const QString fromEnv = qEnvironmentVariable("CLOCK_SOUND_MODULE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Relative to the program first, whatever the prefix was: an unpacked
    // package runs as an installed one.
    const QString beside = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral(CLOCK_SOUND_MODULE_RELATIVE_DIR "/") + QLatin1String(fileName));
    if (QFileInfo::exists(beside))
        return QDir::cleanPath(beside);
    return QStringLiteral(CLOCK_SOUND_MODULE_INSTALL_DIR "/") + QLatin1String(fileName);
}

SoundBackend *load(const QString &path, QString &error)
{
    // Held while a module loads: a ring's start() waits here for the
    // loading its prepare() began on a worker thread.
    static QBasicMutex mutex;
    static QHash<QString, SoundBackend *> loaded;
    QMutexLocker lock(&mutex);
    if (SoundBackend *backend = loaded.value(path))
        return backend;

    // The loader may go: the module stays mapped until the process ends,
    // as the sound system it starts cannot be taken down.
    QPluginLoader loader(path);
    QObject *root = loader.instance();
    if (!root) {
        error = QStringLiteral("the sound module \"%1\" could not be loaded: %2").arg(path, loader.errorString());
        return nullptr;
    }
    auto *backend = qobject_cast<SoundBackend *>(root);
    if (!backend) {
        error = QStringLiteral("the sound module \"%1\" could not be loaded: it is a plug-in of another kind (%2)")
                    .arg(path, QString::fromLatin1(root->metaObject()->className()));
        return nullptr;
    }
    // Made on whichever thread came first; it lives on with the program's
    // own, not with a worker that ends.
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && root->thread() == QThread::currentThread() && QThread::currentThread() != app->thread())
        root->moveToThread(app->thread());
    loaded.insert(path, backend);
    return backend;
}

} // namespace SoundModule
} // namespace ClockRing
