// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef PLATFORMSUPPORT_LINEREADER_H
#define PLATFORMSUPPORT_LINEREADER_H

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>

#include <unistd.h>

namespace PlatformSupport {

// Reads commands line by line from standard input (or another descriptor)
// as the event loop runs, without blocking it.
class LineReader : public QObject
{
    Q_OBJECT
public:
    explicit LineReader(int fd = STDIN_FILENO, QObject *parent = nullptr);

    // Reads no more and drops what is not handed out yet; finished() does
    // not come.
    void stop();

signals:
    // One line, decoded as UTF-8, blanks around it trimmed (so it may be
    // empty).
    void lineRead(const QString &line);
    // End of input, after the last line, which counts without a newline too
    // unless it is blank.
    void finished();

private:
    void readInput();
    // False when a slot stopped the reader.
    bool emitLine(const QByteArray &bytes, bool unterminated = false);

    const int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
    bool m_stopped = false;
};

} // namespace PlatformSupport

#endif
