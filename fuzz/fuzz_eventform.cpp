// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The event bus form as any D-Bus client can send it. The first byte picks how
// the rest becomes a variant: as JSON (numbers then retyped to the integral
// and other types a bus message can carry), or as a tree built byte by byte
// with the form's own keys. Whatever it is, fromDBus() accepts it or refuses
// it with a reason; what it accepts must come back equal from its own bus form.
#include "dbusvalue.h"
#include "kalendevent.h"

#include <QJsonDocument>
#include <QLoggingCategory>

#include <climits>
#include <cstdio>
#include <cstdlib>

using namespace Dravo::Kalend;

namespace {

// The JSON path takes its type choices from the same bytes (cycle()), so that
// no separate stream has to be split off.
using Bytes = FuzzBytes;

const char *const formKeys[] = {"attributes", "ticker", "flags", "recurrences", "buttons", "timeout_snooze",
                                "max_timeout_snooze_counter", "hours", "minutes", "days_of_week",
                                "days_of_month", "months", "filling_gaps", "snooze", "TITLE", "", "x"};

// A number of the type a bus message could have carried it in.
QVariant retype(double d, uint8_t choice)
{
    switch (choice % 14) {
    case 0: return QVariant(int(qBound(double(INT_MIN), d, double(INT_MAX))));
    case 1: return QVariant(uint(qBound(0.0, d, double(UINT_MAX))));
    case 2: return QVariant(qlonglong(qBound(-9.2e18, d, 9.2e18)));
    case 3: return QVariant(qulonglong(qBound(0.0, d, 1.8e19)));
    case 4: return QVariant::fromValue(short(qBound(-32768.0, d, 32767.0)));
    case 5: return QVariant::fromValue(ushort(qBound(0.0, d, 65535.0)));
    case 6: return QVariant::fromValue(uchar(qBound(0.0, d, 255.0)));
    case 7: return QVariant::fromValue(qint8(qBound(-128.0, d, 127.0)));
    case 8: return QVariant::fromValue(long(qBound(-9.2e18, d, 9.2e18)));
    case 9: return QVariant::fromValue(ulong(qBound(0.0, d, 1.8e19)));
    case 10: return QVariant(d != 0);
    case 11: return QVariant(QString::number(d));
    case 12: return QVariant::fromValue(float(d));
    default: return QVariant(d);
    }
}

QVariant retypeTree(const QVariant &v, Bytes &bytes)
{
    switch (v.userType()) {
    case QMetaType::Double:
        return retype(v.toDouble(), bytes.cycle());
    case QMetaType::QVariantMap: {
        QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = retypeTree(it.value(), bytes);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = v.toList();
        for (QVariant &item : list)
            item = retypeTree(item, bytes);
        return list;
    }
    default:
        return v;
    }
}

QVariant build(Bytes &bytes, int depth, int &budget)
{
    if (--budget < 0 || bytes.atEnd())
        return QVariant();
    const uint8_t op = bytes.next();
    switch (op % 20) {
    case 0:
    case 1:
    case 2: {
        QVariantMap map;
        const int count = depth < 6 ? bytes.next() % 9 : 0;
        for (int i = 0; i < count && !bytes.atEnd(); ++i) {
            const uint8_t k = bytes.next();
            const QString key = k < 200 ? QString::fromLatin1(formKeys[k % (sizeof formKeys / sizeof *formKeys)])
                                        : QString::number(k);
            map.insert(key, build(bytes, depth + 1, budget));
        }
        return map;
    }
    case 3:
    case 4:
    case 5: {
        QVariantList list;
        const int count = depth < 6 ? bytes.next() % 65 : 0;
        for (int i = 0; i < count && !bytes.atEnd(); ++i)
            list.append(build(bytes, depth + 1, budget));
        return list;
    }
    case 6: return QVariant(int(qint32(bytes.wide(4))));
    case 7: return QVariant(uint(bytes.wide(4)));
    case 8: return QVariant(qlonglong(bytes.wide(8)));
    case 9: return QVariant(qulonglong(bytes.wide(8)));
    case 10: return QVariant::fromValue(short(bytes.wide(2)));
    case 11: return QVariant::fromValue(ushort(bytes.wide(2)));
    case 12: return QVariant::fromValue(uchar(bytes.next()));
    case 13: return QVariant::fromValue(qint8(bytes.next()));
    case 14: return QVariant::fromValue(long(bytes.wide(8)));
    case 15: return QVariant::fromValue(ulong(bytes.wide(8)));
    case 16: return QVariant(bool(bytes.next() & 1));
    case 17: {
        const quint64 raw = bytes.wide(8);
        double d;
        memcpy(&d, &raw, sizeof d);
        return QVariant(d);
    }
    case 18: {
        const int n = bytes.next() % 17;
        QByteArray text;
        for (int i = 0; i < n && !bytes.atEnd(); ++i)
            text.append(char(bytes.next()));
        return QVariant(QString::fromUtf8(text));
    }
    default:
        // Small integers, the values the form's ranges are about.
        return QVariant(int(qint8(bytes.next())));
    }
}

[[noreturn]] void failWith(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_eventform: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace

// Qt's own JSON parser leaves a few bytes behind on some malformed
// documents; that is outside this code and would stop every run early. Qt
// has no frame pointers, so the fast unwinder rarely reaches the parser's
// name and only the library can be matched.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("dravo.kalend.event.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    Bytes bytes(data + 1, size - 1);
    QVariant form;
    if (data[0] & 1) {
        int budget = 4096;
        form = build(bytes, 0, budget);
    } else {
        const QByteArray json(reinterpret_cast<const char *>(data + 1), int(size - 1));
        form = QJsonDocument::fromJson(json).toVariant();
        if (data[0] & 2)
            form = retypeTree(form, bytes);
    }

    Event event;
    QString error;
    if (!Event::fromDBus(form, event, &error)) {
        if (error.isEmpty())
            failWith("refused without a reason", QString());
        return 0;
    }
    Event again;
    if (!Event::fromDBus(event.dbus_output("fuzz"), again, &error))
        failWith("its own bus form is refused", error);
    if (again != event)
        failWith("the bus form does not read back equal", QString());
    return 0;
}
