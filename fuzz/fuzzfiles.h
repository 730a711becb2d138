// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Inputs for code that reads them from disk: each goes through a real file
// in one temporary folder, which lives as long as the fuzzing process.
#ifndef FUZZ_FUZZFILES_H
#define FUZZ_FUZZFILES_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

// The path of that name in the folder, made on first use. The folder is
// never removed: libFuzzer ends the process from inside a run.
inline QString fuzzFilePath(const QString &name)
{
    static QTemporaryDir *dir = new QTemporaryDir;
    if (!dir->isValid())
        std::abort();
    return dir->filePath(name);
}

// Puts the bytes in that file, replacing what it held. A file that cannot
// be written stops the run: what follows would read something else.
inline void fuzzWriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

#endif
