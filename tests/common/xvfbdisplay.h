// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef XVFBDISPLAY_H
#define XVFBDISPLAY_H

#include "childprocess.h"

#include <QSize>
#include <QString>

// A virtual X display of the test's own. Xvfb picks a free display number
// itself (-displayfd), so that tests run side by side never share one; it
// ends with the object.
class XvfbDisplay
{
public:
    // Stays: what a test publishes on the root window outlives its own
    // connection. EndsWithLastClient: the server ends when its last client
    // goes, as a display whose session is closing does.
    enum class Lifetime { Stays, EndsWithLastClient };

    // `screen`: its one screen's size in pixels.
    explicit XvfbDisplay(Lifetime lifetime = Lifetime::Stays, const QSize &screen = QSize(1280, 1024));
    ~XvfbDisplay();

    bool start();
    void stop();
    bool isRunning() const { return m_server.isRunning(); }
    // ":N", empty until started.
    QString display() const { return m_display; }
    // Why start() failed.
    QString error() const { return m_error; }

private:
    ChildProcess m_server;
    Lifetime m_lifetime;
    QSize m_screen;
    QString m_display;
    QString m_error;
};

#endif
