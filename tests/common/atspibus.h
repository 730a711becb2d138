// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ATSPIBUS_H
#define ATSPIBUS_H

#include "childprocess.h"

#include <QProcessEnvironment>
#include <QString>

// The accessibility bus of the test's private session bus: at-spi's bus
// launcher, started by the test itself (the test bus activates nothing but
// the tree's own services). Start the TestBus first. The launcher owns
// "org.a11y.Bus" there, runs the accessibility bus and, on it, the registry
// that screen readers ask; all of it ends with the object.
class AtSpiBus
{
public:
    AtSpiBus();
    ~AtSpiBus();

    // Starts the launcher, waits until its bus takes connections and
    // publishes that bus on the display's root window (AT_SPI_BUS), where
    // Qt's bridge finds it at once when the program starts.
    bool start(const QString &display);
    void stop();
    QString error() const { return m_error; }

    // The environment of a program read through the accessibility tree:
    // shown on the given X display, its accessibility bridge on.
    static QProcessEnvironment programEnvironment(const QProcessEnvironment &base, const QString &display);
    // The environment of at-spi's own programs and of the screen reader:
    // no display (the bus is found through the session bus) and no
    // settings of the person's.
    static QProcessEnvironment toolEnvironment();

private:
    bool publish(const QString &display, const QString &address);

    ChildProcess m_launcher;
    QString m_error;
};

#endif
