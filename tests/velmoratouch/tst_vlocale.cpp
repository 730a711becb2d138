// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QScopeGuard>
#include <QtTest>

#include <vlocale.h>

#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <ctime>
#include <memory>

namespace {

// Opening with Truncate empties an existing file, so leftovers from earlier content never remain.
// The call reports success only when the open works and every byte is written; a short write
// counts as failure. The QFile closes when it goes out of scope on return.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// What a slot connected to settingsChanged() sees at the moment of the signal.
struct Observation
{
    // The locale name the VLocale reports from inside the slot.
    QString name;
    // The status-menu title translated inside the slot, which shows whether the catalogues were
    // already reloaded for the new name when the signal fired.
    QString title;
};

} // namespace

// Qt Test runs each slot, and a slot with a matching _data function runs once per row. The tests
// share process-wide state: environment variables, TZ, the default VLocale and the default
// QLocale. Each test therefore restores what it changes or sets its own default first.
class VLocaleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void formatDateTime_data();
    void formatDateTime();
    void formatDateTimeICU_data();
    void formatDateTimeICU();
    void invalidDateTimeFormatsToNothing();
    void formattingFollowsZoneChange();
    void formattingAgreesWithTheCLibrary_data();
    void formattingAgreesWithTheCLibrary();
    void formattingFollowsNameChange();

    void catalogueLookup_data();
    void catalogueLookup();
    void languageOnlyName();
    void missingMessageReadsInEnglish();
    void dayCountInTheLocaleDigits_data();
    void dayCountInTheLocaleDigits();
    void layoutDirection_data();
    void layoutDirection();
    void newDefaultReplacesOldCatalogues();
    void laterLocaleStartsFromDefault();

    void settingsChange_data();
    void settingsChange();
    void settingsFileInFolderMadeLater();
    void settingsNameFromEnvironment_data();
    void settingsNameFromEnvironment();
    void environmentOrder_data();
    void environmentOrder();

private:
    // Holds the settings file named by VELMORA_LOCALE_FILE for the whole run. The directory is
    // removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void VLocaleTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Never the settings of the user running the tests.
    qputenv("VELMORA_LOCALE_FILE", m_dir.filePath(QStringLiteral("locale.conf")).toUtf8());
    // Starts the settings at en_US, so a default-constructed VLocale has a known name when no
    // default VLocale exists.
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("locale.conf")), "[locale]\nname=en_US\n"));
    // Catalogues must come from the build-time translations directory given by
    // TEST_TRANSLATIONS_DIR.
    QCOMPARE(VLocale::catalogueDirectory(), QStringLiteral(TEST_TRANSLATIONS_DIR));
    // Checking the Finnish catalogue here makes a missing build output fail once, up front,
    // instead of in every translation test.
    QVERIFY(QFile::exists(QDir(VLocale::catalogueDirectory()).filePath(QStringLiteral("clock_fi.qm"))));
}

// Date and time types are stored as ints and cast to the VLocale enums in the test. The last row
// shows that 0 for both asks for no part at all.
void VLocaleTest::formatDateTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<int>("dateType");
    QTest::addColumn<int>("timeType");
    QTest::addColumn<QString>("expected");

    // 07:30 has a one-digit hour in both 12- and 24-hour forms.
    const QDateTime morning(QDate(2026, 3, 5), QTime(7, 30), Qt::LocalTime);
    // 00:30 separates the clocks: the 12-hour clock shows it as 12:30 AM, while Finnish shows
    // 0.30.
    const QDateTime afterMidnight(QDate(2026, 3, 6), QTime(0, 30), Qt::LocalTime);
    // 19:05 checks the PM side against 19.05 and a zero-padded minute.
    const QDateTime evening(QDate(2026, 11, 21), QTime(19, 5), Qt::LocalTime);
    // The expected en_US times put this narrow no-break space (U+202F) between the minutes and
    // AM/PM. A plain space would not compare equal.
    const QString nnbsp(QChar(0x202f));

    QTest::addRow("en_US date") << "en_US" << morning << 2 << 0 << "Mar 5, 2026";
    QTest::addRow("en_US time") << QStringLiteral("en_US") << morning << 0 << 1 << QStringLiteral("7:30") + nnbsp + QStringLiteral("AM");
    QTest::addRow("en_US time after midnight") << QStringLiteral("en_US") << afterMidnight << 0 << 1 << QStringLiteral("12:30") + nnbsp + QStringLiteral("AM");
    QTest::addRow("en_US evening") << QStringLiteral("en_US") << evening << 0 << 1 << QStringLiteral("7:05") + nnbsp + QStringLiteral("PM");
    QTest::addRow("en_US date and time") << QStringLiteral("en_US") << evening << 2 << 1 << QStringLiteral("Nov 21, 2026, 7:05") + nnbsp + QStringLiteral("PM");
    QTest::addRow("fi_FI date") << "fi_FI" << morning << 2 << 0 << "5.3.2026";
    QTest::addRow("fi_FI time") << "fi_FI" << morning << 0 << 1 << "7.30";
    QTest::addRow("fi_FI time after midnight") << "fi_FI" << afterMidnight << 0 << 1 << "0.30";
    QTest::addRow("fi_FI evening") << "fi_FI" << evening << 0 << 1 << "19.05";
    // Finnish joins the date and the time with "klo".
    QTest::addRow("fi_FI date and time") << "fi_FI" << evening << 2 << 1 << "21.11.2026 klo 19.05";
    // An instant given in UTC is shown in the process's zone (TZ).
    QTest::addRow("fi_FI time from UTC") << "fi_FI"
                                         << QDateTime(QDate(2026, 3, 5), QTime(5, 30), Qt::UTC) << 0 << 1 << "7.30";
    // These two UTC rows hold when the process zone is two hours ahead of UTC in early March, as
    // Helsinki is. 05:30 UTC in the row above reads 7.30. 23:30 UTC on 4 March becomes 01:30 on 5
    // March, so the date moves forward a day.
    QTest::addRow("en_US date from UTC across midnight")
        << "en_US" << QDateTime(QDate(2026, 3, 4), QTime(23, 30), Qt::UTC) << 2 << 0 << "Mar 5, 2026";
    // Asking for neither part must give an empty string, not whitespace or a separator.
    QTest::addRow("neither part") << "en_US" << morning << 0 << 0 << QString();
}

void VLocaleTest::formatDateTime()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, dateTime);
    QFETCH(int, dateType);
    QFETCH(int, timeType);
    QFETCH(QString, expected);

    const VLocale vlocale(locale);
    // The name must come back exactly as given, so the constructor does not normalise or replace
    // it.
    QCOMPARE(vlocale.name(), locale);
    // The calendar type is passed explicitly as 0 here; the other tests call the same function
    // with three arguments only.
    QCOMPARE(vlocale.formatDateTime(dateTime, VLocale::DateType(dateType), VLocale::TimeType(timeType),
                                    VLocale::CalendarType(0)),
             expected);
}

// The patterns use ICU symbols: HH for a zero-padded 24-hour hour, h for an unpadded 12-hour hour,
// a for AM/PM, EEEE for the weekday in format form, cccc for the stand-alone weekday, and quotes
// for literal text. The 12-hour row expects a plain space because the pattern itself contains one.
void VLocaleTest::formatDateTimeICU_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::addRow("24 h") << "en_US" << "HH:mm" << "07:30";
    QTest::addRow("12 h") << "en_US" << "h:mm a" << "7:30 AM";
    QTest::addRow("weekday en") << "en_US" << "EEEE d MMMM" << "Thursday 5 March";
    QTest::addRow("weekday fi") << "fi_FI" << "cccc d.M." << "torstai 5.3.";
    QTest::addRow("quoted text") << "en_US" << "'at' HH:mm" << "at 07:30";
}

void VLocaleTest::formatDateTimeICU()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    const VLocale vlocale(locale);
    // Every row formats Thursday 5 March 2026, 07:30 local time. The Finnish stand-alone weekday
    // "torstai" differs from the format form "torstaina" that formattingFollowsNameChange expects
    // from EEEE.
    QCOMPARE(vlocale.formatDateTimeICU(QDateTime(QDate(2026, 3, 5), QTime(7, 30)), pattern), expected);
}

void VLocaleTest::invalidDateTimeFormatsToNothing()
{
    const VLocale vlocale(QStringLiteral("en_US"));
    // An invalid QDateTime must give an empty string from both formatting paths.
    QCOMPARE(vlocale.formatDateTime(QDateTime(), VLocale::DateMedium, VLocale::TimeShort), QString());
    QCOMPARE(vlocale.formatDateTimeICU(QDateTime(), QStringLiteral("HH:mm")), QString());
}

void VLocaleTest::formattingFollowsZoneChange()
{
    // The zone changes the way the time daemon's client changes it.
    struct ZoneGuard
    {
        // The guard keeps TZ as it was at entry and puts it back in its destructor. This also
        // happens when a failed QCOMPARE returns early. tzset() makes the C library reread TZ;
        // without it, local-time conversions would keep using the old zone.
        const QByteArray saved = qgetenv("TZ");
        void set(const QByteArray &zone)
        {
            qputenv("TZ", zone);
            tzset();
        }
        ~ZoneGuard() { set(saved); }
    } zone;

    // The VLocale is built before any zone change, so it cannot pass by using a zone captured at
    // construction.
    const VLocale vlocale(QStringLiteral("fi_FI"));
    // 05:30 UTC reads 07:30 in Helsinki (UTC+2 in early March) and 14:30 in Tokyo (UTC+9), still
    // on 5 March.
    const QDateTime instant(QDate(2026, 3, 5), QTime(5, 30), Qt::UTC);

    zone.set("Europe/Helsinki");
    QCOMPARE(vlocale.formatDateTime(instant, VLocale::DateNone, VLocale::TimeShort), QStringLiteral("7.30"));
    QCOMPARE(vlocale.formatDateTimeICU(instant, QStringLiteral("HH:mm")), QStringLiteral("07:30"));

    zone.set("Asia/Tokyo");
    // Qt's local time has moved on; the formatted text must move with it.
    QCOMPARE(instant.toLocalTime().time(), QTime(14, 30));
    // Both formatting paths are checked after the switch because each converts to local time on
    // its own. The "d.M." pattern confirms the date stays 5 March.
    QCOMPARE(vlocale.formatDateTime(instant, VLocale::DateNone, VLocale::TimeShort), QStringLiteral("14.30"));
    QCOMPARE(vlocale.formatDateTimeICU(instant, QStringLiteral("d.M. HH:mm")), QStringLiteral("5.3. 14:30"));
    QCOMPARE(vlocale.formatDateTimeICU(instant, QStringLiteral("HH:mm")), QStringLiteral("14:30"));
}

void VLocaleTest::formattingAgreesWithTheCLibrary_data()
{
    // Zones named by database ID are valid QTimeZones, so their offset changes get extra sample
    // moments. The rule strings are read only by the C library, so for them only the regular
    // moments are checked.
    QTest::addColumn<QByteArray>("zone");

    QTest::addRow("Helsinki") << QByteArray("Europe/Helsinki");
    QTest::addRow("Lord Howe: half-hour shifts") << QByteArray("Australia/Lord_Howe");
    // Rules changed after the zone data built into ICU here was made.
    QTest::addRow("Mexico City: no summer time since 2022") << QByteArray("America/Mexico_City");
    // Each named zone here changed its rules, as the comment above the Mexico City row says. These
    // rows therefore test that formatting follows the system's rules rather than ICU's built-in
    // data.
    QTest::addRow("Nuuk: moved in 2023") << QByteArray("America/Nuuk");
    QTest::addRow("Almaty: moved in 2024") << QByteArray("Asia/Almaty");
    QTest::addRow("Cairo: summer time again since 2023") << QByteArray("Africa/Cairo");
    QTest::addRow("Asuncion: no summer time since 2024") << QByteArray("America/Asuncion");
    // Rule strings, which only the C library reads.
    QTest::addRow("rule string, Eastern Europe") << QByteArray("EET-2EEST,M3.5.0/3,M10.5.0/4");
    // The US Eastern rule string switches on the second Sunday of March and the first Sunday of
    // November at the default 02:00.
    QTest::addRow("rule string, US Eastern") << QByteArray("EST5EDT,M3.2.0,M11.1.0");
    // The rule string gives a fixed offset of +03:30, which tests a half-hour offset with no
    // changes at all.
    QTest::addRow("rule string, fixed +03:30") << QByteArray("<+0330>-3:30");
}

// A moment's text shows the local date and time of day that the C library
// gives for it (the zone database of the system, or a TZ rule string), over
// generated moments of five years and around every change of offset.
void VLocaleTest::formattingAgreesWithTheCLibrary()
{
    // TZ is set for the whole test, and the scope guard restores it and calls tzset() on every
    // exit path, including a failed check.
    QFETCH(QByteArray, zone);
    const QByteArray saved = qgetenv("TZ");
    const auto restore = qScopeGuard([&saved] {
        qputenv("TZ", saved);
        tzset();
    });
    qputenv("TZ", zone);
    tzset();

    // The window runs from 2024-01-01 to 2028-12-31 in UTC: 1826 days.
    const QDateTime from(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2028, 12, 31), QTime(0, 0), Qt::UTC);
    QList<qint64> moments;
    // The step is 7 h 13 min (25980 s). Because it does not divide a day, successive samples drift
    // through every hour and many minutes of the day. That gives about 6073 moments over the
    // window.
    for (qint64 t = from.toSecsSinceEpoch(); t < to.toSecsSinceEpoch(); t += 7 * 3600 + 13 * 60)
        moments.append(t);
    const QTimeZone tz(zone);
    if (tz.isValid()) {
        for (const QTimeZone::OffsetData &change : tz.transitions(from, to)) {
            // Each offset change gets five samples: 61 and 1 minutes before it, the moment itself,
            // and 1 and 59 minutes after. This catches errors at the edge and across the hour
            // around it, including half-hour shifts such as Lord Howe's.
            for (int minutes : {-61, -1, 0, 1, 59})
                moments.append(change.atUtc.toSecsSinceEpoch() + minutes * 60);
        }
    }

    const VLocale vlocale(QStringLiteral("en_US"));
    int mismatches = 0;
    for (const qint64 t : qAsConst(moments)) {
        const time_t seconds = time_t(t);
        struct tm local = {};
        // localtime_r applies the current TZ the way the C library reads it. Its tm_gmtoff field
        // gives the offset east of UTC in seconds.
        QVERIFY(localtime_r(&seconds, &local));
        char expected[64];
        // This strftime format gives the same text as the ICU pattern "yyyy-MM-dd HH:mm" used
        // below, so the two can be compared as strings.
        std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M", &local);
        // The offset goes to minutes, for example 10800 s becomes 180.
        const int offsetMinutes = int(local.tm_gmtoff / 60);
        // This rebuilds ICU's localized GMT format ("O"): zero gives "GMT", and minutes are shown
        // only when nonzero, zero-padded. For example, 180 gives "GMT+3", 630 (Lord Howe in
        // summer) gives "GMT+10:30", and −300 gives "GMT-5".
        const QString offset = offsetMinutes == 0
            ? QStringLiteral("GMT")
            : QStringLiteral("GMT%1%2%3")
                  .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                  .arg(qAbs(offsetMinutes) / 60)
                  .arg(qAbs(offsetMinutes) % 60 ? QStringLiteral(":%1").arg(qAbs(offsetMinutes) % 60, 2, 10,
                                                                                   QLatin1Char('0'))
                                                : QString());
        // The QDateTime is built in local time, so its own zone handling is what VLocale receives.
        const QDateTime moment = QDateTime::fromSecsSinceEpoch(t);
        const QString got = vlocale.formatDateTimeICU(moment, QStringLiteral("yyyy-MM-dd HH:mm"));
        const QString gotZone = vlocale.formatDateTimeICU(moment, QStringLiteral("O"));
        // A moment given in UTC is shown in local time as well.
        const QString gotFromUtc = vlocale.formatDateTimeICU(moment.toUTC(), QStringLiteral("yyyy-MM-dd HH:mm"));
        // The zone, where Qt's local date-time knows its moment: a time of
        // day that comes twice when an offset changes (not summer time) is
        // one Qt 5 takes for its other moment.
        const bool zoneKnown = moment.toSecsSinceEpoch() == t;
        // A moment fails on any of three checks: the text differs from the C library's, the offset
        // differs where Qt kept the moment, or the UTC input reads differently from the local one.
        // On the repeated hours Qt 5 can shift, only the offset check is skipped.
        if (got != QLatin1String(expected) || (zoneKnown && gotZone != offset) || gotFromUtc != got) {
            // Only the first five mismatches are printed to keep the log readable; the count still
            // covers all of them.
            if (++mismatches <= 5)
                qWarning().noquote() << t << "C library" << expected << offset << "formatted" << got << gotZone
                                     << gotFromUtc;
        }
    }
    QCOMPARE(mismatches, 0);
}

void VLocaleTest::formattingFollowsNameChange()
{
    // Finnish and German differ in both paths: an unpadded "7.30" against "07:30", and the weekday
    // form from EEEE. Changing the name on the same object must switch both.
    VLocale vlocale(QStringLiteral("fi_FI"));
    const QDateTime local(QDate(2026, 3, 5), QTime(7, 30));
    QCOMPARE(vlocale.formatDateTime(local, VLocale::DateNone, VLocale::TimeShort), QStringLiteral("7.30"));
    QCOMPARE(vlocale.formatDateTimeICU(local, QStringLiteral("EEEE")), QStringLiteral("torstaina"));
    vlocale.setName(QStringLiteral("de_DE"));
    QCOMPARE(vlocale.formatDateTime(local, VLocale::DateNone, VLocale::TimeShort), QStringLiteral("07:30"));
    QCOMPARE(vlocale.formatDateTimeICU(local, QStringLiteral("EEEE")), QStringLiteral("Donnerstag"));
}

void VLocaleTest::catalogueLookup_data()
{
    // The one and three columns hold the same message ID looked up with counts 1 and 3, so each
    // row checks singular and plural selection.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("three");

    QTest::addRow("en_US") << "en_US" << "Alarms" << "about 1 day" << "about 3 days";
    // en_GB and de_AT have no catalogue of their own and are expected to read from the language's
    // catalogue (clock_en, clock_de).
    QTest::addRow("en_GB: the language's file") << "en_GB" << "Alarms" << "about 1 day" << "about 3 days";
    QTest::addRow("fi_FI") << "fi_FI" << "Herätykset" << "noin 1 päivä" << "noin 3 päivää";
    QTest::addRow("de_DE") << "de_DE" << "Wecker" << "etwa 1 Tag" << "etwa 3 Tagen";
    QTest::addRow("de_AT: the language's file") << "de_AT" << "Wecker" << "etwa 1 Tag" << "etwa 3 Tagen";
    QTest::addRow("sv_SE") << "sv_SE" << "Alarm" << "cirka 1 dag" << "cirka 3 dagar";
    QTest::addRow("ja_JP") << "ja_JP" << QStringLiteral("アラーム") << QStringLiteral("約 1 日")
                           << QStringLiteral("約 3 日");
    QTest::addRow("ar_EG") << "ar_EG" << QStringLiteral("المنبهات") << QStringLiteral("حوالي يوم واحد")
                           << QStringLiteral("حوالي 3 أيام");
    QTest::addRow("he_IL") << "he_IL" << QStringLiteral("התראות") << QStringLiteral("בערך יום אחד")
                           << QStringLiteral("בערך 3 ימים");
    // No catalogue for the language: the English texts, never the bare IDs.
    QTest::addRow("zz_ZZ: English") << "zz_ZZ" << "Alarms" << "about 1 day" << "about 3 days";
    // pt_BR and zh_Hant_TW are expected to get English, as zz_ZZ does, including a name with a
    // script part.
    QTest::addRow("pt_BR: English") << "pt_BR" << "Alarms" << "about 1 day" << "about 3 days";
    QTest::addRow("zh_Hant_TW: English") << "zh_Hant_TW" << "Alarms" << "about 1 day" << "about 3 days";
}

void VLocaleTest::catalogueLookup()
{
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, one);
    QFETCH(QString, three);

    VLocale vlocale(locale);
    vlocale.installTrCatalog(QStringLiteral("clock"));
    QCOMPARE(vlocale.trCatalogs(), QStringList{QStringLiteral("clock")});
    // qtTrId resolves through the catalogues of the default VLocale, so the installed catalogue
    // takes effect only once this object is the default.
    VLocale::setDefault(vlocale);
    QCOMPARE(VLocale::defaultName(), locale);
    // A count of −1 selects no plural form.
    QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms", -1), title);
    // The count picks the plural form and, in Qt's lookup, fills %n. That is why 1 and 3 expect
    // different words around the number.
    QCOMPARE(qtTrId("qtn_cloc_about_days", 1), one);
    QCOMPARE(qtTrId("qtn_cloc_about_days", 3), three);
}

void VLocaleTest::dayCountInTheLocaleDigits_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *name : {"en_US", "fi_FI", "de_DE", "sv_SE", "ja_JP", "ar_EG", "he_IL"})
        QTest::addRow("%s", name) << QString::fromLatin1(name);
}

// The count in the time-left text is written as ICU writes numbers for the
// language, the digits the formatted times have (Arabic-Indic in ar_EG).
void VLocaleTest::dayCountInTheLocaleDigits()
{
    // Each row checks, in the locale's own number format, the counts that have no special word.
    QFETCH(QString, locale);
    VLocale vlocale(locale);
    vlocale.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(vlocale);
    // The previous default QLocale is kept so it can be put back after the loop.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> icuNumbers(
        icu::NumberFormat::createInstance(icu::Locale(locale.toLatin1().constData()), status));
    QVERIFY(U_SUCCESS(status) && icuNumbers);
    // One and two have words of their own in some languages.
    for (const int days : {3, 11, 25, 100}) {
        // ICU's own text for the number, for example a two-digit form in ar_EG that differs from
        // Latin "11".
        icu::UnicodeString number;
        icuNumbers->format(int32_t(days), number);
        // The buffer comes with its length and is copied as UTF-16.
        const QString digits = QString::fromUtf16(reinterpret_cast<const ushort *>(number.getBuffer()), number.length());
        const QString text = qtTrId("qtn_cloc_about_days", days);
        // The check uses containment because the words around the number differ for each language
        // and count.
        QVERIFY2(text.contains(digits), qPrintable(QStringLiteral("%1 lacks %2").arg(text, digits)));
    }
    QLocale::setDefault(before);
}

void VLocaleTest::languageOnlyName()
{
    // "fi" finds clock_fi.qm straight away; "fi_AX" falls back to it.
    for (const QString &name : {QStringLiteral("fi"), QStringLiteral("fi_AX")}) {
        // Both names must give the same Finnish text, so a region the catalogue lacks falls back
        // to the language's file.
        VLocale vlocale(name);
        vlocale.installTrCatalog(QStringLiteral("clock"));
        VLocale::setDefault(vlocale);
        QCOMPARE(qtTrId("qtn_cloc_statusm_noalarms", -1), QStringLiteral("Ei herätyksiä"));
    }
}

void VLocaleTest::missingMessageReadsInEnglish()
{
    // A catalogue that lacks a message: that message reads in English, the
    // others in the language.
    QTemporaryDir dir;
    // The temporary directory gets a full English catalogue and a Finnish one that lacks some
    // messages. VELMORA_TRANSLATIONS_DIR then points VLocale at it in place of the build
    // directory.
    QVERIFY(dir.isValid());
    const QDir built(QStringLiteral(TEST_TRANSLATIONS_DIR));
    QVERIFY(QFile::copy(built.filePath(QStringLiteral("clock_en.qm")), dir.filePath(QStringLiteral("clock_en.qm"))));
    QVERIFY(QFile::copy(QStringLiteral(PARTIAL_CATALOGUE), dir.filePath(QStringLiteral("clock_fi.qm"))));
    const QByteArray saved = qgetenv("VELMORA_TRANSLATIONS_DIR");
    qputenv("VELMORA_TRANSLATIONS_DIR", dir.path().toUtf8());
    {
        // The block ends the local VLocale's life before the variable is put back.
        VLocale vlocale(QStringLiteral("fi_FI"));
        vlocale.installTrCatalog(QStringLiteral("clock"));
        VLocale::setDefault(vlocale);
        QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms", -1), QStringLiteral("Herätykset"));
        // The missing Finnish message comes from the English catalogue. %1 stays in the text
        // because qtTrId leaves it unfilled.
        QCOMPARE(qtTrId("qtn_cloc_status_menu_next", -1), QStringLiteral("Next alarm %1"));
    }
    qputenv("VELMORA_TRANSLATIONS_DIR", saved);
}

void VLocaleTest::layoutDirection_data()
{
    // Right-to-left is expected for Arabic and Hebrew, including the bare language name "ar". An
    // unknown name such as zz_ZZ falls to left-to-right.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addRow("en_US") << "en_US" << Qt::LeftToRight;
    QTest::addRow("fi_FI") << "fi_FI" << Qt::LeftToRight;
    QTest::addRow("ja_JP") << "ja_JP" << Qt::LeftToRight;
    QTest::addRow("zz_ZZ") << "zz_ZZ" << Qt::LeftToRight;
    QTest::addRow("ar_EG") << "ar_EG" << Qt::RightToLeft;
    QTest::addRow("he_IL") << "he_IL" << Qt::RightToLeft;
    QTest::addRow("ar") << "ar" << Qt::RightToLeft;
}

void VLocaleTest::layoutDirection()
{
    QFETCH(QString, locale);
    QFETCH(Qt::LayoutDirection, direction);
    QCOMPARE(VLocale(locale).layoutDirection(), direction);
}

void VLocaleTest::newDefaultReplacesOldCatalogues()
{
    // This test walks the default through several changes and checks after each step that only the
    // current default's catalogues answer.
    VLocale finnish(QStringLiteral("fi_FI"));
    finnish.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(finnish);
    QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms", -1), QStringLiteral("Herätykset"));

    {
        // A default without the catalogue: the Finnish one must be gone too.
        VLocale bare(QStringLiteral("en_US"));
        VLocale::setDefault(bare);
        // With no catalogue installed, qtTrId returns the message ID itself, so the ID shows that
        // the Finnish catalogue was unloaded.
        QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms", -1), QStringLiteral("qtn_cloc_status_menu_alarms"));
        // A catalogue added to the default counts at once.
        bare.installTrCatalog(QStringLiteral("clock"));
        // Installing a catalogue on an object that is already the default takes effect without
        // calling setDefault again.
        QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms", -1), QStringLiteral("Alarms"));
        bare.setName(QStringLiteral("fi_FI"));
        // Renaming the default loads the same catalogue again in the new language.
        QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms", -1), QStringLiteral("Herätykset"));
        bare.removeTrCatalog(QStringLiteral("clock"));
        // Removing the catalogue from the default takes effect at once, just as installing it did.
        QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms", -1), QStringLiteral("qtn_cloc_status_menu_alarms"));
    }
    // The default is gone with its catalogues; nothing dangles.
    QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms", -1), QStringLiteral("qtn_cloc_status_menu_alarms"));
}

void VLocaleTest::laterLocaleStartsFromDefault()
{
    // The settings file still says en_US at this point, so fi_FI can only come from the default.
    VLocale finnish(QStringLiteral("fi_FI"));
    VLocale::setDefault(finnish);
    const VLocale later;
    QCOMPARE(later.name(), QStringLiteral("fi_FI"));
}

void VLocaleTest::settingsChange_data()
{
    QTest::addColumn<QString>("how");
    // Three ways of changing the file: truncating the same file, an atomic replace through
    // QSaveFile, and a delete followed by a fresh file. A watcher that follows only one of these
    // would miss the others.
    QTest::addRow("written in place") << "write";
    QTest::addRow("replaced by rename") << "rename";
    QTest::addRow("removed and written anew") << "recreate";
}

void VLocaleTest::settingsChange()
{
    QFETCH(QString, how);
    const QString path = VLocale::settingsFilePath();
    // Each row starts from en_US, so an earlier row's change cannot leak into this one.
    QVERIFY(writeFile(path, "[locale]\nname=en_US\n"));

    auto write = [&](const QByteArray &content) {
        if (how == QLatin1String("rename")) {
            QSaveFile file(path);
            // commit() renames the finished temporary file over the path, so the watched file is
            // replaced, not written.
            return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
        }
        // Deleting first leaves a moment with no file at the path before the new one appears.
        if (how == QLatin1String("recreate") && !QFile::remove(path))
            return false;
        return writeFile(path, content);
    };

    VLocale vlocale;
    QCOMPARE(vlocale.name(), QStringLiteral("en_US"));
    // Watching starts before the catalogue and default are set up, so a reload on change has
    // catalogues to reload.
    vlocale.connectSettings();
    vlocale.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(vlocale);
    QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms", -1), QStringLiteral("Alarms"));

    QList<Observation> seen;
    // Connected before the spy, the slot records the state at the moment of emission. The name and
    // the translated title must both already reflect the new file.
    connect(&vlocale, &VLocale::settingsChanged, this, [&]() {
        seen << Observation{vlocale.name(), qtTrId("qtn_cloc_status_menu_alarms", -1)};
    });
    QSignalSpy spy(&vlocale, &VLocale::settingsChanged);

    // Other keys, or the same name again, are no change of the locale; the
    // signal that follows must come from the real change alone.
    QVERIFY(write("[locale]\nname=en_US\n[other]\nname=de_DE\n"));
    // spy.wait returns at the first signal. If the previous write had emitted, seen would already
    // hold en_US and the checks below would fail.
    QVERIFY(write("[locale]\nname=fi_FI\n"));
    QVERIFY(spy.wait(10000));
    // Exactly one observation shows the write with other keys produced no signal.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.at(0).name, QStringLiteral("fi_FI"));
    QCOMPARE(seen.at(0).title, QStringLiteral("Herätykset"));
    // The change also made the watched VLocale the new process default by name.
    QCOMPARE(VLocale::defaultName(), QStringLiteral("fi_FI"));

    // A bare "name=" line works as well, and the watch survives the first change.
    QVERIFY(write("name=en_US\n"));
    // A second change must emit too, so the watch has to survive every kind of replacement used
    // above.
    QVERIFY(spy.wait(10000));
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(1).name, QStringLiteral("en_US"));
    QCOMPARE(seen.at(1).title, QStringLiteral("Alarms"));

    // Formatting follows the new name too.
    QCOMPARE(vlocale.formatDateTime(QDateTime(QDate(2026, 3, 5), QTime(7, 30)), VLocale::DateMedium,
                                    VLocale::TimeNone),
             QStringLiteral("Mar 5, 2026"));
}

void VLocaleTest::settingsFileInFolderMadeLater()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Neither "config" nor "velmoratouch" exists when watching starts, so the watcher must notice
    // each folder and then the file appearing.
    const QString folder = root.filePath(QStringLiteral("config/velmoratouch"));
    const QString path = folder + QStringLiteral("/locale.conf");
    const QByteArray saved = qgetenv("VELMORA_LOCALE_FILE");
    qputenv("VELMORA_LOCALE_FILE", path.toUtf8());

    VLocale vlocale(QStringLiteral("en_US"));
    vlocale.connectSettings();
    QSignalSpy spy(&vlocale, &VLocale::settingsChanged);
    // Each level appears separately, the way a settings tool would make it.
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("config")));
    QVERIFY(QDir(root.filePath(QStringLiteral("config"))).mkdir(QStringLiteral("velmoratouch")));
    QVERIFY(writeFile(path, "[locale]\nname=fi_FI\n"));
    // The check polls for up to 10 s until exactly one signal has arrived; creating the folders
    // alone must not emit.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    QCOMPARE(vlocale.name(), QStringLiteral("fi_FI"));

    // The previous value is restored; the folders go with the temporary directory.
    qputenv("VELMORA_LOCALE_FILE", saved);
}

namespace {

// VLocale::systemLocaleName() with these variables (empty: unset) and none
// of the other locale variables; the environment as it was afterwards.
QString localeNameWith(const QList<QPair<const char *, QByteArray>> &variables)
{
    // These are the four variables VLocale::systemLocaleName() is tested against here. Each is
    // cleared before the call, so only the ones the caller passes are set.
    const char *const all[] = {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LANG"};
    QList<QPair<const char *, QByteArray>> saved;
    for (const char *name : all) {
        saved.append({name, qgetenv(name)});
        qunsetenv(name);
    }
    for (const auto &variable : variables) {
        // An empty value leaves the variable unset, so rows can omit a variable instead of setting
        // it to "".
        if (!variable.second.isEmpty())
            qputenv(variable.first, variable.second);
    }
    const QString name = VLocale::systemLocaleName();
    for (const auto &variable : saved) {
        // A variable that was unset or empty before comes back unset.
        if (variable.second.isEmpty())
            qunsetenv(variable.first);
        else
            qputenv(variable.first, variable.second);
    }
    return name;
}

} // namespace

void VLocaleTest::settingsNameFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("expected");

    // The settings file takes precedence over LANG whenever it names a locale that passes the
    // checks.
    QTest::addRow("file wins") << QByteArray("[locale]\nname=fi_FI\n") << QByteArray("en_GB.UTF-8") << "fi_FI";
    QTest::addRow("file with encoding") << QByteArray("[locale]\nname=fi_FI.UTF-8\n") << QByteArray() << "fi_FI";
    // The encoding and the "@" modifier are cut from LANG, so "en_GB.UTF-8@euro" becomes "en_GB".
    QTest::addRow("no file: LANG") << QByteArray() << QByteArray("en_GB.UTF-8@euro") << "en_GB";
    QTest::addRow("file without name: LANG") << QByteArray("[locale]\n") << QByteArray("fi_FI.UTF-8") << "fi_FI";
    // A C locale, or no setting anywhere, falls back to en_US.
    QTest::addRow("C locale") << QByteArray() << QByteArray("C.UTF-8") << "en_US";
    QTest::addRow("nothing") << QByteArray() << QByteArray() << "en_US";
    // Names that ICU would turn into a bogus locale, whose date formats crash.
    QTest::addRow("bytes that are no text: LANG")
        << QByteArray("[locale]\nname=\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff fi_FI\n")
        << QByteArray("en_GB.UTF-8") << "en_GB";
    // Each of these rejected names in the file falls through to LANG, and to en_US when LANG is
    // empty too.
    QTest::addRow("a path: LANG") << QByteArray("name=../../fi_FI\n") << QByteArray("fi_FI.UTF-8") << "fi_FI";
    QTest::addRow("a language ICU refuses: LANG") << QByteArray("name=xQQQQQQQQQQx\n") << QByteArray("fi_FI")
                                                  << "fi_FI";
    // A 200-letter name is rejected as too long, and with no LANG the result is en_US.
    QTest::addRow("too long: LANG") << QByteArray("name=" + QByteArray(200, 'a') + "\n") << QByteArray()
                                    << "en_US";
}

void VLocaleTest::settingsNameFromEnvironment()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, lang);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("locale.conf"));
    // An empty file column means no file is written at all, which the "file without name" row
    // distinguishes from a file with no name key.
    if (!file.isEmpty())
        QVERIFY(writeFile(path, file));
    const QByteArray savedFile = qgetenv("VELMORA_LOCALE_FILE");
    qputenv("VELMORA_LOCALE_FILE", path.toUtf8());
    // Only LANG is set for this call; the other three stay unset.
    const QString name = localeNameWith({{"LANG", lang}});
    qputenv("VELMORA_LOCALE_FILE", savedFile);
    QCOMPARE(name, expected);
}

void VLocaleTest::environmentOrder_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lcTime");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("expected");

    // The expected order is LC_ALL, then LC_MESSAGES, then LC_TIME, then LANG, and the first one
    // set decides.
    QTest::addRow("LC_ALL alone") << QByteArray("de_DE.UTF-8") << QByteArray() << QByteArray() << QByteArray()
                                  << "de_DE";
    QTest::addRow("LC_ALL over the rest") << QByteArray("de_DE.UTF-8") << QByteArray("fi_FI.UTF-8")
                                          << QByteArray("sv_SE.UTF-8") << QByteArray("ja_JP.UTF-8") << "de_DE";
    QTest::addRow("LC_MESSAGES over LANG") << QByteArray() << QByteArray("fi_FI.UTF-8") << QByteArray()
                                           << QByteArray("en_GB.UTF-8") << "fi_FI";
    QTest::addRow("LC_MESSAGES over LC_TIME") << QByteArray() << QByteArray("fi_FI.UTF-8")
                                              << QByteArray("sv_SE.UTF-8") << QByteArray() << "fi_FI";
    QTest::addRow("LC_TIME over LANG") << QByteArray() << QByteArray() << QByteArray("sv_SE.UTF-8")
                                       << QByteArray("en_GB.UTF-8") << "sv_SE";
    QTest::addRow("LANG last") << QByteArray() << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8")
                               << "ja_JP";
    // The C library's reading: the first one set decides, even as C.
    QTest::addRow("LC_ALL=C") << QByteArray("C") << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8")
                              << "en_US";
    // C or POSIX in LC_ALL still decides and yields en_US instead of passing on to LC_MESSAGES.
    QTest::addRow("LC_ALL=POSIX") << QByteArray("POSIX") << QByteArray("fi_FI.UTF-8") << QByteArray()
                                  << QByteArray() << "en_US";
    QTest::addRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << QByteArray() << "en_US";
}

void VLocaleTest::environmentOrder()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lcTime);
    QFETCH(QByteArray, lang);
    QFETCH(QString, expected);

    // No settings file says otherwise.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray savedFile = qgetenv("VELMORA_LOCALE_FILE");
    // none.conf is never created, so only the environment decides.
    qputenv("VELMORA_LOCALE_FILE", dir.filePath(QStringLiteral("none.conf")).toUtf8());
    const QString name =
        localeNameWith({{"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LC_TIME", lcTime}, {"LANG", lang}});
    qputenv("VELMORA_LOCALE_FILE", savedFile);
    QCOMPARE(name, expected);

    // And the catalogue follows: German words for LC_ALL=de_DE alone.
    if (expected == QLatin1String("de_DE")) {
        // Only the de_DE rows check that the chosen name also selects the matching catalogue.
        VLocale locale(name);
        locale.installTrCatalog(QStringLiteral("clock"));
        VLocale::setDefault(locale);
        // The count is left out here, so qtTrId's default applies.
        QCOMPARE(qtTrId("qtn_cloc_status_menu_alarms"), QStringLiteral("Wecker"));
    }
}

// The main function needs only a QCoreApplication and no GUI; its event loop lets the spies and
// timeouts deliver signals.
QTEST_GUILESS_MAIN(VLocaleTest)
#include "tst_vlocale.moc"
