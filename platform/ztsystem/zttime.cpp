// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "zttime.h"

#include <filefollower.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>

#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {
// Messages below info level are off by default for this category; debug lines need it enabled.
Q_LOGGING_CATEGORY(lcZtTime, "velmora.ztsystem", QtInfoMsg)
}

namespace Velmora {

// Holds the timerfd and the zone-file watch behind ZtTime; q points back at the owner so both
// paths can emit its signal.
class ZtTimePrivate : public QObject
{
public:
    explicit ZtTimePrivate(ZtTime *q);
    ~ZtTimePrivate() override;

    bool armTimer();
    void onTimerReadable();
    void onZoneFileEvent();
    QByteArray zoneFingerprint() const;

    ZtTime *q;
    // Stays -1 when timerfd_create fails; the destructor closes it only when it is non-negative.
    int fd = -1;
    QSocketNotifier *notifier = nullptr;
    PlatformSupport::FileFollower zoneFiles;
    // SHA-1 of the zone files as last seen; onZoneFileEvent compares against it to tell a real
    // zone change from other file events.
    QByteArray fingerprint;
    // Editors and package tools replace the zone file in several steps; one
    // signal for the whole burst is enough.
    QTimer zoneSettle;
};

ZtTimePrivate::ZtTimePrivate(ZtTime *owner)
    : q(owner)
    , zoneFiles(ZtTime::timeZoneFiles())
{
    // Nonblocking, so a read with nothing pending returns EAGAIN instead of stalling the event
    // loop; CLOEXEC keeps the descriptor out of child processes.
    fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    // The notifier exists only when the timer could be armed; without it clock jumps go
    // unreported, but zone changes are still followed.
    if (fd >= 0 && armTimer()) {
        notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &ZtTimePrivate::onTimerReadable);
    } else {
        qCWarning(lcZtTime, "ZtTime: cannot follow clock changes: %s", strerror(errno));
    }

    zoneSettle.setSingleShot(true);
    zoneSettle.setInterval(50);
    connect(&zoneSettle, &QTimer::timeout, this, &ZtTimePrivate::onZoneFileEvent);
    // Each change restarts the 50 ms single-shot timer, so a burst of events ends in one
    // onZoneFileEvent 50 ms after the last event.
    connect(&zoneFiles, &PlatformSupport::FileFollower::changed, &zoneSettle, qOverload<>(&QTimer::start));
    // Taken at construction, so the first event compares against the zone the process started
    // with.
    fingerprint = zoneFingerprint();
}

ZtTimePrivate::~ZtTimePrivate()
{
    if (fd >= 0)
        ::close(fd);
}

// An absolute timer far in the future that never expires by itself: the
// kernel cancels it when the clock is set or the system resumes.
bool ZtTimePrivate::armTimer()
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct itimerspec timeout = {};
    // 10 * 365 * 24 * 3600 = 315,360,000 seconds ahead of now.
    timeout.it_value.tv_sec = now.tv_sec + 10 * 365 * 24 * 3600L;
    return ::timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &timeout, nullptr) == 0;
}

void ZtTimePrivate::onTimerReadable()
{
    quint64 expirations = 0;
    const ssize_t n = ::read(fd, &expirations, sizeof expirations);
    // With TFD_TIMER_CANCEL_ON_SET a clock set makes the read fail with ECANCELED; any other
    // failure is treated as nothing pending.
    const bool cancelled = n < 0 && errno == ECANCELED;
    if (n < 0 && !cancelled)
        return; // EAGAIN: nothing happened
    // Rearmed after both a cancellation and a real expiry, so the next clock set is caught as
    // well; only the cancellation is signalled.
    armTimer();
    if (cancelled)
        emit q->timeOrSettingsChanged(ZtTimeSystemTimeChanged);
}

QByteArray ZtTimePrivate::zoneFingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &name : zoneFiles.files()) {
        const QFileInfo info(name);
        // The link target counts too, so pointing /etc/localtime at another zone changes the hash;
        // it is empty for a file that is not a link.
        hash.addData(info.symLinkTarget().toUtf8());
        QFile file(name);
        // A missing or unreadable file contributes only its link target and the separator.
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        // A separator after each file, so content shifting from one file to the next still gives a
        // different hash.
        hash.addData("\0", 1);
    }
    return hash.result();
}

void ZtTimePrivate::onZoneFileEvent()
{
    const QByteArray now = zoneFingerprint();
    if (now == fingerprint)
        return; // the folder changed, the zone did not
    // Stored before tzset makes the C library reread the zone, so listeners that format local time
    // see the new one.
    fingerprint = now;
    ::tzset();
    emit q->timeOrSettingsChanged(ZtTimeZoneChanged);
}

ZtTime::ZtTime(QObject *parent)
    : QObject(parent)
{
    // Registered by name so that string-based and queued connections can carry the signal's
    // argument.
    qRegisterMetaType<Velmora::ZtTimeWhatChanged>("Velmora::ZtTimeWhatChanged");
    // The private object has no QObject parent; the destructor deletes it.
    d = new ZtTimePrivate(this);
}

ZtTime::~ZtTime()
{
    delete d;
}

QStringList ZtTime::timeZoneFiles()
{
    // A non-empty variable replaces both defaults with that single path; an empty one counts as
    // unset.
    const QByteArray configured = qgetenv("VELMORA_TIMEZONE_FILE");
    if (!configured.isEmpty())
        return {QString::fromLocal8Bit(configured)};
    return {QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone")};
}

} // namespace Velmora
