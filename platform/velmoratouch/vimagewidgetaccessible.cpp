// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "vimagewidgetaccessible.h"

#include "vimagewidget.h"

VImageWidgetAccessible::VImageWidgetAccessible(VImageWidget *image)
    : VGraphicsWidgetAccessible(image, QAccessible::Graphic)
{
}

QString VImageWidgetAccessible::text(QAccessible::Text t) const
{
    auto *image = static_cast<VImageWidget *>(object());
    // Name and description both give the theme's words for the current icon ID; any other text, or
    // a widget that no longer exists, gives an empty string.
    if (!image || (t != QAccessible::Name && t != QAccessible::Description))
        return QString();
    // An ID the theme has no description for reads as empty.
    return VImageWidget::themeIconDescription(image->image());
}
