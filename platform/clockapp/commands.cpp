// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "commands.h"

#include "daynames.h"

#include <QCommandLineParser>
#include <QHash>
#include <QRegularExpression>

#include <array>

namespace ClockApp {

namespace {

struct CommandRule
{
    // Looked up by findCommand; the name must match exactly and case matters, so "List" is an
    // unknown command.
    const char *name;
    CommandKind kind;
    // minArgs and maxArgs count the positional arguments after the command word: set takes a
    // cookie and may take a time, snooze a cookie and may take a length.
    int minArgs;
    int maxArgs;
    bool alarmOptions; // takes the options of add and set (see optionRules)
};
// The array size must equal the number of rows. Version has no row, so it is reached only through
// --version; help is reached both as a word and through --help.
constexpr std::array<CommandRule, 15> commandRules = {{
    {"list", CommandKind::List, 0, 0, false},
    {"add", CommandKind::Add, 1, 1, true},
    {"set", CommandKind::Set, 1, 2, true},
    {"on", CommandKind::On, 1, 1, false},
    {"off", CommandKind::Off, 1, 1, false},
    {"remove", CommandKind::Remove, 1, 1, false},
    {"next", CommandKind::Next, 0, 0, false},
    {"snooze", CommandKind::Snooze, 1, 2, false},
    {"dismiss", CommandKind::Dismiss, 1, 1, false},
    {"skip", CommandKind::Skip, 1, 1, false},
    {"unskip", CommandKind::Unskip, 1, 1, false},
    {"unsnooze", CommandKind::Unsnooze, 1, 1, false},
    {"tone", CommandKind::Tone, 0, 0, false},
    {"serve", CommandKind::Serve, 0, 0, false},
    {"help", CommandKind::Help, 0, 0, false},
}};

// Every option of clock-alarm, once: the parser, the checks and the help
// text are made from this table.
struct OptionRule
{
    // Only -v and -h have a short form, so every alarm option is matched by its long name alone in
    // parseCommandLine.
    const char *shortName; // null: none
    const char *longName;
    const char *valueName; // null: a switch
    const char *description; // lines of the help text
    bool alarmOption; // applies to add and set only
};
// Rows with alarmOption set are printed first by usage, under their own heading. Rows with a
// valueName also become the value options that NegativeNumbers passes over.
constexpr std::array<OptionRule, 9> optionRules = {{
    {nullptr, "days", "DAYS",
     "mon,tue,wed,thu,fri,sat,sun, or weekdays,\n"
     "weekend, daily; once (the default of add) rings once",
     true},
    {nullptr, "title", "TEXT", "the alarm's title", true},
    {nullptr, "snooze", "MINUTES", "snooze length, 1 to 255 (add: 10)", true},
    {nullptr, "sound", "FILE", "the alarm tone (add: the default tone)", true},
    {nullptr, "on", nullptr, "switched on (the default of add)", true},
    {nullptr, "off", nullptr, "switched off", true},
    {"v", "verbose", nullptr,
     "show the debug log of the clock code (also with\n"
     "CLOCK_ALARM_VERBOSE=1 in the environment)",
     false},
    {"h", "help", nullptr, "this text", false},
    {nullptr, "version", nullptr, "the program's name and version", false},
}};

// The short name comes before the long name. A null valueName gives an empty value name, which
// QCommandLineOption treats as a switch.
QCommandLineOption commandLineOption(const OptionRule &rule)
{
    QStringList names;
    if (rule.shortName)
        names << QLatin1String(rule.shortName);
    names << QLatin1String(rule.longName);
    return QCommandLineOption(names, QString::fromUtf8(rule.description),
                              rule.valueName ? QLatin1String(rule.valueName) : QString());
}

// "  -v, --verbose" and the description beside it, its lines one below the
// other.
QString helpRow(const OptionRule &rule)
{
    // Names shorter than 28 columns are padded out to it: "  --days DAYS" is 13 characters and
    // gets 15 spaces. A name of 28 or more goes on a line of its own, and the description starts
    // on the next line at column 28.
    const int descriptionColumn = 28;
    QString names = QStringLiteral("  ");
    if (rule.shortName)
        names += QLatin1Char('-') + QLatin1String(rule.shortName) + QStringLiteral(", ");
    names += QStringLiteral("--") + QLatin1String(rule.longName);
    if (rule.valueName)
        names += QLatin1Char(' ') + QLatin1String(rule.valueName);
    const QString indent(descriptionColumn, QLatin1Char(' '));
    QString row = names.size() < descriptionColumn ? names.leftJustified(descriptionColumn)
                                                   : names + QLatin1Char('\n') + indent;
    // Each line break inside a description is followed by the indent, so continuation lines line
    // up under the first.
    row += QString::fromUtf8(rule.description).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
    return row + QLatin1Char('\n');
}

const CommandRule *findCommand(const QString &name)
{
    for (const CommandRule &rule : commandRules) {
        if (name == QLatin1String(rule.name))
            return &rule;
    }
    return nullptr;
}

// Used for the person's text in error messages; printable keeps the message on one line.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + printable(text) + QLatin1Char('"');
}

QString dashed(const QString &optionName)
{
    // unknownOptionNames and optionNames give names without their dashes, so the dashes are put
    // back by length: "v" becomes "-v" and "title" becomes "--title".
    return (optionName.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + printable(optionName);
}

// A dash and digits, such as the "-5" of "snooze 3 -5" or the "-1:00" of
// "add -1:00", is a number or a time the person typed where the command
// wanted one, never an option: no option has a digit for a name.
bool isNegativeNumber(const QString &argument)
{
    // The match runs on asciiDigits, so a dash followed by digits of another script counts too.
    // "-5" and "-1:00" match, while "-v", "--" and "-5a" do not.
    static const QRegularExpression pattern(QStringLiteral("\\A-[0-9][0-9:]*\\z"));
    return pattern.match(asciiDigits(argument)).hasMatch();
}

// QCommandLineParser would take such a number for an option; it goes
// through the parser as a stand-in that cannot be one, and comes back where
// it stood among the arguments. What follows an option that takes a value
// is that value, and everything after "--" is an argument already.
class NegativeNumbers
{
public:
    // valueOptions holds the "--name" spellings only; a value written as "--days=mon" is inside
    // its own argument and needs no skipping.
    NegativeNumbers(const QStringList &given, const QStringList &valueOptions)
        : m_arguments(given)
    {
        // A stand-in starts with a NUL, which no command line can hold; a
        // list that holds one anyway is left as it is.
        for (const QString &argument : given) {
            if (argument.contains(QChar(QChar::Null)))
                return;
        }
        // Index 0 is the program name and is never touched.
        for (int i = 1; i < m_arguments.size(); ++i) {
            const QString &argument = m_arguments.at(i);
            if (argument == QLatin1String("--"))
                break;
            // The argument after a value option is that option's value and stays as typed, so
            // "--title -5" gives the title "-5".
            if (valueOptions.contains(argument)) {
                ++i;
                continue;
            }
            if (!isNegativeNumber(argument))
                continue;
            // The n-th number found becomes a NUL followed by n written in decimal. For "snooze 3
            // -5" the parser sees "snooze", "3" and NUL "0", and m_numbers holds "-5" at index 0.
            m_arguments[i] = QChar(QChar::Null) + QString::number(m_numbers.size());
            m_numbers.append(argument);
        }
    }

    const QStringList &arguments() const { return m_arguments; }

    // Anything that does not start with a NUL, or any argument when no number was replaced, comes
    // back unchanged. An index that does not parse or is out of range also comes back as given.
    QString restored(const QString &argument) const
    {
        if (m_numbers.isEmpty() || !argument.startsWith(QChar(QChar::Null)))
            return argument;
        bool ok = false;
        const int index = argument.mid(1).toInt(&ok);
        return ok && index >= 0 && index < m_numbers.size() ? m_numbers.at(index) : argument;
    }

private:
    QStringList m_arguments; // for the parser
    QStringList m_numbers;   // as typed, by stand-in
};

// chosen is indexed 0 Sunday to 6 Saturday, as dayNames is. The caller has already lower-cased and
// trimmed the item. Naming a day twice sets the same flag again, so duplicates are harmless.
bool addDayItem(const QString &item, std::array<bool, 7> &chosen)
{
    static const QHash<QString, QList<int>> groups = {
        {QStringLiteral("weekdays"), {1, 2, 3, 4, 5}},
        {QStringLiteral("weekend"), {6, 0}},
        {QStringLiteral("daily"), {0, 1, 2, 3, 4, 5, 6}},
    };
    // Group names are checked before single day names; "weekend" sets 6 and 0.
    const auto group = groups.constFind(item);
    if (group != groups.constEnd()) {
        for (int day : *group)
            chosen[day] = true;
        return true;
    }
    // Either form of a name sets the same flag: "tue" and "tuesday" both set chosen[2].
    for (int day = 0; day < int(dayNames.size()); ++day) {
        if (item == QLatin1String(dayNames[day].shortName) || item == QLatin1String(dayNames[day].longName)) {
            chosen[day] = true;
            return true;
        }
    }
    return false;
}

} // namespace

bool AlarmChanges::isEmpty() const
{
    // The optional fields are tested for presence, not for their value, so enabled holding false
    // still counts as a change.
    return !time && !days && !title && !snooze && !sound && !enabled;
}

// time is written only on success, and error only on failure.
bool parseTime(const QString &text, QTime &time, QString &error)
{
    // \A and \z: a "$" would let a trailing newline through.
    static const QRegularExpression pattern(QStringLiteral("\\A([0-9]{1,2}):([0-9]{2})\\z"));
    // Typed as the list shows it, in the person's digits.
    const QRegularExpressionMatch match = pattern.match(asciiDigits(text));
    if (match.hasMatch()) {
        // After asciiDigits the captures are ASCII, so toInt reads them. "7:30" gives 7 and 30,
        // and "24:00" passes the pattern but fails the range. "7:5" fails the pattern, which needs
        // two minute digits.
        const int hour = match.captured(1).toInt();
        const int minute = match.captured(2).toInt();
        if (hour <= 23 && minute <= 59) {
            time = QTime(hour, minute);
            return true;
        }
    }
    error = QStringLiteral("invalid time %1: expected HH:MM from 00:00 to 23:59").arg(quoted(text));
    return false;
}

bool parseDays(const QString &text, QList<int> &days, QString &error)
{
    // Lower-casing and trimming make " Mon , FRI " read as mon and fri.
    const QString list = text.trimmed().toLower();
    if (list == QLatin1String("once") || list == QLatin1String("none")) {
        days.clear();
        return true;
    }
    std::array<bool, 7> chosen = {};
    const QStringList items = list.split(QLatin1Char(','));
    for (const QString &rawItem : items) {
        const QString item = rawItem.trimmed();
        // A trailing or doubled comma, as in "mon," or "mon,,fri", is an error rather than being
        // ignored.
        if (item.isEmpty()) {
            error = QStringLiteral("empty day in %1: give days as mon,tue,...").arg(quoted(text));
            return false;
        }
        if (!addDayItem(item, chosen)) {
            error = QStringLiteral("unknown day %1: use mon, tue, wed, thu, fri, sat, sun, "
                                   "weekdays, weekend, daily or once")
                        .arg(quoted(item));
            return false;
        }
    }
    // days is cleared only once every item has been read, so a failure leaves the caller's list as
    // it was. The rebuild in weekOrder sorts and removes duplicates: "sun,mon,weekend" sets 0, 1
    // and 6, and the result is [1, 6, 0].
    days.clear();
    for (int day : weekOrder) {
        if (chosen[day])
            days.append(day);
    }
    return true;
}

bool parseSnooze(const QString &text, int &minutes, QString &error)
{
    // With at most three digits toInt cannot overflow. "007" reads as 7, while "0" and "256" fail
    // the 1 to 255 range.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{1,3}\\z"));
    // In the person's digits, as cookies and times are.
    const QString digits = asciiDigits(text);
    if (pattern.match(digits).hasMatch()) {
        const int value = digits.toInt();
        if (value >= 1 && value <= 255) {
            minutes = value;
            return true;
        }
    }
    error = QStringLiteral("invalid snooze %1: expected whole minutes from 1 to 255").arg(quoted(text));
    return false;
}

bool parseSnoozeLength(const QString &text, int &minutes, QString &error)
{
    // Up to four digits, 9999 at most, before the 1 to 1440 range check.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{1,4}\\z"));
    // In the person's digits, as cookies and times are.
    const QString digits = asciiDigits(text);
    if (pattern.match(digits).hasMatch()) {
        const int value = digits.toInt();
        if (value >= 1 && value <= 1440) {
            minutes = value;
            return true;
        }
    }
    error = QStringLiteral("invalid snooze length %1: expected whole minutes from 1 to 1440").arg(quoted(text));
    return false;
}

bool parseCookie(const QString &text, long &cookie, QString &error)
{
    // Ten digits at most keep toULongLong from overflowing. The limit check then refuses
    // 9999999999 and accepts 4294967295.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]{1,10}\\z"));
    const QString digits = asciiDigits(text);
    if (pattern.match(digits).hasMatch()) {
        bool ok = false;
        const qulonglong value = digits.toULongLong(&ok);
        // The daemon's cookies are 32 bits wide on the bus.
        if (ok && value <= 0xffffffffULL) {
            cookie = long(value);
            return true;
        }
    }
    error = QStringLiteral("invalid cookie %1: expected the number that list shows").arg(quoted(text));
    return false;
}

// The order of checks: parse options, let --help or --version win, find the command, check its
// options and argument count, read its positional arguments, then read the option values. command
// is assigned only on success.
bool parseCommandLine(const QStringList &arguments, Command &command, QString &error)
{
    QCommandLineParser parser;
    QStringList alarmOptionNames;
    QStringList valueOptions;
    for (const OptionRule &rule : optionRules) {
        parser.addOption(commandLineOption(rule));
        if (rule.alarmOption)
            alarmOptionNames << QLatin1String(rule.longName);
        if (rule.valueName)
            valueOptions << QStringLiteral("--") + QLatin1String(rule.longName);
    }
    // Must come after the loop, which is what fills valueOptions.
    const NegativeNumbers negatives(arguments, valueOptions);

    if (!parser.parse(negatives.arguments())) {
        // Errors other than an unknown option, such as "--days" with no value after it, use
        // QCommandLineParser's own text.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            error = QStringLiteral("unknown option %1; try clock-alarm --help").arg(dashed(unknown.first()));
        else
            error = parser.errorText();
        return false;
    }

    Command result;
    // verbose is read before the early returns, so "-v --help" carries it as well.
    result.verbose = parser.isSet(QStringLiteral("verbose"));
    // --help is checked before the positional arguments, so "clock-alarm --help bogus" is Help
    // rather than an error.
    if (parser.isSet(QStringLiteral("help"))) {
        result.kind = CommandKind::Help;
        command = result;
        return true;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.kind = CommandKind::Version;
        command = result;
        return true;
    }

    // Only positional arguments can hold a replaced number; option values were left as typed.
    QStringList args = parser.positionalArguments();
    for (QString &arg : args)
        arg = negatives.restored(arg);
    if (args.isEmpty()) {
        error = QStringLiteral("no command given; try clock-alarm --help");
        return false;
    }
    const QString name = args.takeFirst();
    const CommandRule *rule = findCommand(name);
    if (!rule) {
        error = QStringLiteral("unknown command %1; try clock-alarm --help").arg(quoted(name));
        return false;
    }
    result.kind = rule->kind;

    // Refuses an alarm option on any command that does not take them, for example "list --title
    // x".
    for (const QString &option : parser.optionNames()) {
        if (!rule->alarmOptions && alarmOptionNames.contains(option)) {
            error = QStringLiteral("%1 does not apply to %2").arg(dashed(option), name);
            return false;
        }
    }
    // optionNames repeats a name once for each time it was given. Only alarm options are limited
    // to one use, so "-v -v" is accepted.
    for (const QString &option : alarmOptionNames) {
        if (parser.optionNames().count(option) > 1) {
            error = QStringLiteral("%1 given more than once").arg(dashed(option));
            return false;
        }
    }
    // Only add and set can get this far with both options, because the other commands were refused
    // above.
    if (parser.isSet(QStringLiteral("on")) && parser.isSet(QStringLiteral("off"))) {
        error = QStringLiteral("--on and --off exclude each other");
        return false;
    }

    // Add is the only command with a minimum of 1 whose first argument is not a cookie. Commands
    // with a minimum of 0 never enter this branch.
    if (args.size() < rule->minArgs) {
        switch (rule->kind) {
        case CommandKind::Add:
            error = QStringLiteral("add needs a time, HH:MM");
            break;
        default:
            error = QStringLiteral("%1 needs the cookie of an alarm (see list)").arg(name);
            break;
        }
        return false;
    }
    if (args.size() > rule->maxArgs) {
        // args.at(maxArgs) is the first argument beyond the limit: "on 5 6" names "6".
        error = QStringLiteral("unexpected argument %1 after %2").arg(quoted(args.at(rule->maxArgs)), name);
        return false;
    }

    AlarmChanges &changes = result.changes;
    // list, next, tone, serve and help have no positional argument to read and fall to the
    // default.
    switch (rule->kind) {
    case CommandKind::Add: {
        QTime time;
        if (!parseTime(args.at(0), time, error))
            return false;
        changes.time = time;
        break;
    }
    case CommandKind::Set:
        if (!parseCookie(args.at(0), result.cookie, error))
            return false;
        if (args.size() > 1) {
            QTime time;
            if (!parseTime(args.at(1), time, error))
                return false;
            changes.time = time;
        }
        break;
    case CommandKind::On:
    case CommandKind::Off:
    case CommandKind::Remove:
    case CommandKind::Dismiss:
    case CommandKind::Skip:
    case CommandKind::Unskip:
    case CommandKind::Unsnooze:
        if (!parseCookie(args.at(0), result.cookie, error))
            return false;
        break;
    case CommandKind::Snooze:
        if (!parseCookie(args.at(0), result.cookie, error))
            return false;
        // Without a length, minutes stays 0, which Command reads as the alarm's own snooze length.
        if (args.size() > 1 && !parseSnoozeLength(args.at(1), result.minutes, error))
            return false;
        break;
    default:
        break;
    }

    // Option values are read after the positional arguments, so a bad time is reported before a
    // bad --days.
    if (parser.isSet(QStringLiteral("days"))) {
        QList<int> days;
        if (!parseDays(parser.value(QStringLiteral("days")), days, error))
            return false;
        changes.days = days;
    }
    if (parser.isSet(QStringLiteral("title")))
        changes.title = parser.value(QStringLiteral("title"));
    if (parser.isSet(QStringLiteral("snooze"))) {
        int minutes = 0;
        if (!parseSnooze(parser.value(QStringLiteral("snooze")), minutes, error))
            return false;
        changes.snooze = minutes;
    }
    if (parser.isSet(QStringLiteral("sound"))) {
        const QString sound = parser.value(QStringLiteral("sound"));
        if (sound.isEmpty()) {
            error = QStringLiteral("--sound needs a file");
            return false;
        }
        changes.sound = sound;
    }
    if (parser.isSet(QStringLiteral("on")))
        changes.enabled = true;
    if (parser.isSet(QStringLiteral("off")))
        changes.enabled = false;
    // The on and off commands set enabled after the options. Combining them with --on or --off was
    // already refused, since those are alarm options.
    if (rule->kind == CommandKind::On)
        changes.enabled = true;
    if (rule->kind == CommandKind::Off)
        changes.enabled = false;

    // Add always carries a time, so only set can arrive here with nothing to change.
    if (rule->kind == CommandKind::Set && changes.isEmpty()) {
        error = QStringLiteral("set %1: nothing to change; give a time or an option").arg(args.at(0));
        return false;
    }

    command = result;
    return true;
}

QString usage()
{
    QString text = QStringLiteral(
        "Usage: clock-alarm [-v] COMMAND [ARGUMENTS]\n"
        "The clock's alarms, kept by the time daemon on the session bus.\n"
        "\n"
        "Commands:\n"
        "  list                      every alarm, next to ring first:\n"
        "                            cookie, time, on/off, days, title, time left,\n"
        "                            and ringing, snoozed, missed or skipped\n"
        "  next                      the next alarm to ring, or \"no alarms\"\n"
        "  add HH:MM [OPTIONS]       a new alarm; prints its cookie\n"
        "  set COOKIE [HH:MM] [OPTIONS]\n"
        "                            changes an alarm; prints its cookie, which the\n"
        "                            daemon renews on every change\n"
        "  on COOKIE, off COOKIE     switches an alarm on or off; prints its cookie\n"
        "  remove COOKIE             deletes an alarm\n"
        "  snooze COOKIE [MINUTES]   rings again after MINUTES (1 to 1440; the\n"
        "                            alarm's own snooze length without); ahead of\n"
        "                            time, its next ring comes that much later\n"
        "  dismiss COOKIE            ends a ringing, snoozed or missed alarm; one\n"
        "                            that repeats goes on to its next day\n"
        "  skip COOKIE               passes over the next ring of a repeating alarm\n"
        "  unskip COOKIE             takes back a skip: the skipped ring comes again\n"
        "  unsnooze COOKIE           takes back a snooze: an alarm snoozed ahead of\n"
        "                            time rings at its own time, one snoozed after\n"
        "                            it rang waits for its next ring\n"
        "  tone                      the default alarm tone\n"
        "  serve                     answers launch requests on com.tarvik.clock\n"
        "                            until interrupted; a ring the daemon hands it\n"
        "                            is a line on the output (answer it with snooze\n"
        "                            or dismiss)\n"
        "  help                      this text\n"
        "\n"
        "Options of add and set:\n");
    // Two passes print the alarm options under their heading, then a blank line and the remaining
    // options, each in table order.
    for (const OptionRule &rule : optionRules) {
        if (rule.alarmOption)
            text += helpRow(rule);
    }
    text += QLatin1Char('\n');
    for (const OptionRule &rule : optionRules) {
        if (!rule.alarmOption)
            text += helpRow(rule);
    }
    return text;
}

QString printable(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Only characters of the Other_Control category are escaped; every other character is
        // copied unchanged.
        if (c.category() != QChar::Other_Control) {
            out.append(c);
            continue;
        }
        switch (c.unicode()) {
        case '\n': out.append(QLatin1String("\\n")); break;
        case '\r': out.append(QLatin1String("\\r")); break;
        case '\t': out.append(QLatin1String("\\t")); break;
        // Width 2 with '0' fill and base 16: ESC (0x1b) becomes "\x1b" and DEL becomes "\x7f".
        default: out.append(QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))); break;
        }
    }
    return out;
}

QString asciiDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        // Only decimal digits with a digit value are replaced, and the length stays the same, so
        // capture positions and error text still line up. Arabic-Indic seven and three read back
        // as 7 and 3; letters and colons are left alone.
        if (c.category() == QChar::Number_DecimalDigit && c.digitValue() >= 0)
            c = QLatin1Char(char('0' + c.digitValue()));
    }
    return out;
}

} // namespace ClockApp
