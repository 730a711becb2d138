// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <alarmplugin.h>
#include <alarmwidget.h>
#include <testbus.h>
#include <testlocale.h>
#include <vimagewidget.h>
#include <vlocale.h>

namespace {

// The character expected between the time and the AM marker in the English time-form subtitles,
// kept apart so the literals stay readable and this exact code point is compared.
const QString nnbsp(QChar(0x202f));

} // namespace

// A friend of AlarmWidget: sets the three state fields that the refresh
// would set, and runs the render.
class AlarmWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void construction();
    void describedSlotsOnly();
    void render_data();
    void render();
    void localeChangeReRenders_data();
    void localeChangeReRenders();
    void destructionDeletesLocale();
    void everyLocale_data();
    void everyLocale();

private:
    // Writes the three fields that pick the subtitle form, so a case can choose a form without a
    // daemon. When enabled is false the no-alarm text is expected whatever the other two hold, as
    // the "timer flag left set" row shows.
    static void setState(AlarmWidget &widget, bool enabled, bool armed, const QDateTime &when)
    {
        widget.hasEnabledAlarm = enabled;
        widget.dayTimerArmed = armed;
        widget.displayDateTime = when;
    }
    // Calls the rendering slot directly, so the subtitle and icon follow the stored state at once
    // without waiting for any signal.
    static void renderNow(AlarmWidget &widget) { widget.onSettingsChanged(); }
    // The widget's own locale object, not the process default; setting its name changes only how
    // this widget renders.
    static VLocale *localeOf(AlarmWidget &widget) { return widget.locale; }

    // Private session bus, started in initTestCase; it has no alarm daemon, so every widget made
    // here begins with no alarms.
    TestBus m_bus;
    // Holds locale.conf for the whole run; init rewrites the file before each case.
    QTemporaryDir m_dir;
    QString m_localeFile;
    // One plugin shared as the owner argument of every widget the cases construct.
    AlarmPlugin m_plugin;
};

void AlarmWidgetTest::initTestCase()
{
    // The widget asks the session bus for alarms: a private one with no
    // daemon, so that it finds none.
    QVERIFY(m_bus.start());
    QVERIFY(m_dir.isValid());
    m_localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    // Set before any widget exists, so every VLocale made later in the run reads this file rather
    // than the system settings.
    qputenv("VELMORA_LOCALE_FILE", m_localeFile.toUtf8());
}

void AlarmWidgetTest::init()
{
    // Each case starts in English, so a case that switches to Finnish or another locale cannot
    // leak into the next.
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
}

void AlarmWidgetTest::construction()
{
    // With no daemon on the private bus, the fresh widget shows the mute icon and the no-alarm
    // subtitle.
    AlarmWidget widget(VBasicListItem::IconWithTitleAndSubtitle, &m_plugin, nullptr);
    QCOMPARE(widget.metaObject()->className(), "AlarmWidget");
    QCOMPARE(widget.itemStyle(), VBasicListItem::IconWithTitleAndSubtitle);
    QCOMPARE(widget.parentItem(), nullptr);
    QCOMPARE(widget.styleName(), QStringLiteral("CommonBasicListItemInverted"));
    QCOMPARE(widget.title(), QStringLiteral("Alarms"));
    QCOMPARE(widget.subtitle(), QStringLiteral("No alarms set"));
    QCOMPARE(widget.imageWidget()->image(), QStringLiteral("icon-m-status-menu-alarm-mute"));
    // Its locale is the process default now, with the clock catalogue.
    QCOMPARE(VLocale::defaultName(), QStringLiteral("en_US"));
    // Only the clock catalogue is attached; the qtTrId call below, with -1 meaning no plural form,
    // shows its message ids already resolve through the default translation.
    QCOMPARE(localeOf(widget)->trCatalogs(), QStringList{QStringLiteral("clock")});
    QCOMPARE(qtTrId("qtn_cloc_statusm_noalarms", -1), QStringLiteral("No alarms set"));
}

// The item's own methods in its meta-object: the six private slots, in
// their order, and nothing else (no signal, no slot added for a helper).
void AlarmWidgetTest::describedSlotsOnly()
{
    // Iterating from methodOffset leaves out everything inherited from VBasicListItem, so any
    // extra signal, slot or invokable declared in AlarmWidget lands in found and fails the list
    // compare.
    const QMetaObject &meta = AlarmWidget::staticMetaObject;
    QCOMPARE(meta.superClass(), &VBasicListItem::staticMetaObject);
    const QByteArrayList expected{"onSettingsChanged()", "onAlarmSettingsChanged()", "onTimeSettingsChanged()",
                                  "findAlarmText()", "buttonClicked()", "timerCB()"};
    QByteArrayList found;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        found << method.methodSignature();
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
        QCOMPARE(method.returnType(), int(QMetaType::Void));
    }
    QCOMPARE(found, expected);
}

void AlarmWidgetTest::render_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("icon");

    const QString on = QStringLiteral("icon-m-status-menu-alarm");
    const QString mute = QStringLiteral("icon-m-status-menu-alarm-mute");
    // Shown with armed false, so the time form applies: 7:30 AM in English, 7.30 in Finnish.
    const QDateTime morning(QDate(2026, 3, 4), QTime(7, 30));
    // Seen at 23:00 the evening before: the time form, so 00:30 and no date.
    const QDateTime afterMidnight(QDate(2026, 3, 5), QTime(0, 30));
    // Used with armed true to reach the date form, giving the medium date in English and
    // day.month.year in Finnish.
    const QDateTime later(QDate(2026, 3, 12), QTime(6, 15));

    QTest::addRow("en: no alarm") << "en_US" << false << false << QDateTime() << "No alarms set" << mute;
    // The enabled flag alone selects the no-alarm text; a set armed flag and a valid time do not
    // change it.
    QTest::addRow("en: no alarm, timer flag left set") << "en_US" << false << true << later << "No alarms set" << mute;
    QTest::addRow("en: time form") << QStringLiteral("en_US") << true << false << morning << QStringLiteral("Next alarm 7:30") + nnbsp + QStringLiteral("AM") << on;
    // In the English 12-hour form 00:30 becomes 12:30 AM, while the Finnish row writes the same
    // moment as 0.30.
    QTest::addRow("en: time form 00:30") << "en_US" << true << false << afterMidnight
                                         << QStringLiteral("Next alarm 12:30") + nnbsp + QStringLiteral("AM") << on;
    QTest::addRow("en: date form") << "en_US" << true << true << later << "Next alarm Mar 12, 2026" << on;
    QTest::addRow("fi: no alarm") << "fi_FI" << false << false << QDateTime() << "Ei herätyksiä" << mute;
    QTest::addRow("fi: time form") << "fi_FI" << true << false << morning << "Seuraava herätys 7.30" << on;
    QTest::addRow("fi: time form 00:30") << "fi_FI" << true << false << afterMidnight << "Seuraava herätys 0.30" << on;
    QTest::addRow("fi: date form") << "fi_FI" << true << true << later << "Seuraava herätys 12.3.2026" << on;
}

void AlarmWidgetTest::render()
{
    QFETCH(QString, locale);
    QFETCH(bool, enabled);
    QFETCH(bool, armed);
    QFETCH(QDateTime, when);
    QFETCH(QString, subtitle);
    QFETCH(QString, icon);

    // A new widget per row, so no state from an earlier render carries over.
    AlarmWidget widget(VBasicListItem::IconWithTitleAndSubtitle, &m_plugin, nullptr);
    const QString title = widget.title();
    // Renames only the widget's locale and leaves the file alone, so no change signal is involved
    // in this case.
    localeOf(widget)->setName(locale);
    setState(widget, enabled, armed, when);
    renderNow(widget);
    QCOMPARE(widget.subtitle(), subtitle);
    QCOMPARE(widget.imageWidget()->image(), icon);
    // The render never touches the title, nor the state it reads.
    QCOMPARE(widget.title(), title);
    // The state fields are compared after rendering to show the render reads them without writing
    // them back.
    QCOMPARE(widget.hasEnabledAlarm, enabled);
    QCOMPARE(widget.dayTimerArmed, armed);
    QCOMPARE(widget.displayDateTime, when);
}

void AlarmWidgetTest::localeChangeReRenders_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("finnish");

    QTest::addRow("date form") << true << true << "Next alarm Mar 12, 2026" << "Seuraava herätys 12.3.2026";
    QTest::addRow("time form") << true << false << QStringLiteral("Next alarm 6:15") + nnbsp + QStringLiteral("AM") << QStringLiteral("Seuraava herätys 6.15");
    QTest::addRow("no alarm") << false << false << "No alarms set" << "Ei herätyksiä";
}

void AlarmWidgetTest::localeChangeReRenders()
{
    QFETCH(bool, enabled);
    QFETCH(bool, armed);
    QFETCH(QString, english);
    QFETCH(QString, finnish);
    // One moment for all rows: 6:15 in the time form, the date in the date form.
    const QDateTime when(QDate(2026, 3, 12), QTime(6, 15));

    AlarmWidget widget(VBasicListItem::IconWithTitleAndSubtitle, &m_plugin, nullptr);
    // The English file written by init is what the widget picked up when it was constructed.
    QCOMPARE(localeOf(widget)->name(), QStringLiteral("en_US"));
    setState(widget, enabled, armed, when);
    renderNow(widget);
    QCOMPARE(widget.subtitle(), english);
    const QString icon = widget.imageWidget()->image();

    // The subtitle is compared right after this spy's wait returns, so the widget must already
    // have re-rendered from the same settingsChanged emission of its locale.
    QSignalSpy changed(localeOf(widget), &VLocale::settingsChanged);
    QVERIFY(writeLocaleSettings(m_localeFile, "fi_FI"));
    // Up to ten seconds for the rewritten file to be noticed and the signal to fire.
    QVERIFY(changed.wait(10000));
    QCOMPARE(widget.subtitle(), finnish);
    // The icon depends on the state only, so the language switch leaves it unchanged.
    QCOMPARE(widget.imageWidget()->image(), icon);
    // Set once at construction: the title stays in the language it had.
    QCOMPARE(widget.title(), QStringLiteral("Alarms"));
    // The form is not decided again by a locale change.
    QCOMPARE(widget.hasEnabledAlarm, enabled);
    QCOMPARE(widget.dayTimerArmed, armed);
    QCOMPARE(widget.displayDateTime, when);

    // Switching back to English with the same spy shows the re-render works in both directions,
    // not only on the first change.
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
    QVERIFY(changed.wait(10000));
    QCOMPARE(widget.subtitle(), english);
}

void AlarmWidgetTest::destructionDeletesLocale()
{
    // Heap allocated so that the locale pointer can be checked after an explicit delete.
    auto *widget = new AlarmWidget(VBasicListItem::IconWithTitleAndSubtitle, &m_plugin, nullptr);
    // QPointer clears itself when the VLocale is destroyed; the locale has no QObject parent, so
    // only the widget's destructor can make the last check pass.
    QPointer<VLocale> locale = localeOf(*widget);
    QVERIFY(locale);
    QVERIFY(!locale->parent());
    delete widget;
    QVERIFY(!locale);
}

void AlarmWidgetTest::everyLocale_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<bool>("armed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("next");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    // For each locale: the expected title, the subtitle template with %1 where the formatted date
    // or time goes, and the layout direction.
    const struct
    {
        const char *locale;
        QString title;
        QString next;
        Qt::LayoutDirection direction;
    } locales[] = {
        {"de_DE", QStringLiteral("Wecker"), QStringLiteral("Nächster Wecker %1"), Qt::LeftToRight},
        {"sv_SE", QStringLiteral("Alarm"), QStringLiteral("Nästa alarm %1"), Qt::LeftToRight},
        {"ja_JP", QStringLiteral("アラーム"), QStringLiteral("次のアラーム %1"), Qt::LeftToRight},
        {"ar_EG", QStringLiteral("المنبهات"), QStringLiteral("المنبه التالي %1"), Qt::RightToLeft},
        {"he_IL", QStringLiteral("התראות"), QStringLiteral("ההתראה הבאה %1"), Qt::RightToLeft},
        // No catalogue of their own: the language's, else English.
        {"fi_AX", QStringLiteral("Herätykset"), QStringLiteral("Seuraava herätys %1"), Qt::LeftToRight},
        {"zz_ZZ", QStringLiteral("Alarms"), QStringLiteral("Next alarm %1"), Qt::LeftToRight},
        {"pt_BR", QStringLiteral("Alarms"), QStringLiteral("Next alarm %1"), Qt::LeftToRight},
    };
    // Two rows per locale, time form then date form, giving sixteen rows from the eight entries.
    for (const auto &row : locales) {
        QTest::addRow("%s time form", row.locale) << QByteArray(row.locale) << false << row.title << row.next
                                                  << row.direction;
        QTest::addRow("%s date form", row.locale) << QByteArray(row.locale) << true << row.title << row.next
                                                  << row.direction;
    }
}

void AlarmWidgetTest::everyLocale()
{
    QFETCH(QByteArray, locale);
    QFETCH(bool, armed);
    QFETCH(QString, title);
    QFETCH(QString, next);
    QFETCH(Qt::LayoutDirection, direction);
    const QDateTime when(QDate(2026, 3, 12), QTime(6, 15));

    // The locale is set before the item starts, as on a handset set up so.
    QVERIFY(writeLocaleSettings(m_localeFile, locale));
    // Constructed after the file is written, so the title, which is set only at construction, is
    // already in that language.
    AlarmWidget widget(VBasicListItem::IconWithTitleAndSubtitle, &m_plugin, nullptr);
    QCOMPARE(localeOf(widget)->name(), QString::fromLatin1(locale));
    setState(widget, true, armed, when);
    renderNow(widget);

    // The date or time as ICU writes it for the locale, inside the text.
    const VLocale icu(QString::fromLatin1(locale));
    // armed picks the medium date with no time, unarmed the short time with no date, the same two
    // forms the render_data rows expect.
    const QString formatted = armed ? icu.formatDateTime(when, VLocale::DateMedium, VLocale::TimeNone)
                                    : icu.formatDateTime(when, VLocale::DateNone, VLocale::TimeShort);
    // An empty string here would make next.arg produce only the template's fixed text, so the
    // subtitle compare would not check the date or time at all.
    QVERIFY(!formatted.isEmpty());
    QCOMPARE(widget.title(), title);
    QCOMPARE(widget.subtitle(), next.arg(formatted));
    // A raw message id in the subtitle would mean the lookup fell through every catalogue instead
    // of reaching English.
    QVERIFY(!widget.subtitle().contains(QLatin1String("qtn_")));
    // The Arabic and Hebrew rows expect right to left, all the others left to right.
    QCOMPARE(widget.layoutDirection(), direction);
}

// QTEST_MAIN builds the full GUI application that graphics widgets need.
QTEST_MAIN(AlarmWidgetTest)
#include "tst_alarmwidget.moc"
