// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The command line of clock-alarm and its alarm lines, without a bus.

#include <QtTest>

#include "alarmformat.h"
#include "commands.h"
#include "ztalarmevent.h"

using namespace ClockApp;

// Table-driven Qt Test cases that call clock-alarm's parsing and formatting functions directly,
// with no bus. Each `_data` slot fills a table of named rows, and its partner slot reads the
// columns with QFETCH, calls one function and compares the result. The functions covered are
// parseTime, parseDays, parseSnooze, parseCookie, parseCommandLine, usage, formatDays and
// formatAlarmLine. The parse tests seed their out-parameter with a marker value, so a refused
// input that still writes to it fails the test. The metatype declaration lets CommandKind serve as
// a column type in commandLines_data.
Q_DECLARE_METATYPE(ClockApp::CommandKind)

class ClockAlarmCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each slot once per row that its `_data` partner adds, so every pair here must
    // keep matching names.
    void times_data();
    void times();
    void days_data();
    void days();
    void snoozes_data();
    void snoozes();
    void cookies_data();
    void cookies();
    void commandLines_data();
    void commandLines();
    void refusedCommandLines_data();
    void refusedCommandLines();
    void helpListsEveryCommand_data();
    void helpListsEveryCommand();
    void dayLists_data();
    void dayLists();
    void alarmLines_data();
    void alarmLines();
};

// Rows cover the range limits, the strict H:MM or HH:MM form, and decimal digits from other
// scripts.
void ClockAlarmCommandsTest::times_data()
{
    QTest::addColumn<QString>("text");
    // A default QTime is invalid, so times() reads isValid() on this column to decide whether the
    // row expects success.
    QTest::addColumn<QTime>("expected"); // null: refused

    QTest::addRow("two-digit hour") << "07:30" << QTime(7, 30);
    QTest::addRow("one-digit hour") << "7:30" << QTime(7, 30);
    QTest::addRow("midnight") << "00:00" << QTime(0, 0);
    QTest::addRow("last minute") << "23:59" << QTime(23, 59);
    // Hour 24 is refused even with zero minutes, so 24:00 is never taken as midnight.
    QTest::addRow("hour 24") << "24:00" << QTime();
    QTest::addRow("hour 25") << "25:00" << QTime();
    QTest::addRow("minute 60") << "07:60" << QTime();
    QTest::addRow("letter in minute") << "7:3x" << QTime();
    // The hour may have one digit but the minute needs two: "7:30" is taken and "7:3" is refused.
    QTest::addRow("one-digit minute") << "7:3" << QTime();
    QTest::addRow("no colon") << "0730" << QTime();
    QTest::addRow("seconds") << "07:30:00" << QTime();
    // More than two hour digits is refused, even when the extra one is a leading zero.
    QTest::addRow("three-digit hour") << "007:30" << QTime();
    QTest::addRow("negative") << "-1:30" << QTime();
    // Whitespace is not trimmed, so one leading space is enough to refuse the text.
    QTest::addRow("leading space") << " 07:30" << QTime();
    // The digits a list in an Arabic locale shows read back as they are.
    QTest::addRow("Arabic-Indic digits") << QString::fromUtf8("\u0667:\u0663\u0660") << QTime(7, 30);
    // A two-digit hour in another script: the Devanagari digits read as 18 and 45.
    QTest::addRow("Devanagari digits") << QString::fromUtf8("\u0967\u096e:\u096a\u096b") << QTime(18, 45);
    // Numerals that are no decimal digits stay refused.
    QTest::addRow("superscript digit") << QString::fromUtf8("7:3\u00b2") << QTime();
    // Only the ASCII colon separates hour from minute.
    QTest::addRow("fullwidth colon") << QString::fromUtf8("7\uff1a30") << QTime();
    QTest::addRow("empty") << "" << QTime();
}

// Runs one row through parseTime and checks the result, the time it wrote and the error it gave.
void ClockAlarmCommandsTest::times()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);

    // 01:02 is a marker that no row expects, so a refused parse that still wrote a time shows up
    // at the comparison below.
    QTime time(1, 2);
    QString error;
    const bool ok = parseTime(text, time, error);
    // Success must match exactly the rows whose expected time is valid.
    QCOMPARE(ok, expected.isValid());
    if (ok) {
        QCOMPARE(time, expected);
        QVERIFY(error.isEmpty());
    } else {
        // On refusal the output time must be left as it was.
        QCOMPARE(time, QTime(1, 2));
        // The error must quote the text as typed. For "25:00" it has to contain "\"25:00\"", and
        // for the empty row it has to contain two adjacent quotes.
        QVERIFY2(error.contains(QLatin1Char('"') + text + QLatin1Char('"')), qPrintable(error));
    }
}

// On success the days come out sorted Monday first and Sunday last, as 1 to 6 then 0. So
// "Sun,FRI,mon" gives {1, 5, 0}, with case ignored.
void ClockAlarmCommandsTest::days_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("expected");

    QTest::addRow("two days") << "mon,tue" << true << QList<int>{1, 2};
    QTest::addRow("week order, any case") << "Sun,FRI,mon" << true << QList<int>{1, 5, 0};
    QTest::addRow("full names and spaces") << "monday, wednesday" << true << QList<int>{1, 3};
    // A repeated day appears once in the result.
    QTest::addRow("repeated day once") << "mon,mon,tue" << true << QList<int>{1, 2};
    QTest::addRow("weekdays") << "weekdays" << true << QList<int>{1, 2, 3, 4, 5};
    // Sunday stays 0 and sorts after Saturday's 6.
    QTest::addRow("weekend") << "weekend" << true << QList<int>{6, 0};
    QTest::addRow("daily") << "daily" << true << QList<int>{1, 2, 3, 4, 5, 6, 0};
    // A group and a single day merge and then sort: weekend plus fri gives 5, 6, 0.
    QTest::addRow("group and day") << "weekend,fri" << true << QList<int>{5, 6, 0};
    // "once" succeeds with an empty list, meaning no repeat days.
    QTest::addRow("once") << "once" << true << QList<int>{};
    QTest::addRow("unknown day") << "mon,funday" << false << QList<int>{};
    // Day numbers are not accepted, only names and groups.
    QTest::addRow("number") << "1,2" << false << QList<int>{};
    // Empty items between commas are refused, not skipped.
    QTest::addRow("empty item") << "mon,,tue" << false << QList<int>{};
    QTest::addRow("trailing comma") << "mon," << false << QList<int>{};
    QTest::addRow("empty") << "" << false << QList<int>{};
    // "once" is only accepted on its own.
    QTest::addRow("once among days") << "once,mon" << false << QList<int>{};
}

// Runs one row through parseDays and checks the list and the error.
void ClockAlarmCommandsTest::days()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QList<int>, expected);

    // Brace initialisation makes a one-element list holding 4, not four elements. It is the marker
    // that must survive a refusal.
    QList<int> days{4};
    QString error;
    // parseDays must report the row's outcome.
    QCOMPARE(parseDays(text, days, error), ok);
    if (ok) {
        QCOMPARE(days, expected);
    } else {
        // A refused list leaves the output untouched and sets a non-empty error.
        QCOMPARE(days, QList<int>{4});
        QVERIFY(!error.isEmpty());
    }
}

// The alarm's own snooze length is taken from 1 to 255 whole minutes. A 0 in the column marks a
// row that must be refused.
void ClockAlarmCommandsTest::snoozes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // 0: refused

    QTest::addRow("shortest") << "1" << 1;
    QTest::addRow("usual") << "10" << 10;
    // 255 is the upper limit.
    QTest::addRow("longest a byte holds") << "255" << 255;
    QTest::addRow("zero") << "0" << 0;
    QTest::addRow("one too many") << "256" << 0;
    // 300 minus 256 is 44, the value in the row name. Refusing it shows that the range is checked,
    // not cut down to a byte.
    QTest::addRow("would wrap to 44") << "300" << 0;
    QTest::addRow("negative") << "-5" << 0;
    QTest::addRow("fraction") << "10.5" << 0;
    QTest::addRow("word") << "ten" << 0;
    QTest::addRow("empty") << "" << 0;
    // Trailing whitespace, including a newline, is refused.
    QTest::addRow("trailing newline") << "10\n" << 0;
    // In the person's digits, as cookies and times are taken.
    QTest::addRow("Arabic-Indic digits") << QString::fromUtf8("\u0661\u0665") << 15;
    // Fullwidth digits count as decimal digits: the two here read as 10.
    QTest::addRow("fullwidth digits") << QString::fromUtf8("\uff11\uff10") << 10;
    // Digits from another script are still range-checked: this reads as 256 and is refused.
    QTest::addRow("Arabic-Indic, one too many") << QString::fromUtf8("\u0662\u0665\u0666") << 0;
    QTest::addRow("superscript digit") << QString::fromUtf8("1\u00b2") << 0;
}

// Runs one row through parseSnooze. The expected value of 0 serves as the refusal flag for all
// three checks.
void ClockAlarmCommandsTest::snoozes()
{
    QFETCH(QString, text);
    QFETCH(int, expected);

    // -1 is the marker that a refused parse must leave in place.
    int minutes = -1;
    QString error;
    QCOMPARE(parseSnooze(text, minutes, error), expected != 0);
    // On success the minutes equal the row's value; on refusal they stay -1.
    QCOMPARE(minutes, expected != 0 ? expected : -1);
    // An error is set exactly when the parse is refused.
    QCOMPARE(error.isEmpty(), expected != 0);
}

// Cookies are taken from 0 to 4294967295, which is 2^32 - 1, the largest unsigned 32-bit value, in
// any script's decimal digits.
void ClockAlarmCommandsTest::cookies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("expected");

    QTest::addRow("zero") << "0" << true << 0LL;
    QTest::addRow("usual") << "42" << true << 42LL;
    QTest::addRow("Arabic-Indic digits") << QString::fromUtf8("\u0664\u0662") << true << 42LL;
    QTest::addRow("Persian digits") << QString::fromUtf8("\u06f4\u06f2") << true << 42LL;
    // A superscript two is not a decimal digit, so "4" followed by it is refused.
    QTest::addRow("superscript") << QString::fromUtf8("4\u00b2") << false << 0LL;
    QTest::addRow("largest on the bus") << "4294967295" << true << 4294967295LL;
    // 2^32 is one past the limit and is refused.
    QTest::addRow("beyond 32 bits") << "4294967296" << false << 0LL;
    QTest::addRow("negative") << "-1" << false << 0LL;
    QTest::addRow("word") << "abc" << false << 0LL;
    QTest::addRow("trailing letter") << "12a" << false << 0LL;
    // A trailing newline is refused here as it is for times and snoozes.
    QTest::addRow("trailing newline") << "12\n" << false << 0LL;
    QTest::addRow("empty") << "" << false << 0LL;
}

// Runs one row through parseCookie and checks the value it wrote.
void ClockAlarmCommandsTest::cookies()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, expected);

    // -7 is the marker a refused parse must leave in place.
    long cookie = -7;
    QString error;
    QCOMPARE(parseCookie(text, cookie, error), ok);
    // The long is widened to qlonglong so that every row can use one column type.
    QCOMPARE(qlonglong(cookie), ok ? expected : -7LL);
}

// Command lines that parseCommandLine must accept. A cookie of -1 marks commands that take none,
// and the changes column is the text describe() builds, with minutes appended by commandLines().
void ClockAlarmCommandsTest::commandLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<CommandKind>("kind");
    QTest::addColumn<qlonglong>("cookie");
    QTest::addColumn<QString>("changes"); // what the command asks to change, written out

    QTest::addRow("list") << QStringList{QStringLiteral("list")} << CommandKind::List << -1LL << QStringLiteral("");
    QTest::addRow("next") << QStringList{QStringLiteral("next")} << CommandKind::Next << -1LL << QStringLiteral("");
    QTest::addRow("tone") << QStringList{QStringLiteral("tone")} << CommandKind::Tone << -1LL << QStringLiteral("");
    QTest::addRow("serve") << QStringList{QStringLiteral("serve")} << CommandKind::Serve << -1LL << QStringLiteral("");
    // An empty changes string means the command asks to change nothing.
    QTest::addRow("help option") << QStringList{QStringLiteral("--help")} << CommandKind::Help << -1LL << QStringLiteral("");
    // -h wins over the rest of the line, even though "25:00" would otherwise be refused as a time.
    QTest::addRow("help after a command") << QStringList{QStringLiteral("add"), QStringLiteral("25:00"), QStringLiteral("-h")} << CommandKind::Help << -1LL << QStringLiteral("");
    QTest::addRow("help command") << QStringList{QStringLiteral("help")} << CommandKind::Help << -1LL << QStringLiteral("");
    QTest::addRow("version option") << QStringList{QStringLiteral("--version")} << CommandKind::Version << -1LL << QStringLiteral("");
    // --version likewise wins when it comes after a command.
    QTest::addRow("version after a command") << QStringList{QStringLiteral("list"), QStringLiteral("--version")} << CommandKind::Version << -1LL << QStringLiteral("");
    // The time is shown padded through describe's hh:mm, so "7:05" reads "07:05".
    QTest::addRow("add time only") << QStringList{QStringLiteral("add"), QStringLiteral("7:05")} << CommandKind::Add << -1LL << QStringLiteral("time=07:05");
    // Every alarm option at once. Days mon,fri become 1,5, and --off becomes enabled=0.
    QTest::addRow("add everything")
        << QStringList{QStringLiteral("add"), QStringLiteral("06:30"), QStringLiteral("--days"), QStringLiteral("mon,fri"), QStringLiteral("--title"), QStringLiteral("Gym"), QStringLiteral("--snooze"), QStringLiteral("5"), QStringLiteral("--sound"),
                       QStringLiteral("/tmp/a.wav"), QStringLiteral("--off")}
        << CommandKind::Add << -1LL << "time=06:30 days=1,5 title=Gym snooze=5 sound=/tmp/a.wav enabled=0";
    // Options may come before the command word.
    QTest::addRow("options before the command")
        << QStringList{QStringLiteral("--title"), QStringLiteral("Early"), QStringLiteral("add"), QStringLiteral("05:00")} << CommandKind::Add << -1LL << QStringLiteral("time=05:00 title=Early");
    // The --name=value form works as well as a separate value: weekend becomes 6,0.
    QTest::addRow("option with equals sign")
        << QStringList{QStringLiteral("add"), QStringLiteral("05:00"), QStringLiteral("--days=weekend")} << CommandKind::Add << -1LL << QStringLiteral("time=05:00 days=6,0");
    // A value that starts with a dash still belongs to --title when it follows it.
    QTest::addRow("title that starts with a dash")
        << QStringList{QStringLiteral("add"), QStringLiteral("05:00"), QStringLiteral("--title"), QStringLiteral("-x-")} << CommandKind::Add << -1LL << QStringLiteral("time=05:00 title=-x-");
    // An empty title is taken and recorded, which differs from giving no --title.
    QTest::addRow("empty title") << QStringList{QStringLiteral("add"), QStringLiteral("05:00"), QStringLiteral("--title"), QStringLiteral("")} << CommandKind::Add << -1LL
                                 << "time=05:00 title=";
    // set takes the cookie first, then an optional new time.
    QTest::addRow("set time") << QStringList{QStringLiteral("set"), QStringLiteral("12"), QStringLiteral("08:15")} << CommandKind::Set << 12LL << QStringLiteral("time=08:15");
    // "once" gives a present but empty day list, so describe prints "days=". This marks clearing
    // the repeat, which differs from leaving the days alone.
    QTest::addRow("set days to once") << QStringList{QStringLiteral("set"), QStringLiteral("12"), QStringLiteral("--days"), QStringLiteral("once")} << CommandKind::Set << 12LL
                                      << "days=";
    // --on under set and the on and off commands all record the same enabled change.
    QTest::addRow("set on") << QStringList{QStringLiteral("set"), QStringLiteral("3"), QStringLiteral("--on")} << CommandKind::Set << 3LL << QStringLiteral("enabled=1");
    QTest::addRow("on") << QStringList{QStringLiteral("on"), QStringLiteral("3")} << CommandKind::On << 3LL << QStringLiteral("enabled=1");
    QTest::addRow("off") << QStringList{QStringLiteral("off"), QStringLiteral("3")} << CommandKind::Off << 3LL << QStringLiteral("enabled=0");
    QTest::addRow("remove") << QStringList{QStringLiteral("remove"), QStringLiteral("9")} << CommandKind::Remove << 9LL << QStringLiteral("");
    // With no minutes given, minutes stays 0 and nothing is appended, so the alarm's own length
    // applies.
    QTest::addRow("snooze, own length") << QStringList{QStringLiteral("snooze"), QStringLiteral("4")} << CommandKind::Snooze << 4LL << QStringLiteral("");
    QTest::addRow("snooze 15 minutes") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("15")} << CommandKind::Snooze << 4LL << QStringLiteral("minutes=15");
    // The snooze command takes up to 1440 minutes, a full day, unlike --snooze, which stops at
    // 255.
    QTest::addRow("snooze a day") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("1440")} << CommandKind::Snooze << 4LL << QStringLiteral("minutes=1440");
    QTest::addRow("dismiss") << QStringList{QStringLiteral("dismiss"), QStringLiteral("8")} << CommandKind::Dismiss << 8LL << QStringLiteral("");
    QTest::addRow("skip") << QStringList{QStringLiteral("skip"), QStringLiteral("8")} << CommandKind::Skip << 8LL << QStringLiteral("");
    QTest::addRow("unskip") << QStringList{QStringLiteral("unskip"), QStringLiteral("8")} << CommandKind::Unskip << 8LL << QStringLiteral("");
    QTest::addRow("unsnooze") << QStringList{QStringLiteral("unsnooze"), QStringLiteral("8")} << CommandKind::Unsnooze << 8LL << QStringLiteral("");
    // A dash and digits as an option's value stays its value.
    QTest::addRow("title of a negative number")
        << QStringList{QStringLiteral("add"), QStringLiteral("05:00"), QStringLiteral("--title"), QStringLiteral("-5")} << CommandKind::Add << -1LL << QStringLiteral("time=05:00 title=-5");
    // A trailing -v sets verbose and is not read as another argument to snooze.
    QTest::addRow("verbose after a command") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("15"), QStringLiteral("-v")} << CommandKind::Snooze << 4LL << QStringLiteral("minutes=15");
    // -v may also come before the command.
    QTest::addRow("verbose") << QStringList{QStringLiteral("-v"), QStringLiteral("list")} << CommandKind::List << -1LL << QStringLiteral("");
    // Minutes in the person's digits, as the cookie before them.
    QTest::addRow("snooze in Arabic-Indic digits") << QStringList{QStringLiteral("snooze"), QString::fromUtf8("\u0662"), QString::fromUtf8("\u0665")} << CommandKind::Snooze << 2LL << QStringLiteral("minutes=5");
    // The Devanagari digits here read as 1440, the upper limit.
    QTest::addRow("snooze a day in Devanagari digits") << QStringList{QStringLiteral("snooze"), QStringLiteral("2"), QString::fromUtf8("\u0967\u096a\u096a\u0966")} << CommandKind::Snooze << 2LL << QStringLiteral("minutes=1440");
    // Both the time and the --snooze value may use another script's digits.
    QTest::addRow("snooze length in Arabic-Indic digits") << QStringList{QStringLiteral("add"), QString::fromUtf8("\u0667:\u0663\u0660"), QStringLiteral("--snooze"), QString::fromUtf8("\u0665")} << CommandKind::Add << -1LL << QStringLiteral("time=07:30 snooze=5");
}

// Writes the changes that are present as name=value parts, in a fixed order: time, days, title,
// snooze, sound, enabled. The parts are joined by single spaces, so no changes gives an empty
// string.
static QString describe(const AlarmChanges &changes)
{
    QStringList parts;
    if (changes.time)
        parts << QStringLiteral("time=") + changes.time->toString(QStringLiteral("hh:mm"));
    if (changes.days) {
        QStringList days;
        // Days print in stored order, so the expected text also checks the parser's ordering.
        for (int day : *changes.days)
            days << QString::number(day);
        parts << QStringLiteral("days=") + days.join(QLatin1Char(','));
    }
    if (changes.title)
        parts << QStringLiteral("title=") + *changes.title;
    if (changes.snooze)
        parts << QStringLiteral("snooze=%1").arg(*changes.snooze);
    if (changes.sound)
        parts << QStringLiteral("sound=") + *changes.sound;
    // The flag is cast to int so that it prints as 0 or 1.
    if (changes.enabled)
        parts << QStringLiteral("enabled=%1").arg(int(*changes.enabled));
    return parts.join(QLatin1Char(' '));
}

// Parses each accepted line and compares kind, cookie, changes and the verbose flag.
void ClockAlarmCommandsTest::commandLines()
{
    QFETCH(QStringList, args);
    QFETCH(CommandKind, kind);
    QFETCH(qlonglong, cookie);
    QFETCH(QString, changes);

    Command command;
    QString error;
    // The program name is put first, as in a real argument list, so the command is the second
    // element. The parse must succeed, and any error text is shown on failure.
    QVERIFY2(parseCommandLine(QStringList{QStringLiteral("clock-alarm")} + args, command, error), qPrintable(error));
    QCOMPARE(command.kind, kind);
    QCOMPARE(qlonglong(command.cookie), cookie);
    QString described = describe(command.changes);
    // Minutes are appended with no separator. Each row that sets minutes has no other changes, so
    // the text reads just "minutes=N".
    if (command.minutes != 0)
        described += QStringLiteral("minutes=%1").arg(command.minutes);
    QCOMPARE(described, changes);
    // verbose must be set exactly when "-v" appears among the arguments.
    QCOMPARE(command.verbose, args.contains(QStringLiteral("-v")));
}

// Command lines that must be refused, each with the exact error text expected.
void ClockAlarmCommandsTest::refusedCommandLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");

    QTest::addRow("nothing") << QStringList{} << "no command given; try clock-alarm --help";
    QTest::addRow("unknown command") << QStringList{QStringLiteral("wake")} << QStringLiteral("unknown command \"wake\"; try clock-alarm --help");
    // The snooze command takes 1 to 1440 minutes, so 0 and 1441 both give this message.
    QTest::addRow("snooze 0 minutes") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("0")} << QStringLiteral("invalid snooze length \"0\": expected whole minutes from 1 to 1440");
    QTest::addRow("snooze 1441 minutes") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("1441")} << QStringLiteral("invalid snooze length \"1441\": expected whole minutes from 1 to 1440");
    QTest::addRow("snooze 1441 minutes in Arabic-Indic digits") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QString::fromUtf8("\u0661\u0664\u0664\u0661")} << QString::fromUtf8("invalid snooze length \"\u0661\u0664\u0664\u0661\": expected whole minutes from 1 to 1440");
    // A negative number is a number out of range, not an option.
    QTest::addRow("snooze minus 5") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("-5")} << QStringLiteral("invalid snooze length \"-5\": expected whole minutes from 1 to 1440");
    QTest::addRow("snooze minus 15, verbose") << QStringList{QStringLiteral("-v"), QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("-15")} << QStringLiteral("invalid snooze length \"-15\": expected whole minutes from 1 to 1440");
    // After "--" the -5 is still a snooze length and gets the same range error.
    QTest::addRow("snooze minus 5 after --") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("--"), QStringLiteral("-5")} << QStringLiteral("invalid snooze length \"-5\": expected whole minutes from 1 to 1440");
    QTest::addRow("snooze minus 5 in Arabic-Indic digits") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QString::fromUtf8("-\u0665")} << QString::fromUtf8("invalid snooze length \"-\u0665\": expected whole minutes from 1 to 1440");
    // Without "--" a dash and a digit in the cookie position are read as a cookie and refused as
    // one, not as an unknown option.
    QTest::addRow("negative cookie without --") << QStringList{QStringLiteral("skip"), QStringLiteral("-3")} << QStringLiteral("invalid cookie \"-3\": expected the number that list shows");
    // A negative number is still an extra argument where the command takes none.
    QTest::addRow("negative number where none is taken") << QStringList{QStringLiteral("list"), QStringLiteral("-1")} << QStringLiteral("unexpected argument \"-1\" after list");
    // The unknown option is reported rather than the out-of-range -5 before it.
    QTest::addRow("unknown option beside a negative number") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("-5"), QStringLiteral("-x")} << QStringLiteral("unknown option -x; try clock-alarm --help");
    // "-5m" is not all digits, so it is treated as an option and only its first letter, -5, is
    // named.
    QTest::addRow("unknown option of letters and digits") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("-5m")} << QStringLiteral("unknown option -5; try clock-alarm --help");
    QTest::addRow("unskip two cookies") << QStringList{QStringLiteral("unskip"), QStringLiteral("4"), QStringLiteral("5")} << QStringLiteral("unexpected argument \"5\" after unskip");
    QTest::addRow("unsnooze without a cookie") << QStringList{QStringLiteral("unsnooze")} << QStringLiteral("unsnooze needs the cookie of an alarm (see list)");
    QTest::addRow("unsnooze with minutes") << QStringList{QStringLiteral("unsnooze"), QStringLiteral("4"), QStringLiteral("10")} << QStringLiteral("unexpected argument \"10\" after unsnooze");
    // The snooze command refuses alarm options, naming the option and the command.
    QTest::addRow("snooze with an alarm option") << QStringList{QStringLiteral("snooze"), QStringLiteral("4"), QStringLiteral("--title"), QStringLiteral("x")} << QStringLiteral("--title does not apply to snooze");
    QTest::addRow("skip two cookies") << QStringList{QStringLiteral("skip"), QStringLiteral("4"), QStringLiteral("5")} << QStringLiteral("unexpected argument \"5\" after skip");
    QTest::addRow("unknown option") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--colour"), QStringLiteral("red")}
                                    << "unknown option --colour; try clock-alarm --help";
    QTest::addRow("unknown short option") << QStringList{QStringLiteral("list"), QStringLiteral("-x")} << QStringLiteral("unknown option -x; try clock-alarm --help");
    // This message has its own wording and punctuation, unlike the others, and is compared exactly
    // as written.
    QTest::addRow("missing value") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--days")} << QStringLiteral("Missing value after '--days'.");
    QTest::addRow("bad time") << QStringList{QStringLiteral("add"), QStringLiteral("25:00")}
                              << "invalid time \"25:00\": expected HH:MM from 00:00 to 23:59";
    QTest::addRow("bad time in set") << QStringList{QStringLiteral("set"), QStringLiteral("4"), QStringLiteral("7:3x")}
                                     << "invalid time \"7:3x\": expected HH:MM from 00:00 to 23:59";
    // A time with a dash in front is a time the person typed, not an option.
    QTest::addRow("negative time") << QStringList{QStringLiteral("add"), QStringLiteral("-1:00")}
                                   << "invalid time \"-1:00\": expected HH:MM from 00:00 to 23:59";
    QTest::addRow("negative time in set") << QStringList{QStringLiteral("set"), QStringLiteral("4"), QStringLiteral("-7:30")}
                                          << "invalid time \"-7:30\": expected HH:MM from 00:00 to 23:59";
    QTest::addRow("negative time after --") << QStringList{QStringLiteral("add"), QStringLiteral("--"), QStringLiteral("-1:00")}
                                            << "invalid time \"-1:00\": expected HH:MM from 00:00 to 23:59";
    // add with only options and no time asks for the time.
    QTest::addRow("no time") << QStringList{QStringLiteral("add"), QStringLiteral("--title"), QStringLiteral("x")} << QStringLiteral("add needs a time, HH:MM");
    QTest::addRow("unknown day")
        << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--days"), QStringLiteral("mon,funday")}
        << "unknown day \"funday\": use mon, tue, wed, thu, fri, sat, sun, weekdays, weekend, daily or once";
    // --snooze has its own range of 1 to 255 and its own message wording, unlike the snooze
    // command's.
    QTest::addRow("bad snooze") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--snooze"), QStringLiteral("0")}
                                << "invalid snooze \"0\": expected whole minutes from 1 to 255";
    // An empty --sound is refused, while an empty --title is taken.
    QTest::addRow("empty sound") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--sound"), QStringLiteral("")} << QStringLiteral("--sound needs a file");
    QTest::addRow("on and off") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--on"), QStringLiteral("--off")} << QStringLiteral("--on and --off exclude each other");
    // Repeating an option is refused, not overwritten by the later value.
    QTest::addRow("option twice") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--title"), QStringLiteral("a"), QStringLiteral("--title"), QStringLiteral("b")}
                                  << "--title given more than once";
    QTest::addRow("no cookie") << QStringList{QStringLiteral("remove")} << QStringLiteral("remove needs the cookie of an alarm (see list)");
    QTest::addRow("bad cookie") << QStringList{QStringLiteral("off"), QStringLiteral("x1")}
                                << "invalid cookie \"x1\": expected the number that list shows";
    // After "--" the -3 reaches the cookie parser and is refused there.
    QTest::addRow("negative cookie") << QStringList{QStringLiteral("on"), QStringLiteral("--"), QStringLiteral("-3")}
                                     << "invalid cookie \"-3\": expected the number that list shows";
    QTest::addRow("option of another command") << QStringList{QStringLiteral("remove"), QStringLiteral("3"), QStringLiteral("--title"), QStringLiteral("x")}
                                               << "--title does not apply to remove";
    // A switch that the command already implies is still refused as not applying.
    QTest::addRow("off with a switch") << QStringList{QStringLiteral("off"), QStringLiteral("3"), QStringLiteral("--on")} << QStringLiteral("--on does not apply to off");
    QTest::addRow("extra argument") << QStringList{QStringLiteral("list"), QStringLiteral("all")} << QStringLiteral("unexpected argument \"all\" after list");
    // set needs at least one change, and the error names the cookie that was given.
    QTest::addRow("set without a change") << QStringList{QStringLiteral("set"), QStringLiteral("3")}
                                          << "set 3: nothing to change; give a time or an option";
    // The error is one line whatever the user typed.
    QTest::addRow("newline in a command") << QStringList{QString::fromLatin1("rem;o\xf9vez\n")}
                                          << QString::fromLatin1("unknown command \"rem;o\xf9vez\\n\"; try clock-alarm --help");
    // Carriage return, tab and the escape character each show as a backslash sequence in the
    // error.
    QTest::addRow("control characters in a time")
        << QStringList{QStringLiteral("add"), QStringLiteral("7:30\r\t\x1b[2J")}
        << "invalid time \"7:30\\r\\t\\x1b[2J\": expected HH:MM from 00:00 to 23:59";
    QTest::addRow("newline after a time") << QStringList{QStringLiteral("add"), QStringLiteral("07:30\n")}
                                          << "invalid time \"07:30\\n\": expected HH:MM from 00:00 to 23:59";
    // set reads its first argument as the cookie, so the newline makes the cookie invalid.
    QTest::addRow("newline after a cookie") << QStringList{QStringLiteral("set"), QStringLiteral("9\n")}
                                            << "invalid cookie \"9\\n\": expected the number that list shows";
    // Control characters are escaped in option names as well.
    QTest::addRow("newline in an option name") << QStringList{QStringLiteral("list"), QStringLiteral("--all\nx")}
                                               << "unknown option --all\\nx; try clock-alarm --help";
}

// Checks only that the parse fails and that the message matches exactly. The partly filled command
// is not inspected.
void ClockAlarmCommandsTest::refusedCommandLines()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);

    Command command;
    QString message;
    QVERIFY(!parseCommandLine(QStringList{QStringLiteral("clock-alarm")} + args, command, message));
    QCOMPARE(message, error);
}

// One row per command synopsis as it should appear in usage(), 15 in all, each row named after its
// synopsis.
void ClockAlarmCommandsTest::helpListsEveryCommand_data()
{
    QTest::addColumn<QString>("synopsis");
    for (const char *synopsis : {"list", "next", "add HH:MM", "set COOKIE", "on COOKIE", "off COOKIE", "remove COOKIE",
                                 "snooze COOKIE [MINUTES]", "dismiss COOKIE", "skip COOKIE", "unskip COOKIE",
                                 "unsnooze COOKIE", "tone", "serve", "help"})
        QTest::addRow("%s", synopsis) << QString::fromLatin1(synopsis);
}

// Each command the parser takes has its line in --help, and so in the
// manual page made from it.
void ClockAlarmCommandsTest::helpListsEveryCommand()
{
    QFETCH(QString, synopsis);
    // The command word is the synopsis up to its first space.
    const QString name = synopsis.section(QLatin1Char(' '), 0, 0);
    Command command;
    QString error;
    // Turns the synopsis into real arguments. "snooze COOKIE [MINUTES]" becomes snooze 4, and "add
    // HH:MM" becomes add 07:00.
    QStringList args = synopsis.split(QLatin1Char(' '));
    args.replaceInStrings(QStringLiteral("COOKIE"), QStringLiteral("4"));
    args.replaceInStrings(QStringLiteral("HH:MM"), QStringLiteral("07:00"));
    args.removeAll(QStringLiteral("[MINUTES]"));
    // set refuses a line with nothing to change, so --on is added to give it one.
    if (name == QLatin1String("set"))
        args << QStringLiteral("--on");
    // Proves the parser accepts the command named in the help text.
    QVERIFY2(parseCommandLine(QStringList{QStringLiteral("clock-alarm")} + args, command, error), qPrintable(error));
    // At the start of a row of the commands, or after another one on it.
    const QRegularExpression row(QStringLiteral("(?:\n  |, )") + QRegularExpression::escape(synopsis)
                                 + QStringLiteral("[ ,\n]"));
    // The synopsis must follow a newline and two spaces or a comma and space, so "skip COOKIE"
    // cannot match inside "unskip COOKIE". It must also end at a space, comma or newline.
    QVERIFY2(row.match(usage()).hasMatch(), qPrintable(usage()));
}

// formatDays writes day numbers as names sorted Monday first, drops repeats, reads 7 as Sunday,
// and writes "?" for anything else.
void ClockAlarmCommandsTest::dayLists_data()
{
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QString>("text");

    // An empty list is written as "once", the word parseDays reads back as no days.
    QTest::addRow("none") << QList<int>{} << "once";
    QTest::addRow("weekdays") << QList<int>{1, 2, 3, 4, 5} << "mon,tue,wed,thu,fri";
    QTest::addRow("Sunday last") << QList<int>{0, 6} << "sat,sun";
    // {5, 1, 5} becomes "mon,fri": sorted, with the repeated 5 once.
    QTest::addRow("stored out of order, repeated") << QList<int>{5, 1, 5} << "mon,fri";
    // 7 and 0 both mean Sunday, which sorts after Monday.
    QTest::addRow("7 is Sunday") << QList<int>{7, 1} << "mon,sun";
    // An unknown entry prints as "?" after the named days.
    QTest::addRow("unreadable entry") << QList<int>{1, -1} << "mon,?";
    QTest::addRow("only unreadable") << QList<int>{9} << "?";
}

// Compares formatDays' text for one row.
void ClockAlarmCommandsTest::dayLists()
{
    QFETCH(QList<int>, days);
    QFETCH(QString, text);
    QCOMPARE(formatDays(days), text);
}

// An alarm line is made of the cookie, the time as hh:mm, on or off padded to three characters,
// the days, and the title in quotes, separated by two spaces. The time left follows only when it
// is not empty.
void ClockAlarmCommandsTest::alarmLines_data()
{
    QTest::addColumn<long>("cookie");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<int>>("days");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("timeLeft");
    QTest::addColumn<QString>("line");

    // A non-empty time left is added after two more spaces.
    QTest::addRow("enabled one-shot") << 7L << QTime(7, 30) << true << QList<int>{} << "Wake up"
                                      << "Alarm in 01:00" << "7  07:30  on   once  \"Wake up\"  Alarm in 01:00";
    // With an empty time left the line ends at the closing quote, with no trailing spaces.
    QTest::addRow("disabled weekly") << 12L << QTime(21, 5) << false << QList<int>{1, 3} << "Gym" << ""
                                     << "12  21:05  off  mon,wed  \"Gym\"";
    QTest::addRow("no title") << 3L << QTime(0, 0) << true << QList<int>{6} << "" << ""
                              << "3  00:00  on   sat  \"\"";
    // A newline and a tab in the title each become a space, so the line stays one line.
    QTest::addRow("title over lines") << 4L << QTime(6, 0) << false << QList<int>{} << "a\nb\tc" << ""
                                      << "4  06:00  off  once  \"a b c\"";
    // "%1 %2" comes out as typed, so the title never goes through placeholder substitution.
    QTest::addRow("title with placeholders") << 5L << QTime(6, 0) << false << QList<int>{} << "%1 %2" << ""
                                             << "5  06:00  off  once  \"%1 %2\"";
    QTest::addRow("right-to-left override") << 8L << QTime(6, 0) << false << QList<int>{}
                                            << QString::fromUtf8("abc\u202Efed") << ""
                                            << "8  06:00  off  once  \"abc\\u202efed\"";
    // Each isolate and mark is escaped separately.
    QTest::addRow("isolates and marks") << 9L << QTime(6, 0) << false << QList<int>{}
                                        << QString::fromUtf8("\u2067x\u2069\u200F\u061C") << ""
                                        << "9  06:00  off  once  \"\\u2067x\\u2069\\u200f\\u061c\"";
    // Letters of other scripts and accented letters are printed unchanged.
    QTest::addRow("other scripts kept") << 10L << QTime(6, 0) << false << QList<int>{}
                                        << QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd caf\u00e9") << ""
                                        << QString::fromUtf8("10  06:00  off  once  \"\u05e9\u05dc\u05d5\u05dd caf\u00e9\"");
    // An invalid time is printed as "--:--".
    QTest::addRow("unreadable time") << 6L << QTime() << false << QList<int>{} << "x" << ""
                                     << "6  --:--  off  once  \"x\"";
}

// Builds an alarm from the row through its setters and compares the line formatAlarmLine writes
// with the given time left.
void ClockAlarmCommandsTest::alarmLines()
{
    QFETCH(long, cookie);
    QFETCH(QTime, time);
    QFETCH(bool, enabled);
    QFETCH(QList<int>, days);
    QFETCH(QString, title);
    QFETCH(QString, timeLeft);
    QFETCH(QString, line);

    Clock::ZtAlarmEvent alarm;
    alarm.setCookie(cookie);
    alarm.setAlarmTime(time);
    alarm.setEnabled(enabled);
    alarm.setRecurrence(days);
    alarm.setTitle(title);
    QCOMPARE(formatAlarmLine(alarm, timeLeft), line);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication. The moc include follows because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(ClockAlarmCommandsTest)
#include "tst_clockalarmcommands.moc"
