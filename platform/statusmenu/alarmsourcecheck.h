// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef ALARMSOURCECHECK_H
#define ALARMSOURCECHECK_H

#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

// Why an alarm item shows no alarms. The item says "No alarms set" alike
// when there are none and when it could not ask; the host, which can see
// only the item, asks the time daemon itself the item's own question (the
// clock's events) and tells what went wrong: no session bus, a daemon that
// is not there or cannot start, or the daemon's own error.
class AlarmSourceCheck : public QObject
{
    Q_OBJECT
public:
    explicit AlarmSourceCheck(QObject *parent = nullptr);
    ~AlarmSourceCheck() override;

    // Asks once, without waiting; a check still running is dropped for the
    // new one.
    void start();
    bool isRunning() const { return m_pending != nullptr; }
    // The reason of the last check that ended; empty when the daemon answered.
    QString problem() const { return m_problem; }

signals:
    // The check ended; problem is empty when the daemon answered.
    void finished(const QString &problem);

private:
    void conclude(const QString &problem);

    QDBusPendingCallWatcher *m_pending = nullptr;
    QString m_problem;
};

#endif
