// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "vbasiclistitemaccessible.h"

#include "vbasiclistitem.h"

#include <QMetaObject>

VBasicListItemAccessible::VBasicListItemAccessible(VBasicListItem *item)
    : VGraphicsWidgetAccessible(item, QAccessible::ListItem)
{
}

VBasicListItem *VBasicListItemAccessible::item() const
{
    return static_cast<VBasicListItem *>(object());
}

void *VBasicListItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return VGraphicsWidgetAccessible::interface_cast(type);
}

QString VBasicListItemAccessible::text(QAccessible::Text t) const
{
    VBasicListItem *listItem = item();
    if (!listItem)
        return QString();
    switch (t) {
    case QAccessible::Name:
        return listItem->title();
    case QAccessible::Description:
        // A style without a subtitle shows none, whatever was set.
        if (listItem->itemStyle() == VBasicListItem::TitleWithSubtitle
            || listItem->itemStyle() == VBasicListItem::IconWithTitleAndSubtitle)
            return listItem->subtitle();
        return QString();
    default:
        return QString();
    }
}

QStringList VBasicListItemAccessible::actionNames() const
{
    return {pressAction()};
}

void VBasicListItemAccessible::doAction(const QString &actionName)
{
    VBasicListItem *listItem = item();
    if (!listItem || actionName != pressAction())
        return;
    // As a tap: from the event loop, not inside the assistive technology's
    // call, which gets its answer first.
    QMetaObject::invokeMethod(listItem, &VBasicListItem::click, Qt::QueuedConnection);
}

QStringList VBasicListItemAccessible::keyBindingsForAction(const QString &) const
{
    return QStringList();
}
