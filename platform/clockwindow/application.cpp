// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "application.h"

#include "alarmsound.h"
#include "alarmwindow.h"
#include "applicationadaptor.h"
#include "ringclient.h"

#include <utility.h>

#include <busname.h>
#include <vapplicationifproxy.h>

#include <QDBusConnection>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace ClockWindow {

struct Application::Private
{
    QPointer<AlarmWindow> alarmWindow;
    bool windowFitted = false;
    bool exported = false;
    // Ringing: what the time daemon calls when an alarm is due.
    std::unique_ptr<ClockRing::AlarmSound> sound;
    std::unique_ptr<ClockRing::RingClient> ring;
};

Application::Application(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    // The adaptor is a child: it goes with the application.
    new ApplicationAdaptor(this);
}

Application::~Application()
{
    if (d->exported) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QString::fromLatin1(serviceName()));
        bus.unregisterObject(QString::fromLatin1(VApplicationIfProxy::objectPath()));
    }
    delete d->alarmWindow;
}

Application::StartResult Application::start(QString *error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (error)
            *error = QStringLiteral("no session bus (is DBUS_SESSION_BUS_ADDRESS set?)");
        return StartResult::Failed;
    }
    const QString path = QString::fromLatin1(VApplicationIfProxy::objectPath());
    // The object goes up before the name: a launch that the name's owner
    // receives always finds it.
    if (!bus.registerObject(path, this, QDBusConnection::ExportAdaptors)) {
        if (error)
            *error = QStringLiteral("cannot export %1 on the session bus").arg(path);
        return StartResult::Failed;
    }
    d->exported = true;
    // The ring object too: a clock started by a ring gets that ring as soon
    // as it owns the name.
    d->sound.reset(new ClockRing::AlarmSound([] { return Clock::Utility::fetchDefaultTone(); }));
    d->sound->setOutputFile(ClockRing::AlarmSound::outputFileFromEnvironment());
    d->ring.reset(new ClockRing::RingClient(bus, d->sound.get()));
    if (!d->ring->exportInterface()) {
        bus.unregisterObject(path);
        d->exported = false;
        d->ring.reset();
        d->sound.reset();
        if (error)
            *error = QStringLiteral("cannot export %1 on the session bus").arg(ClockRing::RingClient::objectPath);
        return StartResult::Failed;
    }
    const QString name = QString::fromLatin1(serviceName());
    QString busError;
    const PlatformSupport::BusNameResult owned = PlatformSupport::ownBusName(bus, name, &busError);
    if (owned == PlatformSupport::BusNameResult::Owned)
        return StartResult::Started;
    bus.unregisterObject(path);
    d->exported = false;
    d->ring.reset();
    d->sound.reset();
    if (owned == PlatformSupport::BusNameResult::Taken) {
        if (error)
            *error = QStringLiteral("the name %1 is already taken on the session bus").arg(name);
        return StartResult::AlreadyRunning;
    }
    if (error)
        *error = QStringLiteral("cannot ask for %1: %2").arg(name, busError);
    return StartResult::Failed;
}

ClockRing::RingClient *Application::ringClient() const
{
    return d->ring.get();
}

AlarmWindow *Application::alarmWindow()
{
    if (!d->alarmWindow) {
        d->alarmWindow = new AlarmWindow(AlarmList::readAhead());
        d->windowFitted = false;
    }
    return d->alarmWindow;
}

void Application::launch()
{
    launch(QStringList());
}

void Application::launch(const QStringList &)
{
    // One view only: every launch opens the alarm list.
    AlarmWindow *window = alarmWindow();
    // A handset's screen may be smaller than the window's own size; the
    // first showing takes what the screen has room for, and later ones keep
    // what the person or the window manager made of it.
    if (!d->windowFitted) {
        d->windowFitted = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            window->resize(window->size().boundedTo(screen->availableGeometry().size()));
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    emit launched();
}

} // namespace ClockWindow
