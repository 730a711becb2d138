// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef KALEND_KALENDSERVICE_H
#define KALEND_KALENDSERVICE_H

#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace Dravo {
namespace Kalend {
class EventQueue;
struct QueueError;
}
}

// The daemon's D-Bus face: the generated adaptor calls these, and they turn
// the queue's failures into error replies.
class KalendService : public QObject, protected QDBusContext
{
    Q_OBJECT
public:
    explicit KalendService(Dravo::Kalend::EventQueue *queue, QObject *parent = nullptr);
    ~KalendService() override;

public slots:
    QVariantList query(const QVariantMap &criteria);
    uint add_event(const QVariantMap &event);
    uint replace_event(const QVariantMap &event, uint old_cookie);
    bool cancel(uint cookie);
    QVariantMap query_attributes(uint cookie);
    QStringList store_notes() const { return m_storeNotes; }
    QString last_refusal() const { return m_lastRefusal; }

    // org.dravo.kalend.Ring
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

public:
    // What the person should know about the store (see store_notes).
    void setStoreNotes(const QStringList &notes) { m_storeNotes = notes; }

private:
    void reply(const Dravo::Kalend::QueueError &error);
    // A change was refused (with that reason) or kept (empty).
    void changeAnswered(const QString &refusal) { m_lastRefusal = refusal; }
    // The calling user's uid, which the caps on events count for.
    bool caller(uint *user);

    Dravo::Kalend::EventQueue *m_queue;
    QStringList m_storeNotes;
    QString m_lastRefusal;
    // Unique bus names are never reused, so a name's uid stays right; the
    // cache is emptied when it grows, which only costs a question more.
    QHash<QString, uint> m_uids;
};

#endif
