// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The clock's window against kalendd on a private bus, both on the test's
// fixed clock (Wednesday 4 March 2026, 08:00 in Helsinki): the list in the
// store's order, changes from the keyboard alone, changes made elsewhere,
// a daemon that has gone, and what the alarms' rings did.

#include <algorithm>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimeEdit>
#include <QtTest>

#include "alarmeditor.h"
#include "alarmlist.h"
#include "alarmrow.h"
#include "alarmtext.h"
#include "alarmwindow.h"
#include "fakeclock.h"
#include "idlerelease.h"
#include "menuhost.h"
#include "minuteticker.h"
#include "testbus.h"
#include "testlocale.h"
#include "utility.h"
#include "vlocale.h"
#include "ztalarm.h"

namespace {

const QDate wednesday(2026, 3, 4);

Clock::ZtAlarmEvent makeAlarm(const QTime &time, const QString &title, const QList<int> &days, bool enabled)
{
    Clock::ZtAlarmEvent alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setAlarmTime(time);
    alarm.setTitle(title);
    alarm.setRecurrence(days);
    alarm.setEnabled(enabled);
    alarm.setSound(QStringLiteral("/usr/share/sounds/alarm.oga"));
    return alarm;
}

long addToStore(Clock::ZtAlarmEvent alarm)
{
    Clock::ZtAlarm store;
    return store.add(alarm);
}

// The clock's alarms as the store lists them now, title by title.
QStringList storedTitles(bool onlyEnabled = false)
{
    Clock::ZtAlarm store;
    QList<Clock::ZtAlarmEvent> alarms;
    if (store.queryAndSortAlarmCookies(alarms))
        return {QStringLiteral("<daemon did not answer>")};
    QStringList titles;
    for (const Clock::ZtAlarmEvent &alarm : alarms) {
        if (!onlyEnabled || alarm.isEnabled())
            titles << alarm.getTitle();
    }
    return titles;
}

Clock::ZtAlarmEvent storedAlarm(const QString &title)
{
    Clock::ZtAlarm store;
    QList<Clock::ZtAlarmEvent> alarms;
    store.queryAndSortAlarmCookies(alarms);
    for (const Clock::ZtAlarmEvent &alarm : alarms) {
        if (alarm.getTitle() == title)
            return alarm;
    }
    return Clock::ZtAlarmEvent();
}

QDBusMessage callRing(const QString &method, const QVariantList &arguments)
{
    QDBusInterface ring(QStringLiteral("org.dravo.kalend"), QStringLiteral("/org/dravo/kalend"),
                        QStringLiteral("org.dravo.kalend.Ring"));
    return ring.callWithArgumentList(QDBus::Block, method, arguments);
}

QVariantMap ringState(long cookie)
{
    const QDBusMessage reply = callRing(QStringLiteral("ring_state"), {QVariant::fromValue(uint(cookie))});
    return reply.type() == QDBusMessage::ReplyMessage ? qdbus_cast<QVariantMap>(reply.arguments().value(0))
                                                      : QVariantMap{{QStringLiteral("error"), reply.errorMessage()}};
}

// WCAG's contrast ratio of two colours, 1 to 21.
qreal contrast(const QColor &one, const QColor &other)
{
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](qreal value) {
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const qreal a = luminance(one);
    const qreal b = luminance(other);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

// Bidi marks and the kinds of space aside: the characters a person reads.
QString readCharacters(QString text)
{
    for (const QChar mark : {QChar(0x200e), QChar(0x200f), QChar(0x061c), QChar(0x2066), QChar(0x2067),
                             QChar(0x2068), QChar(0x2069)})
        text.remove(mark);
    for (QChar &c : text) {
        if (c.isSpace())
            c = QLatin1Char(' ');
    }
    return text;
}

// The window's language, as `clock` takes it at start, for one test.
class Language
{
public:
    Language(const QString &name, const VLocale &restore)
        : m_locale(name)
        , m_restore(restore)
    {
        m_locale.installTrCatalog(QStringLiteral("clock"));
        VLocale::setDefault(m_locale);
        QApplication::setLayoutDirection(m_locale.layoutDirection());
    }
    ~Language()
    {
        VLocale::setDefault(m_restore);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
    const VLocale &locale() const { return m_locale; }

private:
    VLocale m_locale;
    const VLocale &m_restore;
};

void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const char *name : {"en_US", "de_DE", "fi_FI", "sv_SE", "ja_JP", "ar_EG", "he_IL"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

// Lays out what changed since the last turn, as drawing would.
void settleLayouts()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

} // namespace

class AlarmWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void emptyListSaysSoAndOffersToAdd();
    void listFollowsTheStoreOrder();
    void longListDrawnFirstAndFilledAfter();
    void minuteTimerRunsOnlyWhileShown();
    void drawingCacheEmptiedOnceNoWindowShows();
    void addFromTheKeyboard();
    void editFromTheKeyboard();
    void switchFromTheKeyboard();
    void deleteFromTheKeyboard();
    void partsFramedWithoutStyleSheet();
    void longTitlesWrapInsideTheRow();
    void rowsAsTallAsTheirTextsAtEveryWidth();
    void alarmAddedElsewhereAppears();
    void hiddenWindowReadsNothingUntilShown();
    void absentDaemonIsSaidAndTypingKept();
    void ringStatesShownAndChangedFromTheKeyboard();
    void oneTimeAlarmOverWhileItsPageIsOpen();
    void deleteOfAnAlarmChangedElsewhere();
    void pageCatchesUpWithItsRing();
    void focusStaysWithItsAlarm();
    void bannerGoesWhenTheDaemonIsBack();
    void timeFieldReadsAsTheList_data();
    void timeFieldReadsAsTheList();
    void editorFitsTheDefaultWidth_data();
    void editorFitsTheDefaultWidth();
    void formFitsNarrowAndWideWindows_data();
    void formFitsNarrowAndWideWindows();
    void savedAlarmRowWhollyInView_data();
    void savedAlarmRowWhollyInView();
    void pageOpensAtItsTop_data();
    void pageOpensAtItsTop();
    void untouchedSnoozeLengthKept_data();
    void untouchedSnoozeLengthKept();
    void placeholderQuieterThanTypedText();
    void tabFollowsTheButtonsOrder_data();
    void tabFollowsTheButtonsOrder();
    void unplayableSoundIsSaid_data();
    void unplayableSoundIsSaid();
    void refusedSaveKeepsThePageLaidOut();
    void everyTabStopOfThePageIsNamed();

private:
    void removeAll();
    void showWindow();
    bool tabTo(QWidget *target);
    void waitForTriggers(int enabled);

    QTemporaryDir m_dir;
    TestBus m_bus;
    std::unique_ptr<TestKalendd> m_kalendd;
    std::unique_ptr<VLocale> m_locale;
    std::unique_ptr<ClockWindow::AlarmWindow> m_window;
};

void AlarmWindowTest::initTestCase()
{
    REQUIRE_FAKE_CLOCK();
    QVERIFY(FakeClock::set(QDateTime(wednesday, QTime(8, 0))));
    QVERIFY(m_dir.isValid());
    const QString localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    QVERIFY(writeLocaleSettings(localeFile, "en_US"));
    qputenv("VELMORA_LOCALE_FILE", localeFile.toUtf8());
    QVERIFY(m_bus.start());
    m_kalendd.reset(new TestKalendd);
    QVERIFY(m_kalendd->start(true));
    m_locale.reset(new VLocale);
    m_locale->installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(*m_locale);
    Clock::Utility::getInstance()->subscribeToContextFramework();
}

void AlarmWindowTest::init()
{
    removeAll();
    waitForTriggers(0);
}

void AlarmWindowTest::cleanup()
{
    m_window.reset();
}

void AlarmWindowTest::removeAll()
{
    Clock::ZtAlarm store;
    bool failed = true;
    const QList<long> cookies = store.query(failed);
    for (long cookie : cookies)
        QVERIFY(store.remove(cookie));
    QVERIFY(!failed);
}

void AlarmWindowTest::waitForTriggers(int enabled)
{
    // The daemon publishes after each change; until the map holds every
    // enabled alarm, a read would find some of them off.
    QTRY_COMPARE(Clock::Utility::alarmTriggerMap().size(), enabled);
}

void AlarmWindowTest::showWindow()
{
    m_window.reset(new ClockWindow::AlarmWindow);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Moves the focus with Tab alone, as a person without a pointer would.
bool AlarmWindowTest::tabTo(QWidget *target)
{
    for (int i = 0; i < 60; ++i) {
        if (QApplication::focusWidget() == target)
            return true;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(), Qt::Key_Tab);
    }
    return QApplication::focusWidget() == target;
}

void AlarmWindowTest::emptyListSaysSoAndOffersToAdd()
{
    showWindow();
    auto *empty = m_window->findChild<QWidget *>(QStringLiteral("emptyState"));
    QVERIFY(empty);
    QTRY_VERIFY(empty->isVisible());
    QCOMPARE(empty->findChild<QLabel *>(QStringLiteral("emptyText"))->text(), QStringLiteral("No alarms yet."));
    auto *add = empty->findChild<QPushButton *>(QStringLiteral("emptyAddAlarm"));
    QCOMPARE(add->text(), QStringLiteral("Add an alarm"));
    add->click();
    QVERIFY(m_window->isEditing());
    QVERIFY(m_window->editor()->isNew());
}

void AlarmWindowTest::listFollowsTheStoreOrder()
{
    Clock::ZtAlarm store;
    Clock::ZtAlarmEvent late = makeAlarm(QTime(21, 0), QStringLiteral("Late"), {}, true);
    Clock::ZtAlarmEvent work = makeAlarm(QTime(7, 30), QStringLiteral("Work"), {1, 2, 3, 4, 5}, true);
    Clock::ZtAlarmEvent off = makeAlarm(QTime(6, 0), QStringLiteral("Off"), {}, false);
    QVERIFY(store.add(late) != -1);
    QVERIFY(store.add(work) != -1);
    QVERIFY(store.add(off) != -1);
    waitForTriggers(2);
    showWindow();
    // Enabled first by next trigger: Late today 21:00, Work tomorrow
    // (Thursday) 7:30; then the one that is off.
    QTRY_COMPARE(m_window->rows().size(), 3);
    QStringList titles;
    for (ClockWindow::AlarmRow *row : m_window->rows())
        titles << row->alarm().getTitle();
    QCOMPARE(titles, storedTitles());
    QCOMPARE(titles, (QStringList{QStringLiteral("Late"), QStringLiteral("Work"), QStringLiteral("Off")}));

    ClockWindow::AlarmRow *first = m_window->rows().at(0);
    QCOMPARE(first->timeText(), clockTime("9:00", "PM"));
    QCOMPARE(first->daysText(), QStringLiteral("Once"));
    QCOMPARE(first->leftText(), QStringLiteral("Alarm in 13:00"));
    ClockWindow::AlarmRow *second = m_window->rows().at(1);
    QCOMPARE(second->daysText(),
             QStringLiteral("Mon, Tue, Wed, Thu, Fri"));
    QCOMPARE(second->leftText(), QStringLiteral("Alarm in 23:30"));
    QVERIFY(second->toggle()->isChecked());
    ClockWindow::AlarmRow *third = m_window->rows().at(2);
    QVERIFY(!third->toggle()->isChecked());
    QVERIFY(third->leftText().isEmpty());
    QCOMPARE(third->accessibleName(), clockTime("6:00", "AM") + QStringLiteral(", Off, Once, Off"));
}

// Qt's pixmap cache wakes its owner every 30 s while it holds anything: a
// clock with no window shown empties it, and keeps it while one shows.
void AlarmWindowTest::drawingCacheEmptiedOnceNoWindowShows()
{
    ClockWindow::IdleRelease release;
    qApp->installEventFilter(&release);
    QSignalSpy released(&release, &ClockWindow::IdleRelease::released);
    const QString key = QStringLiteral("tst-idle-release");
    QPixmap cached(8, 8);
    cached.fill(Qt::red);

    showWindow();
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QVERIFY(QPixmapCache::insert(key, cached));

    m_window->hide();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QPixmap found;
    QVERIFY2(QPixmapCache::find(key, &found), "emptied while a window still shows");
    QCOMPARE(released.count(), 0);

    other.hide();
    QTRY_COMPARE(released.count(), 1);
    QVERIFY(!QPixmapCache::find(key, &found));

    // Hidden and shown again in one turn, as one ring follows another: kept.
    m_window->show();
    QVERIFY(QPixmapCache::insert(key, cached));
    m_window->hide();
    m_window->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(QPixmapCache::find(key, &found));
    QCOMPARE(released.count(), 1);
    qApp->removeEventFilter(&release);
}

// A long list shows its first screenful at once and fills the rest in the
// turns after; what a person reaches before that is already current.
void AlarmWindowTest::longListDrawnFirstAndFilledAfter()
{
    const int count = 30;
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("Alarm %1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(addToStore(makeAlarm(QTime(9, 0).addSecs(60 * i), title, {}, true)) != -1);
    }
    waitForTriggers(count);

    m_window.reset(new ClockWindow::AlarmWindow);
    const int atOnce = m_window->rows().size();
    QVERIFY2(atOnce > 0 && atOnce < count, qPrintable(QString::number(atOnce)));
    QTRY_COMPARE(m_window->rows().size(), count);
    QStringList titles;
    for (ClockWindow::AlarmRow *row : m_window->rows())
        titles << row->alarm().getTitle();
    QCOMPARE(titles, storedTitles());

    // Tab reaches the last row through every row and switch.
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), count);
    QVERIFY(tabTo(m_window->rows().last()->toggle()));

    // A row not yet refilled since the last read opens the alarm it shows
    // now. (The row that holds the focus is refilled at once: it is on the
    // first one.)
    QVERIFY(tabTo(m_window->rows().first()));
    ClockWindow::AlarmRow *late = m_window->rows().at(count - 2);
    Clock::ZtAlarmEvent renamed = late->alarm();
    renamed.setTitle(QStringLiteral("Renamed"));
    Clock::ZtAlarm store;
    QVERIFY(store.update(renamed, late->alarm().getCookie()) != -1);
    waitForTriggers(count);
    m_window->reload();
    QCOMPARE(late->alarm().getTitle(), QStringLiteral("Alarm 28"));
    late->click();
    QCOMPARE(m_window->editor()->findChild<QLineEdit *>(QStringLiteral("titleField"))->text(),
             QStringLiteral("Renamed"));
}

void AlarmWindowTest::minuteTimerRunsOnlyWhileShown()
{
    m_window.reset(new ClockWindow::AlarmWindow);
    QCOMPARE(m_window->ticker()->pendingInterval(), -1);
    m_window->show();
    // The fixed clock stands at 08:00:00: the next boundary is a minute away.
    QCOMPARE(m_window->ticker()->pendingInterval(), 60000);
    m_window->hide();
    QCOMPARE(m_window->ticker()->pendingInterval(), -1);
}

void AlarmWindowTest::addFromTheKeyboard()
{
    showWindow();
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(m_window->isEditing());
    ClockWindow::AlarmEditor *editor = m_window->editor();
    auto *time = editor->findChild<QTimeEdit *>(QStringLiteral("timeField"));
    QCOMPARE(QApplication::focusWidget(), time);
    // 7:00 as given; the hour one up.
    QTest::keyClick(time, Qt::Key_Up);
    QCOMPARE(time->time(), QTime(8, 0));
    auto *saturday = editor->findChild<QCheckBox *>(QStringLiteral("day6"));
    QVERIFY(tabTo(saturday));
    QTest::keyClick(saturday, Qt::Key_Space);
    auto *title = editor->findChild<QLineEdit *>(QStringLiteral("titleField"));
    QVERIFY(tabTo(title));
    QTest::keyClicks(title, QStringLiteral("Market"));
    auto *snooze = editor->findChild<QSpinBox *>(QStringLiteral("snoozeField"));
    QVERIFY(tabTo(snooze));
    QTest::keyClick(snooze, Qt::Key_Up);
    QVERIFY(tabTo(editor->findChild<QPushButton *>(QStringLiteral("save"))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    QVERIFY(!m_window->isEditing());
    const Clock::ZtAlarmEvent stored = storedAlarm(QStringLiteral("Market"));
    QVERIFY(stored.getCookie() != -1);
    QCOMPARE(stored.getAlarmTime(), QTime(8, 0));
    QCOMPARE(stored.getRecurrence(), QList<int>{6});
    QCOMPARE(int(stored.getSnooze()), 11);
    QCOMPARE(stored.getSound(), Clock::Utility::fetchDefaultTone());
    QTRY_COMPARE(m_window->rows().size(), 1);
    QCOMPARE(m_window->rows().at(0)->alarm().getTitle(), QStringLiteral("Market"));
}

void AlarmWindowTest::editFromTheKeyboard()
{
    Clock::ZtAlarm store;
    Clock::ZtAlarmEvent work = makeAlarm(QTime(7, 30), QStringLiteral("Work"), {1, 2, 3, 4, 5}, true);
    QVERIFY(store.add(work) != -1);
    waitForTriggers(1);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 1);
    QVERIFY(tabTo(m_window->rows().at(0)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(m_window->isEditing());
    ClockWindow::AlarmEditor *editor = m_window->editor();
    QVERIFY(!editor->isNew());
    auto *title = editor->findChild<QLineEdit *>(QStringLiteral("titleField"));
    QCOMPARE(title->text(), QStringLiteral("Work"));
    QVERIFY(tabTo(title));
    QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(title, QStringLiteral("Gym"));
    auto *friday = editor->findChild<QCheckBox *>(QStringLiteral("day5"));
    QVERIFY(tabTo(friday));
    QTest::keyClick(friday, Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);

    QVERIFY(!m_window->isEditing());
    QCOMPARE(storedTitles(), QStringList{QStringLiteral("Gym")});
    const Clock::ZtAlarmEvent stored = storedAlarm(QStringLiteral("Gym"));
    QCOMPARE(stored.getRecurrence(), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(stored.getAlarmTime(), QTime(7, 30));
    QCOMPARE(stored.getSound(), QStringLiteral("/usr/share/sounds/alarm.oga"));
    // Back on the list, on the row that was changed.
    QTRY_COMPARE(QApplication::focusWidget(), m_window->rows().at(0));
}

void AlarmWindowTest::switchFromTheKeyboard()
{
    Clock::ZtAlarm store;
    QVERIFY(addToStore(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {}, true)) != -1);
    QVERIFY(addToStore(makeAlarm(QTime(9, 0), QStringLiteral("Later"), {}, true)) != -1);
    waitForTriggers(2);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 2);
    QCOMPARE(storedTitles(true), (QStringList{QStringLiteral("Later"), QStringLiteral("Work")}));
    // Work rings tomorrow, Later today: Later is the first row.
    QVERIFY(tabTo(m_window->rows().at(1)->toggle()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(storedTitles(true), QStringList{QStringLiteral("Later")});
    QTRY_VERIFY(!m_window->rows().at(1)->toggle()->isChecked());
    QCOMPARE(m_window->rows().at(1)->alarm().getTitle(), QStringLiteral("Work"));
    QCOMPARE(m_window->listProblem(), QString());

    // A switched-off alarm reads grey, and dark again when switched on.
    const auto textColours = [](ClockWindow::AlarmRow *row) {
        QStringList colours;
        for (const QColor &colour : row->textColours())
            colours << colour.name();
        return colours;
    };
    const QString grey = QStringLiteral("#57606a");
    QCOMPARE(textColours(m_window->rows().at(1)), (QStringList{grey, grey, grey}));
    QCOMPARE(textColours(m_window->rows().at(0)),
             (QStringList{QStringLiteral("#1f2328"), QStringLiteral("#1f2328"), QStringLiteral("#424a53")}));
    QVERIFY(tabTo(m_window->rows().at(1)->toggle()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(storedTitles(true).size(), 2);
    QTRY_COMPARE(textColours(m_window->rows().at(1)),
                 (QStringList{QStringLiteral("#1f2328"), QStringLiteral("#1f2328"), QStringLiteral("#424a53")}));
}

void AlarmWindowTest::deleteFromTheKeyboard()
{
    Clock::ZtAlarm store;
    QVERIFY(addToStore(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {}, true)) != -1);
    QVERIFY(addToStore(makeAlarm(QTime(9, 0), QStringLiteral("Later"), {}, false)) != -1);
    waitForTriggers(1);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 2);
    QVERIFY(tabTo(m_window->rows().at(0)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(m_window->isEditing());
    QVERIFY(tabTo(m_window->editor()->findChild<QPushButton *>(QStringLiteral("delete"))));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!m_window->isEditing());
    QCOMPARE(storedTitles(), QStringList{QStringLiteral("Later")});
    QTRY_COMPARE(m_window->rows().size(), 1);
    QCOMPARE(m_window->rows().at(0)->alarm().getTitle(), QStringLiteral("Later"));
    // Gone, not hidden: a screen reader lists hidden widgets too.
    QTRY_COMPARE(m_window->findChildren<ClockWindow::AlarmRow *>().size(), 1);
}

void AlarmWindowTest::partsFramedWithoutStyleSheet()
{
    showWindow();
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(m_window->isEditing());
    // A sheet would keep its rules, a font and a palette for each widget.
    for (const QWidget *widget : m_window->findChildren<QWidget *>()) {
        QVERIFY2(widget->styleSheet().isEmpty() && !widget->style()->inherits("QStyleSheetStyle"),
                 qPrintable(widget->objectName()));
    }
    // The keyboard's place shows as a 3-px frame, dark on the blue button.
    const QColor blue(0x0b, 0x57, 0xd0);
    const struct
    {
        const char *name;
        QColor frame;
    } parts[] = {
        {"timeField", blue}, {"day1", blue}, {"titleField", blue},
        {"snoozeField", blue}, {"cancel", blue}, {"save", QColor(0x1f, 0x23, 0x28)},
    };
    for (const auto &part : parts) {
        auto *widget = m_window->editor()->findChild<QWidget *>(QLatin1String(part.name));
        QVERIFY2(widget && tabTo(widget), part.name);
        QVERIFY2(widget->height() >= 44, part.name);
        const QImage picture = widget->grab().toImage();
        for (int x : {0, 2})
            QCOMPARE(picture.pixelColor(x, picture.height() / 2), part.frame);
    }
}

void AlarmWindowTest::longTitlesWrapInsideTheRow()
{
    const VLocale locale(QStringLiteral("en_US"));
    const ClockWindow::AlarmText text(locale);
    ClockWindow::AlarmRow row(text);
    Clock::ZtAlarmEvent alarm;
    alarm.setAlarmTime(QTime(7, 30));
    alarm.setTitle(QStringLiteral("Work"));
    row.setAlarm(alarm);
    constexpr int width = 448;
    const int oneLine = row.heightForWidth(width);
    // A title of words, and one word wider than the row: both wrap and the
    // row grows for them, as a label's text would.
    for (const QString &title : {QStringLiteral("A long title with many words that has to wrap onto a second line"),
                                 QString(80, QLatin1Char('x'))}) {
        alarm.setTitle(title);
        row.setAlarm(alarm);
        QVERIFY2(row.heightForWidth(width) > oneLine, qPrintable(title));
        QVERIFY(row.heightForWidth(width / 2) > row.heightForWidth(width));
    }
    // The switch stays inside the row, whatever its height.
    row.resize(width, row.heightForWidth(width));
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QVERIFY(row.rect().contains(row.toggle()->geometry()));
    QCOMPARE(row.titleText(), QString(80, QLatin1Char('x')));
}

// Each row as tall as its texts at the width the list gives it, and the rows
// only the list's spacing apart, as the window is made narrower and wider:
// at 360 px the rows were as tall as at 400 px, cut their last lines and
// stood in gaps of their own.
void AlarmWindowTest::rowsAsTallAsTheirTextsAtEveryWidth()
{
    const long work = addToStore(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {1, 2, 3, 4, 5}, true));
    QVERIFY(work != -1);
    QVERIFY(addToStore(makeAlarm(QTime(9, 0),
                                 QStringLiteral("A long title with many words that wraps over several lines"),
                                 {0, 6}, true)) != -1);
    QVERIFY(addToStore(makeAlarm(QTime(6, 0), QStringLiteral("Tennis"), {5}, true)) != -1);
    const QDBusMessage snoozed = callRing(QStringLiteral("snooze"), {QVariant::fromValue(uint(work)), 10u});
    QVERIFY2(snoozed.type() == QDBusMessage::ReplyMessage, qPrintable(snoozed.errorMessage()));
    waitForTriggers(3);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 3);
    // A row with a title, days, its state and the time left.
    QTRY_VERIFY(m_window->rows().at(0)->leftText().contains(QLatin1Char('\n')));
    const int spacing = m_window->findChild<QWidget *>(QStringLiteral("rowsBox"))->layout()->spacing();
    for (int width : {360, 480, 360}) {
        m_window->resize(width, 640);
        settleLayouts();
        const QList<ClockWindow::AlarmRow *> rows = m_window->rows();
        for (int i = 0; i < rows.size(); ++i) {
            const ClockWindow::AlarmRow *row = rows.at(i);
            const QString where = QStringLiteral("%1 px, row %2").arg(width).arg(i);
            QVERIFY2(row->width() > 0 && row->width() < width, qPrintable(where));
            QVERIFY2(row->height() == row->heightForWidth(row->width()),
                     qPrintable(QStringLiteral("%1: %2 tall, needs %3")
                                    .arg(where).arg(row->height()).arg(row->heightForWidth(row->width()))));
            if (i > 0) {
                const int gap = row->y() - rows.at(i - 1)->geometry().bottom() - 1;
                QVERIFY2(gap == spacing, qPrintable(QStringLiteral("%1: %2 px above").arg(where).arg(gap)));
            }
        }
    }
}

void AlarmWindowTest::alarmAddedElsewhereAppears()
{
    showWindow();
    QTRY_VERIFY(m_window->findChild<QWidget *>(QStringLiteral("emptyState"))->isVisible());
    const ProgramRun run = runProgram(QStringLiteral("clock-alarm"),
                                      {QStringLiteral("add"), QStringLiteral("6:45"), QStringLiteral("--title"),
                                       QStringLiteral("Elsewhere")},
                                      TestBus::childEnvironment(true));
    QCOMPARE(run.code, 0);
    QTRY_COMPARE(m_window->rows().size(), 1);
    QCOMPARE(m_window->rows().at(0)->alarm().getTitle(), QStringLiteral("Elsewhere"));
    QVERIFY(m_window->rows().at(0)->isVisible());
    QVERIFY(!m_window->findChild<QWidget *>(QStringLiteral("emptyState"))->isVisible());
}

void AlarmWindowTest::hiddenWindowReadsNothingUntilShown()
{
    showWindow();
    m_window->hide();
    QSignalSpy reads(m_window->list(), &ClockWindow::AlarmList::changed);
    Clock::ZtAlarm store;
    QVERIFY(addToStore(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {}, true)) != -1);
    waitForTriggers(1);
    QCOMPARE(reads.count(), 0);
    m_window->show();
    QCOMPARE(reads.count(), 1);
    QCOMPARE(m_window->rows().size(), 1);
}

void AlarmWindowTest::absentDaemonIsSaidAndTypingKept()
{
    showWindow();
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    ClockWindow::AlarmEditor *editor = m_window->editor();
    auto *title = editor->findChild<QLineEdit *>(QStringLiteral("titleField"));
    QVERIFY(tabTo(title));
    QTest::keyClicks(title, QStringLiteral("Not lost"));
    m_kalendd->stop();
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.dravo.kalend")));
    QTest::keyClick(title, Qt::Key_Return);

    QVERIFY(m_window->isEditing());
    QTRY_COMPARE(editor->problem(),
                 QStringLiteral("The alarm was not saved. The alarm service is not running. Try again in a moment."));
    QCOMPARE(title->text(), QStringLiteral("Not lost"));
    QVERIFY(editor->findChild<QLabel *>(QStringLiteral("problem"))->isVisible());

    // The daemon back, the same page saves what was typed.
    m_kalendd.reset(new TestKalendd);
    QVERIFY(m_kalendd->start(true));
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(!m_window->isEditing());
    QCOMPARE(storedTitles(), QStringList{QStringLiteral("Not lost")});
}

void AlarmWindowTest::ringStatesShownAndChangedFromTheKeyboard()
{
    // Work repeats on weekdays (next: Thursday 7:30); Nap rings once today
    // at 9:00 and is snoozed ahead of time by ten minutes.
    const long work = addToStore(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {1, 2, 3, 4, 5}, true));
    const long nap = addToStore(makeAlarm(QTime(9, 0), QStringLiteral("Nap"), {}, true));
    QVERIFY(work != -1 && nap != -1);
    const QDBusMessage snoozed = callRing(QStringLiteral("snooze"), {QVariant::fromValue(uint(nap)), 10u});
    QVERIFY2(snoozed.type() == QDBusMessage::ReplyMessage, qPrintable(snoozed.errorMessage()));
    waitForTriggers(2);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 2);
    ClockWindow::AlarmRow *napRow = m_window->rows().at(0);
    QCOMPARE(napRow->alarm().getTitle(), QStringLiteral("Nap"));
    const QString snoozedText = QStringLiteral("snoozed until ") + clockTime("9:10", "AM");
    QTRY_VERIFY2(napRow->leftText().startsWith(snoozedText),
                 qPrintable(napRow->leftText()));
    QVERIFY(napRow->accessibleName().endsWith(snoozedText));
    // The time left counts to the snoozed instant, once the daemon has
    // published it (the state can come first).
    QTRY_COMPARE(napRow->leftText(),
                 snoozedText + QStringLiteral("\nAlarm in 01:10"));

    // Skip Work's next ring from the keyboard; what was typed stays.
    QVERIFY(tabTo(m_window->rows().at(1)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ClockWindow::AlarmEditor *editor = m_window->editor();
    QCOMPARE(editor->cookie(), work);
    QVERIFY(editor->findChild<QPushButton *>(QStringLiteral("cancelSnooze"))->isHidden());
    auto *title = editor->findChild<QLineEdit *>(QStringLiteral("titleField"));
    QVERIFY(tabTo(title));
    QTest::keyClick(title, Qt::Key_End);
    QTest::keyClicks(title, QStringLiteral(" typed"));
    auto *skip = editor->findChild<QPushButton *>(QStringLiteral("skipNext"));
    QCOMPARE(skip->text(), QStringLiteral("Skip next ring"));
    QVERIFY(tabTo(skip));
    QTest::keyClick(skip, Qt::Key_Space);
    QCOMPARE(editor->problem(), QString());
    QVERIFY(ringState(work).value(QStringLiteral("skip")).toLongLong() > 0);
    QCOMPARE(editor->ringStateText(), QStringLiteral("skips Thursday"));
    QCOMPARE(skip->text(), QStringLiteral("Ring next time"));
    QCOMPARE(title->text(), QStringLiteral("Work typed"));
    QTest::keyClick(title, Qt::Key_Escape);
    QVERIFY(!m_window->isEditing());
    QTRY_VERIFY(m_window->rows().at(1)->accessibleName().endsWith(QStringLiteral("skips Thursday")));

    // Taking the skip back, then cancelling Nap's snooze.
    m_window->editAlarm(1);
    QVERIFY(tabTo(skip));
    QTest::keyClick(skip, Qt::Key_Space);
    QCOMPARE(ringState(work).value(QStringLiteral("skip")).toLongLong(), 0);
    QCOMPARE(skip->text(), QStringLiteral("Skip next ring"));
    QTest::keyClick(skip, Qt::Key_Escape);
    m_window->editAlarm(0);
    QCOMPARE(editor->cookie(), nap);
    QVERIFY(skip->isHidden()); // it rings once: nothing to skip
    auto *cancelSnooze = editor->findChild<QPushButton *>(QStringLiteral("cancelSnooze"));
    QVERIFY(tabTo(cancelSnooze));
    QTest::keyClick(cancelSnooze, Qt::Key_Space);
    QCOMPARE(editor->problem(), QString());
    QVERIFY(ringState(nap).value(QStringLiteral("state")).toString() != QLatin1String("snoozed"));
    QVERIFY(cancelSnooze->isHidden());
    QCOMPARE(editor->ringStateText(), QString());

    // A refusal is said on the page: the daemon no longer has the alarm.
    QVERIFY(Clock::ZtAlarm().remove(nap));
    m_window->editAlarm(1);
    QCOMPARE(editor->cookie(), work);
    QVERIFY(Clock::ZtAlarm().remove(work));
    QVERIFY(tabTo(skip));
    QTest::keyClick(skip, Qt::Key_Space);
    QCOMPARE(editor->problem(),
             QStringLiteral("The next ring was not skipped. This alarm no longer exists. It was changed or deleted elsewhere."));
}

void AlarmWindowTest::oneTimeAlarmOverWhileItsPageIsOpen()
{
    // Nap rings once, today at 9:00, snoozed ahead of time; its page is
    // open, a title half typed, when that snooze is dismissed.
    const long nap = addToStore(makeAlarm(QTime(9, 0), QStringLiteral("Nap"), {}, true));
    QVERIFY(nap != -1);
    const QDBusMessage snoozed = callRing(QStringLiteral("snooze"), {QVariant::fromValue(uint(nap)), 10u});
    QVERIFY2(snoozed.type() == QDBusMessage::ReplyMessage, qPrintable(snoozed.errorMessage()));
    waitForTriggers(1);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 1);
    m_window->editAlarm(0);
    ClockWindow::AlarmEditor *editor = m_window->editor();
    QCOMPARE(editor->cookie(), nap);
    auto *title = editor->findChild<QLineEdit *>(QStringLiteral("titleField"));
    auto *enabled = editor->findChild<QCheckBox *>(QStringLiteral("enabledField"));
    QVERIFY(enabled->isChecked());
    QVERIFY(tabTo(title));
    QTest::keyClick(title, Qt::Key_End);
    QTest::keyClicks(title, QStringLiteral(" (gym)"));
    const QDBusMessage dismissed = callRing(QStringLiteral("dismiss"), {QVariant::fromValue(uint(nap))});
    QVERIFY2(dismissed.type() == QDBusMessage::ReplyMessage, qPrintable(dismissed.errorMessage()));
    waitForTriggers(0);
    QTRY_VERIFY(!enabled->isChecked());
    QCOMPARE(title->text(), QStringLiteral("Nap (gym)"));

    // Saved, it keeps what was typed and stays over.
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(!m_window->isEditing());
    QCOMPARE(storedTitles(), QStringList{QStringLiteral("Nap (gym)")});
    QTRY_COMPARE(m_window->rows().size(), 1);
    // The map comes by publication, after the save has returned.
    waitForTriggers(0);
    QVERIFY(!m_window->rows().at(0)->toggle()->isChecked());
}

void AlarmWindowTest::deleteOfAnAlarmChangedElsewhere()
{
    // Work's page is open when another program switches it off: the daemon
    // keeps it under a new cookie, and the page's cookie is gone.
    const long work = addToStore(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {1, 2, 3, 4, 5}, true));
    QVERIFY(work != -1);
    waitForTriggers(1);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 1);
    m_window->editAlarm(0);
    ClockWindow::AlarmEditor *editor = m_window->editor();
    QCOMPARE(editor->cookie(), work);
    Clock::ZtAlarmEvent changed = storedAlarm(QStringLiteral("Work"));
    changed.setEnabled(false);
    const long renewed = Clock::ZtAlarm().update(changed, work);
    QVERIFY(renewed != -1 && renewed != work);

    auto *remove = editor->findChild<QPushButton *>(QStringLiteral("delete"));
    QVERIFY(tabTo(remove));
    QTest::keyClick(remove, Qt::Key_Space);
    QVERIFY(m_window->isEditing());
    QCOMPARE(editor->problem(), QStringLiteral("The alarm was not deleted. This alarm no longer exists. It was changed "
                                               "or deleted elsewhere."));
    QCOMPARE(storedTitles(), QStringList{QStringLiteral("Work")});

    // Opened again from the list, it is the one stored, and goes.
    QTest::keyClick(remove, Qt::Key_Escape);
    QTRY_COMPARE(m_window->rows().at(0)->alarm().getCookie(), renewed);
    m_window->editAlarm(0);
    QVERIFY(tabTo(remove));
    QTest::keyClick(remove, Qt::Key_Space);
    QVERIFY(!m_window->isEditing());
    QCOMPARE(storedTitles(), QStringList());
}

void AlarmWindowTest::pageCatchesUpWithItsRing()
{
    // Work, snoozed ahead; its page is open, the window hidden, when the
    // snooze is cancelled elsewhere.
    const long work = addToStore(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {1, 2, 3, 4, 5}, true));
    QVERIFY(work != -1);
    const auto snooze = [work] {
        const QDBusMessage snoozed = callRing(QStringLiteral("snooze"), {QVariant::fromValue(uint(work)), 10u});
        return snoozed.type() == QDBusMessage::ReplyMessage;
    };
    QVERIFY(snooze());
    waitForTriggers(1);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 1);
    QTRY_VERIFY(!m_window->rows().at(0)->stateText().isEmpty());
    m_window->editAlarm(0);
    ClockWindow::AlarmEditor *editor = m_window->editor();
    auto *cancelSnooze = editor->findChild<QPushButton *>(QStringLiteral("cancelSnooze"));
    QVERIFY(!cancelSnooze->isHidden());
    const QString snoozedText = editor->ringStateText();
    QVERIFY(!snoozedText.isEmpty());

    m_window->hide();
    const QDBusMessage cancelled = callRing(QStringLiteral("cancel_snooze"), {QVariant::fromValue(uint(work))});
    QVERIFY2(cancelled.type() == QDBusMessage::ReplyMessage, qPrintable(cancelled.errorMessage()));
    // The hidden window has heard of it, and only noted it.
    QTRY_VERIFY(m_window->list()->ringState(work).value(QStringLiteral("state")).toString()
                != QLatin1String("snoozed"));
    QCOMPARE(editor->ringStateText(), snoozedText);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->isEditing());
    QCOMPARE(editor->ringStateText(), QString());
    QVERIFY(cancelSnooze->isHidden());

    // Cancelled elsewhere a moment before the page's own press: the page
    // says why in words and shows the state as it is now.
    QVERIFY(snooze());
    QTRY_VERIFY(!cancelSnooze->isHidden());
    const QDBusMessage again = callRing(QStringLiteral("cancel_snooze"), {QVariant::fromValue(uint(work))});
    QVERIFY2(again.type() == QDBusMessage::ReplyMessage, qPrintable(again.errorMessage()));
    cancelSnooze->click();
    QCOMPARE(editor->problem(),
             QStringLiteral("The snooze was not cancelled. This alarm is not ringing or snoozed any more."));
    QVERIFY(cancelSnooze->isHidden());
    QCOMPARE(editor->ringStateText(), QString());
}

void AlarmWindowTest::focusStaysWithItsAlarm()
{
    // 8:00 now: Early rings at 9:00, Work at 10:00.
    QVERIFY(addToStore(makeAlarm(QTime(9, 0), QStringLiteral("Early"), {}, true)) != -1);
    QVERIFY(addToStore(makeAlarm(QTime(10, 0), QStringLiteral("Work"), {}, true)) != -1);
    waitForTriggers(2);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 2);
    const auto titleAt = [this](int row) { return m_window->rows().at(row)->alarm().getTitle(); };
    QCOMPARE(titleAt(0), QStringLiteral("Early"));

    // Switched off, Early goes below Work; the next Space must find Early.
    QVERIFY(tabTo(m_window->rows().at(0)->toggle()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(titleAt(1), QStringLiteral("Early"));
    QCOMPARE(QApplication::focusWidget(), m_window->rows().at(1)->toggle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(storedTitles(true), (QStringList{QStringLiteral("Early"), QStringLiteral("Work")}));
    QTRY_COMPARE(titleAt(0), QStringLiteral("Early"));
    QCOMPARE(QApplication::focusWidget(), m_window->rows().at(0)->toggle());

    // An alarm added elsewhere comes first; the focus stays on Early's row.
    QVERIFY(tabTo(m_window->rows().at(0)));
    QVERIFY(addToStore(makeAlarm(QTime(8, 30), QStringLiteral("Dawn"), {}, true)) != -1);
    QTRY_COMPARE(m_window->rows().size(), 3);
    QTRY_COMPARE(titleAt(1), QStringLiteral("Early"));
    QCOMPARE(QApplication::focusWidget(), m_window->rows().at(1));

    // Dawn moved to 10:30 goes last; back from its page, the focus is on it.
    QVERIFY(tabTo(m_window->rows().at(0)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(m_window->isEditing());
    auto *time = m_window->editor()->findChild<QTimeEdit *>(QStringLiteral("timeField"));
    QVERIFY(tabTo(time));
    QTest::keyClick(time, Qt::Key_Up);
    QTest::keyClick(time, Qt::Key_Up);
    QCOMPARE(time->time(), QTime(10, 30));
    QTest::keyClick(time, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!m_window->isEditing());
    QTRY_COMPARE(titleAt(2), QStringLiteral("Dawn"));
    QCOMPARE(QApplication::focusWidget(), m_window->rows().at(2));

    // A new alarm: back on the list at its row.
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    auto *title = m_window->editor()->findChild<QLineEdit *>(QStringLiteral("titleField"));
    QVERIFY(tabTo(title));
    QTest::keyClicks(title, QStringLiteral("Fresh"));
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(!m_window->isEditing());
    QTRY_COMPARE(m_window->rows().size(), 4);
    QWidget *focused = QApplication::focusWidget();
    const auto row = std::find(m_window->rows().cbegin(), m_window->rows().cend(), focused);
    QVERIFY(row != m_window->rows().cend());
    QCOMPARE((*row)->alarm().getTitle(), QStringLiteral("Fresh"));
}

void AlarmWindowTest::bannerGoesWhenTheDaemonIsBack()
{
    QVERIFY(addToStore(makeAlarm(QTime(9, 0), QStringLiteral("Early"), {}, true)) != -1);
    waitForTriggers(1);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 1);
    m_kalendd->stop();
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.dravo.kalend")));

    // A list that cannot be read stays as last read, and says so.
    m_window->reload();
    QVERIFY(!m_window->rows().at(0)->isHidden());
    QCOMPARE(m_window->listProblem(), QStringLiteral("The alarm service is not running: these alarms are as last "
                                                     "read, and changes cannot be saved now."));

    // A refused switch says why, and the switch shows what is stored.
    QVERIFY(tabTo(m_window->rows().at(0)->toggle()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_COMPARE(m_window->listProblem(),
                 QStringLiteral("The alarm was not switched. The alarm service is not running. Try again in a moment."));
    QVERIFY(m_window->rows().at(0)->toggle()->isChecked());

    // The daemon back, the first good read takes the refusal down.
    m_kalendd.reset(new TestKalendd);
    QVERIFY(m_kalendd->start(true));
    m_window->reload();
    QCOMPARE(m_window->listProblem(), QString());
}

void AlarmWindowTest::timeFieldReadsAsTheList_data()
{
    addLanguageRows();
}

// Right to left, the field laid its sections out in reverse: 6:10 PM read
// "10:6" in Arabic. It holds the row's text, in the row's order.
void AlarmWindowTest::timeFieldReadsAsTheList()
{
    QFETCH(QString, language);
    const Language shown(language, *m_locale);
    showWindow();
    ClockWindow::AlarmEditor *editor = m_window->editor();
    editor->edit(makeAlarm(QTime(18, 10), QStringLiteral("Evening"), {}, true), Clock::Utility::fetchDefaultTone());
    auto *time = editor->findChild<QTimeEdit *>(QStringLiteral("timeField"));
    const ClockWindow::AlarmText text(shown.locale());
    QCOMPARE(readCharacters(time->text()), readCharacters(text.time(QTime(18, 10))));
    QCOMPARE(time->time(), QTime(18, 10));
    // Up steps the hour, wherever it stands in the text.
    time->setFocus();
    time->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClick(time, Qt::Key_Up);
    QCOMPARE(time->time(), QTime(19, 10));
    QCOMPARE(readCharacters(time->text()), readCharacters(text.time(QTime(19, 10))));
}

void AlarmWindowTest::editorFitsTheDefaultWidth_data()
{
    addLanguageRows();
}

// Every part of the page as wide as its text at the window's own width,
// with all that can show at once, and the window no wider for the page.
void AlarmWindowTest::editorFitsTheDefaultWidth()
{
    QFETCH(QString, language);
    const Language shown(language, *m_locale);
    showWindow();
    settleLayouts();
    const QSize size = m_window->size();
    QCOMPARE(size.width(), 480);
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(m_window->isEditing());
    ClockWindow::AlarmEditor *editor = m_window->editor();
    // A repeating alarm that is snoozed, with a sound that cannot play and
    // a refused change: every button, note and line the page has.
    editor->edit(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {1, 2, 3, 4, 5}, true),
                 Clock::Utility::fetchDefaultTone());
    editor->setRingState({{QStringLiteral("state"), QStringLiteral("snoozed")}}, QStringLiteral("snoozed until 7:40 AM"));
    editor->showProblem(qtTrId("qtn_cloc_sound_not_playable"));
    settleLayouts();
    QVERIFY(!editor->soundNote().isEmpty());
    QCOMPARE(m_window->size(), size);

    const QRect page = editor->rect();
    int checked = 0;
    for (QWidget *part : editor->findChildren<QWidget *>()) {
        if (!part->isVisibleTo(editor))
            continue;
        const QString name = part->objectName().isEmpty() ? QString::fromLatin1(part->metaObject()->className())
                                                           : part->objectName();
        // Across, inside the page; down, the fields may scroll.
        const QRect place(part->mapTo(editor, QPoint(0, 0)), part->size());
        QVERIFY2(place.left() >= page.left() && place.right() <= page.right(), qPrintable(name));
        auto *label = qobject_cast<QLabel *>(part);
        if (qobject_cast<QAbstractButton *>(part) || (label && !label->wordWrap())) {
            QVERIFY2(part->width() >= part->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(part->width()).arg(part->sizeHint().width())));
            ++checked;
        } else if (label) {
            QVERIFY2(part->height() >= label->heightForWidth(part->width()), qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(part->height()).arg(label->heightForWidth(part->width()))));
        }
    }
    QVERIFY(checked >= 7 + 8);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_window->isEditing());
    settleLayouts();
    QCOMPARE(m_window->size(), size);
}

void AlarmWindowTest::formFitsNarrowAndWideWindows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("labelsAbove");
    for (const char *name : {"en_US", "fi_FI", "de_DE", "ar_EG"}) {
        // Arabic's labels are short: beside their fields at 360 px too.
        QTest::addRow("%s, 360 px", name) << QString::fromLatin1(name) << 360 << (qstrcmp(name, "ar_EG") != 0);
        QTest::addRow("%s, 900 px", name) << QString::fromLatin1(name) << 900 << false;
    }
    QTest::addRow("en_US, 480 px") << QStringLiteral("en_US") << 480 << false;
}

// On a handset's 360 px the labels kept a column of their own ("Snooze
// length in minutes" about 200 px), the fields had 100 px and "Alarm on"
// read "Alarm or". Narrow, the labels stand above their fields; wide, beside
// them as before; every button and line of the form as wide as its text,
// right to left too.
void AlarmWindowTest::formFitsNarrowAndWideWindows()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(bool, labelsAbove);
    const Language shown(language, *m_locale);
    showWindow();
    m_window->resize(width, 640);
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(m_window->isEditing());
    ClockWindow::AlarmEditor *editor = m_window->editor();
    editor->edit(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {1, 2, 3, 4, 5}, true),
                 Clock::Utility::fetchDefaultTone());
    settleLayouts();
    auto *fields = editor->findChild<QWidget *>(QStringLiteral("editorFields"));
    auto *form = fields->findChild<QFormLayout *>();
    QVERIFY(form);
    const QRect formPlace = form->geometry();
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem *labelItem = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem *fieldItem = form->itemAt(row, QFormLayout::FieldRole);
        QVERIFY(fieldItem);
        const QRect field = fieldItem->geometry();
        if (!labelItem) {
            // "Alarm on": the width of the fields, all of it when they have all.
            QVERIFY2(!labelsAbove || field.width() == formPlace.width(),
                     qPrintable(QStringLiteral("%1 of %2").arg(field.width()).arg(formPlace.width())));
            continue;
        }
        auto *label = qobject_cast<QLabel *>(labelItem->widget());
        const QRect place = label->geometry();
        const QString where = label->text() + QStringLiteral(": label %1,%2 %3x%4, field %5,%6 %7x%8")
                                                  .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
                                                  .arg(field.x()).arg(field.y()).arg(field.width()).arg(field.height());
        QVERIFY2(place.width() >= label->sizeHint().width(), qPrintable(where));
        if (labelsAbove) {
            QVERIFY2(place.bottom() < field.top(), qPrintable(where));
            QCOMPARE(field.width(), formPlace.width());
            // On the reading side.
            if (QApplication::isRightToLeft())
                QVERIFY2(place.right() == formPlace.right(), qPrintable(where));
            else
                QVERIFY2(place.left() == formPlace.left(), qPrintable(where));
        } else {
            QVERIFY2(place.top() < field.bottom() && field.top() < place.bottom(), qPrintable(where));
            if (QApplication::isRightToLeft())
                QVERIFY2(place.left() > field.right(), qPrintable(where));
            else
                QVERIFY2(place.right() < field.left(), qPrintable(where));
        }
    }
    int checked = 0;
    for (QWidget *part : fields->findChildren<QWidget *>()) {
        if (!part->isVisibleTo(fields))
            continue;
        const QString name = part->objectName().isEmpty() ? QString::fromLatin1(part->metaObject()->className())
                                                           : part->objectName();
        const QRect place(part->mapTo(fields, QPoint(0, 0)), part->size());
        QVERIFY2(place.left() >= 0 && place.right() < fields->width(), qPrintable(name));
        auto *label = qobject_cast<QLabel *>(part);
        if (qobject_cast<QAbstractButton *>(part) || (label && !label->wordWrap())) {
            QVERIFY2(part->width() >= part->sizeHint().width(),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(part->width()).arg(part->sizeHint().width())));
            ++checked;
        }
    }
    QVERIFY(checked >= 7 + 3);
    QVERIFY(editor->findChild<QCheckBox *>(QStringLiteral("enabledField"))->isVisibleTo(fields));
}

void AlarmWindowTest::savedAlarmRowWhollyInView_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addRow("changed alarm") << false;
    QTest::addRow("new alarm") << true;
}

// Back on a long list after a save, the saved alarm's row is focused and
// wholly in view at once. It was scrolled to before the refilled rows were
// laid out, and showed only its top until the next key.
void AlarmWindowTest::savedAlarmRowWhollyInView()
{
    QFETCH(bool, isNew);
    const int count = 20;
    for (int i = 0; i < count; ++i) {
        const QString title = QStringLiteral("Alarm %1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(addToStore(makeAlarm(QTime(9, 0).addSecs(60 * i), title, {}, true)) != -1);
    }
    waitForTriggers(count);
    showWindow();
    m_window->resize(360, 640);
    QTRY_COMPARE(m_window->rows().size(), count);
    settleLayouts();
    QString saved = QStringLiteral("Fresh");
    if (isNew) {
        // 7:00 rings tomorrow: the last row.
        QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    } else {
        saved = QStringLiteral("Alarm 17");
        QVERIFY(tabTo(m_window->rows().at(17)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QVERIFY(m_window->isEditing());
    auto *title = m_window->editor()->findChild<QLineEdit *>(QStringLiteral("titleField"));
    QVERIFY(tabTo(title));
    if (isNew)
        QTest::keyClicks(title, saved);
    else
        QTest::keyClick(title, Qt::Key_End);
    if (!isNew)
        QTest::keyClicks(title, QStringLiteral(" renamed"));
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(!m_window->isEditing());

    auto *scroll = m_window->findChild<QScrollArea *>(QStringLiteral("alarmList"));
    auto *row = qobject_cast<ClockWindow::AlarmRow *>(QApplication::focusWidget());
    QVERIFY(row);
    QVERIFY2(row->alarm().getTitle().startsWith(saved), qPrintable(row->alarm().getTitle()));
    QCOMPARE(row->height(), row->heightForWidth(row->width()));
    const QRect place(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
    QVERIFY2(scroll->viewport()->rect().contains(place),
             qPrintable(QStringLiteral("the row at %1, %2 tall, in a view %3 tall")
                            .arg(place.y()).arg(place.height()).arg(scroll->viewport()->height())));
}

void AlarmWindowTest::pageOpensAtItsTop_data()
{
    QTest::addColumn<int>("next"); // the row opened next; -1 a new alarm
    QTest::addRow("the same alarm again") << 0;
    QTest::addRow("another alarm") << 1;
    QTest::addRow("a new alarm") << -1;
}

// A page opened after one scrolled to its end starts at its top: the
// heading shown and the time, which has the focus, in view. It kept the
// last page's place, the time scrolled out of view.
void AlarmWindowTest::pageOpensAtItsTop()
{
    QFETCH(int, next);
    QVERIFY(addToStore(makeAlarm(QTime(9, 0), QStringLiteral("Early"), {1, 2, 3, 4, 5}, true)) != -1);
    QVERIFY(addToStore(makeAlarm(QTime(10, 0), QStringLiteral("Work"), {}, true)) != -1);
    waitForTriggers(2);
    showWindow();
    m_window->resize(360, 640);
    QTRY_COMPARE(m_window->rows().size(), 2);
    m_window->editAlarm(0);
    ClockWindow::AlarmEditor *editor = m_window->editor();
    auto *scroll = editor->findChild<QScrollArea *>(QStringLiteral("editorScroll"));
    settleLayouts();
    QCOMPARE(scroll->verticalScrollBar()->value(), 0);
    QVERIFY(tabTo(editor->findChild<QWidget *>(QStringLiteral("enabledField"))));
    settleLayouts();
    QVERIFY2(scroll->verticalScrollBar()->value() > 0, "the page did not scroll");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_window->isEditing());

    if (next < 0)
        QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    else
        m_window->editAlarm(next);
    QVERIFY(m_window->isEditing());
    auto *time = editor->findChild<QWidget *>(QStringLiteral("timeField"));
    QCOMPARE(QApplication::focusWidget(), time);
    for (const char *when : {"at once", "after a turn"}) {
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        for (const QWidget *part : {editor->findChild<QWidget *>(QStringLiteral("heading")), time}) {
            const QRect place(part->mapTo(scroll->viewport(), QPoint(0, 0)), part->size());
            QVERIFY2(scroll->viewport()->rect().contains(place), qPrintable(QLatin1String(when) + part->objectName()));
        }
        settleLayouts();
    }
}

void AlarmWindowTest::untouchedSnoozeLengthKept_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addRow("shortest") << 1;
    QTest::addRow("over an hour") << 90;
    QTest::addRow("longest the command line takes") << 255;
}

void AlarmWindowTest::untouchedSnoozeLengthKept()
{
    QFETCH(int, minutes);
    Clock::ZtAlarmEvent nap = makeAlarm(QTime(10, 0), QStringLiteral("Nap"), {}, true);
    nap.setSnooze(static_cast<unsigned char>(minutes));
    QVERIFY(addToStore(nap) != -1);
    waitForTriggers(1);
    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 1);
    m_window->editAlarm(0);
    QCOMPARE(m_window->editor()->findChild<QSpinBox *>(QStringLiteral("snoozeField"))->value(), minutes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!m_window->isEditing());
    QCOMPARE(int(storedAlarm(QStringLiteral("Nap")).getSnooze()), minutes);
}

// An empty title shows "Alarm" in a colour of its own, that still reads.
void AlarmWindowTest::placeholderQuieterThanTypedText()
{
    showWindow();
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    auto *title = m_window->editor()->findChild<QLineEdit *>(QStringLiteral("titleField"));
    QVERIFY(title->text().isEmpty());
    QVERIFY(!title->placeholderText().isEmpty());
    const QPalette colours = title->palette();
    const QColor background = colours.color(QPalette::Base);
    const qreal placeholder = contrast(colours.color(QPalette::PlaceholderText), background);
    const qreal typed = contrast(colours.color(QPalette::Text), background);
    QVERIFY2(placeholder >= 4.5, qPrintable(QString::number(placeholder)));
    QVERIFY2(placeholder < typed - 2, qPrintable(QStringLiteral("%1 against %2").arg(placeholder).arg(typed)));
}

void AlarmWindowTest::tabFollowsTheButtonsOrder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QStringList>("chain");
    const QStringList change{QStringLiteral("enabledField"), QStringLiteral("delete"), QStringLiteral("cancel"),
                             QStringLiteral("save")};
    const QStringList add{QStringLiteral("enabledField"), QStringLiteral("cancel"), QStringLiteral("save")};
    QTest::addRow("changed alarm") << QStringLiteral("en_US") << false << change;
    QTest::addRow("new alarm") << QStringLiteral("en_US") << true << add;
    QTest::addRow("changed alarm, right to left") << QStringLiteral("ar_EG") << false << change;
}

// Tab reads the buttons in the order they stand (mirrored right to left),
// and Shift+Tab goes back the same way.
void AlarmWindowTest::tabFollowsTheButtonsOrder()
{
    QFETCH(QString, language);
    QFETCH(bool, isNew);
    QFETCH(QStringList, chain);
    const Language shown(language, *m_locale);
    if (!isNew) {
        QVERIFY(addToStore(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {}, true)) != -1);
        waitForTriggers(1);
    }
    showWindow();
    if (isNew) {
        QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    } else {
        QTRY_COMPARE(m_window->rows().size(), 1);
        m_window->editAlarm(0);
    }
    ClockWindow::AlarmEditor *editor = m_window->editor();
    settleLayouts();

    // Where they stand, in reading order.
    QList<int> across;
    for (const QString &name : chain.mid(1))
        across << editor->findChild<QWidget *>(name)->mapTo(editor, QPoint(0, 0)).x();
    for (int i = 1; i < across.size(); ++i) {
        if (QApplication::isRightToLeft())
            QVERIFY2(across.at(i) < across.at(i - 1), qPrintable(chain.at(i + 1)));
        else
            QVERIFY2(across.at(i) > across.at(i - 1), qPrintable(chain.at(i + 1)));
    }

    auto *first = editor->findChild<QWidget *>(chain.first());
    first->setFocus();
    QStringList forward{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(forward, chain);
    QStringList backward{QApplication::focusWidget()->objectName()};
    for (int i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(backward, chain);
}

void AlarmWindowTest::unplayableSoundIsSaid_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("said");
    // The head of a WAVE file: a second of nothing at 8 kHz.
    QByteArray wave("RIFF");
    const auto addNumber = [&wave](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wave.append(char((value >> (8 * i)) & 0xff));
    };
    addNumber(36 + 8000, 4);
    wave.append("WAVEfmt ");
    addNumber(16, 4);
    addNumber(1, 2);
    addNumber(1, 2);
    addNumber(8000, 4);
    addNumber(8000, 4);
    addNumber(1, 2);
    addNumber(8, 2);
    wave.append("data");
    addNumber(8000, 4);
    wave.append(QByteArray(8000, char(0x80)));
    QTest::addRow("text") << QByteArray("alarms\n") << QStringLiteral("hostname") << true;
    QTest::addRow("text named as sound") << QByteArray("alarms\n") << QStringLiteral("ring.wav") << true;
    QTest::addRow("missing") << QByteArray() << QStringLiteral("gone.oga") << true;
    QTest::addRow("sound") << wave << QStringLiteral("ring.wav") << false;
    QTest::addRow("sound without a suffix") << wave << QStringLiteral("ring") << false;
}

// A chosen file that the ring cannot play is said beside the sound, and
// still kept when saved: the ring falls back to the default tone.
void AlarmWindowTest::unplayableSoundIsSaid()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, fileName);
    QFETCH(bool, said);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(fileName);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }
    showWindow();
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    ClockWindow::AlarmEditor *editor = m_window->editor();
    QCOMPARE(editor->soundNote(), QString());
    editor->setSoundChooser([path](QWidget *) { return path; });
    auto *choose = editor->findChild<QPushButton *>(QStringLiteral("chooseSound"));
    QVERIFY(tabTo(choose));
    QTest::keyClick(choose, Qt::Key_Space);
    auto *note = editor->findChild<QLabel *>(QStringLiteral("soundNote"));
    QCOMPARE(note->isVisible(), said);
    QCOMPARE(editor->soundNote(),
             said ? QStringLiteral("This file cannot be read as a sound. The alarm will ring with the default tone instead.")
                  : QString());

    // The default tone takes the note away, and the file brings it back.
    auto *defaultTone = editor->findChild<QPushButton *>(QStringLiteral("defaultSound"));
    QVERIFY(tabTo(defaultTone));
    QTest::keyClick(defaultTone, Qt::Key_Space);
    QVERIFY(note->isHidden());
    QVERIFY(tabTo(choose));
    QTest::keyClick(choose, Qt::Key_Space);
    QCOMPARE(note->isVisible(), said);

    auto *title = editor->findChild<QLineEdit *>(QStringLiteral("titleField"));
    QVERIFY(tabTo(title));
    QTest::keyClicks(title, QStringLiteral("Chosen"));
    QTest::keyClick(title, Qt::Key_Return);
    QVERIFY(!m_window->isEditing());
    QCOMPARE(storedAlarm(QStringLiteral("Chosen")).getSound(), path);
}

// A refused save on a page that scrolls: the page keeps its layout (no part
// over another, the days all inside their box) and brings the reason into
// view, before and after the window is resized. The reason used to land
// below the view, with the days' box one line tall under the title field.
void AlarmWindowTest::refusedSaveKeepsThePageLaidOut()
{
    const long work = addToStore(makeAlarm(QTime(7, 30), QStringLiteral("Work"), {1, 2, 3, 4, 5}, true));
    QVERIFY(work != -1);
    const QDBusMessage snoozed = callRing(QStringLiteral("snooze"), {QVariant::fromValue(uint(work)), 10u});
    QVERIFY2(snoozed.type() == QDBusMessage::ReplyMessage, qPrintable(snoozed.errorMessage()));
    waitForTriggers(1);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("alarms\n") > 0);
    file.close();

    showWindow();
    QTRY_COMPARE(m_window->rows().size(), 1);
    QTRY_VERIFY(!m_window->rows().at(0)->stateText().isEmpty());
    m_window->editAlarm(0);
    ClockWindow::AlarmEditor *editor = m_window->editor();
    QVERIFY(!editor->findChild<QPushButton *>(QStringLiteral("cancelSnooze"))->isHidden());
    QVERIFY(!editor->findChild<QPushButton *>(QStringLiteral("skipNext"))->isHidden());
    editor->setSoundChooser([text](QWidget *) { return text; });
    editor->findChild<QPushButton *>(QStringLiteral("chooseSound"))->click();
    QVERIFY(!editor->soundNote().isEmpty());
    auto *title = editor->findChild<QLineEdit *>(QStringLiteral("titleField"));
    title->setText(QStringLiteral("Typed, not lost"));
    settleLayouts();
    auto *scroll = editor->findChild<QScrollArea *>(QStringLiteral("editorScroll"));
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);

    QVERIFY(Clock::ZtAlarm().remove(work));
    QTest::keyClick(title, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(m_window->isEditing());
    QTRY_COMPARE(editor->problem(), QStringLiteral("The alarm was not saved. This alarm no longer exists. It was "
                                                   "changed or deleted elsewhere."));
    QCOMPARE(title->text(), QStringLiteral("Typed, not lost"));
    QVERIFY(!editor->soundNote().isEmpty());

    auto *fields = editor->findChild<QWidget *>(QStringLiteral("editorFields"));
    auto *days = editor->findChild<QWidget *>(QStringLiteral("daysField"));
    auto *problem = editor->findChild<QLabel *>(QStringLiteral("problem"));
    const auto name = [](const QWidget *part) {
        return part->objectName().isEmpty() ? QString::fromLatin1(part->metaObject()->className())
                                            : part->objectName();
    };
    // The reason in the view, and the page laid out with it, at the window's
    // size and at others.
    settleLayouts();
    const QRect shown(problem->mapTo(scroll->viewport(), QPoint(0, 0)), problem->size());
    QVERIFY2(scroll->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("the reason at %1, %2 tall, in a view %3 tall")
                            .arg(shown.y()).arg(shown.height()).arg(scroll->viewport()->height())));
    for (const QSize &size : {QSize(480, 720), QSize(480, 600), QSize(480, 720)}) {
        m_window->resize(size);
        settleLayouts();
        const QString at = QStringLiteral("%1x%2: ").arg(size.width()).arg(size.height());
        // The parts of the page each as tall as they need, none over another.
        QList<QWidget *> parts;
        for (QWidget *part : fields->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (part->isVisibleTo(fields))
                parts << part;
        }
        for (int i = 0; i < parts.size(); ++i) {
            QWidget *part = parts.at(i);
            const int needs = part->hasHeightForWidth() ? part->heightForWidth(part->width())
                                                        : part->minimumSizeHint().height();
            QVERIFY2(part->height() >= needs, qPrintable(at + QStringLiteral("%1 %2 tall, needs %3")
                                                                  .arg(name(part)).arg(part->height()).arg(needs)));
            for (int j = 0; j < i; ++j) {
                QVERIFY2(!part->geometry().intersects(parts.at(j)->geometry()),
                         qPrintable(at + name(part) + QStringLiteral(" over ") + name(parts.at(j))));
            }
        }
        for (QWidget *day : days->findChildren<QCheckBox *>()) {
            QVERIFY2(days->rect().contains(day->geometry()),
                     qPrintable(at + QStringLiteral("%1 outside the days' box").arg(name(day))));
        }
    }
    QCOMPARE(title->text(), QStringLiteral("Typed, not lost"));
}

// Every stop of Tab on the alarm's page is named for a screen reader; the
// page's scrolling frame, which says nothing, is no stop.
void AlarmWindowTest::everyTabStopOfThePageIsNamed()
{
    showWindow();
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(m_window->isEditing());
    QWidget *first = QApplication::focusWidget();
    QVERIFY(first);
    QStringList stops;
    QStringList unnamed;
    QWidget *at = first;
    QList<QWidget *> seen;
    // Tab also steps through the time field's parts before it leaves it.
    for (int i = 0; i < 80 && at; ++i) {
        if (!seen.contains(at)) {
            seen << at;
            QAccessibleInterface *read = QAccessible::queryAccessibleInterface(at);
            const QString name = read ? read->text(QAccessible::Name).trimmed() : QString();
            stops << at->objectName();
            if (name.isEmpty())
                unnamed << at->objectName() + QLatin1Char(' ') + QLatin1String(at->metaObject()->className());
        } else if (at == first && seen.size() > 1) {
            break;
        }
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
    }
    QVERIFY2(stops.size() > 5, qPrintable(stops.join(QLatin1Char(','))));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(','))));
}

QTEST_MAIN(AlarmWindowTest)
#include "tst_alarmwindow.moc"
