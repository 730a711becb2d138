// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "windowdrawn.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ClockRing {

WindowDrawn::WindowDrawn(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool WindowDrawn::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_window) {
        if (type == QEvent::Show) {
            m_pending = true;
            // The window system's window exists once the widget is shown,
            // and is made anew after it was destroyed.
            if (QWindow *handle = m_window->windowHandle())
                handle->installEventFilter(this);
        } else if (type == QEvent::Paint) {
            m_painted = true;
        }
    }
    // A window is drawn on its exposure, or on a request for an update of
    // what changed. Either is handled here, so that what is told comes after
    // the drawing that it started.
    const bool drawing = (type == QEvent::Expose && watched != m_window)
        || (type == QEvent::UpdateRequest && (watched == m_window || watched == m_window->windowHandle()));
    if (!m_pending || !drawing)
        return false;
    m_painted = false;
    watched->event(event);
    if (m_painted && m_window->isVisible()) {
        m_pending = false;
        emit drawn();
    }
    return true;
}

} // namespace ClockRing
