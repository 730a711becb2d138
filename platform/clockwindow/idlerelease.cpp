// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "idlerelease.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPixmapCache>
#include <QWidget>

namespace ClockWindow {

IdleRelease::IdleRelease(QObject *parent)
    : QObject(parent)
{
}

bool IdleRelease::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
        && !m_pending) {
        // After the hide has run its course: the window is hidden by then,
        // and a window shown in the same turn (one ring following another)
        // keeps the cache.
        m_pending = true;
        QMetaObject::invokeMethod(this, &IdleRelease::releaseIfIdle, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void IdleRelease::releaseIfIdle()
{
    m_pending = false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (window->isVisible())
            return;
    }
    // Clearing also stops the cache's timer.
    QPixmapCache::clear();
    emit released();
}

} // namespace ClockWindow
