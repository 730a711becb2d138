// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The clock's window against a crafted time daemon that refuses every
// change with one D-Bus error after another: each is said in words a
// person understands, and what was typed stays.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "alarmeditor.h"
#include "alarmrow.h"
#include "alarmwindow.h"
#include "fakekalend.h"
#include "testbus.h"
#include "testlocale.h"
#include "utility.h"
#include "vlocale.h"

namespace {

// The single alarm's cookie. initTestCase makes the fake daemon's query answer this one cookie and
// gives it its attributes, and the save test expects it as the second argument of replace_event.
const uint cookie = 7;

// Read as a screen reader reads it: an alert (which it says when it
// appears, where static text is passed over) with the words shown.
bool isAlertSaying(QLabel *label, const QString &words)
{
    // Passes only when all of these hold: an accessible interface exists for the label, its role
    // is AlertMessage, its Description text equals the words exactly, and it is not invisible. A
    // hidden label with the right words still fails.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(label);
    return read && read->role() == QAccessible::AlertMessage && read->text(QAccessible::Description) == words
           && !read->state().invisible;
}

} // namespace

// QtTest runs initTestCase once, then init and cleanup around each test. Every test gets a fresh
// window on the same fake daemon, with no change error set and an empty call log.
class AlarmWindowRefusalsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refusedSaveSaysWhyAndKeepsTyping_data();
    void refusedSaveSaysWhyAndKeepsTyping();
    void refusedDeleteSaysWhy();
    void refusedSwitchSaysWhyAndStaysOn();

private:
    // The calls that change the store; reads are left out.
    QList<FakeKalend::Call> changeCalls()
    {
        // Keeps every call whose method is neither query nor query_attributes, in the order
        // logged. A log of query, replace_event, query_attributes yields just replace_event.
        QList<FakeKalend::Call> changes;
        for (const FakeKalend::Call &call : m_kalend.daemon().calls()) {
            if (call.method != QLatin1String("query") && call.method != QLatin1String("query_attributes"))
                changes << call;
        }
        return changes;
    }

    // Holds the locale file, whose path goes into the environment for the whole run.
    QTemporaryDir m_dir;
    // Members are built in declared order and destroyed in reverse, so the window goes first, then
    // the locale, the fake service and the bus.
    TestBus m_bus;
    FakeKalendService m_kalend;
    std::unique_ptr<VLocale> m_locale;
    std::unique_ptr<ClockWindow::AlarmWindow> m_window;
};

void AlarmWindowRefusalsTest::initTestCase()
{
    // If any check in initTestCase fails, QtTest runs none of the test functions.
    QVERIFY(m_dir.isValid());
    const QString localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    // The expected messages are English, so the locale file is written for en_US and its path
    // exported before VLocale is made.
    QVERIFY(writeLocaleSettings(localeFile, "en_US"));
    qputenv("VELMORA_LOCALE_FILE", localeFile.toUtf8());
    QVERIFY(m_bus.start());
    QVERIFY(m_kalend.start());
    m_locale.reset(new VLocale);
    // The clock catalogue is installed and the locale made the default so the window's words come
    // from it.
    m_locale->installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(*m_locale);

    // One alarm, on, an hour ahead of whatever the clock says.
    const qint64 trigger = QDateTime::currentSecsSinceEpoch() + 3600;
    // Queries answer with this one cookie, so the window finds exactly the one row init waits for.
    m_kalend.daemon().setQueryAnswer({cookie});
    m_kalend.daemon().setAttributes(cookie, {{QStringLiteral("APPLICATION"), QStringLiteral("clock")},
                                             {QStringLiteral("TITLE"), QStringLiteral("Work")},
                                             {QStringLiteral("alarmtime"), QStringLiteral("07:30")},
                                             {QStringLiteral("trigger"), QString::number(trigger)},
                                             {QStringLiteral("snooze"), QStringLiteral("10")},
                                             // On whatever the trigger map holds at the moment.
                                             {QStringLiteral("STATE"), QStringLiteral("WAITING")},
                                             {QStringLiteral("enabled"), QStringLiteral("1")},
                                             {QStringLiteral("sound"), QStringLiteral("/sounds/bell.oga")}});
    // The trigger in seconds is scaled by 10^9 in unsigned 64-bit arithmetic. Epoch seconds near
    // 1.8e9 give about 1.8e18, under the 64-bit limit of about 1.8e19.
    m_kalend.publishTriggers({{QString::number(cookie), QVariant::fromValue<qulonglong>(trigger * 1000000000ULL)}});
    Clock::Utility::getInstance()->subscribeToContextFramework();
    // Subscribing completes later; QTRY_VERIFY spins the event loop, up to its default five
    // seconds, until it is done.
    QTRY_VERIFY(Clock::Utility::isSubscribedToContextFramework());
}

void AlarmWindowRefusalsTest::init()
{
    // An empty error name turns refusals off, so the refusal set by the previous test does not
    // refuse this window's start.
    m_kalend.daemon().setChangeError(QString());
    m_window.reset(new ClockWindow::AlarmWindow);
    m_window->show();
    // Rows load asynchronously, so the count is polled until it reaches one.
    QTRY_COMPARE(m_window->rows().size(), 1);
    // On failure, the message prints the row's trigger context value to show what the row read.
    QVERIFY2(m_window->rows().at(0)->toggle()->isChecked(),
             qPrintable(QString::number(m_window->rows().at(0)->alarm().getTriggerContextPropetyValue())));
    // Cleared after loading, so changeCalls sees only the calls the test itself causes.
    m_kalend.daemon().clearCalls();
}

void AlarmWindowRefusalsTest::cleanup()
{
    // The window, and the editor with it, is destroyed after each test; nothing typed carries into
    // the next.
    m_window.reset();
}

void AlarmWindowRefusalsTest::refusedSaveSaysWhyAndKeepsTyping_data()
{
    // Each row pairs a D-Bus error name with the sentence expected after "The alarm was not saved.
    // ".
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("words");
    const QString absent = QStringLiteral("The alarm service is not running. Try again in a moment.");
    const QString invalid = QStringLiteral("The alarm service did not accept these alarm settings.");
    QTest::addRow("disk full") << "org.dravo.kalend.Error.StateNotSaved"
                               << "The alarm service could not write its store. The disk may be full or read-only.";
    QTest::addRow("store full") << "org.dravo.kalend.Error.TooManyEvents"
                                << "There are too many alarms and events stored. Delete some and try again.";
    QTest::addRow("too large") << "org.dravo.kalend.Error.EventTooLarge"
                               << "The alarm is too large to store. Shorten its title.";
    QTest::addRow("gone") << "org.dravo.kalend.Error.UnknownCookie"
                          << "This alarm no longer exists. It was changed or deleted elsewhere.";
    QTest::addRow("no cookies left") << "org.dravo.kalend.Error.CookiesExhausted"
                                     << "The alarm service cannot take any new alarms.";
    // Two error names share the invalid-settings sentence, and the two bus errors further down
    // share the not-running one.
    QTest::addRow("invalid") << "org.dravo.kalend.Error.InvalidArgument" << invalid;
    QTest::addRow("too many patterns") << "org.dravo.kalend.Error.TooManyPatterns" << invalid;
    QTest::addRow("unknown caller") << "org.dravo.kalend.Error.UnknownCaller"
                                    << "The alarm service refused to take changes from the clock.";
    QTest::addRow("no reply") << "org.freedesktop.DBus.Error.NoReply" << absent;
    QTest::addRow("did not start") << "org.freedesktop.DBus.Error.Spawn.ChildExited" << absent;
    // A name the window does not know still gets a general sentence.
    QTest::addRow("unheard of") << "org.example.Error.Unheard" << "The alarm service refused the change.";
}

void AlarmWindowRefusalsTest::refusedSaveSaysWhyAndKeepsTyping()
{
    QFETCH(QString, error);
    QFETCH(QString, words);
    // Opens the editor on the first and only row.
    m_window->editAlarm(0);
    QVERIFY(m_window->isEditing());
    ClockWindow::AlarmEditor *editor = m_window->editor();
    auto *title = editor->findChild<QLineEdit *>(QStringLiteral("titleField"));
    title->setText(QStringLiteral("Typed, not lost"));
    auto *monday = editor->findChild<QCheckBox *>(QStringLiteral("day1"));
    monday->setChecked(true);
    // Set after editing starts and just before the click, so only the save is refused.
    m_kalend.daemon().setChangeError(error, QStringLiteral("crafted refusal"));
    editor->findChild<QPushButton *>(QStringLiteral("save"))->click();

    // The refusal comes back asynchronously, so the problem text is polled until it matches.
    QTRY_COMPARE(editor->problem(), QStringLiteral("The alarm was not saved. ") + words);
    // The label must read as an alert with the same text, so a screen reader announces it.
    QVERIFY(isAlertSaying(editor->findChild<QLabel *>(QStringLiteral("problem")), editor->problem()));
    // The editor stays open and keeps both the typed title and the ticked day.
    QVERIFY(m_window->isEditing());
    QCOMPARE(title->text(), QStringLiteral("Typed, not lost"));
    QVERIFY(monday->isChecked());
    const QList<FakeKalend::Call> changes = changeCalls();
    // Exactly one change call is made: the refused save is not retried, and it is a replace_event
    // on the stored cookie.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().method, QStringLiteral("replace_event"));
    QCOMPARE(changes.first().arguments.value(1).toUInt(), cookie);
}

void AlarmWindowRefusalsTest::refusedDeleteSaysWhy()
{
    m_window->editAlarm(0);
    // Without a message argument this time, only the error name.
    m_kalend.daemon().setChangeError(QStringLiteral("org.dravo.kalend.Error.StateNotSaved"));
    m_window->editor()->findChild<QPushButton *>(QStringLiteral("delete"))->click();
    QTRY_COMPARE(m_window->editor()->problem(),
                 QStringLiteral("The alarm was not deleted. The alarm service could not write its store. The disk "
                                "may be full or read-only."));
    QVERIFY(m_window->isEditing());
    // value(0) gives a default call when nothing was logged, so the compare then fails instead of
    // reading past the end.
    QCOMPARE(changeCalls().value(0).method, QStringLiteral("cancel"));
}

void AlarmWindowRefusalsTest::refusedSwitchSaysWhyAndStaysOn()
{
    m_kalend.daemon().setChangeError(QStringLiteral("org.dravo.kalend.Error.StateNotSaved"));
    QCheckBox *toggle = m_window->rows().at(0)->toggle();
    // Clicking flips the box at once; after the refusal the window must set it back.
    toggle->click();
    QTRY_COMPARE(m_window->listProblem(),
                 QStringLiteral("The alarm was not switched. The alarm service could not write its store. The disk "
                                "may be full or read-only."));
    // The list's problem shows in the banner label and must read as an alert.
    QVERIFY(isAlertSaying(m_window->findChild<QLabel *>(QStringLiteral("banner")), m_window->listProblem()));
    // The switch shows what is stored.
    QVERIFY(toggle->isChecked());
    // Switching sends the same replace_event a save does.
    QCOMPARE(changeCalls().value(0).method, QStringLiteral("replace_event"));
}

// QTEST_MAIN makes a QApplication, which the widgets under test need.
QTEST_MAIN(AlarmWindowRefusalsTest)
#include "tst_alarmwindowrefusals.moc"
