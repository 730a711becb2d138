// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "vgraphicswidgetaccessible.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QWidget>
#include <QWindow>

namespace {

// Depth first, keeping the topmost accessible objects: an item with an interface is taken without
// its children, which it lists itself, while a plain item or an object the factory does not answer
// for is passed over and its children are searched in its place.
void collect(const QList<QGraphicsItem *> &items, QList<QGraphicsObject *> &found)
{
    for (QGraphicsItem *item : items) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (object && QAccessible::queryAccessibleInterface(object))
            found.append(object);
        else
            collect(item->childItems(), found);
    }
}

// An item's nearest ancestor that has an accessible interface.
QGraphicsObject *accessibleAncestor(const QGraphicsItem *item)
{
    // Starts from the parent, so the item itself never counts; ancestors without an interface are
    // skipped just as collect passes over them, so parent() and child() agree.
    for (QGraphicsItem *up = item->parentItem(); up; up = up->parentItem()) {
        QGraphicsObject *object = up->toGraphicsObject();
        if (object && QAccessible::queryAccessibleInterface(object))
            return object;
    }
    return nullptr;
}

} // namespace

// The role is fixed here; the list item passes ListItem.
VGraphicsWidgetAccessible::VGraphicsWidgetAccessible(QGraphicsWidget *widget, QAccessible::Role role)
    : QAccessibleObject(widget), m_role(role)
{
}

QGraphicsWidget *VGraphicsWidgetAccessible::graphicsWidget() const
{
    // Callers check the result for null before using it.
    return static_cast<QGraphicsWidget *>(object());
}

QList<QGraphicsObject *> VGraphicsWidgetAccessible::accessibleItems(const QList<QGraphicsItem *> &items)
{
    QList<QGraphicsObject *> found;
    collect(items, found);
    return found;
}

// Only the scene's first view counts; an item outside any scene, or in a scene with no view, gets
// null, so its rect is empty and its window null.
QGraphicsView *VGraphicsWidgetAccessible::viewOf(const QGraphicsItem *item)
{
    QGraphicsScene *scene = item ? item->scene() : nullptr;
    if (!scene || scene->views().isEmpty())
        return nullptr;
    return scene->views().first();
}

QWindow *VGraphicsWidgetAccessible::window() const
{
    QGraphicsView *view = viewOf(graphicsWidget());
    // The top-level widget's native window, which is null until that widget has one.
    return view ? view->window()->windowHandle() : nullptr;
}

QRect VGraphicsWidgetAccessible::rect() const
{
    QGraphicsWidget *widget = graphicsWidget();
    QGraphicsView *view = viewOf(widget);
    if (!widget || !view)
        return QRect();
    // Scene rect to viewport pixels, then to global screen coordinates; e.g. an item at scene
    // (0,40) in an unscaled, unscrolled viewport at screen (100,200) lands at (100,240).
    const QRect inView = view->viewportTransform().mapRect(widget->sceneBoundingRect()).toAlignedRect();
    return QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
}

QAccessibleInterface *VGraphicsWidgetAccessible::parent() const
{
    QGraphicsWidget *widget = graphicsWidget();
    if (!widget)
        return nullptr;
    // An item inside an accessible container reports that container; a top-level one reports the
    // view, whose interface lists it among its children.
    if (QGraphicsObject *up = accessibleAncestor(widget))
        return QAccessible::queryAccessibleInterface(up);
    QGraphicsView *view = viewOf(widget);
    return view ? QAccessible::queryAccessibleInterface(view) : nullptr;
}

QAccessibleInterface *VGraphicsWidgetAccessible::child(int index) const
{
    QGraphicsWidget *widget = graphicsWidget();
    if (!widget)
        return nullptr;
    // Recomputed on each call from the widget's current children.
    const QList<QGraphicsObject *> children = accessibleItems(widget->childItems());
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                  : nullptr;
}

int VGraphicsWidgetAccessible::childCount() const
{
    QGraphicsWidget *widget = graphicsWidget();
    return widget ? accessibleItems(widget->childItems()).size() : 0;
}

int VGraphicsWidgetAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    QGraphicsWidget *widget = graphicsWidget();
    if (!widget || !child)
        return -1;
    const QList<QGraphicsObject *> children = accessibleItems(widget->childItems());
    for (int i = 0; i < children.size(); ++i) {
        if (children.at(i) == child->object())
            return i;
    }
    return -1;
}

QAccessibleInterface *VGraphicsWidgetAccessible::childAt(int x, int y) const
{
    // The point is global; the first child whose screen rect holds it is returned.
    for (int i = 0, count = childCount(); i < count; ++i) {
        QAccessibleInterface *candidate = child(i);
        if (candidate && candidate->rect().contains(x, y))
            return candidate;
    }
    return nullptr;
}

// No name or description here; the list item supplies its own.
QString VGraphicsWidgetAccessible::text(QAccessible::Text) const
{
    return QString();
}

QAccessible::Role VGraphicsWidgetAccessible::role() const
{
    return m_role;
}

QAccessible::State VGraphicsWidgetAccessible::state() const
{
    QAccessible::State state;
    QGraphicsWidget *widget = graphicsWidget();
    QGraphicsView *view = viewOf(widget);
    if (!widget || !widget->isVisible() || !view || !view->isVisible()) {
        // Also set when there is no view at all or the view is hidden.
        state.invisible = true;
        // Not on the screen while hidden, whatever it would cover.
        state.offscreen = true;
    }
    if (widget && !widget->isEnabled())
        state.disabled = true;
    if (widget && widget->focusPolicy() != Qt::NoFocus) {
        state.focusable = true;
        // Focused only while the item holds scene focus and its view holds widget focus.
        state.focused = widget->hasFocus() && view && view->hasFocus();
    }
    return state;
}
