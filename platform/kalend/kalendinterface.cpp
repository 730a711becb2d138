// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "kalendinterface.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace Dravo {
namespace Kalend {

namespace {

// How long the daemon may take to say where it can be reached directly.
constexpr int peerQuestionTimeoutMs = 5000;

// How close together interfaces are made to count as one run of reads.
constexpr qint64 runGapMs = 100;

// The connection that each new interface is bound to. QDBusAbstractInterface
// on the bus follows its service's owner (two hand-overs to Qt's bus thread
// for each interface), and each call through the bus takes four trips where
// a direct connection takes two. The clock reads every alarm through an
// interface of its own, one after another, so interfaces made in such a run
// share one direct connection to the daemon when it offers one (a connection
// of its own user: the server checks that). Any other interface, such as a
// store's that lives on, goes through the bus, which follows the daemon
// across a restart; a direct connection ends with the daemon.
//
// The bus's watch of the daemon's name says when to look again: a new owner
// may offer a connection where the old one did not. A direct connection
// that has broken (the daemon ended) is dropped at once, so calls go to the
// bus, which starts the daemon again when it is gone.
class DaemonBinding : public QObject
{
    Q_OBJECT
public:
    explicit DaemonBinding(const QDBusConnection &bus)
        : m_bus(bus)
        , m_watcher(QString::fromLatin1(Interface::serviceName()), bus, QDBusServiceWatcher::WatchForOwnerChange, this)
    {
        connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &DaemonBinding::ownerChanged);
        // An interface on the bus asks the bus for its service's owner unless
        // the connection already follows that name, which it does while a
        // signal of the name is connected. Any signal of the daemon's will
        // do; it has none today, so nothing is ever delivered here.
        m_bus.connect(QString::fromLatin1(Interface::serviceName()), QString::fromLatin1(Interface::objectPath()),
                      QString::fromLatin1(Interface::staticInterfaceName()), QString(), this, SLOT(ignore()));
    }

    ~DaemonBinding() override { dropPeer(); }

    QDBusConnection connection()
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_released.isValid() || m_released.elapsed() > runGapMs)
            return m_bus;
        if (!m_peerName.isEmpty()) {
            const QDBusConnection peer(m_peerName);
            if (peer.isConnected())
                return peer;
            dropPeer();
        }
        if (m_lookForPeer) {
            m_lookForPeer = false;
            openPeer();
            if (!m_peerName.isEmpty())
                return QDBusConnection(m_peerName);
        }
        return m_bus;
    }

    void released()
    {
        const QMutexLocker lock(&m_mutex);
        m_released.start();
    }

private slots:
    void ignore() {}

private:
    void ownerChanged()
    {
        const QMutexLocker lock(&m_mutex);
        dropPeer();
        m_lookForPeer = true;
    }

    void openPeer()
    {
        const QDBusMessage question = QDBusMessage::createMethodCall(
            QString::fromLatin1(Interface::serviceName()), QString::fromLatin1(Interface::objectPath()),
            QStringLiteral("org.dravo.kalend.Peer"), QStringLiteral("peer_address"));
        const QDBusMessage answer = m_bus.call(question, QDBus::Block, peerQuestionTimeoutMs);
        const QString address = answer.arguments().value(0).toString();
        if (answer.type() != QDBusMessage::ReplyMessage || address.isEmpty())
            return;
        static QAtomicInt serial;
        const QString name = QStringLiteral("org.dravo.kalend.peer-%1").arg(serial.fetchAndAddRelaxed(1));
        if (QDBusConnection::connectToPeer(address, name).isConnected())
            m_peerName = name;
        else
            QDBusConnection::disconnectFromPeer(name);
    }

    void dropPeer()
    {
        if (m_peerName.isEmpty())
            return;
        QDBusConnection::disconnectFromPeer(m_peerName);
        m_peerName.clear();
    }

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    QMutex m_mutex;
    QString m_peerName;
    bool m_lookForPeer = true;
    // Since the last interface went.
    QElapsedTimer m_released;
};

// The process's binding, made with its first interface.
struct BindingSlot
{
    QMutex mutex;
    QPointer<DaemonBinding> binding;
};

BindingSlot &bindingSlot()
{
    static BindingSlot slot;
    return slot;
}

QDBusConnection daemonConnection()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !bus.isConnected())
        return bus;
    BindingSlot &slot = bindingSlot();
    const QMutexLocker lock(&slot.mutex);
    QPointer<DaemonBinding> &binding = slot.binding;
    if (!binding) {
        // Lives as long as the application, in its thread, whichever thread
        // made the first interface; one made elsewhere is left unowned.
        binding = new DaemonBinding(bus);
        if (QThread::currentThread() == app->thread())
            binding->setParent(app);
        else
            binding->moveToThread(app->thread());
    }
    return binding->connection();
}

} // namespace

// Naming the interface up front keeps QDBusAbstractInterface from asking
// the daemon for its introspection data, a blocking call of its own; on a
// direct connection it follows no owner either.
Interface::Interface(QObject *parent)
    : QDBusAbstractInterface(QString::fromLatin1(serviceName()), QString::fromLatin1(objectPath()),
                             staticInterfaceName(), daemonConnection(), parent)
{
}

Interface::~Interface()
{
    BindingSlot &slot = bindingSlot();
    const QMutexLocker lock(&slot.mutex);
    if (slot.binding)
        slot.binding->released();
}

} // namespace Kalend
} // namespace Dravo

#include "kalendinterface.moc"
