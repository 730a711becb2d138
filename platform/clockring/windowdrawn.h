// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef CLOCKRING_WINDOWDRAWN_H
#define CLOCKRING_WINDOWDRAWN_H

#include <QObject>

class QWidget;

namespace ClockRing {

// Tells when a window has been drawn after it was shown: every widget in it
// painted and the picture handed to the window system. The window's own
// paintEvent cannot tell it, as it runs before its children's.
class WindowDrawn : public QObject
{
    Q_OBJECT
public:
    // Follows the window (a top-level widget) and goes with it.
    explicit WindowDrawn(QWidget *window);

    // The first drawing after each showing is told.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void drawn();

private:
    QWidget *m_window;
    bool m_pending = false;
    bool m_painted = false;
};

} // namespace ClockRing

#endif
