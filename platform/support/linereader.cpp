// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "linereader.h"

#include <QString>

#include <cerrno>

namespace PlatformSupport {

LineReader::LineReader(int fd, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
    , m_notifier(fd, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &LineReader::readInput);
}

void LineReader::stop()
{
    // Set before any further emission, so emitLine, called while a slot stops the reader, returns
    // false and the read loop ends.
    m_stopped = true;
    m_notifier.setEnabled(false);
    m_pending.clear();
}

bool LineReader::emitLine(const QByteArray &bytes, bool unterminated)
{
    const QString line = QString::fromUtf8(bytes).trimmed();
    // Only a blank unterminated tail at end of input is dropped; a blank line that ends in a
    // newline still comes as an empty string.
    if (!unterminated || !line.isEmpty())
        emit lineRead(line);
    return !m_stopped;
}

void LineReader::readInput()
{
    char buffer[4096];
    const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
    // An interrupted read or no data yet waits for the next activation; zero (end of file) or any
    // other error ends the input.
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (got <= 0) {
        m_notifier.setEnabled(false);
        const QByteArray last = m_pending;
        m_pending.clear();
        // finished() is skipped when a slot stopped the reader on the last line.
        if (emitLine(last, true))
            emit finished();
        return;
    }
    m_pending.append(buffer, int(got));
    int end;
    // Each complete line is split off in turn, and a partial one stays in m_pending for more
    // bytes; e.g. "ab\ncd" emits "ab" and keeps "cd".
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (!emitLine(line))
            return;
    }
}

} // namespace PlatformSupport
