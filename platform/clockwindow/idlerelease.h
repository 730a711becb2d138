// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKWINDOW_IDLERELEASE_H
#define CLOCKWINDOW_IDLERELEASE_H

#include <QObject>

namespace ClockWindow {

// Installed on the application: once no window of the clock is shown any
// more, empties Qt's pixmap cache. What the style cached while drawing a
// window would otherwise keep the cache's housekeeping timer waking the
// clock every 30 s between rings, and holds memory nothing shown needs.
class IdleRelease : public QObject
{
    Q_OBJECT
public:
    explicit IdleRelease(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // After the cache was emptied; for tests.
    void released();

private:
    void releaseIfIdle();

    bool m_pending = false;
};

} // namespace ClockWindow

#endif
