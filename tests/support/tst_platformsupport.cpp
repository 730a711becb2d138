// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The pieces several programs share: the line reader on a pipe, the bus
// name owned without a race, the end of a service with its bus, the follower
// of a replaced file.

#include <QDBusConnection>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <busend.h>
#include <busname.h>
#include <filefollower.h>
#include <linereader.h>
#include <testbus.h>

#include <sys/ioctl.h>
#include <unistd.h>

using namespace PlatformSupport;

namespace {

int unread(int fd)
{
    int bytes = -1;
    return ::ioctl(fd, FIONREAD, &bytes) == 0 ? bytes : -1;
}

} // namespace

class PlatformSupportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void lineReader_data();
    void lineReader();
    void stoppedReaderReadsNoMore();
    void busName();
    void goneBusEndsTheService();
    void followsAReplacedFile();

private:
    TestBus m_bus;
};

void PlatformSupportTest::initTestCase()
{
    QVERIFY(m_bus.start());
}

void PlatformSupportTest::lineReader_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QStringList>("lines");

    QTest::addRow("lines") << QList<QByteArray>{"tap\nprint\n"} << QStringList{QStringLiteral("tap"), QStringLiteral("print")};
    QTest::addRow("unterminated last line") << QList<QByteArray>{"tap\nquit"} << QStringList{QStringLiteral("tap"), QStringLiteral("quit")};
    QTest::addRow("blank last line left out") << QList<QByteArray>{"tap\n  "} << QStringList{QStringLiteral("tap")};
    QTest::addRow("blank lines kept, blanks trimmed")
        << QList<QByteArray>{"  a=1 \n\n"} << QStringList{QStringLiteral("a=1"), QStringLiteral("")};
    QTest::addRow("split across writes") << QList<QByteArray>{"scr", "eenshot /tmp/x", ".png\n"}
                                         << QStringList{QStringLiteral("screenshot /tmp/x.png")};
    QTest::addRow("UTF-8") << QList<QByteArray>{"title=Her\xc3\xa4tys\n"}
                           << QStringList{QStringLiteral("title=Her\u00e4tys")};
    // A character cut between two writes comes out whole.
    QTest::addRow("UTF-8 across writes") << QList<QByteArray>{"\xc3", "\xa4\n"} << QStringList{QStringLiteral("\u00e4")};
}

void PlatformSupportTest::lineReader()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QStringList, lines);

    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    LineReader reader(fds[0]);
    QStringList read;
    connect(&reader, &LineReader::lineRead, this, [&read](const QString &line) { read << line; });
    QSignalSpy finished(&reader, &LineReader::finished);

    for (const QByteArray &bytes : writes) {
        QCOMPARE(::write(fds[1], bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        // Each write is taken in before the next comes.
        QTRY_COMPARE_WITH_TIMEOUT(unread(fds[0]), 0, 10000);
    }
    ::close(fds[1]);
    QVERIFY(finished.wait(10000));
    QCOMPARE(read, lines);
    QCOMPARE(finished.count(), 1);
    ::close(fds[0]);
}

void PlatformSupportTest::stoppedReaderReadsNoMore()
{
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    LineReader reader(fds[0]);
    QStringList read;
    connect(&reader, &LineReader::lineRead, this, [&](const QString &line) {
        read << line;
        if (line == QLatin1String("quit"))
            reader.stop();
    });
    QSignalSpy finished(&reader, &LineReader::finished);
    const QByteArray bytes = "a\nquit\nb\n";
    QCOMPARE(::write(fds[1], bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    QTRY_COMPARE_WITH_TIMEOUT(read, (QStringList{QStringLiteral("a"), QStringLiteral("quit")}), 10000);
    ::close(fds[1]);
    // The end of input is no longer looked at either.
    QCoreApplication::processEvents();
    QCOMPARE(read, (QStringList{QStringLiteral("a"), QStringLiteral("quit")}));
    QCOMPARE(finished.count(), 0);
    ::close(fds[0]);
}

void PlatformSupportTest::busName()
{
    const QString name = QStringLiteral("com.velmora.SupportTest");
    QDBusConnection first = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("first"));
    QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
    QVERIFY(first.isConnected() && second.isConnected());

    QCOMPARE(ownBusName(first, name), BusNameResult::Owned);
    // Neither queued behind the owner nor taking the name over.
    QCOMPARE(ownBusName(second, name), BusNameResult::Taken);
    QVERIFY(first.unregisterService(name));
    QCOMPARE(ownBusName(second, name), BusNameResult::Owned);

    QString error;
    QCOMPARE(ownBusName(second, QStringLiteral("not a name"), &error), BusNameResult::Failed);
    QVERIFY(!error.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("first"));
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}

// The bus goes before the service is ready for it: a session that ends
// as its services start. Nothing waits for a bus that is not there, and the
// service ends as it would have had it been serving.
void PlatformSupportTest::goneBusEndsTheService()
{
    TestBus session;
    QVERIFY(session.start());
    QDBusConnection gone = QDBusConnection::connectToBus(session.address(), QStringLiteral("gone"));
    QVERIFY(gone.isConnected());
    QVERIFY(!startEndedWithBus(gone, QStringLiteral("tst_platformsupport")));
    session.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!gone.isConnected(), 10000);

    QString error;
    QCOMPARE(ownBusName(gone, QStringLiteral("com.velmora.SupportTest"), &error), BusNameResult::Failed);
    QVERIFY(!error.isEmpty());
    QVERIFY(startEndedWithBus(gone, QStringLiteral("tst_platformsupport")));

    // The bus's own end was handed out before anyone watched for it.
    quitWhenBusEnds(gone, QStringLiteral("tst_platformsupport"));
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("gone"));

    // A bus that never answered is no session that ended.
    QDBusConnection never = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                          QStringLiteral("never"));
    QVERIFY(!never.isConnected());
    QVERIFY(!startEndedWithBus(never, QStringLiteral("tst_platformsupport")));
    QDBusConnection::disconnectFromBus(QStringLiteral("never"));
}

void PlatformSupportTest::followsAReplacedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder does not exist yet: its nearest existing parent is watched.
    const QString file = dir.filePath(QStringLiteral("conf/settings.ini"));
    FileFollower follower({file});
    QSignalSpy changed(&follower, &FileFollower::changed);

    auto replace = [&](const QByteArray &content) {
        const QString next = dir.filePath(QStringLiteral("next.ini"));
        QFile out(next);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            return false;
        out.close();
        QFile::remove(file);
        return QFile::rename(next, file);
    };

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("conf")));
    QVERIFY(changed.wait(10000));
    for (const QByteArray &content : {QByteArray("one"), QByteArray("two"), QByteArray("three")}) {
        changed.clear();
        QVERIFY(replace(content));
        QVERIFY2(changed.wait(10000), content.constData());
    }
    // Written into in place, the replaced file is still followed.
    changed.clear();
    QFile inPlace(file);
    QVERIFY(inPlace.open(QIODevice::Append));
    QCOMPARE(inPlace.write("!"), 1);
    inPlace.close();
    QVERIFY(changed.wait(10000));
}

QTEST_GUILESS_MAIN(PlatformSupportTest)
#include "tst_platformsupport.moc"
