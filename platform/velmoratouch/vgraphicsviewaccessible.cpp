// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "vgraphicsviewaccessible.h"

#include "vgraphicswidgetaccessible.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>

// A view that is its own window reports the Window role, an embedded one Pane.
VGraphicsViewAccessible::VGraphicsViewAccessible(QGraphicsView *view)
    : QAccessibleWidget(view, view->isWindow() ? QAccessible::Window : QAccessible::Pane)
{
}

QList<QGraphicsObject *> VGraphicsViewAccessible::items() const
{
    auto *view = static_cast<QGraphicsView *>(widget());
    QGraphicsScene *scene = view ? view->scene() : nullptr;
    if (!scene)
        return {};
    // The scene's top-level items, in their stacking order.
    QList<QGraphicsItem *> topLevel;
    // Ascending order lists the bottom item first; only parentless items are kept, and
    // accessibleItems then descends through those without an interface of their own.
    const QList<QGraphicsItem *> all = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : all) {
        if (!item->parentItem())
            topLevel.append(item);
    }
    return VGraphicsWidgetAccessible::accessibleItems(topLevel);
}

QAccessibleInterface *VGraphicsViewAccessible::child(int index) const
{
    // The list is rebuilt on each call, so indices follow the scene as it is now; an index out of
    // range gives null.
    const QList<QGraphicsObject *> children = items();
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                  : nullptr;
}

int VGraphicsViewAccessible::childCount() const
{
    return items().size();
}

int VGraphicsViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    const QList<QGraphicsObject *> children = items();
    for (int i = 0; i < children.size(); ++i) {
        // Compares the objects behind the interfaces; a child not among the items gives -1.
        if (children.at(i) == child->object())
            return i;
    }
    return -1;
}

QAccessibleInterface *VGraphicsViewAccessible::childAt(int x, int y) const
{
    // Children are tried from the bottom of the stack, so where two overlap the lower one is
    // returned; x and y are global, as the children's rect() returns them.
    for (int i = 0, count = childCount(); i < count; ++i) {
        QAccessibleInterface *candidate = child(i);
        if (candidate && candidate->rect().contains(x, y))
            return candidate;
    }
    return nullptr;
}
