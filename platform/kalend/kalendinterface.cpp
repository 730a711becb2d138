#include "kalendinterface.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace Dravo {
namespace Kalend {

namespace {

// QDBusAbstractInterface asks the bus for its service's owner when it is
// constructed, a blocking round trip, unless the connection already follows
// that name, which it does while a signal of the name is connected: then
// the owner comes from what the connection keeps. The clock reads every
// alarm through an interface of its own, so one follower per process keeps
// the daemon's name followed. Its watcher also keeps the bus rule for the
// name's owner changes in place, so that the watcher each interface makes
// finds the rule there and adds none of its own.
class OwnerFollower : public QObject
{
    Q_OBJECT
public:
    explicit OwnerFollower(const QDBusConnection &bus)
        : m_watcher(QString::fromLatin1(Interface::serviceName()), bus,
                    QDBusServiceWatcher::WatchForOwnerChange, this)
    {
        // Any signal of the daemon's interface will do; it has none today,
        // so nothing is ever delivered here.
        QDBusConnection(bus).connect(QString::fromLatin1(Interface::serviceName()),
                                     QString::fromLatin1(Interface::objectPath()),
                                     QString::fromLatin1(Interface::staticInterfaceName()), QString(), this,
                                     SLOT(ignore()));
    }

private slots:
    void ignore() {}

private:
    QDBusServiceWatcher m_watcher;
};

QDBusConnection followedSessionBus()
{
    static QMutex mutex;
    static QPointer<OwnerFollower> follower;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !bus.isConnected())
        return bus;
    const QMutexLocker lock(&mutex);
    if (!follower) {
        // Lives as long as the application, in its thread, whichever thread
        // made the first interface; one made elsewhere is left unowned.
        follower = new OwnerFollower(bus);
        if (QThread::currentThread() == app->thread())
            follower->setParent(app);
        else
            follower->moveToThread(app->thread());
    }
    return bus;
}

} // namespace

// Naming the interface up front keeps QDBusAbstractInterface from asking
// the daemon for its introspection data, a blocking call of its own.
Interface::Interface(QObject *parent)
    : QDBusAbstractInterface(QString::fromLatin1(serviceName()), QString::fromLatin1(objectPath()),
                             staticInterfaceName(), followedSessionBus(), parent)
{
}

Interface::~Interface() = default;

} // namespace Kalend
} // namespace Dravo

#include "kalendinterface.moc"
