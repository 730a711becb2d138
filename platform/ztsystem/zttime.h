// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELMORA_ZTTIME_H
#define VELMORA_ZTTIME_H

#include <QMetaType>
#include <QObject>

namespace Velmora {

enum ZtTimeWhatChanged {
    ZtTimeNothing = 0,
    // The system clock was set, or the system resumed from suspend: the
    // kernel reports both the same way.
    ZtTimeSystemTimeChanged = 0x1,
    ZtTimeZoneChanged = 0x2
};

class ZtTimePrivate;

// Tells when the wall clock jumps or the time zone changes. Pushes only:
// the kernel cancels a timerfd armed with TFD_TIMER_CANCEL_ON_SET on a clock
// set and on resume, and the time-zone setting is watched as a file.
class ZtTime : public QObject
{
    Q_OBJECT
public:
    explicit ZtTime(QObject *parent = nullptr);
    ~ZtTime() override;

    // The time-zone settings watched: $VELMORA_TIMEZONE_FILE, else /etc/localtime and /etc/timezone.
    static QStringList timeZoneFiles();

signals:
    void timeOrSettingsChanged(Velmora::ZtTimeWhatChanged what);

private:
    ZtTimePrivate *d;
};

} // namespace Velmora

Q_DECLARE_METATYPE(Velmora::ZtTimeWhatChanged)

#endif
