// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ringclient.h"

#include "alarmsound.h"
#include "ringclientadaptor.h"
#include "ringinterface.h"
#include "ringingwindow.h"
#include "ringlogging.h"

#include <utility.h>
#include <vlocale.h>

#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QSettings>
#include <QTime>

namespace ClockRing {

namespace {

const QString daemonService = QStringLiteral("org.dravo.kalend");
const QString daemonPath = QStringLiteral("/org/dravo/kalend");
const QString errorPrefix = QStringLiteral("org.dravo.kalend.Error.");

// Answers the daemon refuses because the ring is already over elsewhere.
bool ringIsOver(const QDBusError &error)
{
    return error.name() == errorPrefix + QStringLiteral("NoSuchEvent")
        || error.name() == errorPrefix + QStringLiteral("NotRinging");
}

} // namespace

const QString RingClient::objectPath = QStringLiteral("/org/dravo/kalend/Client");
const QString RingClient::riseSecondsKey = QStringLiteral("Clock/VolumeRiseSeconds");

RingClient::RingClient(const QDBusConnection &connection, AlarmSound *sound, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_sound(sound)
    , m_daemon(new OrgDravoKalendRingInterface(daemonService, daemonPath, connection, this))
    , m_locale(new VLocale(this))
{
    new RingClientAdaptor(this);
}

RingClient::~RingClient()
{
    for (const QPointer<RingingWindow> &window : qAsConst(m_windows)) {
        if (window) {
            window->disconnect(this);
            window->finish();
        }
    }
}

bool RingClient::exportInterface()
{
    return m_connection.registerObject(objectPath, this);
}

int RingClient::riseSeconds()
{
    const QSettings settings(Clock::Utility::settingsOrganization, Clock::Utility::settingsApplication);
    bool ok = false;
    const int seconds = settings.value(riseSecondsKey, defaultRiseSeconds).toInt(&ok);
    return ok ? qMax(0, seconds) : defaultRiseSeconds;
}

RingingWindow *RingClient::window(uint cookie) const
{
    return m_windows.value(cookie).data();
}

QString RingClient::timeText(const QVariantMap &attributes, qlonglong due) const
{
    // The time the person set, even when a snooze rings it later.
    QTime time = QTime::fromString(attributes.value(QStringLiteral("alarmtime")).toString(), QStringLiteral("hh:mm"));
    if (!time.isValid())
        time = QDateTime::fromSecsSinceEpoch(due).time();
    return m_locale->formatDateTime(QDateTime(QDate::currentDate(), time), VLocale::DateNone, VLocale::TimeShort);
}

void RingClient::ring(uint cookie, const QVariantMap &attributes, qlonglong due)
{
    const QString title = attributes.value(QStringLiteral("TITLE")).toString();
    const int snooze = attributes.value(QStringLiteral("snooze")).toString().toInt();
    qCInfo(lcRing).nospace() << "alarm " << cookie << " rings (due " << due << ")";
    // The sound's set-up runs beside the window's.
    m_sound->prepare();

    QPointer<RingingWindow> &window = m_windows[cookie];
    if (!window) {
        window = new RingingWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
        connect(window, &RingingWindow::snoozeRequested, this, &RingClient::onSnoozeRequested);
        connect(window, &RingingWindow::dismissRequested, this, &RingClient::onDismissRequested);
        connect(window, &RingingWindow::shownOnScreen, this, [this](uint shown) {
            qCDebug(lcRing).nospace() << "window of alarm " << shown << " shown at "
                                      << QDateTime::currentMSecsSinceEpoch();
            emit windowShown(shown);
        });
    }
    window->setRing(cookie, title, timeText(attributes, due), snooze);
    m_order.removeAll(cookie);
    m_order.append(cookie);
    m_sounds.insert(cookie, attributes.value(QStringLiteral("sound")).toString());
    window->fitToScreen();
    window->show();
    window->raise();
    window->activateWindow();
    // The window first, the sound a moment later: reading the sound file
    // must not hold up the window.
    QMetaObject::invokeMethod(this, &RingClient::soundLatest, Qt::QueuedConnection);
}

void RingClient::stop(uint cookie, const QString &state)
{
    qCInfo(lcRing).nospace() << "alarm " << cookie << " stopped by the daemon (" << state << ")";
    end(cookie);
}

void RingClient::soundLatest()
{
    if (m_order.isEmpty()) {
        m_sound->stop();
        m_isSounding = false;
        return;
    }
    const uint latest = m_order.last();
    if (m_isSounding && m_sounding == latest && m_sound->isPlaying())
        return;
    m_sounding = latest;
    m_isSounding = true;
    m_sound->start(m_sounds.value(latest), riseSeconds());
}

void RingClient::onSnoozeRequested(uint cookie, int minutes)
{
    if (m_isSounding && m_sounding == cookie) {
        // Silence at the touch, not after the daemon's answer.
        m_sound->stop();
        m_isSounding = false;
    }
    watchAnswer(cookie, new QDBusPendingCallWatcher(m_daemon->snooze(cookie, uint(qMax(0, minutes))), this));
}

void RingClient::onDismissRequested(uint cookie)
{
    if (m_isSounding && m_sounding == cookie) {
        m_sound->stop();
        m_isSounding = false;
    }
    watchAnswer(cookie, new QDBusPendingCallWatcher(m_daemon->dismiss(cookie), this));
}

void RingClient::watchAnswer(uint cookie, QDBusPendingCallWatcher *watcher)
{
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, cookie](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        if (!m_windows.contains(cookie))
            return; // the daemon ended the ring meanwhile
        const QDBusError error = call->error();
        if (!error.isValid() || ringIsOver(error)) {
            end(cookie);
            return;
        }
        qCWarning(lcRing).nospace() << "the answer to alarm " << cookie << " did not reach the daemon: "
                                    << error.name() << " " << error.message();
        QString text;
        if (error.name() == errorPrefix + QStringLiteral("StateNotSaved")) {
            //% "The alarm service could not save your answer. Please try again."
            text = qtTrId("qtn_cloc_ring_not_saved");
        } else {
            //% "The alarm service does not answer. Please try again."
            text = qtTrId("qtn_cloc_ring_no_service");
        }
        if (RingingWindow *window = m_windows.value(cookie))
            window->showFailure(text);
        // Unanswered, it rings on.
        m_order.removeAll(cookie);
        m_order.append(cookie);
        soundLatest();
    });
}

void RingClient::end(uint cookie)
{
    const bool known = m_windows.contains(cookie);
    bool hadKeyboard = false;
    if (QPointer<RingingWindow> window = m_windows.take(cookie)) {
        hadKeyboard = window->isActiveWindow();
        window->finish();
    }
    m_sounds.remove(cookie);
    m_order.removeAll(cookie);
    // The keyboard goes on to the window still ringing: with no window
    // manager to hand it on, no window would have it, and a person on the
    // keyboard or with a screen reader could not answer that ring.
    if (hadKeyboard && !m_order.isEmpty()) {
        if (RingingWindow *next = m_windows.value(m_order.last())) {
            next->raise();
            next->activateWindow();
        }
    }
    if (m_isSounding && m_sounding == cookie) {
        m_sound->stop();
        m_isSounding = false;
    }
    soundLatest();
    if (known)
        emit ringEnded(cookie);
}

} // namespace ClockRing
