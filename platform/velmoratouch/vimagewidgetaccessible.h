// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VIMAGEWIDGETACCESSIBLE_H
#define VIMAGEWIDGETACCESSIBLE_H

// Not installed.

#include "vgraphicswidgetaccessible.h"

class VImageWidget;

// The image as a screen reader tells it: what the theme says its icon shows,
// as name and description.
class VImageWidgetAccessible : public VGraphicsWidgetAccessible
{
public:
    explicit VImageWidgetAccessible(VImageWidget *image);

    QString text(QAccessible::Text t) const override;
};

#endif
