// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A program that a test runs and talks to: started in the environment the
// test gives it, its stdout read line by line, its stdin written. It is asked
// to end (SIGTERM) and killed when it does not, at the latest when the
// object goes, so that no test leaves a program behind.
class ChildProcess
{
public:
    explicit ChildProcess(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
    ~ChildProcess();

    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Starts the program (a path, or a name on PATH) and waits until it runs.
    bool start(const QString &program, const QStringList &arguments);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // The next line on stdout without its newline; a null string when none
    // came in time or the program ended first.
    QString nextLine(int timeoutMs = 20000);
    void send(const QByteArray &command) { m_process.write(command + '\n'); }
    void closeInput() { m_process.closeWriteChannel(); }

    // Waits for the program to end by itself; its exit code, or -1 when it
    // crashed or did not end in time (it is stopped then).
    int finish(int timeoutMs = 20000);
    // The exit code of a program that ended, -1 after a crash.
    int exitCode() const;
    // SIGTERM, without waiting.
    void terminate() { m_process.terminate(); }
    // SIGTERM, then SIGKILL when it does not end within a few seconds.
    void stop();

    QString restOfOutput() { return QString::fromUtf8(m_process.readAllStandardOutput()); }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

    // For the settings QProcess has and this class does not repeat.
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
};

#endif
