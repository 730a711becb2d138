// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Values of every type a D-Bus message can carry, in the form QtDBus hands
// them to a client after the property watcher has unpacked the containers:
// the basic types, byte arrays, lists, string lists, maps with text keys and
// variants wrapped in variants. Built byte by byte from the fuzzer's input.
#ifndef FUZZ_DBUSVALUE_H
#define FUZZ_DBUSVALUE_H

#include <QByteArray>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>

class FuzzBytes
{
public:
    FuzzBytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    quint64 wide(int count)
    {
        quint64 v = 0;
        for (int i = 0; i < count; ++i)
            v = (v << 8) | next();
        return v;
    }
    // A text of up to 255 bytes, read as UTF-8 as the bus would.
    QString text()
    {
        const int length = next();
        QByteArray bytes;
        for (int i = 0; i < length && !atEnd(); ++i)
            bytes.append(char(next()));
        return QString::fromUtf8(bytes);
    }

    // Cycles over the input: a second reader of the same bytes, for choices
    // that should not use up the stream that next() reads.
    uint8_t cycle()
    {
        if (m_size == 0)
            return 0;
        return m_data[m_cycle++ % m_size];
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
    size_t m_cycle = 0;
};

// A value of any bus type. `keys` are texts worth trying as map keys (the
// fuzzer finds the others); `budget` bounds the elements of all containers.
inline QVariant fuzzDBusValue(FuzzBytes &bytes, const QStringList &keys, int depth, int &budget)
{
    const uint8_t kind = bytes.next();
    const bool leafOnly = depth >= 32 || budget <= 0;
    switch (leafOnly ? kind % 14 : kind % 19) {
    case 0: return QVariant::fromValue<uchar>(uchar(bytes.next()));
    case 1: return QVariant(bool(bytes.next() & 1));
    case 2: return QVariant::fromValue<short>(short(bytes.wide(2)));
    case 3: return QVariant::fromValue<ushort>(ushort(bytes.wide(2)));
    case 4: return QVariant(int(bytes.wide(4)));
    case 5: return QVariant(uint(bytes.wide(4)));
    case 6: return QVariant(qlonglong(bytes.wide(8)));
    case 7: return QVariant(qulonglong(bytes.wide(8)));
    case 8: {
        const quint64 bits = bytes.wide(8);
        double d;
        static_assert(sizeof d == sizeof bits, "double is 64 bits");
        memcpy(&d, &bits, sizeof d);
        return QVariant(d);
    }
    case 9: return QVariant(bytes.text());
    case 10: return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/") + bytes.text()));
    case 11: return QVariant::fromValue(QDBusSignature(bytes.text()));
    case 12: {
        const QString t = bytes.text();
        return QVariant(t.toUtf8());
    }
    case 13: {
        // A number in decimal, the form a careless provider might use.
        return QVariant(QString::number(bytes.wide(8)));
    }
    case 14: {
        QStringList list;
        const int count = bytes.next() % 8;
        for (int i = 0; i < count && budget-- > 0; ++i)
            list << bytes.text();
        return list;
    }
    case 15: {
        QVariantList list;
        const int count = bytes.next() % 16;
        for (int i = 0; i < count && budget-- > 0; ++i)
            list << fuzzDBusValue(bytes, keys, depth + 1, budget);
        return list;
    }
    case 16:
    case 17: {
        QVariantMap map;
        const int count = bytes.next();
        for (int i = 0; i < count && budget-- > 0 && !bytes.atEnd(); ++i) {
            const uint8_t pick = bytes.next();
            const QString key = !keys.isEmpty() && pick < 200 ? keys.at(pick % keys.size()) : bytes.text();
            map.insert(key, fuzzDBusValue(bytes, keys, depth + 1, budget));
        }
        return map;
    }
    default:
        return QVariant::fromValue(QDBusVariant(fuzzDBusValue(bytes, keys, depth + 1, budget)));
    }
}

#endif
