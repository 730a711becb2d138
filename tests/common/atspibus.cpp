// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "atspibus.h"

#include "testbus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QSignalSpy>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

const QString launcherProgram = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString busService = QStringLiteral("org.a11y.Bus");

} // namespace

AtSpiBus::AtSpiBus() = default;

AtSpiBus::~AtSpiBus()
{
    stop();
}

QProcessEnvironment AtSpiBus::toolEnvironment()
{
    QProcessEnvironment env = TestBus::childEnvironment();
    // With a display the launcher would also publish the bus on the X root
    // window and the reader would look there first: one way is enough.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    // The launcher asks the desktop settings whether accessibility is on;
    // the memory backend answers without the person's settings database.
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    return env;
}

QProcessEnvironment AtSpiBus::programEnvironment(const QProcessEnvironment &base, const QString &display)
{
    QProcessEnvironment env = base;
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    // Qt's bridge otherwise waits for a screen reader to say it is there.
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    return env;
}

bool AtSpiBus::start(const QString &display)
{
    stop();
    m_error.clear();
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus) {
        m_error = QStringLiteral("no session bus: start the TestBus first");
        return false;
    }
    QDBusServiceWatcher watcher(busService, QDBusConnection::sessionBus(),
                                QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy registered(&watcher, &QDBusServiceWatcher::serviceRegistered);
    m_launcher.process().setProcessEnvironment(toolEnvironment());
    if (!m_launcher.start(launcherProgram, {QStringLiteral("--launch-immediately"), QStringLiteral("--a11y=1")})) {
        m_error = launcherProgram + QStringLiteral(" did not start: ") + m_launcher.process().errorString();
        return false;
    }
    if (!bus->isServiceRegistered(busService) && !registered.wait(60000)) {
        m_error = QStringLiteral("at-spi-bus-launcher took no \"org.a11y.Bus\": ") + m_launcher.errors();
        stop();
        return false;
    }
    // The launcher owns its name before its bus takes connections: asking
    // here waits until the bus is there.
    QDBusInterface launcher(busService, QStringLiteral("/org/a11y/bus"), busService, QDBusConnection::sessionBus());
    const QDBusReply<QString> address = launcher.call(QStringLiteral("GetAddress"));
    const QString connectionName = QStringLiteral("atspi-bus-check");
    const bool connected = address.isValid()
        && QDBusConnection::connectToBus(address.value(), connectionName).isConnected();
    QDBusConnection::disconnectFromBus(connectionName);
    if (!connected) {
        m_error = QStringLiteral("the accessibility bus does not answer: ")
            + (address.isValid() ? address.value() : address.error().message());
        stop();
        return false;
    }
    // Qt's bridge, told by the session bus alone, may register the program
    // before its connection to that bus is made, and then never does: the
    // program stays off the tree. Found on the display it connects first,
    // as on a desktop, where the session publishes it there too.
    if (!publish(display, address.value())) {
        stop();
        return false;
    }
    return true;
}

bool AtSpiBus::publish(const QString &display, const QString &address)
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        m_error = QStringLiteral("cannot reach the display ") + display;
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const QByteArray name("AT_SPI_BUS");
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    bool done = false;
    if (atom && screens.rem) {
        const QByteArray value = address.toUtf8();
        const xcb_void_cookie_t set = xcb_change_property_checked(connection, XCB_PROP_MODE_REPLACE, screens.data->root,
                                                                  atom->atom, XCB_ATOM_STRING, 8,
                                                                  uint32_t(value.size()), value.constData());
        xcb_generic_error_t *error = xcb_request_check(connection, set);
        done = !error;
        free(error);
    }
    free(atom);
    xcb_disconnect(connection);
    if (!done)
        m_error = QStringLiteral("cannot publish the accessibility bus on ") + display;
    return done;
}

void AtSpiBus::stop()
{
    m_launcher.stop();
}
