// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "displayfallback.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace PlatformSupport {

namespace {

bool displayAnswers(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return answers;
}

} // namespace

bool asksForTextOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--")
            break;
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

QString chooseOffscreenWithoutDisplay(const QString &offscreenMeans)
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return QString();
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty()) {
        if (displayAnswers(display))
            return QString();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return QStringLiteral("display %1 does not answer: %2").arg(QString::fromLocal8Bit(display), offscreenMeans);
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QString();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return QStringLiteral("no display ($DISPLAY and $WAYLAND_DISPLAY unset): %1").arg(offscreenMeans);
}

} // namespace PlatformSupport
