// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "fakeringapp.h"

#include "fakeringappadaptor.h"

#include <QFile>

FakeRingApp::FakeRingApp(QObject *parent)
    : QObject(parent)
{
    new FakeRingAppAdaptor(this);
}

bool FakeRingApp::serve(QDBusConnection connection, const QString &busName)
{
    return connection.registerObject(QStringLiteral("/org/dravo/kalend/Client"), this)
        && connection.registerService(busName);
}

void FakeRingApp::ring(uint cookie, const QVariantMap &attributes, qlonglong due)
{
    Call call;
    call.method = QStringLiteral("ring");
    call.cookie = cookie;
    call.attributes = attributes;
    call.due = due;
    // A call made directly from test code has no D-Bus message to delay, so only bus calls are
    // held. setDelayedReply stops Qt from answering on return. The message is kept in m_held and
    // never answered, so the caller waits until its own timeout.
    if (m_hold && calledFromDBus()) {
        setDelayedReply(true);
        m_held.append(message());
    }
    // Held calls are recorded too, so a test sees the ring arrive while its caller still waits.
    record(call);
}

void FakeRingApp::stop(uint cookie, const QString &state)
{
    Call call;
    call.method = QStringLiteral("stop");
    call.cookie = cookie;
    call.state = state;
    record(call);
}

void FakeRingApp::record(const Call &call)
{
    m_calls.append(call);
    if (!m_logPath.isEmpty()) {
        QFile log(m_logPath);
        if (log.open(QIODevice::Append)) {
            // A ring with cookie 7, due 3600 and TITLE "Wake" gives "ring 7 3600 Wake". With no
            // TITLE attribute the last field is empty.
            const QString line = call.method == QLatin1String("ring")
                ? QStringLiteral("ring %1 %2 %3\n")
                      .arg(call.cookie)
                      .arg(call.due)
                      .arg(call.attributes.value(QStringLiteral("TITLE")).toString())
                : QStringLiteral("stop %1 %2\n").arg(call.cookie).arg(call.state);
            log.write(line.toUtf8());
        }
    }
    // This is emitted after the log line is written, so a listener acting on the call finds it in
    // calls() and in the file.
    emit called();
}
