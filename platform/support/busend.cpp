// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "busend.h"

#include <QCoreApplication>
#include <QObject>

#include <cstdio>

namespace PlatformSupport {

namespace {

// libdbus tells a lost connection as this local signal, which QtDBus hands
// on like any other; there is nothing to poll.
const char localPath[] = "/org/freedesktop/DBus/Local";
const char localInterface[] = "org.freedesktop.DBus.Local";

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
        fprintf(stderr, "%s: the session bus has gone; ending\n", qPrintable(m_program));
        QCoreApplication::quit();
    }

private:
    QString m_program;
    bool m_ended = false;
};

} // namespace

bool quitWhenBusEnds(const QDBusConnection &bus, const QString &program)
{
    if (!bus.isConnected() || !QCoreApplication::instance())
        return false;
    auto *watcher = new BusEndWatcher(program, QCoreApplication::instance());
    QDBusConnection connection(bus);
    return connection.connect(QString(), QLatin1String(localPath), QLatin1String(localInterface),
                              QStringLiteral("Disconnected"), watcher, SLOT(busEnded()));
}

} // namespace PlatformSupport

#include "busend.moc"
