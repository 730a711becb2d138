#include "kalendinterface.h"

#include <QDBusConnection>

namespace Dravo {
namespace Kalend {

// Naming the interface up front keeps QDBusAbstractInterface from asking
// the daemon for its introspection data, a blocking call of its own.
Interface::Interface(QObject *parent)
    : QDBusAbstractInterface(QString::fromLatin1(serviceName()), QString::fromLatin1(objectPath()),
                             staticInterfaceName(), QDBusConnection::sessionBus(), parent)
{
}

Interface::~Interface() = default;

} // namespace Kalend
} // namespace Dravo
