// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "testlocale.h"

#include <QSaveFile>

bool writeLocaleSettings(const QString &path, const QByteArray &localeName)
{
    // QSaveFile writes a temporary file and renames it on commit, so readers never see half a file
    // and a failure leaves the old one.
    QSaveFile file(path);
    const QByteArray content = "[locale]\nname=" + localeName + '\n';
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}
