// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef TESTLOCALE_H
#define TESTLOCALE_H

#include <QByteArray>
#include <QString>

// Writes the locale settings file that VLocale follows, replaced whole the
// way settings tools write it.
bool writeLocaleSettings(const QString &path, const QByteArray &localeName);

#endif
