// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "kalendevent.h"

#include <QDBusArgument>
#include <QLoggingCategory>
#include <QMetaType>

#include <climits>

// Messages of warning level and above show by default; the debug line in dbus_output appears only
// when logging rules enable this category.
Q_LOGGING_CATEGORY(lcKalendEvent, "dravo.kalend.event", QtWarningMsg)

namespace Dravo {
namespace Kalend {

namespace {

// Keys of the bus form. The form is a string-to-variant map so that it
// travels as a{sv}; nested maps and lists ride inside variants.
const char attributesKey[] = "attributes";
// The only optional key of the event form: dbus_output leaves it out when no ticker was set, and
// fromDBus accepts its absence.
const char tickerKey[] = "ticker";
const char flagsKey[] = "flags";
const char recurrencesKey[] = "recurrences";
const char buttonsKey[] = "buttons";
const char timeoutSnoozeKey[] = "timeout_snooze";
const char maxTimeoutSnoozeCounterKey[] = "max_timeout_snooze_counter";

// A recurrence map carries all six of these keys; fromMap requires each one and refuses any other
// key.
const char hoursKey[] = "hours";
const char minutesKey[] = "minutes";
const char daysOfWeekKey[] = "days_of_week";
const char daysOfMonthKey[] = "days_of_month";
const char monthsKey[] = "months";
const char fillingGapsKey[] = "filling_gaps";

// The single key of a button map, required by Button::fromMap.
const char snoozeKey[] = "snooze";

// The last second of the year 9999: later tickers are surely mistakes, and
// every ticker up to it survives a trip through a JSON number unchanged.
const qint64 lastTicker = Q_INT64_C(253402300799);

// The union of every Flag value, 0xff; fromDBus refuses a flags word with any bit outside it, for
// example 0x100.
const quint32 knownFlags = Event::SingleShot | Event::KeepAlive | Event::Boot | Event::Alarm | Event::Backup
    | Event::AlignedSnooze | Event::HideSnoozeButton1 | Event::Reminder;

// Stores the reason only when the caller passed a place for it, and always returns false, so each
// check can end with "return fail(...)".
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Names a value's type for error texts. A value still marshalled by QtDBus is described by its
// signature, such as "av". An invalid QVariant, which is what a missing map key gives, reads as
// "invalid".
QString typeName(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<QDBusArgument>())
        return QStringLiteral("D-Bus value of signature %1").arg(v.value<QDBusArgument>().currentSignature());
    return QString::fromLatin1(v.typeName() ? v.typeName() : "invalid");
}

// Integers may come in any integral D-Bus type; texts, booleans and
// floating-point numbers are not integers here, even if they would convert.
bool readInteger(const QVariant &v, qint64 *out)
{
    switch (v.userType()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        *out = v.toLongLong();
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        *out = qint64(v.toULongLong());
        return true;
    // Only this type can exceed qint64. Values above LLONG_MAX are refused instead of wrapping to
    // a negative number, so 2^63 fails while 2^63-1 passes.
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(LLONG_MAX))
            return false;
        *out = qint64(u);
        return true;
    }
    default:
        return false;
    }
}

// Reads `key` as an integer within min..max inclusive. A missing key yields an invalid QVariant,
// which readInteger refuses, so only optional keys need a presence check first. On a range failure
// *out still holds the value that was read.
bool readIntegerIn(const QVariantMap &map, const char *key, qint64 min, qint64 max, qint64 *out, QString *error,
                   const QString &where)
{
    const QVariant v = map.value(QLatin1String(key));
    if (!readInteger(v, out))
        return fail(error, QStringLiteral("%1 \"%2\" must be an integer, not %3").arg(where, QLatin1String(key), typeName(v)));
    if (*out < min || *out > max)
        return fail(error, QStringLiteral("%1 \"%2\" is %3, outside %4..%5")
                               .arg(where, QLatin1String(key)).arg(*out).arg(min).arg(max));
    return true;
}

// A map or list either as we built it or as QtDBus hands it over after the
// bus, where containers inside variants stay marshalled until asked for.
template <typename T>
bool unwrap(const QVariant &v, const char *signature, T *out)
{
    // A value already of the wanted type is taken as it is. A QDBusArgument is cast only when its
    // signature matches exactly, so a list of strings ("as") is not accepted where "av" is
    // required.
    if (v.userType() == qMetaTypeId<T>()) {
        *out = v.value<T>();
        return true;
    }
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument arg = v.value<QDBusArgument>();
        if (arg.currentSignature() != QLatin1String(signature))
            return false;
        *out = qdbus_cast<T>(arg);
        return true;
    }
    return false;
}

bool unwrapMap(const QVariant &v, QVariantMap *out)
{
    return unwrap(v, "a{sv}", out);
}

bool unwrapList(const QVariant &v, QVariantList *out)
{
    return unwrap(v, "av", out);
}

bool checkKeys(const QVariantMap &map, const QStringList &required, const QStringList &optional,
               const QString &where, QString *error)
{
    for (const QString &key : required) {
        if (!map.contains(key))
            return fail(error, QStringLiteral("%1 lacks \"%2\"").arg(where, key));
    }
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!required.contains(it.key()) && !optional.contains(it.key()))
            return fail(error, QStringLiteral("%1 has an unknown key \"%2\"").arg(where, it.key()));
    }
    return true;
}

// Lists the set bits from first to last in ascending order, then appends the out-of-range values
// that the adders kept. For example, hour bits 0x5 with bad {25} give [0, 2, 25].
QVariantList bitsToList(quint64 bits, int first, int last, const QList<int> &bad)
{
    QVariantList list;
    for (int i = first; i <= last; ++i) {
        if (bits & (quint64(1) << i))
            list.append(i);
    }
    for (int value : bad)
        list.append(value);
    return list;
}

// Builds a bitset with bit v for each value v, so duplicates collapse into one bit. On a type
// failure *bits keeps its earlier content; every caller returns at once then.
bool listToBits(const QVariantMap &map, const char *key, int min, int max, quint64 *bits, QString *error)
{
    const QString where = QStringLiteral("recurrence");
    QVariantList list;
    const QVariant v = map.value(QLatin1String(key));
    if (!unwrapList(v, &list))
        return fail(error, QStringLiteral("recurrence \"%1\" must be a list of integers, not %2")
                               .arg(QLatin1String(key), typeName(v)));
    *bits = 0;
    for (const QVariant &item : qAsConst(list)) {
        qint64 value = 0;
        if (!readInteger(item, &value))
            return fail(error, QStringLiteral("%1 \"%2\" holds %3, not an integer")
                                   .arg(where, QLatin1String(key), typeName(item)));
        // The range is checked before shifting, so a value like 99 becomes an error text. Each
        // shift stays within 64 bits for the ranges used here, the largest being 59.
        if (value < min || value > max)
            return fail(error, QStringLiteral("%1 \"%2\" holds %3, outside %4..%5")
                                   .arg(where, QLatin1String(key)).arg(value).arg(min).arg(max));
        *bits |= quint64(1) << value;
    }
    return true;
}

// Out-of-range values go to `bad` instead of becoming a bit. No shift then passes the width of
// Bits, and the value still reaches the bus form, where fromMap refuses it.
template <typename Bits>
void addBit(Bits &bits, QList<int> &bad, int value, int min, int max)
{
    if (value < min || value > max)
        bad.append(value);
    else
        bits |= Bits(1) << value;
}

} // namespace

// --- Recurrence -----------------------------------------------------------

void Recurrence::addHour(int hour)
{
    addBit(m_hours, m_badHours, hour, 0, 23);
}

void Recurrence::addMinute(int minute)
{
    addBit(m_minutes, m_badMinutes, minute, 0, 59);
}

void Recurrence::addDayOfWeek(int day)
{
    // 7 is the other name of Sunday.
    addBit(m_wdays, m_badWdays, day == 7 ? 0 : day, 0, 6);
}

void Recurrence::everyDayOfWeek()
{
    // Bits 0..6: all seven weekdays. The lists of bad weekdays are left as they are.
    m_wdays = 0x7f;
}

void Recurrence::addDayOfMonth(int day)
{
    addBit(m_mdays, m_badMdays, day, 1, 31);
}

void Recurrence::everyDayOfMonth()
{
    // Bits 1..31. Bit 0 stays clear because days of the month start at 1.
    m_mdays = 0xfffffffe;
}

void Recurrence::addMonth(int month)
{
    addBit(m_months, m_badMonths, month, 1, 12);
}

void Recurrence::everyMonth()
{
    // Bits 1..12, one for each month. Bit 0 stays clear.
    m_months = 0x1ffe;
}

void Recurrence::setFillingGapsFlag()
{
    m_fillGaps = true;
}

QVariantMap Recurrence::toMap() const
{
    QVariantMap map;
    // Every field is written even when its set is empty, because fromMap requires all six keys.
    map.insert(QLatin1String(hoursKey), bitsToList(m_hours, 0, 23, m_badHours));
    map.insert(QLatin1String(minutesKey), bitsToList(m_minutes, 0, 59, m_badMinutes));
    map.insert(QLatin1String(daysOfWeekKey), bitsToList(m_wdays, 0, 6, m_badWdays));
    map.insert(QLatin1String(daysOfMonthKey), bitsToList(m_mdays, 1, 31, m_badMdays));
    map.insert(QLatin1String(monthsKey), bitsToList(m_months, 1, 12, m_badMonths));
    map.insert(QLatin1String(fillingGapsKey), m_fillGaps);
    return map;
}

bool Recurrence::fromMap(const QVariantMap &map, Recurrence &out, QString *error)
{
    static const QStringList required = {
        QLatin1String(hoursKey), QLatin1String(minutesKey), QLatin1String(daysOfWeekKey),
        QLatin1String(daysOfMonthKey), QLatin1String(monthsKey), QLatin1String(fillingGapsKey)};
    // There are no optional keys, so any extra key in a recurrence makes the whole event refused.
    if (!checkKeys(map, required, {}, QStringLiteral("recurrence"), error))
        return false;

    Recurrence r;
    // Reads go through this 64-bit scratch value and are narrowed per field. Minutes need 60 bits,
    // so they are read straight into m_minutes.
    quint64 bits = 0;
    if (!listToBits(map, hoursKey, 0, 23, &bits, error))
        return false;
    r.m_hours = quint32(bits);
    if (!listToBits(map, minutesKey, 0, 59, &r.m_minutes, error))
        return false;
    // The range 0..7 admits 7 as Sunday, and bit 7 is folded into bit 0. For example, [6, 7] gives
    // 0xc0, and after the fold 0x41.
    if (!listToBits(map, daysOfWeekKey, 0, 7, &bits, error))
        return false;
    if (bits & (1u << 7))
        bits = (bits & 0x7f) | 1u;
    r.m_wdays = quint32(bits);
    if (!listToBits(map, daysOfMonthKey, 1, 31, &bits, error))
        return false;
    r.m_mdays = quint32(bits);
    if (!listToBits(map, monthsKey, 1, 12, &bits, error))
        return false;
    r.m_months = quint32(bits);

    const QVariant fill = map.value(QLatin1String(fillingGapsKey));
    // Only a true boolean counts; an integer 1 or the text "true" is refused.
    if (fill.userType() != QMetaType::Bool)
        return fail(error, QStringLiteral("recurrence \"%1\" must be a boolean, not %2")
                               .arg(QLatin1String(fillingGapsKey), typeName(fill)));
    r.m_fillGaps = fill.toBool();
    // `out` is written only after every field has passed, so a failure leaves the caller's
    // Recurrence untouched.
    out = r;
    return true;
}

bool Recurrence::operator==(const Recurrence &other) const
{
    // The lists of bad values take part in the comparison. Two patterns with the same bits compare
    // unequal when one kept out-of-range values, and fromMap never fills those lists.
    return m_hours == other.m_hours && m_minutes == other.m_minutes && m_wdays == other.m_wdays
        && m_mdays == other.m_mdays && m_months == other.m_months && m_fillGaps == other.m_fillGaps
        && m_badHours == other.m_badHours && m_badMinutes == other.m_badMinutes
        && m_badWdays == other.m_badWdays && m_badMdays == other.m_badMdays && m_badMonths == other.m_badMonths;
}

// --- Button ---------------------------------------------------------------

void Button::setSnooze(int seconds)
{
    m_snooze = seconds;
}

QVariantMap Button::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(snoozeKey), m_snooze);
    return map;
}

bool Button::fromMap(const QVariantMap &map, Button &out, QString *error)
{
    if (!checkKeys(map, {QLatin1String(snoozeKey)}, {}, QStringLiteral("button"), error))
        return false;
    qint64 snooze = 0;
    // The snooze must lie in 0..INT_MAX, so a negative value given to setSnooze is sent as it is
    // but refused when read back.
    if (!readIntegerIn(map, snoozeKey, 0, INT_MAX, &snooze, error, QStringLiteral("button")))
        return false;
    out.m_snooze = int(snooze);
    return true;
}

// --- Event ----------------------------------------------------------------

Event::Event() = default;
Event::~Event() = default;

void Event::setAttribute(const QString &key, const QString &value)
{
    m_attributes.insert(key, value);
}

QString Event::attribute(const QString &key) const
{
    return m_attributes.value(key);
}

void Event::shareAttributeTexts(const std::function<QString(const QString &)> &share)
{
    QMap<QString, QString> shared;
    // The keys arrive in ascending order. As long as `share` returns an equal text, the end hint
    // is the right place, and each insert appends without a search.
    for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it)
        shared.insert(shared.cend(), share(it.key()), share(it.value()));
    m_attributes = shared;
}

void Event::setTicker(long ticker)
{
    // A ticker of 0 still counts as set, so the bus form carries the key and fromDBus accepts it
    // (0 is inside its range).
    m_hasTicker = true;
    m_ticker = ticker;
}

void Event::setSingleShotFlag() { m_flags |= SingleShot; }
void Event::setKeepAliveFlag() { m_flags |= KeepAlive; }
void Event::setBootFlag() { m_flags |= Boot; }
void Event::setAlarmFlag() { m_flags |= Alarm; }
void Event::setBackupFlag() { m_flags |= Backup; }
void Event::setAlignedSnoozeFlag() { m_flags |= AlignedSnooze; }
void Event::hideSnoozeButton1() { m_flags |= HideSnoozeButton1; }
void Event::setReminderFlag() { m_flags |= Reminder; }

Recurrence *Event::addRecurrence()
{
    // A list never moves its elements, so the pointer stays good.
    m_recurrences.emplace_back();
    return &m_recurrences.back();
}

Button *Event::addButton()
{
    m_buttons.emplace_back();
    return &m_buttons.back();
}

void Event::setTimeoutSnooze(int seconds)
{
    m_timeoutSnooze = seconds;
}

void Event::setMaximalTimeoutSnoozeCounter(int count)
{
    m_maxTimeoutSnoozeCounter = count;
}

QVariant Event::dbus_output(const char *caller) const
{
    qCDebug(lcKalendEvent) << "bus form requested by" << (caller ? caller : "(unnamed)");

    QVariantMap attributes;
    // Copied into a variant map so that each value travels as a string variant, the only attribute
    // type fromDBus accepts.
    for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it)
        attributes.insert(it.key(), it.value());

    QVariantList recurrences;
    for (const Recurrence &r : m_recurrences)
        recurrences.append(r.toMap());
    QVariantList buttons;
    for (const Button &b : m_buttons)
        buttons.append(b.toMap());

    QVariantMap form;
    form.insert(QLatin1String(attributesKey), attributes);
    // Left out when no ticker was set, so a reader can tell "no ticker" apart from a ticker of 0.
    if (m_hasTicker)
        form.insert(QLatin1String(tickerKey), qlonglong(m_ticker));
    // Sent as unsigned int, one of the integral types readInteger accepts.
    form.insert(QLatin1String(flagsKey), uint(m_flags));
    form.insert(QLatin1String(recurrencesKey), recurrences);
    form.insert(QLatin1String(buttonsKey), buttons);
    // Sent as it is, but fromDBus requires 0..INT_MAX, so a negative timeout or counter is refused
    // when read back.
    form.insert(QLatin1String(timeoutSnoozeKey), m_timeoutSnooze);
    form.insert(QLatin1String(maxTimeoutSnoozeCounterKey), m_maxTimeoutSnoozeCounter);
    return QVariant(form);
}

bool Event::fromDBus(const QVariant &busForm, Event &out, QString *error)
{
    QVariantMap form;
    if (!unwrapMap(busForm, &form))
        return fail(error, QStringLiteral("an event must be a map of names to values, not %1").arg(typeName(busForm)));

    static const QStringList required = {
        QLatin1String(attributesKey), QLatin1String(flagsKey), QLatin1String(recurrencesKey),
        QLatin1String(buttonsKey), QLatin1String(timeoutSnoozeKey), QLatin1String(maxTimeoutSnoozeCounterKey)};
    // The ticker is the only optional key; unknown keys are refused by name.
    if (!checkKeys(form, required, {QLatin1String(tickerKey)}, QStringLiteral("event"), error))
        return false;

    Event e;
    const QString where = QStringLiteral("event");

    QVariantMap attributes;
    const QVariant attributesValue = form.value(QLatin1String(attributesKey));
    if (!unwrapMap(attributesValue, &attributes))
        return fail(error, QStringLiteral("event \"attributes\" must be a map of names to texts, not %1")
                               .arg(typeName(attributesValue)));
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        // An attribute whose name is empty is refused outright.
        if (it.key().isEmpty())
            return fail(error, QStringLiteral("event attribute with an empty name"));
        // The value must be a string variant. A number is refused, even one that would convert to
        // text.
        if (it.value().userType() != QMetaType::QString)
            return fail(error, QStringLiteral("event attribute \"%1\" must be a text, not %2")
                                   .arg(it.key(), typeName(it.value())));
        e.m_attributes.insert(it.key(), it.value().toString());
    }

    qint64 value = 0;
    if (form.contains(QLatin1String(tickerKey))) {
        // The range 0..lastTicker refuses negative tickers and any after the year 9999.
        if (!readIntegerIn(form, tickerKey, 0, lastTicker, &value, error, where))
            return false;
        e.m_hasTicker = true;
        e.m_ticker = long(value);
    }

    if (!readIntegerIn(form, flagsKey, 0, UINT_MAX, &value, error, where))
        return false;
    // The value is first read within 0..UINT_MAX and then masked against the known bits. For
    // example, 0x108 carries 0x100, which is outside knownFlags, and is refused.
    if (quint32(value) & ~knownFlags)
        return fail(error, QStringLiteral("event \"flags\" 0x%1 has unknown bits").arg(value, 0, 16));
    e.m_flags = quint32(value);

    // The same list is reused for the buttons below; unwrap overwrites it wholesale on success.
    QVariantList list;
    const QVariant recurrencesValue = form.value(QLatin1String(recurrencesKey));
    if (!unwrapList(recurrencesValue, &list))
        return fail(error, QStringLiteral("event \"recurrences\" must be a list, not %1").arg(typeName(recurrencesValue)));
    for (const QVariant &item : qAsConst(list)) {
        QVariantMap map;
        if (!unwrapMap(item, &map))
            return fail(error, QStringLiteral("a recurrence must be a map, not %1").arg(typeName(item)));
        Recurrence r;
        if (!Recurrence::fromMap(map, r, error))
            return false;
        e.m_recurrences.push_back(r);
    }

    const QVariant buttonsValue = form.value(QLatin1String(buttonsKey));
    // On failure the error names the type of the buttons value, not of the recurrence list that
    // was read before it.
    if (!unwrapList(buttonsValue, &list))
        return fail(error, QStringLiteral("event \"buttons\" must be a list, not %1").arg(typeName(buttonsValue)));
    for (const QVariant &item : qAsConst(list)) {
        QVariantMap map;
        if (!unwrapMap(item, &map))
            return fail(error, QStringLiteral("a button must be a map, not %1").arg(typeName(item)));
        Button b;
        if (!Button::fromMap(map, b, error))
            return false;
        e.m_buttons.push_back(b);
    }

    if (!readIntegerIn(form, timeoutSnoozeKey, 0, INT_MAX, &value, error, where))
        return false;
    e.m_timeoutSnooze = int(value);
    if (!readIntegerIn(form, maxTimeoutSnoozeCounterKey, 0, INT_MAX, &value, error, where))
        return false;
    e.m_maxTimeoutSnoozeCounter = int(value);

    // The whole event is assigned only after every part has passed, so a malformed form leaves
    // `out` as it was.
    out = e;
    return true;
}

bool Event::operator==(const Event &other) const
{
    // m_ticker is compared even when no ticker is set. It stays 0 then, and m_hasTicker tells a
    // ticker set to 0 apart from none.
    return m_attributes == other.m_attributes && m_hasTicker == other.m_hasTicker && m_ticker == other.m_ticker
        && m_flags == other.m_flags && m_recurrences == other.m_recurrences && m_buttons == other.m_buttons
        && m_timeoutSnooze == other.m_timeoutSnooze && m_maxTimeoutSnoozeCounter == other.m_maxTimeoutSnoozeCounter;
}

} // namespace Kalend
} // namespace Dravo
