// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// propwatcher-publish: publishes one property on the session bus until stdin
// closes or the process is told to stop, so that the subscribers can be
// tried from a shell or a test.

#include "contextprovider.h"

#include <linereader.h>
#include <terminationsignals.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

// Printed by --help; the forms it lists are those that parseValue() accepts, both on the command
// line and on stdin.
const char usage[] =
    "Usage: propwatcher-publish [--ignore-stdin] KEY [VALUE]\n"
    "Publishes the property KEY on the session bus until stdin closes or on\n"
    "SIGINT/SIGTERM.\n"
    "VALUE is one of:\n"
    "  NAME=NUMBER|TEXT ...  a map; a number without sign is an unsigned 64-bit\n"
    "                        integer, with a '-' a signed one, anything else text\n"
    "                        (no entries: an empty map)\n"
    "  --string TEXT         a text\n"
    "  --uint N | --int N    a 64-bit unsigned or signed integer\n"
    "  --double X            a floating-point number\n"
    "  --bool true|false     a truth value\n"
    "  --unset               no value: the name is owned, nothing is published\n"
    "Each line read on stdin is a new VALUE in the same form (double quotes\n"
    "keep spaces in a word); \"quit\" stops.\n"
    "--ignore-stdin keeps running when stdin is closed or not a terminal.\n"
    "--version prints the program's name and version; --help, this text.\n";

// ok false carries an error; ok true with an invalid value means --unset.
struct Parsed
{
    bool ok = false;
    QVariant value;
    QString error;
};

// Numbers keep every digit: no route through double.
QVariant mapEntry(const QString &text)
{
    bool ok = false;
    // Only text starting with a digit is tried as unsigned and "-" plus a digit as signed: "42"
    // gives qulonglong 42, "-7" gives qlonglong -7, while "+3", "4x" and "18446744073709551616"
    // (past the unsigned range) stay text.
    if (!text.isEmpty() && text.at(0).isDigit()) {
        const qulonglong unsignedValue = text.toULongLong(&ok, 10);
        if (ok)
            return QVariant::fromValue<qulonglong>(unsignedValue);
    } else if (text.size() > 1 && text.at(0) == QLatin1Char('-') && text.at(1).isDigit()) {
        const qlonglong signedValue = text.toLongLong(&ok, 10);
        if (ok)
            return QVariant::fromValue<qlonglong>(signedValue);
    }
    return text;
}

Parsed parseValue(const QStringList &args)
{
    Parsed result;
    // No value arguments give an empty map, not an unset value.
    if (args.isEmpty()) {
        result.ok = true;
        result.value = QVariantMap();
        return result;
    }
    const QString option = args.first();
    if (option.startsWith(QLatin1String("--"))) {
        if (option == QLatin1String("--unset")) {
            // --unset must stand alone; every other option takes exactly one argument.
            if (args.size() != 1) {
                result.error = QStringLiteral("--unset takes no argument");
                return result;
            }
            result.ok = true;
            return result;
        }
        if (args.size() != 2) {
            result.error = QStringLiteral("%1 takes exactly one argument").arg(option);
            return result;
        }
        const QString text = args.at(1);
        bool ok = true;
        if (option == QLatin1String("--string")) {
            result.value = text;
        } else if (option == QLatin1String("--uint")) {
            result.value = QVariant::fromValue<qulonglong>(text.toULongLong(&ok, 10));
            // toULongLong() accepts a leading '+', so it is refused here to keep unsigned input to
            // plain digits.
            ok = ok && !text.startsWith(QLatin1Char('+'));
        } else if (option == QLatin1String("--int")) {
            result.value = QVariant::fromValue<qlonglong>(text.toLongLong(&ok, 10));
        } else if (option == QLatin1String("--double")) {
            result.value = text.toDouble(&ok);
        } else if (option == QLatin1String("--bool")) {
            // Only the exact words count: "1" or "TRUE" fail.
            ok = text == QLatin1String("true") || text == QLatin1String("false");
            result.value = text == QLatin1String("true");
        } else {
            result.error = QStringLiteral("unknown option %1").arg(option);
            return result;
        }
        if (!ok) {
            result.error = QStringLiteral("%1: not a valid value: %2").arg(option, text);
            return result;
        }
        result.ok = true;
        return result;
    }

    QVariantMap map;
    for (const QString &arg : args) {
        const int equals = arg.indexOf(QLatin1Char('='));
        // equals <= 0 rejects both no '=' (-1) and an empty name ("=5" gives 0); an empty value
        // after '=' becomes an empty string.
        if (equals <= 0) {
            result.error = QStringLiteral("not a NAME=VALUE map entry: %1").arg(arg);
            return result;
        }
        // A repeated name keeps the last entry: "a=1 a=2" gives {a: 2}.
        map.insert(arg.left(equals), mapEntry(arg.mid(equals + 1)));
    }
    result.ok = true;
    result.value = map;
    return result;
}

QString describe(const QVariant &value)
{
    // Numbers are labelled with their type so that uint64 and int64 values can be told apart in
    // the output.
    switch (int(value.userType())) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QStringList entries;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            entries << QStringLiteral("%1: %2").arg(it.key(), describe(it.value()));
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::ULongLong:
        return QStringLiteral("%1 (uint64)").arg(value.toULongLong());
    case QMetaType::LongLong:
        return QStringLiteral("%1 (int64)").arg(value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits are enough to print any double so that it reads back as the same
        // value.
        return QStringLiteral("%1 (double)").arg(value.toDouble(), 0, 'g', 17);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return value.isValid() ? value.toString() : QStringLiteral("nothing");
    }
}

class Publisher : public QObject
{
public:
    Publisher(ContextProvider *provider, bool watchStdin)
        : m_provider(provider)
    {
        // Without stdin watching, only a termination signal or the end of app.exec() stops the
        // program.
        if (watchStdin) {
            m_input = new PlatformSupport::LineReader(STDIN_FILENO, this);
            connect(m_input, &PlatformSupport::LineReader::lineRead, this, &Publisher::runLine);
            // The reader's finished() ends the run, which is how a closed stdin stops the program.
            connect(m_input, &PlatformSupport::LineReader::finished, this, [] { QCoreApplication::quit(); });
        }
    }

    void publish(const Parsed &parsed)
    {
        // An invalid value is --unset, which setValue() would also treat as unset.
        if (parsed.value.isValid())
            m_provider->setValue(parsed.value);
        else
            m_provider->unsetValue();
        QTextStream out(stdout);
        // Reads the value back from the provider, so the line shows what subscribers now see.
        out << "published " << m_provider->key() << ": " << describe(m_provider->value()) << '\n';
        out.flush();
    }

private:
    void runLine(const QString &line)
    {
        if (line == QLatin1String("quit")) {
            m_input->stop();
            QCoreApplication::quit();
            return;
        }
        // splitCommand() splits into words like a shell, with double quotes keeping spaces:
        // --string "two words" gives the two arguments --string and two words.
        const Parsed parsed = parseValue(QProcess::splitCommand(line));
        if (!parsed.ok) {
            // A bad line leaves the published value as it was, and reading continues.
            QTextStream(stderr) << "propwatcher-publish: " << parsed.error << " (value unchanged)\n";
            return;
        }
        publish(parsed);
    }

    ContextProvider *m_provider;
    PlatformSupport::LineReader *m_input = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    bool watchStdin = true;
    // --help, --version and --ignore-stdin are recognised only as the first argument, before the
    // key.
    if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        fputs(usage, stdout);
        return 0;
    }
    if (!args.isEmpty() && args.first() == QLatin1String("--version")) {
        fputs("propwatcher-publish " ALARMS_VERSION "\n", stdout);
        return 0;
    }
    if (!args.isEmpty() && args.first() == QLatin1String("--ignore-stdin")) {
        watchStdin = false;
        args.removeFirst();
    }
    // The key must be non-empty and not an option; usage errors exit with 2, bus errors with 1.
    if (args.isEmpty() || args.first().isEmpty() || args.first().startsWith(QLatin1String("--"))) {
        fputs("propwatcher-publish: the first argument must be the property's key"
              " (--help tells the forms of the value)\n", stderr);
        return 2;
    }
    const QString key = args.takeFirst();
    const Parsed parsed = parseValue(args);
    if (!parsed.ok) {
        QTextStream(stderr) << "propwatcher-publish: " << parsed.error
                            << " (--help tells the forms of the value)\n";
        return 2;
    }

    PlatformSupport::quitOnTerminationSignals();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QTextStream(stderr) << "propwatcher-publish: cannot reach the session bus: "
                            << bus.lastError().message() << '\n';
        return 1;
    }
    // The value is in place before the name appears: subscribers fetch it.
    ContextProvider provider(key, parsed.value, bus);
    // The provider lives on main's stack, so when app.exec() returns its destructor releases the
    // bus name.
    if (!provider.isRegistered()) {
        QTextStream(stderr) << "propwatcher-publish: cannot publish " << key << ": "
                            << provider.errorString() << '\n';
        return 1;
    }

    // Created only after registration, so stdin lines reach a provider that owns its name.
    Publisher publisher(&provider, watchStdin);
    QTextStream(stdout) << "owning " << ContextProvider::serviceName(key) << '\n';
    // The value is already set, so setValue() or unsetValue() finds nothing new and sends no
    // Changed; this call only prints the first "published" line.
    publisher.publish(parsed);
    return app.exec();
}
