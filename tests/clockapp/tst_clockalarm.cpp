// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// clock-alarm as a person uses it: the real binary against kalendd on a
// private bus, with the wall clock of both fixed at Wednesday 4 March 2026,
// 08:00 in Helsinki.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

#include "fakeclock.h"
#include "kalendcalls.h"
#include "kalendevent.h"
#include "kalendinterface.h"
#include "testbus.h"
#include "utility.h"
#include "vapplicationifproxy.h"
#include "ztalarm.h"
#include "ztalarmevent.h"

namespace {

using Run = ProgramRun;

// A bus without the daemon, which cannot start it: the message says so and
// what to do, whatever the bus's own words in between.
bool isNoDaemonError(const QString &err)
{
    // Accepts the message only by its fixed opening and closing text and by holding exactly one
    // line break, so the bus's own wording between the parentheses can be anything that has no
    // line break in it.
    return err.startsWith(QStringLiteral("clock-alarm: the time daemon kalendd is not running and the session bus "
                                         "cannot start it ("))
        && err.endsWith(QStringLiteral("; start it with \"kalendd &\", or install its package so that the bus starts "
                                       "it\n"))
        && err.count(QLatin1Char('\n')) == 1;
}

// Every helper run goes through here; an empty working directory is passed on to runProgram
// unchanged, and the default environment is the one TestBus::childEnvironment(true) gives.
Run runClockAlarm(const QStringList &args, const QProcessEnvironment &env = TestBus::childEnvironment(true),
                  const QString &workingDirectory = QString())
{
    return runProgram(QStringLiteral("clock-alarm"), args, env, workingDirectory);
}

QString describe(const Run &run)
{
    // Used as the failure text of QVERIFY2 and qWarning; out and err go in one multi-argument
    // arg() call, so a "%3" that happens to appear in stdout is not substituted again.
    return QStringLiteral("exit %1, stdout [%2], stderr [%3]").arg(run.code).arg(run.out, run.err);
}

// The cookie that add and set print on a line of their own, in 0-9 whatever
// the locale: a token for scripts.
long asciiCookie(const QString &out)
{
    // Static so the pattern is compiled once; [0-9] rather than a locale's digits keeps the cookie
    // in ASCII, which inThePersonsLanguage depends on when a localised run prints it back. Any
    // other output gives -1, which no real cookie is.
    static const QRegularExpression cookieLine(QStringLiteral("^([0-9]+)\n$"));
    const QRegularExpressionMatch match = cookieLine.match(out);
    return match.hasMatch() ? match.captured(1).toLong() : -1;
}

// The daemon's ring state of any event, or the error's name.
QVariantMap ringStateOf(uint cookie)
{
    // Built by hand on the Ring interface instead of through a proxy; the reply is read on the
    // test's own session bus connection.
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(Dravo::Kalend::Interface::serviceName()),
                                                       QString::fromLatin1(Dravo::Kalend::Interface::objectPath()),
                                                       QStringLiteral("org.dravo.kalend.Ring"),
                                                       QStringLiteral("ring_state"));
    call << cookie;
    const QDBusReply<QVariantMap> reply = QDBusConnection::sessionBus().call(call);
    // A failed call still yields a map, holding only its error name under "error", so a
    // before/after comparison of a missing or broken event still compares two values instead of
    // crashing.
    return reply.isValid() ? reply.value() : QVariantMap{{QStringLiteral("error"), reply.error().name()}};
}

// A WAV file of 16-bit mono sound without samples: sound to a reader of
// its content.
bool writeSilentWav(const QString &path)
{
    QFile file(path);
    // The size of 44 is passed explicitly because the literal holds zero bytes, and a QByteArray
    // built from the pointer alone would stop at the first of them.
    const QByteArray header("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\xbb\0\0\0\x77\x01\0\x02\0\x10\0"
                            "data\0\0\0\0",
                            44);
    // False when the file cannot be opened or the write comes up short; QFile closes the file when
    // it goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and they share state: the
// daemon's store carries over from one slot to the next, and m_oneShot and m_weekdays are set by
// one slot and read by later ones, so moving or removing a slot changes what the slots after it
// see.
class ClockAlarmTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs first, while the store is still empty, which is what it checks.
    void initTestCase();
    void emptyStore();
    void addedAlarmsListInTriggerOrder();
    void switchingOffShowsInList();
    void setChangesTheTimeAndKeepsTheRest();
    void switchingOnAgain();
    void soundPathIsStoredWhole();
    void soundThatIsNoSoundIsSaid();
    void soundPathsStayOneLine_data();
    void soundPathsStayOneLine();
    void badInputsChangeNothing_data();
    void badInputsChangeNothing();
    void recordWithoutItsTimeIsRefused_data();
    void recordWithoutItsTimeIsRefused();
    void removeDeletes();
    void inThePersonsLanguage_data();
    void inThePersonsLanguage();
    void storedTimeReadsInEveryLocale();
    void ringCommands();
    void ringCommandsRefused_data();
    void ringCommandsRefused();
    void takingBack_data();
    void takingBack();
    void tone();
    void help();
    void serveAnswersLaunchRequests_data();
    void serveAnswersLaunchRequests();
    void serveWithoutBus();
    void verboseShowsTheTrace_data();
    void verboseShowsTheTrace();
    // Last: it stops the daemon.
    void noDaemon();

private:
    // The cookie that a successful add or set printed.
    long cookieOf(const Run &run);
    // On a failed run it returns a one-element list holding describe(), so a QCOMPARE against the
    // expected lines prints the failure instead of an empty list.
    QStringList listLines();
    // Runs a change of one alarm (command, cookie, the rest) and follows the
    // new cookie that the daemon gives the replaced alarm.
    bool changeAlarm(long &cookie, const QStringList &commandAndArgs);
    // The expected list line of the weekday alarm: cookie, time, state, days, title and time left,
    // separated by two spaces; "on" is padded to the width of "off".
    QString workLine(const char *time, const char *timeLeft) const;
    // A switched-off alarm shows no time-left column, so the off form ends after the title.
    QString wakeUpLine(bool on) const;

    // The private bus and the daemon on it stay up for the whole run; noDaemon stops the daemon,
    // which is why it is declared last.
    TestBus m_bus;
    TestKalendd m_kalendd;
    // -1 until addedAlarmsListInTriggerOrder adds the alarms; changeAlarm overwrites these fields
    // with the cookie each change returns.
    long m_oneShot = -1;
    long m_weekdays = -1;
};

void ClockAlarmTest::initTestCase()
{
    // The clock is fixed before the bus and daemon start, so the daemon sees the fixed time from
    // its first moment.
    REQUIRE_FAKE_CLOCK();
    QVERIFY(FakeClock::set(QDateTime(QDate(2026, 3, 4), QTime(8, 0))));
    QVERIFY(m_bus.start());
    QVERIFY(m_kalendd.start(true));
}

// Stricter than asciiCookie: a non-zero exit or any stderr text, even a note, also gives -1, and
// the run is logged so that the QVERIFY(cookie >= 0) which fails next has its context.
long ClockAlarmTest::cookieOf(const Run &run)
{
    static const QRegularExpression cookieLine(QStringLiteral("^([0-9]+)\n$"));
    const QRegularExpressionMatch match = cookieLine.match(run.out);
    if (run.code != 0 || !run.err.isEmpty() || !match.hasMatch()) {
        qWarning("%s", qPrintable(describe(run)));
        return -1;
    }
    return match.captured(1).toLong();
}

QStringList ClockAlarmTest::listLines()
{
    // Always runs in the default environment, so the lines are in English with ASCII digits
    // whatever locale the test itself was given.
    const Run run = runClockAlarm({QStringLiteral("list")});
    if (run.code != 0 || !run.err.isEmpty())
        return {describe(run)};
    return run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Puts the cookie right after the command: {"set", "06:45"} with cookie 12 becomes {"set", "12",
// "06:45"}. On failure the caller's cookie is left as it was and false is returned.
bool ClockAlarmTest::changeAlarm(long &cookie, const QStringList &commandAndArgs)
{
    QStringList args = commandAndArgs;
    args.insert(1, QString::number(cookie));
    const long replaced = cookieOf(runClockAlarm(args));
    if (replaced < 0)
        return false;
    // The daemon gives a changed alarm a new cookie, so the old one would no longer find it in
    // later slots.
    cookie = replaced;
    return true;
}

QString ClockAlarmTest::workLine(const char *time, const char *timeLeft) const
{
    return QStringLiteral("%1  %2  on   mon,tue,wed,thu,fri  \"Work\"  Alarm in %3")
        .arg(m_weekdays)
        .arg(QLatin1String(time), QLatin1String(timeLeft));
}

QString ClockAlarmTest::wakeUpLine(bool on) const
{
    return on ? QStringLiteral("%1  07:30  on   once  \"Wake up\"  Alarm in 23:30").arg(m_oneShot)
              : QStringLiteral("%1  07:30  off  once  \"Wake up\"").arg(m_oneShot);
}

void ClockAlarmTest::emptyStore()
{
    // next prints the same line as list when nothing is stored.
    for (const QString &command : {QStringLiteral("list"), QStringLiteral("next")}) {
        const Run run = runClockAlarm({command});
        QCOMPARE(run.out, QStringLiteral("no alarms\n"));
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
    }
}

void ClockAlarmTest::addedAlarmsListInTriggerOrder()
{
    // "7:30" with a one-digit hour is accepted and listed as 07:30; no --snooze is given, so the
    // stored snooze of 10 checked below is the default.
    m_oneShot = cookieOf(runClockAlarm({QStringLiteral("add"), QStringLiteral("7:30"), QStringLiteral("--title"), QStringLiteral("Wake up")}));
    QVERIFY(m_oneShot >= 0);
    // Added second, yet listed first: at 08:00 its 09:00 ring is one hour away, while the
    // one-shot's 07:30 has passed and waits 23:30 for tomorrow.
    m_weekdays = cookieOf(
        runClockAlarm({QStringLiteral("add"), QStringLiteral("09:00"), QStringLiteral("--days"), QStringLiteral("mon,tue,wed,thu,fri"), QStringLiteral("--title"), QStringLiteral("Work"), QStringLiteral("--snooze"), QStringLiteral("5")}));
    QVERIFY(m_weekdays >= 0);
    QVERIFY(m_weekdays != m_oneShot);

    // The weekday alarm rings today at 09:00, the one-shot tomorrow at 07:30.
    QCOMPARE(listLines(), (QStringList{workLine("09:00", "01:00"), wakeUpLine(true)}));

    const Run next = runClockAlarm({QStringLiteral("next")});
    QCOMPARE(next.out, workLine("09:00", "01:00") + QLatin1Char('\n'));
    QCOMPARE(next.code, 0);

    // What list does not show went to the daemon too.
    Clock::ZtAlarm store;
    const Clock::ZtAlarmEvent work = store.get(m_weekdays);
    QCOMPARE(int(work.getSnooze()), 5);
    QCOMPARE(work.getSound(), Clock::Utility::fetchDefaultTone());
    // Recurrence is stored as day numbers, Monday as 1 through Friday as 5, for the five days
    // given by name.
    QCOMPARE(work.getRecurrence(), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(int(store.get(m_oneShot).getSnooze()), 10);
}

void ClockAlarmTest::switchingOffShowsInList()
{
    // Only the one-shot is switched off; its line keeps its place after the weekday alarm but
    // loses the time left.
    QVERIFY(changeAlarm(m_oneShot, {QStringLiteral("off")}));
    QCOMPARE(listLines(), (QStringList{workLine("09:00", "01:00"), wakeUpLine(false)}));
}

void ClockAlarmTest::setChangesTheTimeAndKeepsTheRest()
{
    // Only a time is given: from Wednesday 08:00 to Thursday 06:45 is 22:45, which the expected
    // line uses, and the checks below confirm that snooze, title and sound were carried over.
    QVERIFY(changeAlarm(m_weekdays, {QStringLiteral("set"), QStringLiteral("06:45")}));
    // 06:45 has passed today, so it rings on Thursday morning; still before
    // the one-shot, which stays off.
    QCOMPARE(listLines(), (QStringList{workLine("06:45", "22:45"), wakeUpLine(false)}));

    Clock::ZtAlarm store;
    const Clock::ZtAlarmEvent work = store.get(m_weekdays);
    QCOMPARE(int(work.getSnooze()), 5);
    QCOMPARE(work.getTitle(), QStringLiteral("Work"));
    QCOMPARE(work.getSound(), Clock::Utility::fetchDefaultTone());
}

void ClockAlarmTest::switchingOnAgain()
{
    // With the clock fixed, switching the one-shot on again brings back the same 23:30 as when it
    // was added.
    QVERIFY(changeAlarm(m_oneShot, {QStringLiteral("on")}));
    QCOMPARE(listLines(), (QStringList{workLine("06:45", "22:45"), wakeUpLine(true)}));
}

void ClockAlarmTest::soundPathIsStoredWhole()
{
    // The alarm dialog that plays the tone does not run in our directory.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeSilentWav(dir.filePath(QStringLiteral("bell.wav"))));
    // The relative path is given with a working directory of the temporary folder and passes
    // through a "tones" folder that does not exist; the stored sound is still the plain absolute
    // path, so the path is resolved against the caller's directory rather than stored as written.
    const long cookie = cookieOf(runClockAlarm({QStringLiteral("add"), QStringLiteral("12:00"), QStringLiteral("--sound"), QStringLiteral("tones/../bell.wav"), QStringLiteral("--off")},
                                               TestBus::childEnvironment(true), dir.path()));
    QVERIFY(cookie >= 0);
    Clock::ZtAlarm store;
    const Clock::ZtAlarmEvent alarm = store.get(cookie);
    QCOMPARE(alarm.getSound(), QDir(dir.path()).filePath(QStringLiteral("bell.wav")));
    QVERIFY(!alarm.isEnabled());
    // Removed here so that badInputsChangeNothing still finds exactly the two alarms added
    // earlier.
    QVERIFY(store.remove(cookie));
}

// A file that is there but holds no sound is stored, and said: the ring
// would take the default tone. A real sound goes without a word.
void ClockAlarmTest::soundThatIsNoSoundIsSaid()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile text(dir.filePath(QStringLiteral("notes.ogg")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    // Text under an .ogg name: the file exists and is readable, so only reading its content can
    // show that it is not a sound.
    text.write("shopping list: milk, bread\n");
    text.close();
    QFile wave(dir.filePath(QStringLiteral("bell.wav")));
    QVERIFY(writeSilentWav(wave.fileName()));

    const Run said = runClockAlarm({QStringLiteral("add"), QStringLiteral("12:00"), QStringLiteral("--sound"), text.fileName(), QStringLiteral("--off")});
    // The add succeeds with exit 0 and a cookie on stdout, and the note goes to stderr.
    QVERIFY2(said.code == 0 && asciiCookie(said.out) >= 0, qPrintable(describe(said)));
    QCOMPARE(said.err, QStringLiteral("clock-alarm: note: \"%1\" does not read as a sound; the alarm rings with the "
                                      "default tone instead\n").arg(text.fileName()));
    // A real sound set on the same alarm produces no note; set prints a new cookie, and that
    // cookie is the one removed.
    const Run set = runClockAlarm({QStringLiteral("set"), QString::number(asciiCookie(said.out)), QStringLiteral("--sound"), wave.fileName()});
    QVERIFY2(set.code == 0 && asciiCookie(set.out) >= 0 && set.err.isEmpty(), qPrintable(describe(set)));
    QVERIFY(Clock::ZtAlarm().remove(asciiCookie(set.out)));
}

void ClockAlarmTest::soundPathsStayOneLine_data()
{
    // The message columns use DIR for the temporary folder, which the test substitutes; control
    // characters in the name must come out as escapes such as \n, \t, \r and \x1b, so the message
    // stays on one line and sends no terminal sequences.
    QTest::addColumn<QString>("made"); // what is there under the name: nothing, "file" (text) or "folder"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said"); // DIR: the folder the name is in
    QTest::addColumn<int>("code");

    // A missing file is an error with exit 1; only the last row, a file that exists but is no
    // sound, succeeds with exit 0 and a note.
    QTest::addRow("missing, a line break") << QString() << QStringLiteral("new\nline.oga")
                                           << "clock-alarm: the sound file \"DIR/new\\nline.oga\" does not exist\n" << 1;
    QTest::addRow("missing, an escape sequence") << QString() << QStringLiteral("\x1b[31mred.oga")
                                                 << "clock-alarm: the sound file \"DIR/\\x1b[31mred.oga\" does not "
                                                    "exist\n"
                                                 << 1;
    QTest::addRow("a folder, a tab") << QStringLiteral("folder") << QStringLiteral("tones\tall")
                                     << "clock-alarm: the sound file \"DIR/tones\\tall\" is not a readable file\n" << 1;
    QTest::addRow("no sound, a carriage return") << QStringLiteral("file") << QStringLiteral("list\r\x1b[2J.ogg")
                                                 << "clock-alarm: note: \"DIR/list\\r\\x1b[2J.ogg\" does not read as a "
                                                    "sound; the alarm rings with the default tone instead\n"
                                                 << 0;
}

// The error or note about a sound file is the one line the manual page
// promises, whatever the file's name holds.
void ClockAlarmTest::soundPathsStayOneLine()
{
    QFETCH(QString, made);
    QFETCH(QString, name);
    QFETCH(QString, said);
    QFETCH(int, code);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // An empty "made" creates nothing, which gives the missing-file rows.
    if (made == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (made == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a sound\n");
    }
    // Taken before the add, so that the final comparison shows the store is unchanged on both the
    // refused path and the accepted path.
    const QStringList before = listLines();
    const Run run = runClockAlarm({QStringLiteral("add"), QStringLiteral("12:00"), QStringLiteral("--sound"), path,
                                   QStringLiteral("--off")});
    if (code == 0) {
        // The accepted row did store an alarm; removing it is what lets the list match the
        // snapshot again.
        const long cookie = asciiCookie(run.out);
        QVERIFY2(cookie >= 0, qPrintable(describe(run)));
        QVERIFY(Clock::ZtAlarm().remove(cookie));
    } else {
        QCOMPARE(run.out, QString());
    }
    QCOMPARE(run.code, code);
    // The substitution works on a copy, since replace() changes the string it is called on.
    QCOMPARE(run.err, QString(said).replace(QStringLiteral("DIR"), dir.path()));
    QCOMPARE(listLines(), before);
}

void ClockAlarmTest::badInputsChangeNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");

    // The data function is called just before its test, after the earlier slots have run, so
    // m_weekdays already holds the weekday alarm's current cookie here.
    const QString existing = QString::number(m_weekdays);
    QTest::addRow("hour 25") << QStringList{QStringLiteral("add"), QStringLiteral("25:00")} << QStringLiteral("invalid time \"25:00\"");
    QTest::addRow("letter in minute") << QStringList{QStringLiteral("set"), existing, QStringLiteral("7:3x")} << QStringLiteral("invalid time \"7:3x\"");
    QTest::addRow("unknown day") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--days"), QStringLiteral("mon,funday")} << QStringLiteral("unknown day \"funday\"");
    QTest::addRow("snooze 0") << QStringList{QStringLiteral("set"), existing, QStringLiteral("--snooze"), QStringLiteral("0")} << QStringLiteral("invalid snooze \"0\"");
    QTest::addRow("snooze 256") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--snooze"), QStringLiteral("256")} << QStringLiteral("invalid snooze \"256\"");
    QTest::addRow("unknown option") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--repeat")} << QStringLiteral("unknown option --repeat");
    QTest::addRow("on and off") << QStringList{QStringLiteral("set"), existing, QStringLiteral("--on"), QStringLiteral("--off")} << QStringLiteral("--on and --off");
    QTest::addRow("unknown cookie in set") << QStringList{QStringLiteral("set"), QStringLiteral("999999"), QStringLiteral("07:00")} << QStringLiteral("no alarm with cookie 999999");
    // A missing sound is refused both when adding and when changing an existing alarm.
    QTest::addRow("missing sound in add") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--sound"), QStringLiteral("/nonexistent.ogg")} << QStringLiteral("the sound file \"/nonexistent.ogg\" does not exist");
    QTest::addRow("missing sound in set") << QStringList{QStringLiteral("set"), existing, QStringLiteral("--sound"), QStringLiteral("/nonexistent.ogg")} << QStringLiteral("the sound file \"/nonexistent.ogg\" does not exist");
    QTest::addRow("folder as sound") << QStringList{QStringLiteral("add"), QStringLiteral("07:00"), QStringLiteral("--sound"), QStringLiteral("/")} << QStringLiteral("the sound file \"/\" is not a readable file");
    QTest::addRow("unknown cookie in off") << QStringList{QStringLiteral("off"), QStringLiteral("999999")} << QStringLiteral("no alarm with cookie 999999");
    QTest::addRow("unknown cookie in remove") << QStringList{QStringLiteral("remove"), QStringLiteral("999999")} << QStringLiteral("no alarm with cookie 999999");
    QTest::addRow("cookie not a number") << QStringList{QStringLiteral("remove"), QStringLiteral("first")} << QStringLiteral("invalid cookie \"first\"");
    QTest::addRow("unknown command") << QStringList{QStringLiteral("wake")} << QStringLiteral("unknown command \"wake\"");
    // An empty argument list, meaning clock-alarm run with nothing at all.
    QTest::addRow("no command") << QStringList{} << "no command given";
}

void ClockAlarmTest::badInputsChangeNothing()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);

    const QStringList before = listLines();
    // Exactly the weekday alarm and the one-shot: an alarm left behind by an earlier slot makes
    // every row fail here.
    QCOMPARE(before.size(), 2);

    const Run run = runClockAlarm(args);
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QString());
    // Only a fragment of the message is required, so text that follows it, such as a hint, is
    // allowed, but the whole message must still be one prefixed line.
    QVERIFY2(run.err.startsWith(QLatin1String("clock-alarm: ")) && run.err.count(QLatin1Char('\n')) == 1
                 && run.err.endsWith(QLatin1Char('\n')) && run.err.contains(error),
             qPrintable(run.err));

    QCOMPARE(listLines(), before);
}

void ClockAlarmTest::recordWithoutItsTimeIsRefused_data()
{
    // The cookie is left out of each row and inserted at index 1 when the test runs.
    QTest::addColumn<QStringList>("commandAndArgs");

    QTest::addRow("set title") << QStringList{QStringLiteral("set"), QStringLiteral("--title"), QStringLiteral("X")};
    QTest::addRow("set snooze") << QStringList{QStringLiteral("set"), QStringLiteral("--snooze"), QStringLiteral("5")};
    QTest::addRow("set days") << QStringList{QStringLiteral("set"), QStringLiteral("--days"), QStringLiteral("mon")};
    QTest::addRow("off") << QStringList{QStringLiteral("off")};
    QTest::addRow("on") << QStringList{QStringLiteral("on")};
}

// Another client's event of the clock, stored without "alarmtime" and
// "trigger": a change through clock-alarm would read its time as 1970 and
// store it back at 00:00 with snooze 0.
void ClockAlarmTest::recordWithoutItsTimeIsRefused()
{
    QFETCH(QStringList, commandAndArgs);

    Dravo::Kalend::Interface daemon(nullptr);
    Dravo::Kalend::Event foreign;
    foreign.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("clock"));
    foreign.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Foreign"));
    // Set one hour ahead with the alarm flag, but without the "alarmtime" and "trigger" attributes
    // that clock-alarm's own adds would store.
    foreign.setTicker(long(QDateTime::currentSecsSinceEpoch() + 3600));
    foreign.setAlarmFlag();
    const QDBusReply<uint> added = Clock::add_event_async(daemon, foreign);
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));
    const uint cookie = added.value();
    // The full attribute map is recorded so that any write made by the refused command would show
    // in the comparison below.
    const QDBusReply<QVariantMap> before = Clock::query_attributes_async(daemon, cookie);
    QVERIFY(before.isValid());

    QStringList args = commandAndArgs;
    args.insert(1, QString::number(cookie));
    const Run run = runClockAlarm(args);

    // Read and cancelled before any check, because a failing QCOMPARE returns from the function
    // and would otherwise leave the event in the daemon for the later slots.
    const QDBusReply<QVariantMap> after = Clock::query_attributes_async(daemon, cookie);
    const QDBusReply<bool> removed = Clock::cancel_async(daemon, cookie);
    QVERIFY(removed.isValid());

    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QStringLiteral("clock-alarm: alarm %1 has no time of its own (no \"alarmtime\" and "
                                     "\"trigger\"): not changed; remove it and add it again\n")
                          .arg(cookie));
    // An invalid reply here means the command deleted the event instead of refusing it.
    QVERIFY2(after.isValid(), "the event is gone");
    QCOMPARE(after.value(), before.value());
}

void ClockAlarmTest::removeDeletes()
{
    const QString oneShot = QString::number(m_oneShot);
    // Afterwards the store is empty, and the slots that follow start from that state.
    const Run removed = runClockAlarm({QStringLiteral("remove"), oneShot});
    QCOMPARE(removed.code, 0);
    QCOMPARE(removed.err, QString());
    QCOMPARE(listLines(), QStringList{workLine("06:45", "22:45")});

    const Run again = runClockAlarm({QStringLiteral("remove"), oneShot});
    QCOMPARE(again.code, 1);
    // A second remove of the same cookie is refused with a pointer to list.
    QCOMPARE(again.err, QStringLiteral("clock-alarm: no alarm with cookie %1; see clock-alarm list\n").arg(oneShot));

    QCOMPARE(runClockAlarm({QStringLiteral("remove"), QString::number(m_weekdays)}).code, 0);
    QCOMPARE(listLines(), QStringList{QStringLiteral("no alarms")});
    QCOMPARE(runClockAlarm({QStringLiteral("next")}).out, QStringLiteral("no alarms\n"));
}

namespace {

// clock-alarm in a locale given by LANG alone, no settings file.
QProcessEnvironment localeEnvironment(const QString &lang)
{
    // Built on the default child environment, so only the locale differs from the other runs.
    QProcessEnvironment env = TestBus::childEnvironment(true);
    env.insert(QStringLiteral("LANG"), lang);
    // LC_ALL, LC_MESSAGES and LC_TIME would override LANG, so they are removed to leave LANG as
    // the only locale setting.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LC_TIME"));
    // Pointed at a path that does not exist, so that no settings file can supply a locale.
    env.insert(QStringLiteral("VELMORA_LOCALE_FILE"), QStringLiteral("/nonexistent/locale.conf"));
    return env;
}

// The digits 0-9 of the text in the given ten digits.
QString inDigits(QString text, const QString &digits)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = digits.at(c.unicode() - '0');
    }
    return text;
}

// The zero of each digit's system in the text: one value for one system.
QSet<ushort> digitSystems(const QString &text)
{
    QSet<ushort> zeros;
    for (const QChar c : text) {
        if (c.category() == QChar::Number_DecimalDigit)
            zeros.insert(ushort(c.unicode() - c.digitValue()));
    }
    return zeros;
}

} // namespace

void ClockAlarmTest::inThePersonsLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("digits");
    // COOKIE  TIME  STATE  DAYS  "TITLE"  TIME-LEFT with %1 for the cookie;
    // the switched-off one-shot's line, then the weekday alarm's.
    QTest::addColumn<QString>("weekdays");
    QTest::addColumn<QString>("oneShot");

    // English, German and Japanese share the ASCII digits; only the Arabic row uses other ones.
    const QString latin = QStringLiteral("0123456789");
    QTest::addRow("English") << QStringLiteral("en_US.UTF-8") << latin
                             << QStringLiteral("%1  09:00  on   mon,tue,wed,thu,fri  \"Work\"  Alarm in 01:00")
                             << QStringLiteral("%1  07:30  off  once  \"Wake up\"");
    QTest::addRow("German") << QStringLiteral("de_DE.UTF-8") << latin
                            << QStringLiteral("%1  09:00  an   Mo,Di,Mi,Do,Fr  \"Work\"  Wecker in 01:00")
                            << QStringLiteral("%1  07:30  aus  einmal  \"Wake up\"");
    QTest::addRow("Japanese") << QStringLiteral("ja_JP.UTF-8") << latin
                              << QStringLiteral("%1  09:00  オン  月,火,水,木,金  \"Work\"  アラームまで 01:00")
                              << QStringLiteral("%1  07:30  オフ  1回  \"Wake up\"");
    // Arabic: Arabic-Indic digits throughout, the time left included.
    QTest::addRow("Arabic") << QStringLiteral("ar_EG.UTF-8") << QStringLiteral("٠١٢٣٤٥٦٧٨٩")
                            << QStringLiteral("%1  ٠٩:٠٠  مفعل  الاثنين,الثلاثاء,الأربعاء,الخميس,الجمعة  \"Work\"  المنبه بعد ٠١:٠٠")
                            << QStringLiteral("%1  ٠٧:٣٠  معطل  مرة واحدة  \"Wake up\"");
}

void ClockAlarmTest::inThePersonsLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, digits);
    QFETCH(QString, weekdays);
    QFETCH(QString, oneShot);

    // "weekdays" is accepted as a value of --days and listed as the five days Monday to Friday.
    long work = cookieOf(runClockAlarm({QStringLiteral("add"), QStringLiteral("09:00"), QStringLiteral("--days"),
                                        QStringLiteral("weekdays"), QStringLiteral("--title"), QStringLiteral("Work")}));
    long wake = cookieOf(runClockAlarm({QStringLiteral("add"), QStringLiteral("07:30"), QStringLiteral("--off"),
                                        QStringLiteral("--title"), QStringLiteral("Wake up")}));
    QVERIFY(work >= 0 && wake >= 0);

    // The alarms are added in the default environment and only the list is run in the locale, so
    // what changes is the display, not the stored data.
    const Run list = runClockAlarm({QStringLiteral("list")}, localeEnvironment(lang));
    QCOMPARE(list.err, QString());
    QCOMPARE(list.code, 0);
    const QStringList lines = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Cookies are shown in the locale's digits too, so the expected lines convert the ASCII
    // cookies before filling them in.
    QCOMPARE(lines, (QStringList{weekdays.arg(inDigits(QString::number(work), digits)),
                                 oneShot.arg(inDigits(QString::number(wake), digits))}));
    for (const QString &line : lines)
        QCOMPARE(digitSystems(line), QSet<ushort>{digits.at(0).unicode()});

    // What the line shows reads back: the cookie as the person sees it.
    const Run on = runClockAlarm({QStringLiteral("on"), inDigits(QString::number(wake), digits)}, localeEnvironment(lang));
    QCOMPARE(on.code, 0);
    // "on" replaces the alarm, so the removal below needs the new cookie.
    wake = asciiCookie(on.out);
    QVERIFY2(wake >= 0, qPrintable(describe(on)));

    QCOMPARE(runClockAlarm({QStringLiteral("remove"), QString::number(work)}).code, 0);
    QCOMPARE(runClockAlarm({QStringLiteral("remove"), QString::number(wake)}).code, 0);
    // The store is left empty for the next row and for the slots that follow.
    QCOMPARE(listLines(), QStringList{QStringLiteral("no alarms")});
}

void ClockAlarmTest::storedTimeReadsInEveryLocale()
{
    // Written in an Arabic locale, the time of day is stored as the store's
    // own text and reads the same in English.
    const Run add = runClockAlarm({QStringLiteral("add"), QStringLiteral("١٠:١٥"), QStringLiteral("--title"),
                                   QStringLiteral("Tea")},
                                  localeEnvironment(QStringLiteral("ar_EG.UTF-8")));
    QCOMPARE(add.code, 0);
    const long tea = asciiCookie(add.out);
    QVERIFY2(tea >= 0, qPrintable(describe(add)));
    Clock::ZtAlarm store;
    const Clock::ZtAlarmEvent stored = store.get(tea);
    // Read straight from the store: the value is a QTime, not the Arabic text that was typed.
    QCOMPARE(stored.getAlarmTime(), QTime(10, 15));
    QCOMPARE(listLines(),
             QStringList{QStringLiteral("%1  10:15  on   once  \"Tea\"  Alarm in 02:15").arg(tea)});
    QCOMPARE(runClockAlarm({QStringLiteral("remove"), QString::number(tea)}).code, 0);
}

void ClockAlarmTest::ringCommands()
{
    // A weekday alarm at 09:00; now is Wednesday 08:00.
    const long cookie = cookieOf(runClockAlarm({QStringLiteral("add"), QStringLiteral("09:00"), QStringLiteral("--days"),
                                                QStringLiteral("weekdays"), QStringLiteral("--title"),
                                                QStringLiteral("Desk")}));
    QVERIFY(cookie >= 0);
    const QString id = QString::number(cookie);
    // Matching the cookie followed by two spaces keeps cookie 1 from matching the line of cookie
    // 12.
    auto line = [this, &id]() {
        for (const QString &l : listLines()) {
            if (l.startsWith(id + QStringLiteral("  ")))
                return l;
        }
        return QString();
    };
    QCOMPARE(line(), QStringLiteral("%1  09:00  on   mon,tue,wed,thu,fri  \"Desk\"  Alarm in 01:00").arg(id));

    // Snoozed ahead of time by 15 minutes: today's ring comes at 09:15.
    const Run snoozed = runClockAlarm({QStringLiteral("snooze"), id, QStringLiteral("15")});
    QCOMPARE(snoozed.err, QString());
    QCOMPARE(snoozed.code, 0);
    // The time is written with a narrow no-break space (U+202F) before AM; the time left grows
    // from 01:00 to 01:15.
    QCOMPARE(snoozed.out, QStringLiteral("snoozed until 9:15\u202fAM\n"));
    QCOMPARE(line(), QStringLiteral("%1  09:00  on   mon,tue,wed,thu,fri  \"Desk\"  Alarm in 01:15  snoozed until "
                                    "9:15\u202fAM").arg(id));

    // Tomorrow's ring is passed over; the snooze stays.
    const Run skipped = runClockAlarm({QStringLiteral("skip"), id});
    QCOMPARE(skipped.err, QString());
    QCOMPARE(skipped.out, QStringLiteral("skips Thursday\n"));
    QVERIFY2(line().endsWith(QStringLiteral("  snoozed until 9:15\u202fAM, skips Thursday")), qPrintable(line()));

    // One skip at a time: the refusal names the day and the way back.
    const Run again = runClockAlarm({QStringLiteral("skip"), id});
    QCOMPARE(again.code, 1);
    QCOMPARE(again.out, QString());
    QCOMPARE(again.err, QStringLiteral("clock-alarm: alarm %1 already skips Thursday; take that back with clock-alarm "
                                       "unskip %1 first\n").arg(id));
    // Only the day name follows the locale; the rest of the message stays in English.
    const Run againInGerman = runClockAlarm({QStringLiteral("skip"), id}, localeEnvironment(QStringLiteral("de_DE.UTF-8")));
    QCOMPARE(againInGerman.err, QStringLiteral("clock-alarm: alarm %1 already skips Donnerstag; take that back with "
                                               "clock-alarm unskip %1 first\n").arg(id));
    QVERIFY2(line().endsWith(QStringLiteral("  snoozed until 9:15\u202fAM, skips Thursday")), qPrintable(line()));

    // Dismissed: today's occurrence is over, Thursday's skipped: Friday.
    const Run dismissed = runClockAlarm({QStringLiteral("dismiss"), id});
    QCOMPARE(dismissed.err, QString());
    QCOMPARE(dismissed.out, QString());
    QCOMPARE(dismissed.code, 0);
    // With today dismissed and Thursday skipped, the next ring is Friday 09:00, which is 49 hours
    // after Wednesday 08:00, shown as about 2 days; the snooze ends with the dismissal.
    QCOMPARE(line(), QStringLiteral("%1  09:00  on   mon,tue,wed,thu,fri  \"Desk\"  Alarm in about 2 days  skips "
                                    "Thursday").arg(id));
    QCOMPARE(runClockAlarm({QStringLiteral("remove"), id}).code, 0);
}

void ClockAlarmTest::ringCommandsRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");

    // ONCE, OFF, OFFONCE and FOREIGN stand for cookies that exist only once the test has created
    // them, and the test replaces them in both the arguments and the message.
    QTest::addRow("snooze, no such alarm") << QStringList{QStringLiteral("snooze"), QStringLiteral("99999")}
                                           << QStringLiteral("no alarm with cookie 99999; see clock-alarm list");
    QTest::addRow("dismiss what does not ring") << QStringList{QStringLiteral("dismiss"), QStringLiteral("ONCE")}
                                                << QStringLiteral("alarm ONCE is not ringing, snoozed or missed");
    QTest::addRow("skip a one-time alarm") << QStringList{QStringLiteral("skip"), QStringLiteral("ONCE")}
                                           << QStringLiteral("alarm ONCE does not repeat: there is no next ring to "
                                                             "skip");
    // The allowed snooze length runs from 1 to 1440 minutes, one day; the rows test 0, 1441 and a
    // negative value.
    QTest::addRow("snooze 0 minutes") << QStringList{QStringLiteral("snooze"), QStringLiteral("ONCE"), QStringLiteral("0")}
                                      << QStringLiteral("invalid snooze length \"0\": expected whole minutes from 1 "
                                                        "to 1440");
    QTest::addRow("snooze a day and a minute")
        << QStringList{QStringLiteral("snooze"), QStringLiteral("ONCE"), QStringLiteral("1441")}
        << QStringLiteral("invalid snooze length \"1441\": expected whole minutes from 1 to 1440");
    QTest::addRow("dismiss without a cookie") << QStringList{QStringLiteral("dismiss")}
                                              << QStringLiteral("dismiss needs the cookie of an alarm (see list)");
    QTest::addRow("snooze minus 5 minutes") << QStringList{QStringLiteral("snooze"), QStringLiteral("ONCE"), QStringLiteral("-5")}
                                            << QStringLiteral("invalid snooze length \"-5\": expected whole minutes "
                                                              "from 1 to 1440");
    // OFF repeats on weekdays but is switched off.
    QTest::addRow("skip an alarm switched off") << QStringList{QStringLiteral("skip"), QStringLiteral("OFF")}
                                                << QStringLiteral("alarm OFF is switched off: there is no next ring to "
                                                                  "skip");
    QTest::addRow("snooze an alarm switched off") << QStringList{QStringLiteral("snooze"), QStringLiteral("OFF")}
                                                  << QStringLiteral("alarm OFF is switched off: there is no ring to "
                                                                    "snooze");
    QTest::addRow("skip a one-time alarm switched off")
        << QStringList{QStringLiteral("skip"), QStringLiteral("OFFONCE")}
        << QStringLiteral("alarm OFFONCE is switched off and does not repeat: there is no next ring to skip");
    QTest::addRow("unskip what skips nothing") << QStringList{QStringLiteral("unskip"), QStringLiteral("ONCE")}
                                               << QStringLiteral("alarm ONCE skips no ring: there is nothing to take "
                                                                 "back");
    QTest::addRow("unsnooze what is not snoozed") << QStringList{QStringLiteral("unsnooze"), QStringLiteral("OFF")}
                                                  << QStringLiteral("alarm OFF is not snoozed");
    QTest::addRow("unskip, no such alarm") << QStringList{QStringLiteral("unskip"), QStringLiteral("99999")}
                                           << QStringLiteral("no alarm with cookie 99999; see clock-alarm list");
    QTest::addRow("unsnooze, no such alarm") << QStringList{QStringLiteral("unsnooze"), QStringLiteral("99999")}
                                             << QStringLiteral("no alarm with cookie 99999; see clock-alarm list");
    // FOREIGN is another application's event: the daemon rings it, but it
    // is no alarm of the clock's, as remove and set say of it too.
    QTest::addRow("snooze another application's event")
        << QStringList{QStringLiteral("snooze"), QStringLiteral("FOREIGN"), QStringLiteral("5")}
        << QStringLiteral("no alarm with cookie FOREIGN; see clock-alarm list");
    QTest::addRow("dismiss another application's event") << QStringList{QStringLiteral("dismiss"), QStringLiteral("FOREIGN")}
                                                         << QStringLiteral("no alarm with cookie FOREIGN; see clock-alarm list");
    QTest::addRow("skip another application's event") << QStringList{QStringLiteral("skip"), QStringLiteral("FOREIGN")}
                                                      << QStringLiteral("no alarm with cookie FOREIGN; see clock-alarm list");
    QTest::addRow("unskip another application's event") << QStringList{QStringLiteral("unskip"), QStringLiteral("FOREIGN")}
                                                        << QStringLiteral("no alarm with cookie FOREIGN; see clock-alarm list");
    QTest::addRow("unsnooze another application's event")
        << QStringList{QStringLiteral("unsnooze"), QStringLiteral("FOREIGN")}
        << QStringLiteral("no alarm with cookie FOREIGN; see clock-alarm list");
    QTest::addRow("remove another application's event") << QStringList{QStringLiteral("remove"), QStringLiteral("FOREIGN")}
                                                        << QStringLiteral("no alarm with cookie FOREIGN; see clock-alarm list");
}

void ClockAlarmTest::ringCommandsRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);

    // A fresh set of alarms for each row, all due at 10:00: one enabled one-shot, a switched-off
    // weekday alarm and a switched-off one-shot.
    const long once = cookieOf(runClockAlarm({QStringLiteral("add"), QStringLiteral("10:00")}));
    const long off = cookieOf(runClockAlarm({QStringLiteral("add"), QStringLiteral("10:00"), QStringLiteral("--days"),
                                             QStringLiteral("weekdays"), QStringLiteral("--off")}));
    const long offOnce = cookieOf(runClockAlarm({QStringLiteral("add"), QStringLiteral("10:00"), QStringLiteral("--off")}));
    QVERIFY(once >= 0 && off >= 0 && offOnce >= 0);
    Dravo::Kalend::Interface daemon(nullptr);
    // Stored directly through the daemon under another APPLICATION, one hour ahead, so that it has
    // a ring state clock-alarm must not touch.
    Dravo::Kalend::Event other;
    other.setAttribute(QStringLiteral("APPLICATION"), QStringLiteral("org.other.App"));
    other.setAttribute(QStringLiteral("TITLE"), QStringLiteral("Meeting"));
    other.setTicker(long(QDateTime::currentSecsSinceEpoch() + 3600));
    other.setAlarmFlag();
    const QDBusReply<uint> added = Clock::add_event_async(daemon, other);
    QVERIFY2(added.isValid(), qPrintable(added.error().message()));
    const uint foreign = added.value();
    // Longest name first: OFFONCE holds OFF.
    const QList<QPair<QString, QString>> names = {{QStringLiteral("OFFONCE"), QString::number(offOnce)},
                                                  {QStringLiteral("FOREIGN"), QString::number(foreign)},
                                                  {QStringLiteral("ONCE"), QString::number(once)},
                                                  {QStringLiteral("OFF"), QString::number(off)}};
    for (const auto &name : names) {
        // replaceInStrings and replace work on substrings, which is why the order of the list
        // matters.
        args.replaceInStrings(name.first, name.second);
        error.replace(name.first, name.second);
    }
    const QStringList before = listLines();
    // The foreign event's ring state is read on both sides of the run, to show the refused command
    // did not snooze, skip or dismiss it.
    const QVariantMap foreignBefore = ringStateOf(foreign);
    const Run run = runClockAlarm(args);
    const QVariantMap foreignAfter = ringStateOf(foreign);
    // Cancelled before the checks, so a failed check does not leave the event for later rows.
    const QDBusReply<bool> removed = Clock::cancel_async(daemon, foreign);
    QVERIFY(removed.isValid() && removed.value());
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QStringLiteral("clock-alarm: ") + error + QLatin1Char('\n'));
    QCOMPARE(listLines(), before);
    // Proves the state was really read, since a failed call would give a map holding only "error".
    QVERIFY(foreignBefore.contains(QStringLiteral("state")));
    QCOMPARE(foreignAfter, foreignBefore);
    // The foreign event was cancelled above; the clock's own three alarms are removed here.
    for (const auto &name : names) {
        if (name.first != QLatin1String("FOREIGN"))
            QCOMPARE(runClockAlarm({QStringLiteral("remove"), name.second}).code, 0);
    }
}

void ClockAlarmTest::takingBack_data()
{
    QTest::addColumn<QList<QStringList>>("before"); // each a ring command and its arguments after the cookie
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("state"); // what list shows after the time left

    // A weekday alarm at 09:00; now is Wednesday 08:00.
    const QStringList snooze = {QStringLiteral("snooze"), QStringLiteral("15")};
    const QStringList skip = {QStringLiteral("skip")};
    // Each row lists the ring commands run before the one being tested, the exact line it must
    // print, and the tail the list line must end with.
    QTest::addRow("unsnooze ahead of time") << QList<QStringList>{snooze} << QStringLiteral("unsnooze")
                                            << QStringLiteral("rings at 9:00\u202fAM") << QString();
    QTest::addRow("unsnooze, the skip stays") << QList<QStringList>{snooze, skip} << QStringLiteral("unsnooze")
                                              << QStringLiteral("rings at 9:00\u202fAM, skips Thursday")
                                              << QStringLiteral("  skips Thursday");
    // Not snoozed, skip passes over today's ring; snoozed, the next one.
    QTest::addRow("unskip") << QList<QStringList>{skip} << QStringLiteral("unskip") << QStringLiteral("rings Wednesday")
                            << QString();
    QTest::addRow("unskip, the snooze stays") << QList<QStringList>{snooze, skip} << QStringLiteral("unskip")
                                              << QStringLiteral("snoozed until 9:15\u202fAM, rings Thursday")
                                              << QStringLiteral("  snoozed until 9:15\u202fAM");
}

// What unsnooze and unskip take back is gone from the list, and the rest stays.
void ClockAlarmTest::takingBack()
{
    QFETCH(QList<QStringList>, before);
    QFETCH(QString, command);
    QFETCH(QString, printed);
    QFETCH(QString, state);

    const long cookie = cookieOf(runClockAlarm({QStringLiteral("add"), QStringLiteral("09:00"), QStringLiteral("--days"),
                                                QStringLiteral("weekdays"), QStringLiteral("--title"),
                                                QStringLiteral("Desk")}));
    QVERIFY(cookie >= 0);
    const QString id = QString::number(cookie);
    // Taken by value so that inserting the cookie does not change the fetched data.
    for (QStringList args : before) {
        args.insert(1, id);
        const Run run = runClockAlarm(args);
        QVERIFY2(run.code == 0, qPrintable(describe(run)));
    }
    const Run run = runClockAlarm({command, id});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, printed + QLatin1Char('\n'));
    // A snooze that remains keeps today's ring at 09:15, which is 01:15 away; otherwise the ring
    // is at 09:00, which is 01:00 away.
    const QString timeLeft = state.contains(QStringLiteral("snoozed")) ? QStringLiteral("01:15") : QStringLiteral("01:00");
    QCOMPARE(listLines(), QStringList{QStringLiteral("%1  09:00  on   mon,tue,wed,thu,fri  \"Desk\"  Alarm in %2%3")
                                          .arg(id, timeLeft, state)});
    QCOMPARE(runClockAlarm({QStringLiteral("remove"), id}).code, 0);
}

void ClockAlarmTest::tone()
{
    const Run run = runClockAlarm({QStringLiteral("tone")});
    QCOMPARE(run.code, 0);
    // The path comes from the same helper the tests use to check stored sounds, followed by one
    // line break.
    QCOMPARE(run.out, Clock::Utility::fetchDefaultTone() + QLatin1Char('\n'));
    QVERIFY(!Clock::Utility::fetchDefaultTone().isEmpty());
}

void ClockAlarmTest::help()
{
    const Run run = runClockAlarm({QStringLiteral("--help")});
    QCOMPARE(run.code, 0);
    // Help is a success: exit 0 with the usage on stdout and nothing on stderr.
    QVERIFY2(run.out.startsWith(QLatin1String("Usage: clock-alarm")), qPrintable(run.out));
    QCOMPARE(run.err, QString());
}

void ClockAlarmTest::serveAnswersLaunchRequests_data()
{
    QTest::addColumn<int>("stopSignal");
    // The server is run once for each stop signal, and each must end with a normal exit.
    QTest::addRow("SIGTERM") << int(SIGTERM);
    QTest::addRow("SIGINT") << int(SIGINT);
}

void ClockAlarmTest::serveAnswersLaunchRequests()
{
    QFETCH(int, stopSignal);
    const QString service = QStringLiteral("com.tarvik.clock");
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QVERIFY(bus);
    // The name must be free at the start; a server left running by the previous row would make
    // this fail.
    QVERIFY(!bus->isServiceRegistered(service));

    QProcess serve;
    serve.setProcessEnvironment(TestBus::childEnvironment(true));
    QByteArray output;
    // stdout is collected as it arrives, since the QTRY macros keep the event loop running while
    // they wait.
    connect(&serve, &QProcess::readyReadStandardOutput, this, [&] { output += serve.readAllStandardOutput(); });
    serve.start(testBinary(QStringLiteral("clock-alarm")), {QStringLiteral("serve")});
    QVERIFY(serve.waitForStarted(10000));
    // Stops waiting early when the process dies, so that its stderr can be shown instead of a
    // plain timeout.
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(service) || serve.state() == QProcess::NotRunning, 15000);
    QVERIFY2(bus->isServiceRegistered(service), serve.readAllStandardError().constData());

    // The way the status menu asks: a proxy whose reply nobody reads.
    {
        VApplicationIfProxy proxy(service);
        proxy.launch();
    }
    // The exact output so far, one line for one call, so a duplicated or extra line also fails.
    QTRY_COMPARE_WITH_TIMEOUT(output, QByteArray("clock-alarm: launch requested\n"), 10000);
    {
        VApplicationIfProxy proxy(service);
        // A launch with arguments must also get a reply that is not an error.
        QDBusPendingReply<> withArguments = proxy.launch(QStringList{QStringLiteral("alarms")});
        withArguments.waitForFinished();
        QVERIFY2(!withArguments.isError(), qPrintable(withArguments.error().message()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(output, QByteArray("clock-alarm: launch requested\n"
                                                 "clock-alarm: launch requested\n"), 10000);

    // A ring the daemon hands over is taken (a reply, as the daemon waits
    // for) and said in one line with how to answer it; so is its end.
    const auto clientCall = [&service](const QString &method) {
        return QDBusMessage::createMethodCall(service, QStringLiteral("/org/dravo/kalend/Client"),
                                              QStringLiteral("org.dravo.kalend.Client"), method);
    };
    QDBusMessage ring = clientCall(QStringLiteral("ring"));
    const QDateTime due(QDate(2026, 3, 4), QTime(7, 30));
    // Cookie 7 with a title holding a line break, due at 07:30; the expected output shows the
    // title on one line, with a space where the break was.
    ring << 7u << QVariant::fromValue(QVariantMap{{QStringLiteral("TITLE"), QStringLiteral("Work\nout")}})
         << qlonglong(due.toSecsSinceEpoch());
    const QDBusMessage ringReply = QDBusConnection::sessionBus().call(ring, QDBus::Block, 10000);
    QVERIFY2(ringReply.type() == QDBusMessage::ReplyMessage, qPrintable(ringReply.errorMessage()));
    QDBusMessage stop = clientCall(QStringLiteral("stop"));
    // The stop carries the reason, which the server's line repeats after the colon.
    stop << 7u << QStringLiteral("snoozed");
    const QDBusMessage stopReply = QDBusConnection::sessionBus().call(stop, QDBus::Block, 10000);
    QVERIFY2(stopReply.type() == QDBusMessage::ReplyMessage, qPrintable(stopReply.errorMessage()));
    QTRY_COMPARE_WITH_TIMEOUT(output, QByteArray("clock-alarm: launch requested\n"
                                                 "clock-alarm: launch requested\n"
                                                 "clock-alarm: alarm 7 \"Work out\" is ringing (due 2026-03-04 07:30); "
                                                 "answer with clock-alarm snooze 7 or clock-alarm dismiss 7\n"
                                                 "clock-alarm: alarm 7 stopped ringing: snoozed\n"), 10000);

    // A second clock cannot take the name away.
    const Run second = runClockAlarm({QStringLiteral("serve")});
    QCOMPARE(second.code, 1);
    QCOMPARE(second.err, QStringLiteral("clock-alarm: the name com.tarvik.clock is already taken on the session bus\n"));
    QVERIFY(serve.state() == QProcess::Running);

    // The signal is sent directly; a normal exit with code 0 and no stderr means the server
    // handles it and shuts down on its own.
    QCOMPARE(::kill(pid_t(serve.processId()), stopSignal), 0);
    QVERIFY(serve.waitForFinished(10000));
    QCOMPARE(serve.exitStatus(), QProcess::NormalExit);
    QCOMPARE(serve.exitCode(), 0);
    QCOMPARE(serve.readAllStandardError(), QByteArray());
    // The name is released once the server has exited.
    QTRY_VERIFY_WITH_TIMEOUT(!bus->isServiceRegistered(service), 10000);
}

void ClockAlarmTest::serveWithoutBus()
{
    QProcessEnvironment env = TestBus::childEnvironment(true);
    // A bus address whose socket path does not exist, so that no connection can succeed.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/clock-alarm/bus"));
    const Run serve = runClockAlarm({QStringLiteral("serve")}, env);
    QCOMPARE(serve.code, 1);
    QCOMPARE(serve.err, QStringLiteral("clock-alarm: no session bus (is DBUS_SESSION_BUS_ADDRESS set?)\n"));

    const Run list = runClockAlarm({QStringLiteral("list")}, env);
    QCOMPARE(list.code, 1);
    // Only the beginning of the list error is fixed; the rest is whatever the bus connection
    // reports.
    QVERIFY2(list.err.startsWith(QStringLiteral("clock-alarm: no session bus (")), qPrintable(list.err));
}

// Last: it stops the daemon.
void ClockAlarmTest::noDaemon()
{
    m_kalendd.stop();
    // Cookie 1 need not exist: every command, whether it reads, adds or changes, must report the
    // missing daemon instead of a missing alarm.
    const QList<QStringList> commands = {{QStringLiteral("list")}, {QStringLiteral("next")}, {QStringLiteral("add"), QStringLiteral("07:00")}, {QStringLiteral("off"), QStringLiteral("1")}, {QStringLiteral("remove"), QStringLiteral("1")}, {QStringLiteral("unskip"), QStringLiteral("1")}, {QStringLiteral("unsnooze"), QStringLiteral("1")}};
    for (const QStringList &args : commands) {
        const Run run = runClockAlarm(args);
        QVERIFY2(run.code == 1 && isNoDaemonError(run.err) && run.out.isEmpty(), qPrintable(describe(run)));
    }
}

void ClockAlarmTest::verboseShowsTheTrace_data()
{
    QTest::addColumn<QStringList>("args");
    // "environment" sets CLOCK_ALARM_VERBOSE instead of passing a flag.
    QTest::addColumn<bool>("environment");
    QTest::addColumn<bool>("traced");
    QTest::addRow("plain") << QStringList{QStringLiteral("list")} << false << false;
    QTest::addRow("-v") << QStringList{QStringLiteral("-v"), QStringLiteral("list")} << false << true;
    QTest::addRow("--verbose") << QStringList{QStringLiteral("--verbose"), QStringLiteral("list")} << false << true;
    QTest::addRow("CLOCK_ALARM_VERBOSE") << QStringList{QStringLiteral("list")} << true << true;
}

// The trace goes through logging rules: off for a person, on with -v, word
// for word as the clock code writes it.
void ClockAlarmTest::verboseShowsTheTrace()
{
    QFETCH(QStringList, args);
    QFETCH(bool, environment);
    QFETCH(bool, traced);
    QProcessEnvironment env = TestBus::childEnvironment(true);
    // Removed so that any logging rules set for the tests cannot switch the trace on or off in
    // place of the child's own setting.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (environment)
        env.insert(QStringLiteral("CLOCK_ALARM_VERBOSE"), QStringLiteral("1"));
    const Run run = runClockAlarm(args, env);
    QCOMPARE(run.code, 0);
    // The trace must not change stdout, so the output is compared with the plain list, joined back
    // with its line breaks.
    QCOMPARE(run.out, listLines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!traced) {
        QCOMPARE(run.err, QString());
        return;
    }
    // Whole lines, so the trace messages must appear exactly as written, with no category prefix
    // or extra decoration.
    QVERIFY2(lines.contains(QStringLiteral("ZtAlarm::query entered")), qPrintable(describe(run)));
    QVERIFY2(lines.contains(QStringLiteral("ZtAlarm::query exited")), qPrintable(describe(run)));
}

// A core application without a GUI still gives the event loop that the D-Bus replies, QProcess
// signals and QTRY waits need.
QTEST_GUILESS_MAIN(ClockAlarmTest)
#include "tst_clockalarm.moc"
