// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "vwidgetcontroller.h"

VWidgetController::VWidgetController(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
}

VWidgetController::~VWidgetController() = default;

void VWidgetController::setStyleName(const QString &name)
{
    // Setting the same name again does nothing: no repaint and no styleNameChanged().
    if (name == m_styleName)
        return;
    m_styleName = name;
    // The name is stored and a repaint queued before listeners hear of it.
    update();
    emit styleNameChanged(name);
}

QString VWidgetController::styleName() const
{
    return m_styleName;
}
