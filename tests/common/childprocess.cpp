// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "childprocess.h"

#include <QDeadlineTimer>

// The environment is fixed here for the program's whole life; a different one can still be set
// through process() before start.
ChildProcess::ChildProcess(const QProcessEnvironment &env)
{
    m_process.setProcessEnvironment(env);
}

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::start(const QString &program, const QStringList &arguments)
{
    m_process.start(program, arguments);
    // Waits at most 10 s; false when the program could not be run or did not start in that time,
    // and process().errorString() then tells why.
    return m_process.waitForStarted(10000);
}

QString ChildProcess::nextLine(int timeoutMs)
{
    QDeadlineTimer guard(timeoutMs);
    // Loops until a whole line is buffered; each wait gets only the time left, at least 1 ms, so
    // all waits together stay within timeoutMs, and a program that ends makes waitForReadyRead
    // return false.
    while (!m_process.canReadLine()) {
        if (guard.hasExpired() || !m_process.waitForReadyRead(int(qMax<qint64>(1, guard.remainingTime()))))
            return QString();
    }
    return QString::fromUtf8(m_process.readLine()).chopped(1);
}

int ChildProcess::finish(int timeoutMs)
{
    // A program that has already ended returns its code at once.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs)) {
        stop();
        return -1;
    }
    return exitCode();
}

int ChildProcess::exitCode() const
{
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ChildProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Five seconds to end after SIGTERM, then SIGKILL and two more seconds.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}
