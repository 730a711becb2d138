// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// clock: the clock application with its window. The menu's tap starts it by
// bus activation of "com.tarvik.clock" and it shows its alarm list; a later
// tap raises the same window. It ends with its session bus.

#include "alarmlist.h"
#include "alarmwindow.h"
#include "idlerelease.h"
#include "application.h"

#include <busend.h>
#include <utility.h>
#include <displayfallback.h>
#include <terminationsignals.h>
#include <vapplicationifproxy.h>
#include <vlocale.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QLocale>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <thread>

namespace {

void say(const QString &message)
{
    std::fprintf(stderr, "clock: %s\n", qPrintable(message));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> application;
    // The session bus is reached on a thread of its own while the toolkit
    // starts: the connection is some round trips with the bus daemon, which
    // the window system's start need not wait for. ICU's data for the first
    // time text is read there too.
    std::thread connecting;
    if (PlatformSupport::asksForTextOnly(argc, argv)) {
        application.reset(new QCoreApplication(argc, argv));
    } else {
        // Qt takes the first thread that asks for its thread data for the
        // main one: this one asks before the other starts.
        QThread::currentThread();
        connecting = std::thread([] {
            QDBusConnection::sessionBus();
            VLocale::loadFormattingData();
        });
        // Without a display the clock still owns its name and answers
        // launches: a host without a screen keeps a working service, and the
        // window can still be rendered to a picture.
        const QString note = PlatformSupport::chooseOffscreenWithoutDisplay(QStringLiteral("the window is offscreen"));
        if (!note.isEmpty())
            say(note);
        auto *gui = new QApplication(argc, argv);
        PlatformSupport::releaseDisplayProbe();
        // Closing the window hides it; the clock stays to answer the next launch.
        gui->setQuitOnLastWindowClosed(false);
        application.reset(gui);
    }
    if (connecting.joinable())
        connecting.join();
    QCoreApplication &app = *application;
    // The clock code traces every call at debug level, which costs each
    // refresh of the list dearly; the window is what the clock shows. As in
    // the menu's host, QT_LOGGING_RULES has the last word.
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.clock.debug=false"));
    QCoreApplication::setApplicationName(QStringLiteral("clock"));
    // Shells match the window to its menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tarvik.clock"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CLOCK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The clock: a window with the list of alarms, to add, change, switch and delete them.\n"
        "Started by the session bus for \"com.tarvik.clock\" when the menu's alarm item is tapped;\n"
        "run again, it raises the window of the clock that runs. When an alarm is due, the time\n"
        "daemon hands it to the clock, which shows a ringing window and plays the alarm's sound,\n"
        "its volume rising over Clock/VolumeRiseSeconds of the clock's settings.\n"
        "\n"
        "Environment:\n"
        "  CLOCK_AUDIO_FILE=PATH    write a ring's audio to this WAV file instead of the\n"
        "                           sound server (for tests and machines without one)\n"
        "  CLOCK_SOUND_MODULE=PATH  the sound module (a Qt plug-in) to load when an alarm\n"
        "                           rings, for example a build tree's lib/libclocksound.so;\n"
        "                           by default the one installed with the clock"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Render the alarm window to a PNG file and exit (offscreen; needs no display). "
                       "Exit status: 0 done, 1 the file could not be written, 3 no session bus to read "
                       "the alarms from (the reason is on stderr)."),
        QStringLiteral("FILE"));
    const QCommandLineOption serviceOption(QStringLiteral("service"),
        QStringLiteral("Started by the session bus: show nothing until a launch asks for the window."));
    parser.addOptions({screenshotOption, serviceOption});
    parser.process(app);

    // Texts in the person's language, from the clock's catalogue.
    VLocale locale;
    locale.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(locale);
    // A count in a translated text ("%Ln") takes the digits the times have.
    QLocale::setDefault(QLocale(locale.name()));
    QGuiApplication::setLayoutDirection(locale.layoutDirection());

    if (parser.isSet(screenshotOption)) {
        ClockWindow::AlarmWindow window;
        // Shown (offscreen), the list follows "Alarm.Trigger" as the window
        // does on a screen. The time-left texts come from that value, which
        // arrives a moment after the list is first read: the picture waits
        // for the list read after it, a few seconds at most (no daemon).
        window.show();
        {
            QEventLoop wait;
            QTimer::singleShot(3000, &wait, &QEventLoop::quit);
            QObject::connect(Clock::Utility::getInstance(), &Clock::Utility::valueChanged, &wait, [&wait, &window] {
                QObject::connect(window.list(), &ClockWindow::AlarmList::changed, &wait, &QEventLoop::quit);
            });
            wait.exec();
        }
        // A picture of the list, not of where the keyboard is.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        const QString file = parser.value(screenshotOption);
        if (!window.screenshot(file)) {
            say(QStringLiteral("cannot write %1").arg(file));
            return 1;
        }
        // A picture of a clock that could not ask for its alarms is no
        // picture of them: said, and the status says so, as the menu's host
        // does.
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            const QString reason = bus.lastError().isValid() ? bus.lastError().message()
                                                             : QStringLiteral("not connected");
            say(QStringLiteral("no session bus (%1): the picture shows no alarms; set DBUS_SESSION_BUS_ADDRESS")
                    .arg(reason));
            return 3;
        }
        return 0;
    }

    PlatformSupport::quitOnTerminationSignals();
    // Watched from the start: a session that ends while the clock starts
    // ends the clock too.
    PlatformSupport::quitWhenBusEnds(QDBusConnection::sessionBus(), QStringLiteral("clock"));
    ClockWindow::Application clock;
    QString error;
    switch (clock.start(&error)) {
    case ClockWindow::Application::StartResult::Started:
        break;
    case ClockWindow::Application::StartResult::AlreadyRunning: {
        // One clock per session: ask the one that runs to come up.
        VApplicationIfProxy running(QString::fromLatin1(ClockWindow::Application::serviceName()));
        QDBusPendingReply<> reply = running.launch();
        reply.waitForFinished();
        if (reply.isError()) {
            if (PlatformSupport::startEndedWithBus(QDBusConnection::sessionBus(), QStringLiteral("clock")))
                return 0;
            say(QStringLiteral("another clock runs but does not answer: %1").arg(reply.error().message()));
            return 1;
        }
        return 0;
    }
    case ClockWindow::Application::StartResult::Failed:
        if (PlatformSupport::startEndedWithBus(QDBusConnection::sessionBus(), QStringLiteral("clock")))
            return 0;
        say(error);
        return 1;
    }
    ClockWindow::IdleRelease idleRelease;
    app.installEventFilter(&idleRelease);
    // Started by hand: show the window at once. Started by the bus, the call
    // that started it says what to show (a launch, or later a ringing alarm).
    if (!parser.isSet(serviceOption))
        QTimer::singleShot(0, &clock, [&clock] { clock.launch(); });
    // A session that ended while the clock started ends it here.
    if (PlatformSupport::startEndedWithBus(QDBusConnection::sessionBus(), QStringLiteral("clock")))
        return 0;
    return app.exec();
}
