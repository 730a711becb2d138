// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef TESTS_FAKERINGDAEMON_H
#define TESTS_FAKERINGDAEMON_H

#include <QDBusContext>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The daemon's side of org.dravo.kalend.Ring as a test double, behind the
// adaptor generated from the same XML as the daemon's: it notes each call
// ("snooze 7 10", "dismiss 7") and answers with the error it is given.
class FakeRingDaemon : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    explicit FakeRingDaemon(QObject *parent = nullptr);

    QStringList calls;
    // An error name (org.dravo.kalend.Error.StateNotSaved, ...) for the next
    // answers; empty: they succeed.
    QString failWith;
    // What snooze answers as the instant it rings again.
    qlonglong snoozedUntil = 1772611200;

public slots:
    qlonglong snooze(uint cookie, uint minutes);
    void dismiss(uint cookie);
    qlonglong skip(uint cookie);
    void cancel_skip(uint cookie);
    void cancel_snooze(uint cookie);
    QVariantMap ring_state(uint cookie);
    QVariantMap ring_states();
    QVariantMap ring_settings();
    void set_ring_settings(const QVariantMap &settings);

signals:
    void ring_state_changed(uint cookie, const QVariantMap &state);
    void called();

private:
    bool answer(const QString &call);
};

#endif
