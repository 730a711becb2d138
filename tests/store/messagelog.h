// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef MESSAGELOG_H
#define MESSAGELOG_H

#include <QStringList>
#include <QtGlobal>

// Records the debug lines a test provokes, in order, and still hands every
// message on to QtTest (so QTest::ignoreMessage keeps working).
class MessageLog
{
public:
    MessageLog()
    {
        self() = this;
        m_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog()
    {
        qInstallMessageHandler(m_previous);
        self() = nullptr;
    }

    void clear() { m_lines.clear(); }
    QStringList lines() const { return m_lines; }
    int indexOf(const QString &line) const { return m_lines.indexOf(line); }
    bool contains(const QString &line) const { return m_lines.contains(line); }
    // Lines that start with the given text (for lines that end in a bus error message).
    QStringList startingWith(const QString &prefix) const
    {
        QStringList found;
        for (const QString &line : m_lines) {
            if (line.startsWith(prefix))
                found << line;
        }
        return found;
    }
    int indexStartingWith(const QString &prefix) const
    {
        for (int i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i).startsWith(prefix))
                return i;
        }
        return -1;
    }

private:
    static MessageLog *&self()
    {
        static MessageLog *current = nullptr;
        return current;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        MessageLog *log = self();
        if (!log)
            return;
        if (type == QtDebugMsg)
            log->m_lines << message;
        if (log->m_previous)
            log->m_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

#endif
