// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef PROPERTYVALUE_P_H
#define PROPERTYVALUE_P_H

#include <QVariant>

// Two values count as the same only with the same type: an int 1 and a
// string "1" compare equal as QVariants but are different values to a
// subscriber. An unset value is only the same as another unset one.
inline bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || (a.userType() == b.userType() && a == b);
}

#endif
