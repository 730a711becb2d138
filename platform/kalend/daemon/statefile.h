#ifndef KALEND_STATEFILE_H
#define KALEND_STATEFILE_H

#include "storedevent.h"

#include <QString>

namespace Dravo {
namespace Kalend {

// The daemon's events across restarts, as a JSON document written
// atomically. A file that is missing means no events yet; one that exists
// but cannot be used is reported and never replaced, so that whatever it
// holds can still be rescued by hand.
class StateFile
{
public:
    explicit StateFile(const QString &path);

    QString path() const { return m_path; }

    bool load(EventMap *events, quint32 *nextCookie, QString *error) const;
    bool save(const EventMap &events, quint32 nextCookie, QString *error) const;

private:
    QString m_path;
};

} // namespace Kalend
} // namespace Dravo

#endif
