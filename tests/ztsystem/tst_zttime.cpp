// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <ctime>

#include "zttime.h"

using Velmora::ZtTime;
using Velmora::ZtTimeWhatChanged;

// A temporary file stands in for the system zone setting, and VELMORA_TIMEZONE_FILE points ZtTime
// at it. Each test builds its own ZtTime so its watch starts fresh.
class ZtTimeTest : public QObject
{
    Q_OBJECT

private slots:
    // The file is written before the variable is set, so it exists when the first ZtTime starts
    // watching.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_zoneFile = m_dir.filePath(QStringLiteral("timezone"));
        writeZone("Europe/Helsinki");
        qputenv("VELMORA_TIMEZONE_FILE", m_zoneFile.toLocal8Bit());
    }

    void zoneChangeIsReportedOnce()
    {
        ZtTime notifier;
        QSignalSpy spy(&notifier, &ZtTime::timeOrSettingsChanged);
        // Replaced the way tools do it: a new file renamed over the old one.
        const QString tmp = m_zoneFile + QStringLiteral(".new");
        // The new content goes to a separate file first; the old file is removed and this one
        // renamed into place.
        QFile file(tmp);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("America/New_York\n");
        file.close();
        QFile::remove(m_zoneFile);
        QVERIFY(QFile::rename(tmp, m_zoneFile));

        QVERIFY(spy.wait(5000));
        // The extra wait catches a second signal from the same replacement; the delete and the
        // rename must count as one change.
        QTest::qWait(300);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<ZtTimeWhatChanged>(), Velmora::ZtTimeZoneChanged);

        // Still watched after the replacement.
        writeZone("Asia/Tokyo");
        // Writing the renamed file in place must still emit, so the watch follows the new file,
        // not the deleted one.
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 2);
    }

    void untouchedZoneStaysQuiet()
    {
        ZtTime notifier;
        QSignalSpy spy(&notifier, &ZtTime::timeOrSettingsChanged);
        // Rewriting the same zone is no change.
        writeZone(currentZone());
        // The same zone text rewritten must stay silent for the whole wait.
        QTest::qWait(500);
        QCOMPARE(spy.count(), 0);
    }

    void clockSetIsReported()
    {
        ZtTime notifier;
        QSignalSpy spy(&notifier, &ZtTime::timeOrSettingsChanged);
        // Setting the clock to its own value moves it by nanoseconds but is
        // still a set for the kernel.
        struct timespec now;
        // Setting the clock to its current reading still counts as a set, as the comment above
        // says, without moving the time noticeably.
        clock_gettime(CLOCK_REALTIME, &now);
        if (clock_settime(CLOCK_REALTIME, &now) != 0) {
            // Without the permission to set the clock, the test is skipped; any other error fails
            // it.
            if (errno == EPERM)
                QSKIP("setting the clock needs root");
            QFAIL(strerror(errno));
        }
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<ZtTimeWhatChanged>(), Velmora::ZtTimeSystemTimeChanged);
    }

private:
    // Truncates and writes the zone followed by a newline, as the system file holds it.
    void writeZone(const QByteArray &zone)
    {
        QFile file(m_zoneFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(zone + '\n');
    }
    QByteArray currentZone()
    {
        QFile file(m_zoneFile);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        // Trimmed so the newline writeZone adds is not doubled when the value is written back. An
        // unreadable file gives an empty value.
        return file.readAll().trimmed();
    }

    QTemporaryDir m_dir;
    QString m_zoneFile;
};

QTEST_GUILESS_MAIN(ZtTimeTest)
#include "tst_zttime.moc"
