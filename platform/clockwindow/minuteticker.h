// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_MINUTETICKER_H
#define CLOCKWINDOW_MINUTETICKER_H

#include <QObject>
#include <QTimer>

#include <functional>

namespace ClockWindow {

// One tick at each minute boundary of the wall clock, and only while
// active: a single-shot timer to the next boundary, set again after each
// tick. Inactive, nothing is pending at all.
class MinuteTicker : public QObject
{
    Q_OBJECT
public:
    // now: milliseconds since the epoch; the system clock unless given.
    explicit MinuteTicker(QObject *parent = nullptr, std::function<qint64()> now = {});

    void setActive(bool active);
    bool isActive() const;
    // Milliseconds from now to the next minute boundary, 1 to 60000.
    int msecsToNextMinute() const;
    // The interval of the pending timer; -1 when inactive.
    int pendingInterval() const;

signals:
    void minutePassed();

private:
    void arm();

    std::function<qint64()> m_now;
    QTimer m_timer;
};

} // namespace ClockWindow

#endif
