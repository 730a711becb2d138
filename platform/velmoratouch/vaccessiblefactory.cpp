// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Qt asks its factories for an object's interface by each class name of the
// object, most derived first; the framework answers for its graphics widgets
// and for the views that show them.

#include "vbasiclistitem.h"
#include "vbasiclistitemaccessible.h"
#include "vgraphicsviewaccessible.h"
#include "vimagewidget.h"
#include "vimagewidgetaccessible.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGraphicsView>

namespace {

QAccessibleInterface *velmoraAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("VBasicListItem"))
        return new VBasicListItemAccessible(static_cast<VBasicListItem *>(object));
    if (className == QLatin1String("VImageWidget"))
        return new VImageWidgetAccessible(static_cast<VImageWidget *>(object));
    if (className == QLatin1String("QGraphicsView"))
        return new VGraphicsViewAccessible(static_cast<QGraphicsView *>(object));
    return nullptr;
}

void installAccessibleFactory()
{
    QAccessible::installFactory(velmoraAccessibleFactory);
}

} // namespace

// Every program that shows the framework's widgets has it, whatever made
// its application object.
Q_COREAPP_STARTUP_FUNCTION(installAccessibleFactory)
