// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "kalendinterface.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QMutex>
#include <QThread>

namespace Dravo {
namespace Kalend {

namespace {

// QDBusAbstractInterface on the bus looks up its service's owner when it is
// made: from the connection's cache when the connection already follows the
// name, otherwise with a blocking question to the bus. The clock makes an
// interface for every alarm it reads, so the process follows the daemon's
// name once, for as long as it runs, by connecting to the daemon's
// interface's signals. The daemon sends none; nothing is ever delivered.
//
// Each interface also watches the name's owner through a service watcher of
// its own, whose match rule the bus would be asked to add and to remove
// again for every interface. The follower holds the same rule, so that the
// connection counts the interfaces' uses of it and leaves the bus alone.
class NameFollower : public QObject
{
    Q_OBJECT
public:
    explicit NameFollower(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        m_following = m_bus.connect(QString::fromLatin1(Interface::serviceName()),
                                    QString::fromLatin1(Interface::objectPath()),
                                    QString::fromLatin1(Interface::staticInterfaceName()), QString(), this,
                                    SLOT(ignore()));
        new QDBusServiceWatcher(QString::fromLatin1(Interface::serviceName()), m_bus,
                                QDBusServiceWatcher::WatchForOwnerChange, this);
    }
    bool following() const { return m_following; }

private slots:
    void ignore() {}

private:
    QDBusConnection m_bus;
    bool m_following = false;
};

// Made with the first interface of the process that has an application and
// a connected bus; it goes with the application.
void followDaemonName(const QDBusConnection &bus)
{
    static QMutex mutex;
    static bool followed = false;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !bus.isConnected())
        return;
    const QMutexLocker lock(&mutex);
    if (followed)
        return;
    auto *follower = new NameFollower(bus);
    if (!follower->following()) {
        delete follower;
        return;
    }
    if (QThread::currentThread() == app->thread())
        follower->setParent(app);
    else
        follower->moveToThread(app->thread());
    followed = true;
}

QDBusConnection sessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    followDaemonName(bus);
    return bus;
}

} // namespace

// Naming the interface up front keeps QDBusAbstractInterface from asking
// the daemon for its introspection data, a blocking call of its own.
Interface::Interface(QObject *parent)
    : QDBusAbstractInterface(QString::fromLatin1(serviceName()), QString::fromLatin1(objectPath()),
                             staticInterfaceName(), sessionBus(), parent)
{
}

Interface::~Interface() = default;

} // namespace Kalend
} // namespace Dravo

#include "kalendinterface.moc"
