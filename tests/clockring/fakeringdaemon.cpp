// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "fakeringdaemon.h"

#include "fakeringadaptor.h"

// The adaptor is a child of this object, so it lives and dies with it. It puts the slots on the
// bus once the object is registered.
FakeRingDaemon::FakeRingDaemon(QObject *parent)
    : QObject(parent)
{
    new FakeRingAdaptor(this);
}

// Each call is recorded before the outcome is chosen, so a refused call still appears in calls.
// When failWith is set, an error reply goes back in place of the return value, and false tells the
// slot the call failed.
bool FakeRingDaemon::answer(const QString &call)
{
    calls.append(call);
    emit called();
    if (failWith.isEmpty())
        return true;
    sendErrorReply(failWith, QStringLiteral("refused by the test"));
    return false;
}

qlonglong FakeRingDaemon::snooze(uint cookie, uint minutes)
{
    // Answers snoozedUntil on success. On failure the 0 is never seen, because the error reply
    // replaces it.
    return answer(QStringLiteral("snooze %1 %2").arg(cookie).arg(minutes)) ? snoozedUntil : 0;
}

void FakeRingDaemon::dismiss(uint cookie)
{
    answer(QStringLiteral("dismiss %1").arg(cookie));
}

// skip always answers 0 and never a real instant, as ring_state and the other getters answer only
// empty maps.
qlonglong FakeRingDaemon::skip(uint cookie)
{
    answer(QStringLiteral("skip %1").arg(cookie));
    return 0;
}

void FakeRingDaemon::cancel_skip(uint cookie)
{
    answer(QStringLiteral("cancel_skip %1").arg(cookie));
}

void FakeRingDaemon::cancel_snooze(uint cookie)
{
    answer(QStringLiteral("cancel_snooze %1").arg(cookie));
}

QVariantMap FakeRingDaemon::ring_state(uint cookie)
{
    answer(QStringLiteral("ring_state %1").arg(cookie));
    return QVariantMap();
}

QVariantMap FakeRingDaemon::ring_states()
{
    answer(QStringLiteral("ring_states"));
    return QVariantMap();
}

QVariantMap FakeRingDaemon::ring_settings()
{
    answer(QStringLiteral("ring_settings"));
    return QVariantMap();
}

void FakeRingDaemon::set_ring_settings(const QVariantMap &)
{
    answer(QStringLiteral("set_ring_settings"));
}
