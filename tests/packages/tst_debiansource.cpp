// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The Debian packaging in the tree, without the packages built. The kalendd
// package's postinst, run with a setcap that only notes what it is asked,
// and what it grants applied to a copy of the daemon: the daemon must still
// run where that capability cannot be had. And what debian/control pulls in
// for a program to do its work.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

struct Run
{
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.code = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Each package's fields in debian/control, continuation lines joined.
QMap<QString, QMap<QString, QString>> controlFields(const QString &path)
{
    QMap<QString, QMap<QString, QString>> packages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return packages;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString &paragraph : text.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts)) {
        QMap<QString, QString> fields;
        QString field;
        for (const QString &line : paragraph.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            if ((line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) && !field.isEmpty()) {
                fields[field] += QLatin1Char(' ') + line.trimmed();
                continue;
            }
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon <= 0)
                continue;
            field = line.left(colon);
            fields.insert(field, line.mid(colon + 1).trimmed());
        }
        if (fields.contains(QStringLiteral("Package")))
            packages.insert(fields.value(QStringLiteral("Package")), fields);
    }
    return packages;
}

// The package names of a Depends field that must all be installed: its
// clauses without alternatives, without versions.
QStringList hardDependencies(const QString &field)
{
    QStringList names;
    for (const QString &clause : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (clause.contains(QLatin1Char('|')))
            continue;
        names << clause.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('('), 0, 0);
    }
    return names;
}

} // namespace

class TestDebianSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void grantsPermittedOnly();
    void grantedDaemonRunsWithoutTheCapability();
    void dependsOn_data();
    void dependsOn();

private:
    // The capability text the postinst gives setcap for /usr/bin/kalendd.
    QString m_granted;
    QTemporaryDir m_dir;
};

void TestDebianSource::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString noted = m_dir.filePath(QStringLiteral("setcap-arguments"));
    QFile stub(bin + QStringLiteral("/setcap"));
    QVERIFY(stub.open(QIODevice::WriteOnly));
    stub.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QFile::encodeName(noted) + "'\n");
    stub.close();
    QVERIFY(stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/sbin:/usr/bin:/sbin:/bin"));
    const Run postinst = run(QStringLiteral("/bin/sh"), {QStringLiteral(DEBIAN_DIR "/kalendd.postinst"), QStringLiteral("configure")}, environment);
    QVERIFY2(postinst.code == 0, qPrintable(postinst.err));
    QFile arguments(noted);
    QVERIFY2(arguments.open(QIODevice::ReadOnly), "the postinst did not call setcap");
    const QStringList words = QString::fromUtf8(arguments.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(words.size(), 2);
    QCOMPARE(words.at(1), QStringLiteral("/usr/bin/kalendd"));
    m_granted = words.at(0);
}

// Permitted, not effective at once: the daemon raises it itself.
void TestDebianSource::grantsPermittedOnly()
{
    QCOMPARE(m_granted, QStringLiteral("cap_wake_alarm+p"));
}

// Where the bounding set lacks the capability (a container, a unit with
// CapabilityBoundingSet=), the granted file still runs.
void TestDebianSource::grantedDaemonRunsWithoutTheCapability()
{
    const QString setcap = QStandardPaths::findExecutable(QStringLiteral("setcap"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    const QString capsh = QStandardPaths::findExecutable(QStringLiteral("capsh"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (setcap.isEmpty() || capsh.isEmpty())
        QSKIP("setcap and capsh (libcap2-bin) are needed to grant the capability and drop it from the bounding set");
    if (geteuid() != 0)
        QSKIP("only root may grant capabilities to a file and drop them from the bounding set");

    const QString copy = m_dir.filePath(QStringLiteral("kalendd"));
    QVERIFY(QFile::copy(QStringLiteral(KALENDD_PROGRAM), copy));
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const Run granted = run(setcap, {m_granted, copy}, environment);
    if (granted.code != 0)
        QSKIP(qPrintable(QStringLiteral("no capability can be granted to a file here (a file system without them, "
                                        "or no CAP_SETFCAP): %1").arg(granted.err.trimmed())));

    // capsh runs the shell after "--" with the bounding set less the one.
    const Run daemon = run(capsh, {QStringLiteral("--drop=cap_wake_alarm"), QStringLiteral("--"), QStringLiteral("-c"),
                                   QStringLiteral("exec \"$0\" --version"), copy},
                           environment);
    QVERIFY2(daemon.code == 0, qPrintable(QStringLiteral("exit %1: %2").arg(daemon.code).arg(daemon.err)));
    QVERIFY2(daemon.out.startsWith(QStringLiteral("kalendd ")), qPrintable(daemon.out));
}

void TestDebianSource::dependsOn_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("dependency");

    // The postinst's setcap.
    QTest::addRow("kalendd: setcap") << QStringLiteral("kalendd") << QStringLiteral("libcap2-bin");
    // A ring's pipeline (appsrc, audioconvert), the automatic sink with the
    // sound server's sink, and the sink of a sound card where no sound
    // server runs: without it such a machine rings into a stand-in that
    // plays nothing.
    QTest::addRow("clock-app: the pipeline") << QStringLiteral("clock-app") << QStringLiteral("gstreamer1.0-plugins-base");
    QTest::addRow("clock-app: the automatic sink") << QStringLiteral("clock-app") << QStringLiteral("gstreamer1.0-plugins-good");
    QTest::addRow("clock-app: a sound card") << QStringLiteral("clock-app") << QStringLiteral("gstreamer1.0-alsa");
}

void TestDebianSource::dependsOn()
{
    QFETCH(QString, package);
    QFETCH(QString, dependency);
    const auto packages = controlFields(QStringLiteral(DEBIAN_DIR "/control"));
    QVERIFY2(packages.contains(package), qPrintable(package));
    const QString depends = packages.value(package).value(QStringLiteral("Depends"));
    QVERIFY2(hardDependencies(depends).contains(dependency), qPrintable(depends));
}

QTEST_GUILESS_MAIN(TestDebianSource)
#include "tst_debiansource.moc"
