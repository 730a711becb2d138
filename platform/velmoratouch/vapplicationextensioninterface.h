// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VAPPLICATIONEXTENSIONINTERFACE_H
#define VAPPLICATIONEXTENSIONINTERFACE_H

#include <QtPlugin>
#include <QString>

class QGraphicsWidget;

// Base of every extension that a framework host loads as a plug-in.
class VApplicationExtensionInterface
{
public:
    virtual ~VApplicationExtensionInterface() {}
    virtual bool initialize(const QString &interface) = 0;
    virtual QGraphicsWidget *widget() { return nullptr; }
};

Q_DECLARE_INTERFACE(VApplicationExtensionInterface,
                    "com.velmora.core.VApplicationExtensionInterface/1.0")

#endif
