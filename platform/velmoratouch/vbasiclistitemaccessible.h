// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VBASICLISTITEMACCESSIBLE_H
#define VBASICLISTITEMACCESSIBLE_H

// Not installed.

#include "vgraphicswidgetaccessible.h"

#include <QAccessibleActionInterface>

class VBasicListItem;

// The list item as a screen reader tells it: its title as the name, its
// subtitle as the description, and the tap as its one (so default) action.
class VBasicListItemAccessible : public VGraphicsWidgetAccessible, public QAccessibleActionInterface
{
public:
    explicit VBasicListItemAccessible(VBasicListItem *item);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    VBasicListItem *item() const;
};

#endif
