// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "ringrecord.h"

#include "schedule.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace Dravo {
namespace Kalend {

namespace {

// ringStateFromName tries each of these in turn, so a state left out here could never be read back
// from its name.
const RingState allStates[] = {RingState::Upcoming, RingState::Ringing, RingState::Snoozed, RingState::Dismissed,
                               RingState::Missed};

// JSON numbers are doubles: instants and counts fit them exactly, but a
// fraction or a value out of range is refused rather than rounded.
bool wholeNumber(const QJsonObject &object, const char *key, qint64 low, qint64 high, qint64 *out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An absent key reads as 0, which matches toStored leaving out every zero field.
    if (value.isUndefined()) {
        *out = 0;
        return true;
    }
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // Refuses values outside [low, high] and fractions: 1.5 fails because qint64(1.5) is 1, and -1
    // fails against a low of 0.
    if (d < double(low) || d > double(high) || d != double(qint64(d)))
        return false;
    *out = qint64(d);
    return true;
}

} // namespace

bool RingRecord::operator==(const RingRecord &other) const
{
    // Compares every field. toStored relies on this to recognise a default record, so a field left
    // out here would not be saved when only it differs.
    return state == other.state && due == other.due && until == other.until && snoozes == other.snoozes
        && autoSnoozes == other.autoSnoozes && skip == other.skip && rangAt == other.rangAt;
}

QString ringStateName(RingState state)
{
    switch (state) {
    case RingState::Upcoming:
        return QStringLiteral("upcoming");
    case RingState::Ringing:
        return QStringLiteral("ringing");
    case RingState::Snoozed:
        return QStringLiteral("snoozed");
    case RingState::Dismissed:
        return QStringLiteral("dismissed");
    case RingState::Missed:
        return QStringLiteral("missed");
    }
    // Reached only for a value outside the listed states; the empty name matches nothing in
    // ringStateFromName.
    return QString();
}

bool ringStateFromName(const QString &name, RingState *state)
{
    for (RingState known : allStates) {
        if (name == ringStateName(known)) {
            *state = known;
            return true;
        }
    }
    return false;
}

QVariantMap RingRecord::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("state"), ringStateName(state));
    map.insert(QStringLiteral("due"), QVariant::fromValue<qlonglong>(due));
    // `until` is reported only while snoozed; in every other state it reads 0, whatever the field
    // holds.
    map.insert(QStringLiteral("until"), QVariant::fromValue<qlonglong>(state == RingState::Snoozed ? until : 0));
    map.insert(QStringLiteral("snoozes"), QVariant::fromValue<uint>(snoozes));
    map.insert(QStringLiteral("skip"), QVariant::fromValue<qlonglong>(skip));
    return map;
}

QByteArray RingRecord::toStored() const
{
    // A default record is stored as an empty byte array, and fromStored reads empty text back as a
    // default record, so the two match on a round trip.
    if (*this == RingRecord())
        return QByteArray();
    QJsonObject object;
    object.insert(QStringLiteral("state"), ringStateName(state));
    // Zero fields are left out to keep the stored text short; "state" is always written.
    auto put = [&object](const char *key, qint64 value) {
        if (value != 0)
            object.insert(QLatin1String(key), double(value));
    };
    put("due", due);
    put("until", until);
    put("snoozes", snoozes);
    put("auto", autoSnoozes);
    put("skip", skip);
    put("rang", rangAt);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The output is reset first and `read` is copied into it only after every check passes, so a
// refused text leaves a default record rather than a partly read one.
bool RingRecord::fromStored(const QByteArray &text, RingRecord *record, QString *reason)
{
    *record = RingRecord();
    if (text.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        *reason = QStringLiteral("its ring state is not a JSON object");
        return false;
    }
    const QJsonObject object = doc.object();
    RingRecord read;
    // A missing or non-string "state" reads as an empty string, which names no state and is
    // refused.
    if (!ringStateFromName(object.value(QStringLiteral("state")).toString(), &read.state)) {
        *reason = QStringLiteral("its ring state names no state");
        return false;
    }
    const qint64 lastInstant = Schedule::lastInstant;
    qint64 snoozes = 0;
    qint64 autoSnoozes = 0;
    // The counters are read into qint64 and bounded to 0..0xffffffff, so the narrowing to quint32
    // below keeps their value.
    if (!wholeNumber(object, "due", 0, lastInstant, &read.due)
        || !wholeNumber(object, "until", 0, lastInstant, &read.until)
        || !wholeNumber(object, "snoozes", 0, 0xffffffff, &snoozes)
        || !wholeNumber(object, "auto", 0, 0xffffffff, &autoSnoozes)
        || !wholeNumber(object, "skip", 0, lastInstant, &read.skip)
        || !wholeNumber(object, "rang", 0, lastInstant, &read.rangAt)) {
        *reason = QStringLiteral("its ring state holds a value out of range");
        return false;
    }
    read.snoozes = quint32(snoozes);
    read.autoSnoozes = quint32(autoSnoozes);
    *record = read;
    return true;
}

} // namespace Kalend
} // namespace Dravo
