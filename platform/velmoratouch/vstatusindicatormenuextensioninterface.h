// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VSTATUSINDICATORMENUEXTENSIONINTERFACE_H
#define VSTATUSINDICATORMENUEXTENSIONINTERFACE_H

#include "vapplicationextensioninterface.h"

class VStatusIndicatorMenuInterface;

class VStatusIndicatorMenuExtensionInterface : public VApplicationExtensionInterface
{
public:
    // The reference carries no ownership: the menu interface's destructor is protected, so it
    // cannot be deleted through it.
    virtual void setStatusIndicatorMenuInterface(VStatusIndicatorMenuInterface &menuInterface) = 0;
};

// The ID qobject_cast matches when casting a loaded plugin object to this interface.
Q_DECLARE_INTERFACE(VStatusIndicatorMenuExtensionInterface,
                    "com.velmora.core.VStatusIndicatorMenuExtensionInterface/1.0")

#endif
