// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef TESTBUS_H
#define TESTBUS_H

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "childprocess.h"

// A private session bus for one test process, on a configuration of its
// own: it starts services only from the folder it is given, never from the
// machine's or the user's service folders. Start it before anything touches
// QDBusConnection::sessionBus(): it points DBUS_SESSION_BUS_ADDRESS (and
// XDG_RUNTIME_DIR, XDG_DATA_HOME) at itself, and is stopped when the object
// goes.
class TestBus
{
public:
    TestBus();
    ~TestBus();

    // A bus that starts no service on demand.
    bool start();
    // A bus that starts services on demand from the .service files in
    // serviceDir, and from no other folder.
    bool startWithServices(const QString &serviceDir);
    void stop();
    bool isRunning() const { return m_daemon.isRunning(); }
    QString address() const { return m_address; }
    QString directory() const { return m_dir ? m_dir->path() : QString(); }

    // Copies a .service file of the tree into toDir with its program taken
    // from the build tree instead of the install prefix; the rest as it is.
    static bool copyServiceFile(const QString &from, const QString &toDir);

    // Environment for a child process on this bus, without the fake clock
    // of the test itself unless keepFakeClock.
    static QProcessEnvironment childEnvironment(bool keepFakeClock = false);
    // For statusmenu-host with the tree's plug-in (STATUSMENU_PLUGIN),
    // following the given locale settings file, on the fixed clock.
    static QProcessEnvironment hostEnvironment(const QString &localeFile);

    // The configuration such a bus runs on (dbus-daemon --config-file).
    static QByteArray busConfiguration(const QString &socket, const QString &serviceDir);

private:
    bool launch(const QString &serviceDir);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_address;
    ChildProcess m_daemon;
};

// The stand-in time daemon on the current session bus; its events in memory
// unless the arguments name a store (--state).
class TestKalendd
{
public:
    // keepInMemory: add --memory unless the arguments name a store; false
    // leaves kalendd its default store under $XDG_DATA_HOME.
    explicit TestKalendd(const QStringList &extraArgs = QStringList(), bool keepInMemory = true);
    ~TestKalendd();

    // Starts kalendd and waits until its service is on the bus.
    bool start(bool keepFakeClock = false);
    void stop();
    QProcess &process() { return m_process.process(); }
    static QString binary();

private:
    QStringList m_args;
    ChildProcess m_process;
};

// Path of a program built with the project.
QString testBinary(const QString &name);

// What a program run to its end printed; code -1 when it did not end normally.
struct ProgramRun
{
    int code = -1;
    QString out;
    QString err;
};

// Runs a built program to its end (30 s at most).
ProgramRun runProgram(const QString &name, const QStringList &arguments, const QProcessEnvironment &env,
                      const QString &workingDirectory = QString());

#endif
