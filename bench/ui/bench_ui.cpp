// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_ui
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QtTest>

#include <vbasiclistitem.h>
#include <vimagewidget.h>
#include <vlocale.h>

// Benchmarks for locale formatting, translation lookup and list-item painting; each QBENCHMARK
// body is the only part timed, and setup and checks stay outside it.
class UiBench : public QObject
{
    Q_OBJECT

private slots:
    // Points the locale file into the temporary directory so runs do not depend on an existing
    // file. A translations directory already set in the environment is kept, and only otherwise
    // falls back to the build-time BENCH_TRANSLATIONS_DIR.
    void initTestCase()
    {
        // Without the directory, the locale file path below would be meaningless.
        QVERIFY(m_dir.isValid());
        qputenv("VELMORA_LOCALE_FILE", m_dir.filePath(QStringLiteral("locale.conf")).toUtf8());
        if (qEnvironmentVariableIsEmpty("VELMORA_TRANSLATIONS_DIR"))
            qputenv("VELMORA_TRANSLATIONS_DIR", BENCH_TRANSLATIONS_DIR);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QString>("locale");
        // Stored as int and cast back to VLocale::DateType and VLocale::TimeType in
        // formatDateTime.
        QTest::addColumn<int>("dateType");
        QTest::addColumn<int>("timeType");
        QTest::addRow("en_US date") << "en_US" << 2 << 0;
        QTest::addRow("en_US time") << "en_US" << 0 << 1;
        QTest::addRow("fi_FI date") << "fi_FI" << 2 << 0;
        QTest::addRow("fi_FI time") << "fi_FI" << 0 << 1;
    }

    void formatDateTime()
    {
        QFETCH(QString, locale);
        QFETCH(int, dateType);
        QFETCH(int, timeType);
        const VLocale vlocale(locale);
        // A fixed moment keeps every run formatting identical input.
        const QDateTime when(QDate(2026, 3, 5), QTime(7, 30));
        QString text;
        QBENCHMARK {
            text = vlocale.formatDateTime(when, VLocale::DateType(dateType), VLocale::TimeType(timeType));
        }
        // Checked once after timing, so the check adds no cost to the measurement.
        QVERIFY(!text.isEmpty());
    }

    void formatDateTimeICU()
    {
        const VLocale vlocale(QStringLiteral("fi_FI"));
        const QDateTime when(QDate(2026, 3, 5), QTime(7, 30));
        QString text;
        QBENCHMARK {
            text = vlocale.formatDateTimeICU(when, QStringLiteral("HH:mm"));
        }
        // "HH" pads the hour, so 7:30 must read "07:30".
        QCOMPARE(text, QStringLiteral("07:30"));
    }

    void catalogueLookup()
    {
        VLocale vlocale(QStringLiteral("fi_FI"));
        vlocale.installTrCatalog(QStringLiteral("clock"));
        // The catalogue is installed and the default set before the loop, so only the lookup and
        // arg() are timed.
        VLocale::setDefault(vlocale);
        QString text;
        QBENCHMARK {
            text = qtTrId("qtn_cloc_status_menu_next", -1).arg(QStringLiteral("7.30"));
        }
        QCOMPARE(text, QStringLiteral("Seuraava herätys 7.30"));
    }

    void paintItem()
    {
        VBasicListItem item(VBasicListItem::IconWithTitleAndSubtitle);
        item.setStyleName(QStringLiteral("CommonBasicListItemInverted"));
        item.setTitle(QStringLiteral("Alarms"));
        item.setSubtitle(QStringLiteral("Next alarm 7:30 AM"));
        item.imageWidget()->setImage(QStringLiteral("icon-m-status-menu-alarm"));
        item.resize(480, 96);
        item.imageWidget()->resize(64, 64);
        // Created once, so each iteration times painter setup plus painting over the previous
        // frame.
        QImage image(480, 96, QImage::Format_ARGB32_Premultiplied);
        QStyleOptionGraphicsItem option;
        QBENCHMARK {
            QPainter painter(&image);
            static_cast<QGraphicsWidget &>(item).paint(&painter, &option, nullptr);
            item.imageWidget()->paint(&painter, &option, nullptr);
        }
    }

private:
    // Lives as long as the test object, keeping the locale file path valid for every benchmark.
    QTemporaryDir m_dir;
};

QTEST_MAIN(UiBench)
#include "bench_ui.moc"
