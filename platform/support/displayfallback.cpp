// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "displayfallback.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

#include <xcb/xcb.h>

namespace PlatformSupport {

namespace {

// The connection that found the display answering stays open until the
// toolkit has its own: closed at once, it can be the server's last client,
// and a server that resets (or ends) then drops the toolkit's connection as
// it comes, which Qt answers by aborting.
xcb_connection_t *probe = nullptr;

bool displayAnswers(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    releaseDisplayProbe();
    probe = connection;
    return true;
}

QtMessageHandler previousHandler = nullptr;

// Offscreen has no window system to pass a window's size limits to or to
// raise a window in, and warns so for every window: nothing a person can
// act on, where the note of the fallback already said what runs.
void withoutSizeHintWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && (message == QLatin1String("This plugin does not support propagateSizeHints()")
            || message == QLatin1String("This plugin does not support raise()")))
        return;
    if (previousHandler) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void fallBackToOffscreen()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(withoutSizeHintWarnings);
}

} // namespace

void releaseDisplayProbe()
{
    if (probe)
        xcb_disconnect(probe);
    probe = nullptr;
}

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
        fallBackToOffscreen();
        return QStringLiteral("display %1 does not answer: %2").arg(QString::fromLocal8Bit(display), offscreenMeans);
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QString();
    fallBackToOffscreen();
    return QStringLiteral("no display ($DISPLAY and $WAYLAND_DISPLAY unset): %1").arg(offscreenMeans);
}

} // namespace PlatformSupport
