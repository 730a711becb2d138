// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Every installed program tells its version, and its manual page, made from
// its own --help and --version, says what --help says.

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <testbus.h>

class ProgramsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void version_data();
    void version();
    void manualPage_data();
    void manualPage();

private:
    void addProgramRows();
    QProcessEnvironment environment() const;
};

void ProgramsTest::initTestCase()
{
    // The programs named by the build: those the packages install.
    const QStringList programs = QStringLiteral(ALARMS_PROGRAMS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const char *name : {"kalendd", "statusmenu-host", "clock-alarm", "propwatcher-publish", "clock"})
        QVERIFY2(programs.contains(QLatin1String(name) + QStringLiteral(":1")), name);
}

void ProgramsTest::addProgramRows()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("section");
    for (const QString &entry : QStringLiteral(ALARMS_PROGRAMS).split(QLatin1Char(','), Qt::SkipEmptyParts))
        QTest::addRow("%s", qPrintable(entry.section(QLatin1Char(':'), 0, 0)))
            << entry.section(QLatin1Char(':'), 0, 0) << entry.section(QLatin1Char(':'), 1);
}

QProcessEnvironment ProgramsTest::environment() const
{
    // Without a display or a bus: the version needs neither.
    QProcessEnvironment env = TestBus::childEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

void ProgramsTest::version_data()
{
    addProgramRows();
}

void ProgramsTest::version()
{
    QFETCH(QString, program);
    const ProgramRun run = runProgram(program, {QStringLiteral("--version")}, environment());
    QCOMPARE(run.code, 0);
    QCOMPARE(run.out, program + QStringLiteral(" " EXPECTED_VERSION "\n"));
    QCOMPARE(run.err, QString());
}

void ProgramsTest::manualPage_data()
{
    addProgramRows();
}

void ProgramsTest::manualPage()
{
    QFETCH(QString, program);
    QFETCH(QString, section);
#ifndef WITH_MANPAGES
    QSKIP("configured with ALARMS_BUILD_MANPAGES=OFF");
#endif
    QFile file(QStringLiteral(MAN_DIR "/man%1/%2.%1").arg(section, program));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QString page = QString::fromUtf8(file.readAll());
    // Title line: name, section, and the version the program gave.
    const QRegularExpression title(QStringLiteral("^\\.TH %1 \"%2\" \"[^\"]*\" \"%3 %4\"")
                                       .arg(QRegularExpression::escape(program.toUpper()), section,
                                            QRegularExpression::escape(program), QStringLiteral(EXPECTED_VERSION)),
                                   QRegularExpression::MultilineOption);
    QVERIFY2(title.match(page).hasMatch(), qPrintable(page.left(400)));
    QVERIFY(page.contains(QStringLiteral(".SH NAME\n") + program + QStringLiteral(" \\- ")));

    // Every long option of --help is in the page, as roff writes it.
    const ProgramRun help = runProgram(program, {QStringLiteral("--help")}, environment());
    QCOMPARE(help.code, 0);
    const QRegularExpression option(QStringLiteral("(?:^|[\\s,\\[])--([a-z][a-z-]+)"));
    QStringList options;
    for (auto it = option.globalMatch(help.out); it.hasNext();)
        options << it.next().captured(1);
    options.removeDuplicates();
    QVERIFY2(options.contains(QStringLiteral("version")), qPrintable(help.out));
    QVERIFY2(options.contains(QStringLiteral("help")), qPrintable(help.out));
    for (const QString &name : qAsConst(options)) {
        // roff writes each hyphen as \-.
        const QString escaped = QString(QStringLiteral("--") + name).replace(QLatin1Char('-'), QStringLiteral("\\-"));
        QVERIFY2(page.contains(escaped), qPrintable(program + QStringLiteral(": --") + name));
    }
    // Nothing of the build folder or the builder's home in the page.
    QVERIFY(!page.contains(QStringLiteral(TEST_BIN_DIR)));
}

QTEST_GUILESS_MAIN(ProgramsTest)
#include "tst_programs.moc"
