// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VGRAPHICSWIDGETACCESSIBLE_H
#define VGRAPHICSWIDGETACCESSIBLE_H

// Not installed. Qt gives graphics items no accessible interface, so a
// screen reader would find only the view they are drawn in: the framework's
// graphics widgets describe themselves, placed in the tree under their view.

#include <QAccessibleObject>
#include <QList>

class QGraphicsItem;
class QGraphicsObject;
class QGraphicsView;
class QGraphicsWidget;

// A graphics widget in the tree: its place among the accessible items of
// its scene, its rectangle on the screen, its visibility. Subclasses give
// the texts and actions.
class VGraphicsWidgetAccessible : public QAccessibleObject
{
public:
    VGraphicsWidgetAccessible(QGraphicsWidget *widget, QAccessible::Role role);

    QGraphicsWidget *graphicsWidget() const;

    QWindow *window() const override;
    QRect rect() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    // The items among these, or below them where they have none of their
    // own, that have an accessible interface: what a screen reader sees of
    // them, in their stacking order.
    static QList<QGraphicsObject *> accessibleItems(const QList<QGraphicsItem *> &items);
    // The view a scene item is shown in; the first when there are several.
    static QGraphicsView *viewOf(const QGraphicsItem *item);

private:
    QAccessible::Role m_role;
};

#endif
