// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The clock's side of ringing on a private bus: the daemon's calls come
// through a proxy generated from org.dravo.kalend.Client, the answers go to a
// test double of org.dravo.kalend.Ring generated from its XML. The window is
// driven as a person drives it (mouse, keys), and the sound is written to a
// WAV file.

#include "alarmsound.h"
#include "clientinterface.h"
#include "fakeringdaemon.h"
#include "ringclient.h"
#include "ringingwindow.h"
#include "testbus.h"
#include "vlocale.h"
#include "wavfile.h"

#include <QAccessible>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using ClockRing::AlarmSound;
using ClockRing::RingClient;
using ClockRing::RingingWindow;

namespace {

// The fake daemon owns this name on its own connection, so the client's answers reach it as they
// would reach the real daemon.
const QString daemonService = QStringLiteral("org.dravo.kalend");
const QString daemonPath = QStringLiteral("/org/dravo/kalend");
// A second connection to the private bus, named so that init, cleanup and refusedAnswerRingsOn can
// reach it again through QDBusConnection(name).
const QString daemonConnectionName = QStringLiteral("ring-test-daemon");
// Matches the "7" in the expected call strings, such as "snooze 7 10" and "dismiss 7".
constexpr uint cookie = 7;
// The due instant sent with every ring call.
constexpr qlonglong due = 1772604600; // 2026-03-04 07:30 in Helsinki

} // namespace

// Drives RingClient over the bus as the daemon does and works its windows with the mouse, keys and
// accessibility actions. It then checks three things: what the fake daemon was told, what sound
// plays, and which rings are still listed.
class TestRingClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void ringShowsTheAlarm();
    void ringWithoutTitle();
    void titleFitsTheScreen_data();
    void titleFitsTheScreen();
    void snoozeFromTheWindow_data();
    void snoozeFromTheWindow();
    void dismissByKeyboard();
    void returnSnoozesFirst();
    void keysTypedAsItComesAnswerNothing();
    void closingTheWindowSnoozes();
    void refusedAnswerRingsOn_data();
    void refusedAnswerRingsOn();
    void answerForARingOverElsewhere_data();
    void answerForARingOverElsewhere();
    void stopFromTheDaemon();
    void twoRingsTheLatestIsHeard();
    void theOneStillRingingTakesTheKeyboard();
    void ringAgainReplacesTheWindow();
    void riseSecondsFromSettings_data();
    void riseSecondsFromSettings();
    void accessibleNamesAndRoles();
    void snoozeChoices_data();
    void snoozeChoices();
    void translatedInEveryCatalogue_data();
    void translatedInEveryCatalogue();
    void snoozeLengthsInTheLocalesDigits();

private:
    // A ring's attributes as the daemon sends them. snooze is the alarm's own length in minutes,
    // as text (default "10"), and sound is always the tone made in initTestCase.
    QVariantMap attributes(const QString &title, const QString &snooze = QStringLiteral("10")) const;
    bool callRing(uint which, const QVariantMap &attributes);
    bool callStop(uint which, const QString &state);
    RingingWindow *waitForWindow(uint which);
    // Rings "Work" and gives its window the keyboard; null if it never came.
    RingingWindow *ringWithTheKeyboard();

    TestBus m_bus;
    QTemporaryDir m_dir;
    QString m_sound;
    // Rebuilt in init and torn down in cleanup, so no calls, windows or sound carry over from one
    // test to the next.
    std::unique_ptr<FakeRingDaemon> m_daemon;
    std::unique_ptr<AlarmSound> m_ringSound;
    std::unique_ptr<RingClient> m_client;
    std::unique_ptr<OrgDravoKalendClientInterface> m_caller;
    std::unique_ptr<VLocale> m_locale;
};

// XDG_CONFIG_HOME is set before anything opens QSettings, so the clock's settings file lands in
// the temporary folder.
void TestRingClient::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The clock's settings and the locale settings of this test only.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    QVERIFY(m_bus.start());
    QDBusConnection daemon = QDBusConnection::connectToBus(m_bus.address(), daemonConnectionName);
    QVERIFY(daemon.isConnected());
    m_sound = m_dir.filePath(QStringLiteral("alarm.wav"));
    // Half a second of a 440 Hz tone at half amplitude, at 48 kHz. This is the sound every ring
    // names unless a test gives another one.
    QVERIFY(WavFile::write(m_sound, WavFile::sine(0.5, 440.0, 0.5, 48000), 48000));
    // Kept as a member so that translatedInEveryCatalogue can set it back as the default when it
    // is done.
    m_locale.reset(new VLocale(QStringLiteral("en_US")));
    m_locale->installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(*m_locale);
    // The keyboard tests press at once; the guard has a test of its own.
    RingingWindow::setKeyGuardMilliseconds(0);
}

// Each test starts with a fresh fake daemon registered again, with no recorded calls and no
// failWith.
void TestRingClient::init()
{
    QDBusConnection daemon(daemonConnectionName);
    m_daemon.reset(new FakeRingDaemon);
    QVERIFY(daemon.registerObject(daemonPath, m_daemon.get()));
    QVERIFY(daemon.registerService(daemonService));

    m_ringSound.reset(new AlarmSound([] { return QString(); }));
    // The ring's sound is written to this file instead of being played on a device.
    m_ringSound->setOutputFile(m_dir.filePath(QStringLiteral("ring.wav")));
    m_client.reset(new RingClient(QDBusConnection::sessionBus(), m_ringSound.get()));
    // The client's object must be exported before the caller below can reach it.
    QVERIFY(m_client->exportInterface());
    // The calls leave from the daemon connection and go to the session connection's unique name,
    // so the client gets them from another peer on the same bus.
    m_caller.reset(new OrgDravoKalendClientInterface(QDBusConnection::sessionBus().baseService(),
                                                      RingClient::objectPath, daemon));
    // Removes any rise length a riseSecondsFromSettings row has stored, so the next test sees the
    // default.
    QSettings(QStringLiteral("Tarvik"), QStringLiteral("Clock")).remove(RingClient::riseSecondsKey);
}

void TestRingClient::cleanup()
{
    // keysTypedAsItComesAnswerNothing sets an hour-long guard, and this puts it back to 0 even
    // when that test fails part way.
    RingingWindow::setKeyGuardMilliseconds(0);
    // The caller and the client go before the sound they use. The daemon's name and path are
    // unregistered before its object is deleted, so the connection never holds a pointer to a
    // deleted object.
    m_caller.reset();
    m_client.reset();
    m_ringSound.reset();
    QDBusConnection daemon(daemonConnectionName);
    daemon.unregisterService(daemonService);
    daemon.unregisterObject(daemonPath);
    m_daemon.reset();
}

void TestRingClient::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(daemonConnectionName);
}

QVariantMap TestRingClient::attributes(const QString &title, const QString &snooze) const
{
    return {{QStringLiteral("APPLICATION"), QStringLiteral("clock")},
            {QStringLiteral("TITLE"), title},
            {QStringLiteral("alarmtime"), QStringLiteral("07:30")},
            {QStringLiteral("snooze"), snooze},
            {QStringLiteral("sound"), m_sound},
            {QStringLiteral("enabled"), QStringLiteral("1")}};
}

// Returns false if no reply arrives within ten seconds or the reply is an error. The isFinished
// check covers a reply that came before the spy was connected.
bool TestRingClient::callRing(uint which, const QVariantMap &attributes)
{
    // Asynchronous, as the daemon calls: the test's own loop serves the client.
    QDBusPendingReply<> reply = m_caller->ring(which, attributes, due);
    QDBusPendingCallWatcher watcher(reply);
    QSignalSpy done(&watcher, &QDBusPendingCallWatcher::finished);
    if (!reply.isFinished() && !done.wait(10000))
        return false;
    return !reply.isError();
}

bool TestRingClient::callStop(uint which, const QString &state)
{
    QDBusPendingReply<> reply = m_caller->stop(which, state);
    QDBusPendingCallWatcher watcher(reply);
    QSignalSpy done(&watcher, &QDBusPendingCallWatcher::finished);
    if (!reply.isFinished() && !done.wait(10000))
        return false;
    return !reply.isError();
}

// Polls every 10 ms for up to ten seconds. The window must be visible and not just exist, since
// the client may make it before showing it.
RingingWindow *TestRingClient::waitForWindow(uint which)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        RingingWindow *window = m_client->window(which);
        if (window && window->isVisible())
            return window;
        QTest::qWait(10);
    }
    return nullptr;
}

// The keyboard tests send keys to the focus widget, so the window has to be active first. Null if
// the ring failed, no window came, or it never became active.
RingingWindow *TestRingClient::ringWithTheKeyboard()
{
    if (!callRing(cookie, attributes(QStringLiteral("Work"))))
        return nullptr;
    RingingWindow *window = waitForWindow(cookie);
    if (!window)
        return nullptr;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

void TestRingClient::ringShowsTheAlarm()
{
    QSignalSpy shown(m_client.get(), &RingClient::windowShown);
    QSignalSpy heard(m_ringSound.get(), &AlarmSound::audioStarted);
    QVERIFY(callRing(cookie, attributes(QStringLiteral("Wake up"))));
    RingingWindow *window = waitForWindow(cookie);
    QVERIFY(window);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("ringTitle"))->text(), QStringLiteral("Wake up"));
    // en_US shows the "07:30" attribute as "7:30", then a narrow space, then "AM".
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("ringTime"))->text(), QStringLiteral("7:30\u202fAM"));
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // The windowShown signal may arrive after the window is already visible, so the count is
    // retried rather than checked once.
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(shown.first().first().toUInt(), cookie);
    // The sound may have started while the window was awaited.
    QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty(), 20000);
    QVERIFY(m_ringSound->isPlaying());
    // Source AlarmSound means the ring's own file is playing, not a fallback tone.
    QCOMPARE(m_ringSound->source(), AlarmSound::Source::AlarmSound);
    QCOMPARE(m_ringSound->sourceFile(), m_sound);
    // The client lists exactly the one ring it was given.
    QCOMPARE(m_client->ringing(), QList<uint>{cookie});
}

void TestRingClient::ringWithoutTitle()
{
    QVERIFY(callRing(cookie, attributes(QString())));
    RingingWindow *window = waitForWindow(cookie);
    QVERIFY(window);
    // With an empty title, both the label and the window title fall back to "Alarm".
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("ringTitle"))->text(), QStringLiteral("Alarm"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Alarm"));
}

void TestRingClient::titleFitsTheScreen_data()
{
    // wider says whether the title, set on one line in the label's font, is wider than the
    // available screen. Checking it makes sure the long rows really test wrapping on this screen.
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("wider"); // than the screen, on one line

    const QString link = QStringLiteral("Remember_to_call_the_dentist_office_https://example.org/appointment/confirm");
    const QString words = QStringLiteral("Remember to call the dentist's office about the appointment and confirm it");
    // The first long row is one unbreakable word; the second is ordinary words that wrap over
    // several lines.
    QTest::addRow("short") << QStringLiteral("Wake up") << false;
    QTest::addRow("a word longer than the screen") << link + link << true;
    QTest::addRow("words on many lines") << words + QLatin1Char(' ') + words << true;
}

void TestRingClient::titleFitsTheScreen()
{
    QFETCH(QString, title);
    QFETCH(bool, wider);

    QVERIFY(callRing(cookie, attributes(title)));
    RingingWindow *window = waitForWindow(cookie);
    QVERIFY(window);
    auto *label = window->findChild<QLabel *>(QStringLiteral("ringTitle"));
    QVERIFY(label);
    const QRect room = window->screen()->availableGeometry();
    // Fails if a long row turns out to fit on one line with this font and screen, since it would
    // then not test anything.
    QCOMPARE(label->fontMetrics().horizontalAdvance(title) > room.width(), wider);
    // The whole frame, title bar included, must fit in the screen's available area, in both width
    // and height.
    QVERIFY2(window->frameGeometry().width() <= room.width(), qPrintable(QString::number(window->width())));
    QVERIFY2(window->frameGeometry().height() <= room.height(), qPrintable(QString::number(window->height())));
    // The title whole: within the window, and as tall as its lines are at
    // the width it has.
    QVERIFY(window->rect().contains(label->geometry()));
    // The label is at least as tall as its wrapped text needs at its current width, so no line is
    // cut off.
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QStringLiteral("%1 for %2").arg(label->heightForWidth(label->width())).arg(label->height())));
    QCOMPARE(label->text(), title);
}

void TestRingClient::snoozeFromTheWindow_data()
{
    QTest::addColumn<QString>("ownSnooze");
    QTest::addColumn<int>("chooseIndex"); // -1: leave the preselected length
    QTest::addColumn<QString>("call");

    // With own length 10 the choices are 5, 10, 15, 20, 30. Index 0 gives "snooze 7 5" and index 4
    // gives "snooze 7 30", while -1 keeps the preselected own length.
    QTest::addRow("the alarm's own length") << QStringLiteral("10") << -1 << QStringLiteral("snooze 7 10");
    // Own length 7 is not a standard choice, so it is added to the list and preselected, and the
    // snooze asks for 7.
    QTest::addRow("an unusual own length") << QStringLiteral("7") << -1 << QStringLiteral("snooze 7 7");
    QTest::addRow("the shortest chosen") << QStringLiteral("10") << 0 << QStringLiteral("snooze 7 5");
    QTest::addRow("the longest chosen") << QStringLiteral("10") << 4 << QStringLiteral("snooze 7 30");
    // An own length of 0, or one that is not a number, leaves 10 preselected.
    QTest::addRow("no own length: 10") << QStringLiteral("0") << -1 << QStringLiteral("snooze 7 10");
    QTest::addRow("unreadable own length: 10") << QStringLiteral("x") << -1 << QStringLiteral("snooze 7 10");
}

void TestRingClient::snoozeFromTheWindow()
{
    QFETCH(QString, ownSnooze);
    QFETCH(int, chooseIndex);
    QFETCH(QString, call);

    QVERIFY(callRing(cookie, attributes(QStringLiteral("Tea"), ownSnooze)));
    QPointer<RingingWindow> window = waitForWindow(cookie);
    QVERIFY(window);
    if (chooseIndex >= 0)
        window->findChild<QComboBox *>(QStringLiteral("snoozeLength"))->setCurrentIndex(chooseIndex);
    QSignalSpy ended(m_client.get(), &RingClient::ringEnded);
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("snooze")), Qt::LeftButton);
    // Silent at the touch.
    QVERIFY(!m_ringSound->isPlaying());
    // ringEnded comes only after the daemon's reply. The window is then deleted, which the
    // QPointer shows as null.
    QVERIFY(ended.wait(10000));
    QCOMPARE(m_daemon->calls, QStringList{call});
    QTRY_VERIFY(!window);
    QVERIFY(m_client->ringing().isEmpty());
}

void TestRingClient::dismissByKeyboard()
{
    QPointer<RingingWindow> window = ringWithTheKeyboard();
    QVERIFY(window);
    auto *snooze = window->findChild<QPushButton *>(QStringLiteral("snooze"));
    auto *dismiss = window->findChild<QPushButton *>(QStringLiteral("dismiss"));
    // The focus starts on Snooze. Tab moves it to Dismiss, and Space presses the button that has
    // the focus.
    QCOMPARE(QApplication::focusWidget(), snooze);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dismiss);
    QSignalSpy ended(m_client.get(), &RingClient::ringEnded);
    QTest::keyClick(dismiss, Qt::Key_Space);
    QVERIFY(ended.wait(10000));
    QCOMPARE(m_daemon->calls, QStringList{QStringLiteral("dismiss 7")});
    QTRY_VERIFY(!window);
}

void TestRingClient::returnSnoozesFirst()
{
    // The focus starts on Snooze: Return never ends an alarm for good.
    QPointer<RingingWindow> window = ringWithTheKeyboard();
    QVERIFY(window);
    QSignalSpy ended(m_client.get(), &RingClient::ringEnded);
    // Return on the focused Snooze snoozes for the preselected ten minutes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(ended.wait(10000));
    QCOMPARE(m_daemon->calls, QStringList{QStringLiteral("snooze 7 10")});
}

void TestRingClient::keysTypedAsItComesAnswerNothing()
{
    // The person was typing when the window took the keyboard: a space or a
    // Return that follows at once is not an answer.
    RingingWindow::setKeyGuardMilliseconds(60 * 60 * 1000);
    QPointer<RingingWindow> window = ringWithTheKeyboard();
    QVERIFY(window);
    auto *snooze = window->findChild<QPushButton *>(QStringLiteral("snooze"));
    QCOMPARE(QApplication::focusWidget(), snooze);
    // None of Space, Return or Enter may answer while the guard lasts.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(QApplication::focusWidget(), key);
    QVERIFY(window->isVisible());
    QCOMPARE(m_client->ringing(), QList<uint>{cookie});
    // A touch is an answer: the dismiss is the only one the daemon gets.
    QSignalSpy ended(m_client.get(), &RingClient::ringEnded);
    // The guard is for keys only: a mouse click answers at once.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("dismiss")), Qt::LeftButton);
    QVERIFY(ended.wait(10000));
    QCOMPARE(m_daemon->calls, QStringList{QStringLiteral("dismiss 7")});
}

void TestRingClient::closingTheWindowSnoozes()
{
    QVERIFY(callRing(cookie, attributes(QStringLiteral("Work"))));
    QPointer<RingingWindow> window = waitForWindow(cookie);
    QVERIFY(window);
    QSignalSpy ended(m_client.get(), &RingClient::ringEnded);
    // close() returns false because the close event is refused. The window stays until the snooze
    // is accepted and ringEnded comes.
    QVERIFY(!window->close()); // stays until the daemon has the snooze
    QVERIFY(ended.wait(10000));
    QCOMPARE(m_daemon->calls, QStringList{QStringLiteral("snooze 7 10")});
    QTRY_VERIFY(!window);
}

void TestRingClient::refusedAnswerRingsOn_data()
{
    // error is the name the fake daemon answers with. daemonGone removes the daemon's name from
    // the bus instead, so the call has no one to reach. text is the message the window must show.
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("daemonGone");
    QTest::addColumn<QString>("text");

    // Only StateNotSaved gets its own message. Any other error, and a daemon that is gone, share
    // the "does not answer" text.
    QTest::addRow("not saved") << QStringLiteral("org.dravo.kalend.Error.StateNotSaved") << false
                               << QStringLiteral("The alarm service could not save your answer. Please try again.");
    QTest::addRow("refused otherwise") << QStringLiteral("org.dravo.kalend.Error.InvalidArgument") << false
                                       << QStringLiteral("The alarm service does not answer. Please try again.");
    QTest::addRow("daemon gone") << QString() << true
                                 << QStringLiteral("The alarm service does not answer. Please try again.");
}

void TestRingClient::refusedAnswerRingsOn()
{
    QFETCH(QString, error);
    QFETCH(bool, daemonGone);
    QFETCH(QString, text);

    QVERIFY(callRing(cookie, attributes(QStringLiteral("Work"))));
    QPointer<RingingWindow> window = waitForWindow(cookie);
    QVERIFY(window);
    QTRY_VERIFY(m_ringSound->isPlaying());
    // Set before the click, so the dismiss that follows is refused.
    m_daemon->failWith = error;
    if (daemonGone)
        QVERIFY(QDBusConnection(daemonConnectionName).unregisterService(daemonService));

    auto *failure = window->findChild<QLabel *>(QStringLiteral("ringFailure"));
    auto *dismiss = window->findChild<QPushButton *>(QStringLiteral("dismiss"));
    QTest::mouseClick(dismiss, Qt::LeftButton);
    QTRY_VERIFY(failure->isVisible());
    QCOMPARE(failure->text(), text);
    QVERIFY(window && window->isVisible());
    QVERIFY(dismiss->isEnabled());
    // The press keeps the focus where it was, for the next try; the reason
    // is said to a screen reader as it comes.
    QCOMPARE(window->focusWidget(), dismiss);
    QCOMPARE(QAccessible::queryAccessibleInterface(failure)->role(), QAccessible::AlertMessage);
    // Unanswered, it rings on.
    QVERIFY(m_ringSound->isPlaying());
    QCOMPARE(m_client->ringing(), QList<uint>{cookie});
    // A refused call still reached the fake and was recorded, so there is one call. A call to a
    // missing daemon never arrived, so there are none.
    QCOMPARE(m_daemon->calls.size(), daemonGone ? 0 : 1);

    // Once the daemon takes it, the window goes.
    m_daemon->failWith.clear();
    if (daemonGone)
        QVERIFY(QDBusConnection(daemonConnectionName).registerService(daemonService));
    QTest::mouseClick(dismiss, Qt::LeftButton);
    QTRY_VERIFY(!window);
    QVERIFY(!m_ringSound->isPlaying());
}

// These errors mean the ring was already ended elsewhere. Unlike refusedAnswerRingsOn, the window
// closes and the sound stops despite the error.
void TestRingClient::answerForARingOverElsewhere_data()
{
    QTest::addColumn<QString>("error");
    QTest::addRow("not ringing any more") << QStringLiteral("org.dravo.kalend.Error.NotRinging");
    QTest::addRow("event gone") << QStringLiteral("org.dravo.kalend.Error.NoSuchEvent");
}

void TestRingClient::answerForARingOverElsewhere()
{
    QFETCH(QString, error);
    QVERIFY(callRing(cookie, attributes(QStringLiteral("Work"))));
    QPointer<RingingWindow> window = waitForWindow(cookie);
    QVERIFY(window);
    m_daemon->failWith = error;
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("dismiss")), Qt::LeftButton);
    QTRY_VERIFY(!window);
    QVERIFY(!m_ringSound->isPlaying());
}

void TestRingClient::stopFromTheDaemon()
{
    QVERIFY(callRing(cookie, attributes(QStringLiteral("Work"))));
    QPointer<RingingWindow> window = waitForWindow(cookie);
    QVERIFY(window);
    QTRY_VERIFY(m_ringSound->isPlaying());
    QSignalSpy ended(m_client.get(), &RingClient::ringEnded);
    // A stop from the daemon ends the ring without any answer going back, which is why calls stays
    // empty.
    QVERIFY(callStop(cookie, QStringLiteral("snoozed")));
    QTRY_COMPARE(ended.count(), 1);
    QTRY_VERIFY(!window);
    QVERIFY(!m_ringSound->isPlaying());
    QVERIFY(m_daemon->calls.isEmpty());
    // A stop for a ring we do not have changes nothing and is no error.
    QVERIFY(callStop(99, QStringLiteral("missed")));
    QCOMPARE(ended.count(), 1);
}

void TestRingClient::twoRingsTheLatestIsHeard()
{
    const QString other = m_dir.filePath(QStringLiteral("other.wav"));
    // A second tone at 660 Hz, so the two rings name different files.
    QVERIFY(WavFile::write(other, WavFile::sine(0.5, 660.0, 0.5, 48000), 48000));
    QVariantMap second = attributes(QStringLiteral("Second"));
    second.insert(QStringLiteral("sound"), other);

    QVERIFY(callRing(cookie, attributes(QStringLiteral("First"))));
    QVERIFY(callRing(8, second));
    QVERIFY(waitForWindow(cookie));
    QVERIFY(waitForWindow(8));
    // The ring that came last is the one heard. The list of rings keeps them in the order they
    // came.
    QTRY_COMPARE(m_ringSound->sourceFile(), other);
    QCOMPARE(m_client->ringing(), (QList<uint>{cookie, 8}));

    QSignalSpy ended(m_client.get(), &RingClient::ringEnded);
    QVERIFY(callStop(8, QStringLiteral("dismissed")));
    QTRY_COMPARE(ended.count(), 1);
    // The first one rings on, and is heard again.
    QTRY_COMPARE(m_ringSound->sourceFile(), m_sound);
    QVERIFY(m_ringSound->isPlaying());
    QVERIFY(m_client->window(cookie)->isVisible());
}

void TestRingClient::theOneStillRingingTakesTheKeyboard()
{
    // Two windows, the latest on top with the keyboard: once it is answered
    // from the keyboard, the keyboard goes on to the one still ringing.
    QVERIFY(callRing(cookie, attributes(QStringLiteral("First"))));
    QPointer<RingingWindow> first = waitForWindow(cookie);
    QVERIFY(first);
    QVERIFY(callRing(8, attributes(QStringLiteral("Second"))));
    QPointer<RingingWindow> second = waitForWindow(8);
    QVERIFY(second);
    second->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(second));
    auto *dismiss = second->findChild<QPushButton *>(QStringLiteral("dismiss"));
    // The focus starts on Snooze, so it is moved to Dismiss to answer the second ring from the
    // keyboard.
    dismiss->setFocus();
    QCOMPARE(QApplication::focusWidget(), dismiss);
    QSignalSpy ended(m_client.get(), &RingClient::ringEnded);
    QTest::keyClick(dismiss, Qt::Key_Space);
    QVERIFY(ended.wait(10000));
    QTRY_VERIFY(!second);

    // With the second window gone, the first becomes active with its Snooze focused, and Return
    // snoozes it. The daemon gets the dismiss of 8, then the snooze of 7.
    QTRY_COMPARE(QApplication::activeWindow(), first.data());
    QWidget *focus = QApplication::focusWidget();
    QCOMPARE(focus, first->findChild<QPushButton *>(QStringLiteral("snooze")));
    QTest::keyClick(focus, Qt::Key_Return);
    QVERIFY(ended.wait(10000));
    QCOMPARE(m_daemon->calls, (QStringList{QStringLiteral("dismiss 8"), QStringLiteral("snooze 7 10")}));
}

void TestRingClient::ringAgainReplacesTheWindow()
{
    // Snoozed by itself and ringing again: one window, with the new texts.
    QVERIFY(callRing(cookie, attributes(QStringLiteral("Old"))));
    RingingWindow *window = waitForWindow(cookie);
    QVERIFY(window);
    QVERIFY(callRing(cookie, attributes(QStringLiteral("New"))));
    // A second ring for the same cookie reuses the same window object, with the new title.
    QCOMPARE(m_client->window(cookie), window);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("ringTitle"))->text(), QStringLiteral("New"));
    QCOMPARE(m_client->ringing(), QList<uint>{cookie});
    // Counts the visible RingingWindows among the top-level widgets: there must be one and only
    // one.
    int shown = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        shown += qobject_cast<RingingWindow *>(widget) && widget->isVisible();
    QCOMPARE(shown, 1);
}

void TestRingClient::riseSecondsFromSettings_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("seconds");

    // No value gives the default. "0" means full volume at once, a negative number counts as 0,
    // and text that is not a number gives the default.
    QTest::addRow("unset") << QVariant() << int(RingClient::defaultRiseSeconds);
    QTest::addRow("set") << QVariant(QStringLiteral("5")) << 5;
    QTest::addRow("full at once") << QVariant(QStringLiteral("0")) << 0;
    QTest::addRow("negative") << QVariant(QStringLiteral("-3")) << 0;
    QTest::addRow("not a number") << QVariant(QStringLiteral("soon")) << int(RingClient::defaultRiseSeconds);
}

void TestRingClient::riseSecondsFromSettings()
{
    QFETCH(QVariant, value);
    QFETCH(int, seconds);
    {
        QSettings settings(QStringLiteral("Tarvik"), QStringLiteral("Clock"));
        if (value.isValid())
            settings.setValue(RingClient::riseSecondsKey, value);
        settings.sync();
        // Our own folder, never the person's.
        QVERIFY(settings.fileName().startsWith(m_dir.path()));
    }
    QCOMPARE(RingClient::riseSeconds(), seconds);
}

void TestRingClient::accessibleNamesAndRoles()
{
    QVERIFY(callRing(cookie, attributes(QStringLiteral("Wake up"))));
    RingingWindow *window = waitForWindow(cookie);
    QVERIFY(window);
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    QVERIFY(root);
    // The window's accessible name joins the shown time and the title. A screen reader can then
    // say the whole alarm in one go.
    QCOMPARE(root->text(QAccessible::Name), QStringLiteral("Alarm ringing: 7:30\u202fAM, Wake up"));
    // Read whole as it comes, as a message box is.
    QCOMPARE(root->role(), QAccessible::AlertMessage);

    struct Expected
    {
        const char *objectName;
        QAccessible::Role role;
        QString name;
    };
    const Expected expected[] = {
        {"ringTime", QAccessible::StaticText, QStringLiteral("7:30\u202fAM")},
        {"ringTitle", QAccessible::StaticText, QStringLiteral("Wake up")},
        {"snoozeLength", QAccessible::ComboBox, QStringLiteral("10 min")},
        {"snooze", QAccessible::Button, QStringLiteral("Snooze")},
        {"dismiss", QAccessible::Button, QStringLiteral("Dismiss")},
    };
    for (const Expected &control : expected) {
        QWidget *widget = window->findChild<QWidget *>(QString::fromLatin1(control.objectName));
        QVERIFY2(widget, control.objectName);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY2(accessible, control.objectName);
        QCOMPARE(accessible->role(), control.role);
        QCOMPARE(accessible->text(QAccessible::Name), control.name);
        // Reached from the window, as a screen reader walks it.
        QVERIFY2(root->indexOfChild(accessible) >= 0, control.objectName);
    }
    // The choice of lengths is read with its label.
    QAccessibleInterface *lengths =
        QAccessible::queryAccessibleInterface(window->findChild<QWidget *>(QStringLiteral("snoozeLength")));
    bool labelled = false;
    // True if any label related to the combo box is named "Snooze for".
    for (const auto &relation : lengths->relations(QAccessible::Label))
        labelled = labelled || relation.first->text(QAccessible::Name) == QStringLiteral("Snooze for");
    QVERIFY(labelled);
    auto *snooze = QAccessible::queryAccessibleInterface(window->findChild<QWidget *>(QStringLiteral("snooze")));
    QVERIFY(!snooze->text(QAccessible::Description).isEmpty());
    // A screen reader presses it through its action.
    QSignalSpy ended(m_client.get(), &RingClient::ringEnded);
    QVERIFY(snooze->actionInterface());
    // Presses Snooze through its accessibility action alone, with no mouse or key event. The
    // daemon must still get the ten-minute snooze.
    snooze->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(ended.wait(10000));
    QCOMPARE(m_daemon->calls, QStringList{QStringLiteral("snooze 7 10")});
}

void TestRingClient::snoozeChoices_data()
{
    QTest::addColumn<int>("own");
    QTest::addColumn<QList<int>>("choices");

    // The standard lengths are 5, 10, 15, 20 and 30. An own length from 1 to 255 that is not among
    // them is put in order: 7 goes between 5 and 10, 1 goes first, 45 and 255 go last. 0, negative
    // numbers and lengths over 255 leave the standard list unchanged.
    QTest::addRow("usual") << 10 << QList<int>{5, 10, 15, 20, 30};
    QTest::addRow("between") << 7 << QList<int>{5, 7, 10, 15, 20, 30};
    QTest::addRow("short") << 1 << QList<int>{1, 5, 10, 15, 20, 30};
    QTest::addRow("long") << 45 << QList<int>{5, 10, 15, 20, 30, 45};
    QTest::addRow("the longest a record holds") << 255 << QList<int>{5, 10, 15, 20, 30, 255};
    QTest::addRow("none") << 0 << QList<int>{5, 10, 15, 20, 30};
    QTest::addRow("negative") << -5 << QList<int>{5, 10, 15, 20, 30};
    QTest::addRow("beyond a record") << 300 << QList<int>{5, 10, 15, 20, 30};
}

void TestRingClient::snoozeChoices()
{
    QFETCH(int, own);
    QFETCH(QList<int>, choices);
    QCOMPARE(RingingWindow::snoozeChoices(own), choices);
}

void TestRingClient::translatedInEveryCatalogue_data()
{
    QTest::addColumn<QString>("locale");
    // The locales whose clock catalogs are checked.
    for (const char *name : {"en_US", "fi_FI", "de_DE", "sv_SE", "ja_JP", "ar_EG", "he_IL"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

void TestRingClient::translatedInEveryCatalogue()
{
    QFETCH(QString, locale);
    VLocale language(locale);
    language.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(language);
    // The guard puts the English default back on every way out, including a failed QVERIFY.
    const auto restore = qScopeGuard([this] { VLocale::setDefault(*m_locale); });
    const char *ids[] = {"qtn_cloc_ring_alarm", "qtn_cloc_ring_window", "qtn_cloc_ring_snooze",
                         "qtn_cloc_ring_dismiss", "qtn_cloc_ring_snooze_for", "qtn_cloc_ring_minutes",
                         "qtn_cloc_ring_snooze_description", "qtn_cloc_ring_dismiss_description",
                         "qtn_cloc_ring_not_saved", "qtn_cloc_ring_no_service"};
    for (const char *id : ids) {
        const QString text = qtTrId(id);
        // qtTrId gives back the id itself when a text is missing, so an id equal to its own text
        // means the catalog lacks it.
        QVERIFY2(!text.isEmpty() && text != QString::fromLatin1(id), id);
        // For other languages, the same id is looked up again under English, and the language's
        // default is set back before the next id.
        if (locale != QLatin1String("en_US")) {
            VLocale english(QStringLiteral("en_US"));
            english.installTrCatalog(QStringLiteral("clock"));
            VLocale::setDefault(english);
            const QString inEnglish = qtTrId(id);
            VLocale::setDefault(language);
            // "%1 min" is the same in some languages; everything else differs.
            if (qstrcmp(id, "qtn_cloc_ring_minutes") != 0)
                QVERIFY2(text != inEnglish, id);
        }
    }
}

// Arabic shows its own digits in the time and the editor's snooze field:
// the window's choices of length too, not "10".
void TestRingClient::snoozeLengthsInTheLocalesDigits()
{
    // Only QLocale's default is changed here, and it is set back at the end. The window is made
    // directly with setRing, without the bus or the client.
    const QLocale before;
    const QLocale arabic(QStringLiteral("ar_EG"));
    QLocale::setDefault(arabic);
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    RingingWindow window;
    window.setRing(1, QStringLiteral("Work"), QStringLiteral("7:30"), 10);
    auto *lengths = window.findChild<QComboBox *>(QStringLiteral("snoozeLength"));
    QVERIFY(lengths && lengths->count() > 1);
    for (int i = 0; i < lengths->count(); ++i) {
        const QString text = lengths->itemText(i);
        // itemData holds each length in minutes. Its text must contain that number as the Arabic
        // locale writes it, and no ASCII digit.
        QVERIFY2(text.contains(arabic.toString(lengths->itemData(i).toInt())), qPrintable(text));
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[0-9]"))), qPrintable(text));
    }
}

// The windows are widgets, so this test needs a full QApplication, unlike the other test's
// GUI-less main.
QTEST_MAIN(TestRingClient)
#include "tst_ringclient.moc"
