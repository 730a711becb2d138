// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The alarm item follows the clock's alarms: a crafted time daemon in the
// test process answers the item's queries and publishes "Alarm.Trigger";
// the wall clock is frozen, so that the boundaries of seconds hold.

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <climits>
#include <ctime>
#include <memory>

#include <unicode/basictz.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <alarmwidget.h>
#include <contextproperty.h>
#include <fakeclock.h>
#include <fakekalend.h>
#include <testbus.h>
#include <testlocale.h>
#include <utility.h>
#include <vimagewidget.h>
#include <vlocale.h>

namespace {

const QString nnbsp(QChar(0x202f));
const QString alarmIcon = QStringLiteral("icon-m-status-menu-alarm");
const QString muteIcon = QStringLiteral("icon-m-status-menu-alarm-mute");
const QString noAlarms = QStringLiteral("No alarms set");

// Wednesday morning, three weeks before summer time starts.
const QDateTime baseNow(QDate(2026, 3, 4), QTime(8, 0));

const uint morningCookie = 7;
const uint otherCookie = 8;
// Not an alarm: changes with every publish, so that each one notifies.
const QString generationKey = QStringLiteral("999");

const qulonglong nanosPerSecond = 1000000000ULL;

qint64 baseSecs()
{
    return baseNow.toSecsSinceEpoch();
}

qulonglong nanosAfterBase(qint64 seconds)
{
    return qulonglong(baseSecs() + seconds) * nanosPerSecond;
}

QVariantMap alarmAttributes(const QTime &alarmTime, qulonglong triggerNs, bool enabled)
{
    return QVariantMap{{QStringLiteral("APPLICATION"), QStringLiteral("clock")},
                       {QStringLiteral("TITLE"), QStringLiteral("Alarm")},
                       {QStringLiteral("alarmtime"), alarmTime.toString(QStringLiteral("hh:mm"))},
                       {QStringLiteral("trigger"), QString::number(triggerNs / nanosPerSecond)},
                       {QStringLiteral("snooze"), QStringLiteral("10")},
                       {QStringLiteral("STATE"), QStringLiteral("WAITING")},
                       {QStringLiteral("enabled"), enabled ? QStringLiteral("1") : QStringLiteral("0")}};
}

bool sameTriggers(const QVariantMap &a, const QVariantMap &b)
{
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (b.value(it.key()).toULongLong() != it.value().toULongLong())
            return false;
    }
    return true;
}

// The local days of 2027 on which the zone's clock changes, as ICU's copy of
// the zone database has them; a day before and after each, for contrast.
QList<QDate> changeDays(const char *zone)
{
    QList<QDate> days;
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    auto *basic = dynamic_cast<icu::BasicTimeZone *>(tz.get());
    if (!basic)
        return days;
    UDate from = UDate(QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
    const UDate end = UDate(QDateTime(QDate(2028, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::TimeZoneTransition transition;
    while (basic->getNextTransition(from, false, transition) && transition.getTime() < end) {
        from = transition.getTime();
        // The local day on which the new offset starts, read on the old one.
        const qint64 before = qint64(transition.getFrom()->getRawOffset()) + transition.getFrom()->getDSTSavings();
        const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(from) + before, Qt::UTC).date();
        days << day.addDays(-1) << day << day.addDays(1);
    }
    return days;
}

// The time of day as en_US writes it (short form), from ICU alone.
QString icuTimeText(const QTime &time)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icu::Locale("en_US")));
    format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    icu::UnicodeString text;
    format->format(UDate(time.msecsSinceStartOfDay()), text);
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Runs the process in another zone until it goes, as a change of the
// system's zone would (Qt and the locale read TZ anew each time).
class ZoneScope
{
public:
    explicit ZoneScope(const QByteArray &zone)
        : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

} // namespace

// A friend of AlarmWidget: reads its state fields and day timer, and
// plays the system-time notifier.
class AlarmRefreshTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void formDecision_data();
    void formDecision();
    void constructionDecidesTheForm();
    void noAlarm_data();
    void noAlarm();
    void failedReadPassedOver_data();
    void failedReadPassedOver();
    void alarmTimeNotNeeded_data();
    void alarmTimeNotNeeded();
    void timeFormAcrossZoneChanges_data();
    void timeFormAcrossZoneChanges();
    void dayTimerSwitchesToTimeForm();
    void shortenedTimerDecidesAgain();
    void localeChangeKeepsDateForm();
    void timeChange_data();
    void timeChange();
    void timeChangeWithoutAlarmArmsNothing();
    void daemonBackAfterFailedQuery_data();
    void daemonBackAfterFailedQuery();

private:
    bool waitUntilDelivered(const QVariantMap &map);
    bool publish(const QVariantMap &triggers);
    bool setAlarms(const QList<QPair<uint, QVariantMap>> &alarms, const QVariantMap &triggers);
    bool setAlarm(uint cookie, const QTime &alarmTime, qulonglong triggerNs, bool enabled = true);
    std::unique_ptr<AlarmWidget> makeWidget();
    static void checkTimers(AlarmWidget &widget);
    static void checkAlarmShown(AlarmWidget &widget, const QString &subtitle, const QDate &shownDate,
                                const QTime &alarmTime, int interval);
    static void timeChanged(AlarmWidget &widget)
    {
        emit widget.timeNotifier.timeOrSettingsChanged(Velmora::ZtTimeSystemTimeChanged);
    }

    TestBus m_bus;
    FakeKalendService m_service;
    QTemporaryDir m_dir;
    QString m_localeFile;
    qulonglong m_generation = 0;
    QVariantMap m_published;
    std::unique_ptr<AlarmWidget> m_zoneWidget;
};

void AlarmRefreshTest::initTestCase()
{
    REQUIRE_FAKE_CLOCK();
    QVERIFY(m_dir.isValid());
    m_localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
    qputenv("VELMORA_LOCALE_FILE", m_localeFile.toUtf8());

    QVERIFY(m_bus.start());
    QVERIFY(m_service.start());
    // Something is published before anything subscribes, so that every
    // subscription delivers a first value (see makeWidget). Nothing is
    // published while a subscription still waits for that value: a change
    // that overtakes the answer could be lost to it.
    m_published = QVariantMap{{generationKey, ++m_generation}};
    m_service.publishTriggers(m_published);
    Clock::Utility::getInstance()->subscribeToContextFramework();
    QVERIFY(waitUntilDelivered(m_published));
}

void AlarmRefreshTest::init()
{
    // The item of the zone cases lives through their rows only.
    if (qstrcmp(QTest::currentTestFunction(), "timeFormAcrossZoneChanges") != 0)
        m_zoneWidget.reset();
    QVERIFY(FakeClock::set(baseNow));
    QCOMPARE(QDateTime::currentDateTime(), baseNow);
    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
    m_service.daemon().clearAttributes();
    m_service.daemon().setQueryAnswer({});
    m_service.daemon().clearCalls();
}

void AlarmRefreshTest::cleanupTestCase()
{
    m_zoneWidget.reset();
    m_service.stop();
}

// Every widget subscribes anew, and each subscription of the utility
// notifies on its own. Runs the event loop until all of them hold the map:
// by then every notification has been emitted, and every live widget has
// refreshed, so that none is left pending behind the test's back.
bool AlarmRefreshTest::waitUntilDelivered(const QVariantMap &map)
{
    Clock::Utility *utility = Clock::Utility::getInstance();
    auto delivered = [utility, &map] {
        if (!sameTriggers(Clock::Utility::alarmTriggerMap(), map))
            return false;
        const QList<ContextProperty *> properties = utility->findChildren<ContextProperty *>();
        for (ContextProperty *property : properties) {
            if (!sameTriggers(property->value().toMap(), map))
                return false;
        }
        return !properties.isEmpty();
    };
    QSignalSpy changed(utility, &Clock::Utility::valueChanged);
    QDeadlineTimer deadline(10000);
    while (!delivered()) {
        if (deadline.hasExpired())
            return false;
        changed.wait(int(qBound<qint64>(1, deadline.remainingTime(), 200)));
    }
    return true;
}

bool AlarmRefreshTest::publish(const QVariantMap &triggers)
{
    QVariantMap map = triggers;
    map.insert(generationKey, ++m_generation);
    m_service.publishTriggers(map);
    m_published = map;
    return waitUntilDelivered(map);
}

bool AlarmRefreshTest::setAlarms(const QList<QPair<uint, QVariantMap>> &alarms, const QVariantMap &triggers)
{
    m_service.daemon().clearAttributes();
    QVariantList cookies;
    for (const auto &alarm : alarms) {
        m_service.daemon().setAttributes(alarm.first, alarm.second);
        cookies << alarm.first;
    }
    m_service.daemon().setQueryAnswer(cookies);
    return publish(triggers);
}

bool AlarmRefreshTest::setAlarm(uint cookie, const QTime &alarmTime, qulonglong triggerNs, bool enabled)
{
    return setAlarms({{cookie, alarmAttributes(alarmTime, triggerNs, enabled)}},
                     {{QString::number(cookie), triggerNs}});
}

std::unique_ptr<AlarmWidget> AlarmRefreshTest::makeWidget()
{
    std::unique_ptr<AlarmWidget> widget(
        new AlarmWidget(VBasicListItem::IconWithTitleAndSubtitle, nullptr, nullptr));
    // The widget subscribes again: let its first value come.
    if (!waitUntilDelivered(m_published))
        return nullptr;
    return widget;
}

// In every stable state the only timer that may run is the armed day timer.
void AlarmRefreshTest::checkTimers(AlarmWidget &widget)
{
    QVERIFY(widget.dayTimer);
    QCOMPARE(widget.dayTimer->parent(), &widget);
    QVERIFY(!widget.dayTimer->isSingleShot());
    QCOMPARE(widget.dayTimer->timerType(), Qt::PreciseTimer);
    QCOMPARE(widget.dayTimer->isActive(), widget.dayTimerArmed);
    if (!widget.hasEnabledAlarm)
        QVERIFY(!widget.dayTimer->isActive());
    const QList<QTimer *> timers = widget.findChildren<QTimer *>()
        + Clock::Utility::getInstance()->findChildren<QTimer *>();
    for (QTimer *timer : timers) {
        if (timer != widget.dayTimer)
            QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
    }
}

// An enabled alarm on show: the time form (interval -1, nothing armed,
// the alarm's time of day on today's date) or the date form with the day
// timer armed for that interval.
void AlarmRefreshTest::checkAlarmShown(AlarmWidget &widget, const QString &subtitle, const QDate &shownDate,
                                       const QTime &alarmTime, int interval)
{
    QVERIFY(widget.hasEnabledAlarm);
    QCOMPARE(widget.subtitle(), subtitle);
    QCOMPARE(widget.imageWidget()->image(), alarmIcon);
    QCOMPARE(widget.displayDateTime.date(), shownDate);
    if (interval < 0) {
        QVERIFY(!widget.dayTimerArmed);
        QVERIFY(!widget.dayTimer->isActive());
        QCOMPARE(widget.displayDateTime.time(), alarmTime);
    } else {
        QVERIFY(widget.dayTimerArmed);
        QVERIFY(widget.dayTimer->isActive());
        QCOMPARE(widget.dayTimer->interval(), interval);
    }
    checkTimers(widget);
}

void AlarmRefreshTest::formDecision_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qulonglong>("triggerNs");
    QTest::addColumn<QTime>("alarmTime");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QDate>("shownDate");
    QTest::addColumn<int>("interval"); // -1: the time form, nothing armed
    QTest::addColumn<bool>("shortened");

    const QDate today = baseNow.date();
    const QTime eight(8, 0);
    auto timeText = [](const QString &hm) { return QStringLiteral("Next alarm ") + hm + nnbsp + QStringLiteral("AM"); };

    QTest::addRow("0 s left") << baseNow << nanosAfterBase(0) << eight << timeText(QStringLiteral("8:00")) << today << -1 << false;
    QTest::addRow("1 s left") << baseNow << nanosAfterBase(1) << eight << timeText(QStringLiteral("8:00")) << today << -1 << false;
    QTest::addRow("86340 s left") << baseNow << nanosAfterBase(86340) << QTime(7, 59) << timeText(QStringLiteral("7:59")) << today
                                  << -1 << false;
    QTest::addRow("86341 s left") << baseNow << nanosAfterBase(86341) << QTime(7, 59) << "Next alarm Mar 5, 2026"
                                  << today.addDays(1) << 1000 << false;
    QTest::addRow("86399 s left") << baseNow << nanosAfterBase(86399) << QTime(7, 59) << "Next alarm Mar 5, 2026"
                                  << today.addDays(1) << 59000 << false;
    // Parts of a second are cut off, not rounded.
    QTest::addRow("86340.5 s left") << baseNow << nanosAfterBase(86340) + 500000000ULL << QTime(7, 59)
                                    << timeText(QStringLiteral("7:59")) << today << -1 << false;
    QTest::addRow("two days") << baseNow << nanosAfterBase(172800) << eight << "Next alarm Mar 6, 2026"
                              << today.addDays(2) << 86460000 << false;
    // Seen late in the evening: the day the alarm rings counts, not 24-hour spans.
    const QDateTime evening(today, QTime(23, 0));
    const qint64 eveningSecs = evening.toSecsSinceEpoch();
    QTest::addRow("tomorrow 00:30 seen at 23:00")
        << evening << qulonglong(eveningSecs + 5400) * nanosPerSecond << QTime(0, 30) << timeText(QStringLiteral("12:30")) << today
        << -1 << false;
    QTest::addRow("the day after tomorrow 00:30 seen at 23:00")
        << evening << qulonglong(eveningSecs + 91800) * nanosPerSecond << QTime(0, 30) << "Next alarm Mar 6, 2026"
        << today.addDays(2) << 5460000 << false;
    // The daemon rings at 11:00 (a snoozed or moved trigger): the item
    // still names the alarm's own time of day.
    QTest::addRow("trigger at another time of day")
        << baseNow << nanosAfterBase(3 * 3600) << QTime(7, 30) << timeText(QStringLiteral("7:30")) << today << -1 << false;
    // Rung a moment ago, the new trigger not yet published.
    QTest::addRow("past trigger") << baseNow << nanosAfterBase(-3600) << QTime(7, 0) << timeText(QStringLiteral("7:00")) << today << -1
                                  << false;
    // The last interval that the timer holds, and the first that it does not.
    QTest::addRow("interval just fits")
        << baseNow << nanosAfterBase(86340 + 2147483) << eight << "Next alarm Mar 30, 2026" << QDate(2026, 3, 30)
        << 2147483000 << false;
    QTest::addRow("interval just too long")
        << baseNow << nanosAfterBase(86340 + 2147484) << eight << "Next alarm Mar 30, 2026" << QDate(2026, 3, 30)
        << INT_MAX << true;
    // Across the start of summer time: 08:00 winter time is 09:00 then.
    QTest::addRow("40 days") << baseNow << nanosAfterBase(40 * 86400) << QTime(9, 0) << "Next alarm Apr 13, 2026"
                             << QDate(2026, 4, 13) << INT_MAX << true;
    // Past 2106 the trigger's seconds no longer fit 32 bits: all of them
    // count, or the date would be one of 1970.
    QTest::addRow("past 2106") << baseNow
                               << qulonglong(QDateTime(QDate(2107, 3, 4), QTime(8, 0)).toSecsSinceEpoch()) * nanosPerSecond
                               << QTime(8, 0) << "Next alarm Mar 4, 2107" << QDate(2107, 3, 4) << INT_MAX << true;
}

void AlarmRefreshTest::formDecision()
{
    QFETCH(QDateTime, now);
    QFETCH(qulonglong, triggerNs);
    QFETCH(QTime, alarmTime);
    QFETCH(QString, subtitle);
    QFETCH(QDate, shownDate);
    QFETCH(int, interval);
    QFETCH(bool, shortened);

    auto widget = makeWidget();
    QVERIFY(widget);
    QCOMPARE(widget->subtitle(), noAlarms);
    QVERIFY(!widget->hasEnabledAlarm);

    // Start from an armed date form, so that each row also shows what the
    // refresh does to a running day timer.
    QVERIFY(setAlarm(otherCookie, QTime(8, 0), nanosAfterBase(10 * 86400)));
    QVERIFY(widget->hasEnabledAlarm);
    QVERIFY(widget->dayTimerArmed);
    QVERIFY(widget->dayTimer->isActive());
    QCOMPARE(widget->dayTimer->interval(), (10 * 86400 - 86340) * 1000);

    QVERIFY(FakeClock::set(now));
    QVERIFY(setAlarm(morningCookie, alarmTime, triggerNs));

    QCOMPARE(widget->nextAlarm.getCookie(), long(morningCookie));
    checkAlarmShown(*widget, subtitle, shownDate, alarmTime, interval);
    if (interval >= 0)
        QCOMPARE(widget->dayTimer->interval() == INT_MAX, shortened);
}

void AlarmRefreshTest::constructionDecidesTheForm()
{
    // Alarms known before the item exists: the first refresh, inside the
    // constructor, already arms the day timer.
    QVERIFY(setAlarm(morningCookie, QTime(8, 0), nanosAfterBase(172800)));
    auto widget = makeWidget();
    QVERIFY(widget);
    QCOMPARE(widget->title(), QStringLiteral("Alarms"));
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm Mar 6, 2026"));
    QCOMPARE(widget->imageWidget()->image(), alarmIcon);
    QVERIFY(widget->dayTimerArmed);
    QCOMPARE(widget->dayTimer->interval(), 86460000);
    checkTimers(*widget);

    // A nearer alarm of the two comes first.
    QVERIFY(setAlarms({{morningCookie, alarmAttributes(QTime(8, 0), nanosAfterBase(172800), true)},
                       {otherCookie, alarmAttributes(QTime(9, 15), nanosAfterBase(4500), true)}},
                      {{QString::number(morningCookie), nanosAfterBase(172800)},
                       {QString::number(otherCookie), nanosAfterBase(4500)}}));
    QCOMPARE(widget->nextAlarm.getCookie(), long(otherCookie));
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm 9:15") + nnbsp + QStringLiteral("AM"));
    QVERIFY(!widget->dayTimerArmed);
    checkTimers(*widget);
}

void AlarmRefreshTest::noAlarm_data()
{
    QTest::addColumn<bool>("empty"); // else only disabled alarms
    QTest::addColumn<long>("keptCookie");

    QTest::addRow("empty query") << true << long(morningCookie);
    QTest::addRow("disabled first record") << false << long(otherCookie);
}

void AlarmRefreshTest::noAlarm()
{
    QFETCH(bool, empty);
    QFETCH(long, keptCookie);

    auto widget = makeWidget();
    QVERIFY(widget);
    QVERIFY(setAlarm(morningCookie, QTime(8, 0), nanosAfterBase(172800)));
    QVERIFY(widget->dayTimer->isActive());

    if (empty) {
        QVERIFY(setAlarms({}, {}));
    } else {
        QVERIFY(setAlarms({{otherCookie, alarmAttributes(QTime(6, 0), nanosAfterBase(3600), false)},
                           {morningCookie, alarmAttributes(QTime(8, 0), nanosAfterBase(172800), false)}},
                          {{QString::number(otherCookie), nanosAfterBase(3600)},
                           {QString::number(morningCookie), nanosAfterBase(172800)}}));
    }
    QVERIFY(!widget->hasEnabledAlarm);
    QVERIFY(!widget->dayTimerArmed);
    QVERIFY(!widget->dayTimer->isActive());
    QCOMPARE(widget->subtitle(), noAlarms);
    QCOMPARE(widget->imageWidget()->image(), muteIcon);
    // An empty answer keeps the last record; a disabled one replaces it.
    QCOMPARE(widget->nextAlarm.getCookie(), keptCookie);
    checkTimers(*widget);

    // The alarm comes back.
    QVERIFY(setAlarm(morningCookie, QTime(8, 0), nanosAfterBase(3600)));
    QVERIFY(widget->hasEnabledAlarm);
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm 8:00") + nnbsp + QStringLiteral("AM"));
    QCOMPARE(widget->imageWidget()->image(), alarmIcon);
    checkTimers(*widget);
}

// An alarm removed between the query and its attributes: its record sorts
// first (enabled, trigger 0, no time of day) and must not be what is shown.
void AlarmRefreshTest::failedReadPassedOver_data()
{
    QTest::addColumn<int>("others"); // 0: none, 1: one enabled, 2: one disabled
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<long>("shownCookie");

    QTest::addRow("alone") << 0 << noAlarms << long(morningCookie);
    QTest::addRow("before an enabled alarm") << 1 << QStringLiteral("Next alarm 9:15") + nnbsp + QStringLiteral("AM") << long(otherCookie);
    QTest::addRow("before a disabled alarm") << 2 << noAlarms << long(otherCookie);
}

void AlarmRefreshTest::failedReadPassedOver()
{
    QFETCH(int, others);
    QFETCH(QString, subtitle);
    QFETCH(long, shownCookie);

    const uint goneCookie = 5;
    auto widget = makeWidget();
    QVERIFY(widget);
    QVERIFY(setAlarm(morningCookie, QTime(8, 0), nanosAfterBase(172800)));
    QVERIFY(widget->hasEnabledAlarm);

    QList<QPair<uint, QVariantMap>> alarms;
    QVariantMap triggers;
    if (others != 0) {
        alarms.append({otherCookie, alarmAttributes(QTime(9, 15), nanosAfterBase(4500), others == 1)});
        triggers.insert(QString::number(otherCookie), nanosAfterBase(4500));
    }
    QVERIFY(setAlarms(alarms, triggers));
    // The daemon still names the removed alarm, but no longer reads it.
    m_service.daemon().setQueryAnswer(QVariantList{goneCookie} + (others != 0 ? QVariantList{otherCookie} : QVariantList()));
    QVERIFY(publish(triggers));

    QCOMPARE(widget->subtitle(), subtitle);
    QCOMPARE(widget->hasEnabledAlarm, others == 1);
    QCOMPARE(widget->imageWidget()->image(), others == 1 ? alarmIcon : muteIcon);
    QCOMPARE(widget->nextAlarm.getCookie(), shownCookie);
    checkTimers(*widget);
}

void AlarmRefreshTest::alarmTimeNotNeeded_data()
{
    QTest::addColumn<QVariant>("alarmTime"); // invalid: no "alarmtime" at all

    QTest::addRow("no alarmtime") << QVariant();
    QTest::addRow("empty alarmtime") << QVariant(QString());
    QTest::addRow("alarmtime that does not parse") << QVariant(QStringLiteral("25:00"));
}

// Only a failed read is passed over: an enabled record with a trigger is the
// one shown, whatever its "alarmtime" holds, here three days ahead.
void AlarmRefreshTest::alarmTimeNotNeeded()
{
    QFETCH(QVariant, alarmTime);

    auto widget = makeWidget();
    QVERIFY(widget);
    const qulonglong threeDays = nanosAfterBase(3 * 86400);
    QVariantMap attributes = alarmAttributes(QTime(8, 0), threeDays, true);
    if (alarmTime.isValid())
        attributes.insert(QStringLiteral("alarmtime"), alarmTime);
    else
        attributes.remove(QStringLiteral("alarmtime"));
    QVERIFY(setAlarms({{morningCookie, attributes},
                       {otherCookie, alarmAttributes(QTime(9, 0), nanosAfterBase(5 * 86400), true)}},
                      {{QString::number(morningCookie), threeDays},
                       {QString::number(otherCookie), nanosAfterBase(5 * 86400)}}));

    QCOMPARE(widget->nextAlarm.getCookie(), long(morningCookie));
    QVERIFY(!widget->nextAlarm.getAlarmTime().isValid());
    checkAlarmShown(*widget, QStringLiteral("Next alarm Mar 7, 2026"), QDate(2026, 3, 7), QTime(),
                    (3 * 86400 - 86340) * 1000);
}

void AlarmRefreshTest::timeFormAcrossZoneChanges_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("alarmTime");

    // The day the clock skips 3:00 to 3:59 in Helsinki, at noon.
    QTest::addRow("Helsinki, 28 March 2027, 3:30") << QByteArray("Europe/Helsinki") << QDate(2027, 3, 28) << QTime(3, 30);

    // Zones whose clocks change at other hours, by other amounts (30 min on
    // Lord Howe), at midnight (Havana, Santiago) or with odd offsets.
    const char *zones[] = {"Europe/Helsinki",  "Europe/London",   "America/New_York", "America/St_Johns",
                           "America/Havana",   "America/Santiago", "Australia/Sydney", "Australia/Lord_Howe",
                           "Pacific/Chatham"};
    const QTime times[] = {QTime(0, 0), QTime(0, 30), QTime(1, 30), QTime(2, 0),  QTime(2, 15),
                           QTime(2, 30), QTime(3, 0), QTime(3, 30), QTime(23, 59)};
    int count = 0;
    for (const char *zone : zones) {
        const QList<QDate> days = changeDays(zone);
        QVERIFY2(!days.isEmpty(), zone);
        for (const QDate &day : days) {
            for (const QTime &time : times) {
                QTest::addRow("%s %s %s", zone, qPrintable(day.toString(Qt::ISODate)),
                              qPrintable(time.toString(QStringLiteral("hh:mm"))))
                    << QByteArray(zone) << day << time;
                ++count;
            }
        }
    }
    QVERIFY(count > 400);
}

// Seen at noon on a day the clock changes (or the day before or after), an
// alarm within the day shows its configured time of day as ICU writes it,
// also when that day's clock skips the time: Qt holds such a local
// date-time invalid, and the item showed "Next alarm " with nothing after.
void AlarmRefreshTest::timeFormAcrossZoneChanges()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(QTime, alarmTime);

    const ZoneScope scope(zone);
    const QDateTime noon(day, QTime(12, 0));
    QVERIFY(noon.isValid());
    QVERIFY(FakeClock::set(noon));
    // One item for every case: each new one would subscribe once more.
    if (!m_zoneWidget)
        m_zoneWidget = makeWidget();
    AlarmWidget *widget = m_zoneWidget.get();
    QVERIFY(widget);
    QVERIFY(setAlarm(morningCookie, alarmTime, qulonglong(noon.toSecsSinceEpoch() + 5 * 3600) * nanosPerSecond));

    const QString expected = QStringLiteral("Next alarm ") + icuTimeText(alarmTime);
    QCOMPARE(widget->subtitle(), expected);
    QVERIFY(!widget->dayTimerArmed);
    QCOMPARE(widget->displayDateTime.date(), day);
    QCOMPARE(widget->displayDateTime.time(), alarmTime);
    // The day timer's switch gives the same text.
    widget->timerCB();
    QCOMPARE(widget->subtitle(), expected);
}

void AlarmRefreshTest::dayTimerSwitchesToTimeForm()
{
    auto widget = makeWidget();
    QVERIFY(widget);
    QVERIFY(setAlarm(morningCookie, QTime(7, 59), nanosAfterBase(86341)));
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm Mar 5, 2026"));
    QCOMPARE(widget->dayTimer->interval(), 1000);
    checkTimers(*widget);

    m_service.daemon().clearCalls();
    QSignalSpy fired(widget->dayTimer, &QTimer::timeout);
    QVERIFY(fired.wait(10000));
    QCOMPARE(fired.count(), 1);
    // The clock is frozen, 86341 s still left: only the switch itself, not
    // a new decision, can give the time form here.
    QVERIFY(widget->hasEnabledAlarm);
    QVERIFY(!widget->dayTimerArmed);
    QVERIFY(!widget->dayTimer->isActive());
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm 7:59") + nnbsp + QStringLiteral("AM"));
    QCOMPARE(widget->imageWidget()->image(), alarmIcon);
    QCOMPARE(widget->displayDateTime, QDateTime(baseNow.date(), QTime(7, 59)));
    // The switch asks the daemon nothing.
    QCOMPARE(m_service.daemon().calls().size(), 0);
    checkTimers(*widget);
}

void AlarmRefreshTest::shortenedTimerDecidesAgain()
{
    const qint64 left = 40 * 86400;
    auto widget = makeWidget();
    QVERIFY(widget);
    QVERIFY(setAlarm(morningCookie, QTime(9, 0), nanosAfterBase(left)));
    QVERIFY(widget->dayTimer->interval() == INT_MAX);
    QCOMPARE(widget->dayTimer->interval(), INT_MAX);

    // Expiry of a cut interval: still far, so the date form stays, armed as
    // long as the timer can again.
    widget->timerCB();
    QVERIFY(widget->hasEnabledAlarm);
    QVERIFY(widget->dayTimerArmed);
    QVERIFY(widget->dayTimer->interval() == INT_MAX);
    QCOMPARE(widget->dayTimer->interval(), INT_MAX);
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm Apr 13, 2026"));
    checkTimers(*widget);

    // When it really fires, the cut interval has passed: what is left fits.
    const qint64 waited = 2147484;
    QVERIFY(FakeClock::setSecsSinceEpoch(baseSecs() + waited));
    widget->timerCB();
    QVERIFY(widget->dayTimerArmed);
    QVERIFY(widget->dayTimer->interval() != INT_MAX);
    QCOMPARE(widget->dayTimer->interval(), int((left - waited - 86340) * 1000));
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm Apr 13, 2026"));
    checkTimers(*widget);

    // That one is a real switch again.
    widget->timerCB();
    QVERIFY(!widget->dayTimerArmed);
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm 9:00") + nnbsp + QStringLiteral("AM"));
    checkTimers(*widget);
}

void AlarmRefreshTest::localeChangeKeepsDateForm()
{
    auto widget = makeWidget();
    QVERIFY(widget);
    QVERIFY(setAlarm(morningCookie, QTime(8, 0), nanosAfterBase(172800)));
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm Mar 6, 2026"));
    const QDateTime shown = widget->displayDateTime;

    m_service.daemon().clearCalls();
    QSignalSpy changed(widget->locale, &VLocale::settingsChanged);
    QVERIFY(writeLocaleSettings(m_localeFile, "fi_FI"));
    QVERIFY(changed.wait(10000));
    QCOMPARE(widget->subtitle(), QStringLiteral("Seuraava herätys 6.3.2026"));
    QCOMPARE(widget->imageWidget()->image(), alarmIcon);
    QCOMPARE(widget->title(), QStringLiteral("Alarms"));
    QVERIFY(widget->dayTimerArmed);
    QVERIFY(widget->dayTimer->isActive());
    QCOMPARE(widget->dayTimer->interval(), 86460000);
    QCOMPARE(widget->displayDateTime, shown);
    QCOMPARE(m_service.daemon().calls().size(), 0);
    checkTimers(*widget);

    QVERIFY(writeLocaleSettings(m_localeFile, "en_US"));
    QVERIFY(changed.wait(10000));
    QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm Mar 6, 2026"));
}

void AlarmRefreshTest::timeChange_data()
{
    QTest::addColumn<qint64>("startLeft");
    QTest::addColumn<QTime>("alarmTime");
    QTest::addColumn<qint64>("shift"); // the clock is set this far
    QTest::addColumn<QString>("subtitle");
    // The time form: the date of "today" after the change; the date form:
    // the alarm's own date, wherever the clock went.
    QTest::addColumn<QDate>("shownDate");
    QTest::addColumn<int>("interval"); // -1: the time form, nothing armed

    const QDate today = baseNow.date();
    const QTime eight(8, 0);
    QTest::addRow("date form, now 86340 s left")
        << qint64(172800) << eight << qint64(86460) << QStringLiteral("Next alarm 8:00") + nnbsp + QStringLiteral("AM") << today.addDays(1) << -1;
    QTest::addRow("date form, now 86341 s left")
        << qint64(172800) << eight << qint64(86459) << "Next alarm Mar 6, 2026" << today.addDays(2) << 1000;
    QTest::addRow("date form, an hour on")
        << qint64(172800) << eight << qint64(3600) << "Next alarm Mar 6, 2026" << today.addDays(2) << 82860000;
    QTest::addRow("date form, a day back")
        << qint64(172800) << eight << qint64(-86400) << "Next alarm Mar 6, 2026" << today.addDays(2) << 172860000;
    QTest::addRow("date form, set past the alarm")
        << qint64(172800) << eight << qint64(172800 + 600) << QStringLiteral("Next alarm 8:00") + nnbsp + QStringLiteral("AM") << today.addDays(2)
        << -1;
    QTest::addRow("time form, a day back")
        << qint64(3600) << QTime(9, 0) << qint64(-86400) << "Next alarm Mar 4, 2026" << today << 3660000;
    QTest::addRow("time form, an hour on")
        << qint64(3600) << QTime(9, 0) << qint64(1800) << QStringLiteral("Next alarm 9:00") + nnbsp + QStringLiteral("AM") << today << -1;
}

void AlarmRefreshTest::timeChange()
{
    QFETCH(qint64, startLeft);
    QFETCH(QTime, alarmTime);
    QFETCH(qint64, shift);
    QFETCH(QString, subtitle);
    QFETCH(QDate, shownDate);
    QFETCH(int, interval);

    auto widget = makeWidget();
    QVERIFY(widget);
    QVERIFY(setAlarm(morningCookie, alarmTime, nanosAfterBase(startLeft)));
    QCOMPARE(widget->dayTimerArmed, startLeft > 86340);

    QVERIFY(FakeClock::setSecsSinceEpoch(baseSecs() + shift));
    m_service.daemon().clearCalls();
    timeChanged(*widget);

    checkAlarmShown(*widget, subtitle, shownDate, alarmTime, interval);
    // Decided again on the stored record: the daemon is not asked.
    QCOMPARE(m_service.daemon().calls().size(), 0);
}

void AlarmRefreshTest::timeChangeWithoutAlarmArmsNothing()
{
    auto widget = makeWidget();
    QVERIFY(widget);
    // The alarm goes away while the date form waits; the stored record
    // still holds it, enabled and far ahead.
    QVERIFY(setAlarm(morningCookie, QTime(8, 0), nanosAfterBase(172800)));
    QVERIFY(widget->dayTimer->isActive());
    QVERIFY(setAlarms({}, {}));
    QVERIFY(widget->nextAlarm.isEnabled());
    QVERIFY(!widget->dayTimer->isActive());

    for (const qint64 shift : {qint64(3600), qint64(-86400), qint64(86400 + 3600)}) {
        QVERIFY(FakeClock::setSecsSinceEpoch(baseSecs() + shift));
        timeChanged(*widget);
        QVERIFY(!widget->hasEnabledAlarm);
        QVERIFY(!widget->dayTimerArmed);
        QVERIFY(!widget->dayTimer->isActive());
        QCOMPARE(widget->subtitle(), noAlarms);
        QCOMPARE(widget->imageWidget()->image(), muteIcon);
        checkTimers(*widget);
    }

    // A widget that never saw an alarm: a default record.
    auto fresh = makeWidget();
    QVERIFY(fresh);
    timeChanged(*fresh);
    QVERIFY(!fresh->dayTimer->isActive());
    QCOMPARE(fresh->subtitle(), noAlarms);
    checkTimers(*fresh);
}

void AlarmRefreshTest::daemonBackAfterFailedQuery_data()
{
    QTest::addColumn<bool>("widgetFirst");
    QTest::addRow("name lost while the item runs") << true;
    QTest::addRow("item made while the name is away") << false;
}

// The daemon publishes "Alarm.Trigger" before it answers on its name (a
// start or restart): the refresh that the publication brings fails. The item
// shows no alarms only until the name is back, with no timer of its own.
void AlarmRefreshTest::daemonBackAfterFailedQuery()
{
    QFETCH(bool, widgetFirst);

    QVERIFY(setAlarm(morningCookie, QTime(9, 15), nanosAfterBase(4500)));
    std::unique_ptr<AlarmWidget> widget;
    if (widgetFirst) {
        widget = makeWidget();
        QVERIFY(widget);
        QCOMPARE(widget->subtitle(), QStringLiteral("Next alarm 9:15") + nnbsp + QStringLiteral("AM"));
    }

    QVERIFY(m_service.releaseName());
    if (!widgetFirst) {
        widget = makeWidget();
        QVERIFY(widget);
    }
    QVERIFY(publish({{QString::number(morningCookie), nanosAfterBase(4500)}}));
    QCOMPARE(widget->subtitle(), noAlarms);
    QCOMPARE(widget->imageWidget()->image(), muteIcon);
    checkTimers(*widget);

    m_service.daemon().clearCalls();
    QVERIFY(m_service.takeName());
    QTRY_COMPARE_WITH_TIMEOUT(widget->subtitle(), QStringLiteral("Next alarm 9:15") + nnbsp + QStringLiteral("AM"), 10000);
    QCOMPARE(widget->imageWidget()->image(), alarmIcon);
    checkTimers(*widget);
    // One refresh: one listing call and one attribute call.
    const QList<FakeKalend::Call> calls = m_service.daemon().calls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(0).method, QStringLiteral("query"));
    QCOMPARE(calls.at(1).method, QStringLiteral("query_attributes"));
}

QTEST_MAIN(AlarmRefreshTest)
#include "tst_alarmrefresh.moc"
