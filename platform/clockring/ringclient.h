// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_RINGCLIENT_H
#define CLOCKRING_RINGCLIENT_H

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class OrgDravoKalendRingInterface;
class QDBusPendingCallWatcher;
class VLocale;

namespace ClockRing {

class AlarmSound;
class RingingWindow;

// The clock's side of ringing: what the time daemon calls when one of the
// clock's alarms rings (org.dravo.kalend.Client on /org/dravo/kalend/Client)
// and what the person answers. A ring opens the alarm's window and starts its
// sound; Snooze and Dismiss go back to the daemon (org.dravo.kalend.Ring); the
// window goes when the daemon has taken the answer, or when the daemon says
// the ring ended without us (stop). Several alarms may ring at once: each has
// its window, and the one that rang last is heard.
class RingClient : public QObject
{
    Q_OBJECT
public:
    static const QString objectPath;
    // Settings "Tarvik"/"Clock": the seconds over which a ring rises from
    // quiet to full (0: full at once).
    static const QString riseSecondsKey;
    static constexpr int defaultRiseSeconds = 30;

    // The daemon is reached on that connection; sound is not taken over.
    RingClient(const QDBusConnection &connection, AlarmSound *sound, QObject *parent = nullptr);
    ~RingClient() override;

    // Serves the daemon's calls on the connection, at objectPath.
    bool exportInterface();
    static int riseSeconds();

    RingingWindow *window(uint cookie) const;
    QList<uint> ringing() const { return m_order; }

public slots:
    // org.dravo.kalend.Client
    void ring(uint cookie, const QVariantMap &attributes, qlonglong due);
    void stop(uint cookie, const QString &state);

signals:
    void windowShown(uint cookie);
    // The ring of that alarm is over: answered here or ended by the daemon.
    void ringEnded(uint cookie);

private:
    void onSnoozeRequested(uint cookie, int minutes);
    void onDismissRequested(uint cookie);
    void watchAnswer(uint cookie, QDBusPendingCallWatcher *watcher);
    void end(uint cookie);
    void soundLatest();
    QString timeText(const QVariantMap &attributes, qlonglong due) const;

    QDBusConnection m_connection;
    AlarmSound *m_sound;
    OrgDravoKalendRingInterface *m_daemon;
    VLocale *m_locale;
    QHash<uint, QPointer<RingingWindow>> m_windows;
    QHash<uint, QString> m_sounds;
    QList<uint> m_order; // oldest first
    uint m_sounding = 0;
    bool m_isSounding = false;
};

} // namespace ClockRing

#endif
