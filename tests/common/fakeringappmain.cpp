// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// fake-ring-app NAME LOGFILE [--crash]: an application that the bus starts
// on demand for a ring, and that writes each call it gets to LOGFILE. With
// --crash it is killed right after it has taken a ring, as a clock that
// crashes while it rings.

#include "fakeringapp.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool crash = args.size() == 4 && args.at(3) == QLatin1String("--crash");
    if (args.size() != 3 && !crash) {
        fprintf(stderr, "usage: fake-ring-app NAME LOGFILE [--crash]\n");
        return 2;
    }
    FakeRingApp ringApp;
    ringApp.logTo(args.at(2));
    if (crash) {
        QObject::connect(&ringApp, &FakeRingApp::called, &app, [&ringApp] {
            if (ringApp.calls().constLast().method != QLatin1String("ring"))
                return;
            // At the next turn, once the answer is on its way: a call after
            // it comes back only when the bus has passed the answer on, so
            // the daemon knows the ring was taken before the crash.
            QTimer::singleShot(0, [] {
                QDBusConnection::sessionBus().interface()->call(QStringLiteral("GetId"));
                std::raise(SIGKILL);
            });
        });
    }
    if (!ringApp.serve(QDBusConnection::sessionBus(), args.at(1))) {
        fprintf(stderr, "fake-ring-app: cannot serve %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return app.exec();
}
