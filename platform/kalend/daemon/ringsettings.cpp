// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ringsettings.h"

#include <limits>

namespace Dravo {
namespace Kalend {

namespace {

// Ties a bus key to the RingSettings field it sets and its inclusive bounds; toMap and update both
// walk this table, so a new setting needs only a row here.
struct Setting
{
    const char *key;
    quint32 RingSettings::*field;
    quint32 low;
    quint32 high;
};

const Setting settings[] = {
    {"ring_minutes", &RingSettings::ringMinutes, 1, RingSettings::maxRingMinutes},
    {"max_snoozes", &RingSettings::maxSnoozes, 0, RingSettings::maxMaxSnoozes},
    {"grace_minutes", &RingSettings::graceMinutes, 0, RingSettings::maxGraceMinutes},
};

// Whole numbers only, of any integer type the bus carries; a text or a
// fraction is refused rather than read as 0.
bool wholeNumber(const QVariant &value, qint64 *out)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        *out = value.toLongLong();
        return true;
    // A value above qint64's maximum is refused before toLongLong, which would otherwise turn it
    // negative.
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        *out = value.toLongLong();
        return true;
    default:
        return false;
    }
}

} // namespace

QVariantMap RingSettings::toMap() const
{
    QVariantMap map;
    for (const Setting &setting : settings)
        map.insert(QLatin1String(setting.key), QVariant::fromValue<uint>(this->*setting.field));
    return map;
}

bool RingSettings::update(const QVariantMap &map, QString *reason)
{
    // Works on a copy so that a failing key leaves *this untouched, even after earlier keys were
    // accepted: {"max_snoozes": 5, "bogus": 1} changes nothing.
    RingSettings updated = *this;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const Setting *found = nullptr;
        for (const Setting &setting : settings) {
            if (it.key() == QLatin1String(setting.key))
                found = &setting;
        }
        if (!found) {
            *reason = QStringLiteral("No ring setting is called \"%1\"").arg(it.key());
            return false;
        }
        qint64 value = 0;
        // Both bounds are inclusive: ring_minutes takes 1 to 1440, so 0 is refused while 1440 is
        // accepted.
        if (!wholeNumber(it.value(), &value) || value < found->low || value > found->high) {
            *reason = QStringLiteral("\"%1\" takes a whole number from %2 to %3")
                          .arg(it.key())
                          .arg(found->low)
                          .arg(found->high);
            return false;
        }
        // The bounds check above keeps the value within quint32, as every high bound is at most
        // 10080.
        updated.*(found->field) = quint32(value);
    }
    *this = updated;
    return true;
}

} // namespace Kalend
} // namespace Dravo
