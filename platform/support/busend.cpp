// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "busend.h"

#include <QCoreApplication>
#include <QObject>

#include <atomic>
#include <cstdio>

namespace PlatformSupport {

namespace {

// libdbus tells a lost connection as this local signal, which QtDBus hands
// on like any other; there is nothing to poll.
const char localPath[] = "/org/freedesktop/DBus/Local";
const char localInterface[] = "org.freedesktop.DBus.Local";

// Once per process, whichever of the watch and a failed start-up step sees
// the end first.
void sayBusEnded(const QString &program)
{
    static std::atomic<bool> said{false};
    if (!said.exchange(true))
        fprintf(stderr, "%s: the session bus has gone; ending\n", qPrintable(program));
}

class BusEndWatcher : public QObject
{
    Q_OBJECT
public:
    BusEndWatcher(const QString &program, QObject *parent)
        : QObject(parent)
        , m_program(program)
    {
    }

public slots:
    void busEnded()
    {
        if (m_ended)
            return;
        m_ended = true;
        sayBusEnded(m_program);
        QCoreApplication::quit();
    }

private:
    QString m_program;
    bool m_ended = false;
};

} // namespace

bool quitWhenBusEnds(const QDBusConnection &bus, const QString &program)
{
    // A connection that never came up has no name of its own.
    if (bus.baseService().isEmpty() || !QCoreApplication::instance())
        return false;
    auto *watcher = new BusEndWatcher(program, QCoreApplication::instance());
    QDBusConnection connection(bus);
    const bool connected = connection.connect(QString(), QLatin1String(localPath), QLatin1String(localInterface),
                                              QStringLiteral("Disconnected"), watcher, SLOT(busEnded()));
    // The signal may have been handed out before the watch was in place.
    if (!bus.isConnected())
        QMetaObject::invokeMethod(watcher, &BusEndWatcher::busEnded, Qt::QueuedConnection);
    return connected;
}

bool startEndedWithBus(const QDBusConnection &bus, const QString &program)
{
    // A connection that never came up: no session, rather than its end.
    if (bus.isConnected() || bus.baseService().isEmpty())
        return false;
    sayBusEnded(program);
    return true;
}

} // namespace PlatformSupport

#include "busend.moc"
