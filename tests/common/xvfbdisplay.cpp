// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "xvfbdisplay.h"

#include "testbus.h"

// childEnvironment() without arguments drops the test's fake clock, so Xvfb runs on real time.
XvfbDisplay::XvfbDisplay(Lifetime lifetime, const QSize &screen)
    : m_server(TestBus::childEnvironment())
    , m_lifetime(lifetime)
    , m_screen(screen)
{
}

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

bool XvfbDisplay::start()
{
    // Any server from an earlier start is stopped first, and the old display and error are
    // cleared, so one object runs at most one server.
    stop();
    m_display.clear();
    m_error.clear();
    // The number comes on stdout once the server takes connections; a
    // loaded machine may need a while for that.
    const QString ending = m_lifetime == Lifetime::Stays ? QStringLiteral("-noreset") : QStringLiteral("-terminate");
    if (!m_server.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), ending, QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height())})) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.process().errorString();
        return false;
    }
    // "-displayfd 1" makes Xvfb write its chosen number to stdout. The wait is up to 60 s.
    const QString number = m_server.nextLine(60000).trimmed();
    bool ok = false;
    number.toUInt(&ok);
    // An empty or non-numeric line, after a timeout or an early exit, fails the start and stops
    // the server, leaving display() empty.
    if (!ok) {
        m_error = QStringLiteral("Xvfb gave no display: ") + m_server.errors();
        stop();
        return false;
    }
    // The number 5 gives ":5", the form a DISPLAY value takes.
    m_display = QLatin1Char(':') + number;
    return true;
}

void XvfbDisplay::stop()
{
    m_server.stop();
}
