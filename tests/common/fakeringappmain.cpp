// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// fake-ring-app NAME LOGFILE: an application that the bus starts on demand
// for a ring, and that writes each call it gets to LOGFILE.

#include "fakeringapp.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        fprintf(stderr, "usage: fake-ring-app NAME LOGFILE\n");
        return 2;
    }
    FakeRingApp ringApp;
    ringApp.logTo(args.at(2));
    if (!ringApp.serve(QDBusConnection::sessionBus(), args.at(1))) {
        fprintf(stderr, "fake-ring-app: cannot serve %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return app.exec();
}
