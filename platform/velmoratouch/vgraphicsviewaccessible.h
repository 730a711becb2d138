// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VGRAPHICSVIEWACCESSIBLE_H
#define VGRAPHICSVIEWACCESSIBLE_H

// Not installed.

#include <QAccessibleWidget>
#include <QList>

class QGraphicsObject;
class QGraphicsView;

// A graphics view as a window or pane whose children are the accessible
// items of its scene (the viewport it draws them on and its scroll bars
// tell a screen reader nothing).
class VGraphicsViewAccessible : public QAccessibleWidget
{
public:
    explicit VGraphicsViewAccessible(QGraphicsView *view);

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    QList<QGraphicsObject *> items() const;
};

#endif
