// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The tests' screen reader, tried on a window of plain Qt widgets whose
// accessibility tree Qt itself gives.

#include <QtTest>

#include "atspibus.h"
#include "childprocess.h"
#include "screenreader.h"
#include "testbus.h"
#include "xvfbdisplay.h"

// Runs the reader against the probe program, whose tree comes from Qt's own widgets, so a failure
// here lies in the reader and not in the menu.
class TestScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readsNamesRolesAndActions();
    void runsAnActionByName();
    void refusesWhatIsNotThere_data();
    void refusesWhatIsNotThere();
    void unknownProgramIsAnError();

private:
    TestBus m_bus;
    XvfbDisplay m_display;
    AtSpiBus m_atspi;
    // The probe runs for the whole test case; each function reads its live tree.
    ChildProcess m_probe;
};

void TestScreenReader::initTestCase()
{
    QVERIFY(m_bus.start());
    QVERIFY2(m_display.start(), qPrintable(m_display.error()));
    QVERIFY2(m_atspi.start(m_display.display()), qPrintable(m_atspi.error()));
    // The probe gets the test bus environment plus the display and accessibility settings.
    m_probe.process().setProcessEnvironment(
        AtSpiBus::programEnvironment(TestBus::childEnvironment(), m_display.display()));
    QVERIFY(m_probe.start(QStringLiteral(PROBE_PROGRAM), {}));
    // The probe prints "ready" from a zero-delay timer after show(), so its window is up before
    // any case runs.
    QCOMPARE(m_probe.nextLine(60000), QStringLiteral("ready"));
}

void TestScreenReader::cleanupTestCase()
{
    m_probe.stop();
    m_atspi.stop();
    m_display.stop();
}

void TestScreenReader::readsNamesRolesAndActions()
{
    ScreenReader reader;
    const QVector<AccessibleNode> nodes = reader.tree(m_probe.process().processId(), QStringLiteral("^Press me$"));
    QVERIFY2(!nodes.isEmpty(), qPrintable(reader.error()));

    // The first node is the application itself, and it has an empty path.
    QCOMPARE(nodes.first().role, QStringLiteral("application"));
    QVERIFY(nodes.first().path.isEmpty());

    // The application's one child is its window, a plain widget.
    const QVector<AccessibleNode> windows = ScreenReader::children(nodes, {});
    QCOMPARE(windows.size(), 1);
    const AccessibleNode *window = &windows.first();
    QCOMPARE(window->name, QStringLiteral("Probe window"));
    // A top-level QWidget is reported with the filler role, not as a frame.
    QCOMPARE(window->role, QStringLiteral("filler"));
    QVERIFY(window->hasState(QStringLiteral("showing")));

    const AccessibleNode *button = ScreenReader::find(nodes, QStringLiteral("push button"), QStringLiteral("^Press me$"));
    QVERIFY2(button, qPrintable(ScreenReader::dump(nodes)));
    QCOMPARE(button->description, QStringLiteral("Says that it was pressed"));
    QVERIFY2(button->actions.contains(QStringLiteral("Press")), qPrintable(button->toString()));
    QVERIFY(button->hasState(QStringLiteral("enabled")));
    // The path leads from the application down to the button.
    QVERIFY(button->depth() >= 2);
    // The first step of a path names the top-level child, so a shared first step places the button
    // inside the window.
    QCOMPARE(button->path.first(), window->path.first());

    const AccessibleNode *label = ScreenReader::find(nodes, QStringLiteral("label"), QStringLiteral("^Probe label$"));
    QVERIFY2(label, qPrintable(ScreenReader::dump(nodes)));
    QVERIFY(label->actions.isEmpty());

    // The window's own children hold the label and the button.
    const QVector<AccessibleNode> inWindow = ScreenReader::children(nodes, window->path);
    QStringList names;
    for (const AccessibleNode &child : inWindow)
        names.append(child.name);
    QVERIFY2(names.contains(QStringLiteral("Press me")) && names.contains(QStringLiteral("Probe label")),
             qPrintable(names.join(QLatin1Char('|'))));
}

void TestScreenReader::runsAnActionByName()
{
    ScreenReader reader;
    // Names are matched without regard to case, as screen readers offer them.
    QVERIFY2(reader.runAction(m_probe.process().processId(), QStringLiteral("push button"),
                              QStringLiteral("^Press me$"), QStringLiteral("press")),
             qPrintable(reader.error()));
    // The probe prints "pressed" only from the button's clicked signal, so this line shows that
    // the action reached the button.
    QCOMPARE(m_probe.nextLine(30000), QStringLiteral("pressed"));
}

void TestScreenReader::refusesWhatIsNotThere_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");

    // Each row leaves out one thing: the action, the name, or any action at all on a node that has
    // none.
    QTest::addRow("no such action") << QStringLiteral("push button") << QStringLiteral("^Press me$")
                                    << QStringLiteral("Toggle");
    QTest::addRow("no such name") << QStringLiteral("push button") << QStringLiteral("^Press you$")
                                  << QStringLiteral("Press");
    QTest::addRow("label has no action") << QStringLiteral("label") << QStringLiteral("^Probe label$")
                                         << QStringLiteral("Press");
}

void TestScreenReader::refusesWhatIsNotThere()
{
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(QString, action);

    ScreenReader reader;
    // The trailing 3 is also passed in unknownProgramIsAnError, the other case that expects
    // nothing to be found.
    QVERIFY(!reader.runAction(m_probe.process().processId(), role, name, action, 3));
    // All three rows fail with the same message, so a missing name and a missing action are not
    // told apart.
    QVERIFY2(reader.error().contains(QStringLiteral("no node with action")), qPrintable(reader.error()));
}

void TestScreenReader::unknownProgramIsAnError()
{
    // A process that is not on the accessibility bus: the test's own.
    ScreenReader reader;
    // The test's own process has no widgets and so is not on the accessibility bus; the empty
    // pattern asks for no particular text.
    const QVector<AccessibleNode> nodes = reader.tree(QCoreApplication::applicationPid(), QString(), 3);
    QVERIFY(nodes.isEmpty());
    QVERIFY2(reader.error().contains(QStringLiteral("no application with process id")), qPrintable(reader.error()));
}

// A GUI-less application: only the probe shows a window.
QTEST_GUILESS_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
