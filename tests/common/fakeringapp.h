// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef FAKERINGAPP_H
#define FAKERINGAPP_H

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// An application whose events ring, as the time daemon sees it: it serves
// the adaptor generated from org.dravo.kalend.Client on
// /org/dravo/kalend/Client and remembers every call. It can keep a ring
// call waiting without an answer, as a hung application does.
class FakeRingApp : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    struct Call
    {
        QString method;
        uint cookie = 0;
        // ring: the attributes and the due instant; stop: the state.
        QVariantMap attributes;
        qint64 due = 0;
        QString state;
    };

    explicit FakeRingApp(QObject *parent = nullptr);

    // Exports the object on the connection and takes the name there.
    bool serve(QDBusConnection connection, const QString &busName);
    // Ring calls get no answer from now on.
    void holdAnswers(bool hold) { m_hold = hold; }
    // A line per call appended to that file ("ring COOKIE DUE TITLE",
    // "stop COOKIE STATE"), for an application the bus started.
    void logTo(const QString &path) { m_logPath = path; }

    QList<Call> calls() const { return m_calls; }

signals:
    void called();

public slots:
    void ring(uint cookie, const QVariantMap &attributes, qlonglong due);
    void stop(uint cookie, const QString &state);

private:
    void record(const Call &call);

    bool m_hold = false;
    QString m_logPath;
    QList<Call> m_calls;
    // Held calls, answered never, kept so that their callers time out.
    QList<QDBusMessage> m_held;
};

#endif
