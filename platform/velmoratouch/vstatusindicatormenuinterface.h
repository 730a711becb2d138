// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VSTATUSINDICATORMENUINTERFACE_H
#define VSTATUSINDICATORMENUINTERFACE_H

// What the status indicator menu offers to the extensions it hosts.
class VStatusIndicatorMenuInterface
{
public:
    virtual void showStatusIndicatorMenu() = 0;
    virtual void closeMenu() = 0;

protected:
    virtual ~VStatusIndicatorMenuInterface() {}
};

#endif
