// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "vlocale.h"

#include <filefollower.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QTranslator>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <dlfcn.h>
#include <map>
#include <memory>
#include <tuple>

namespace {

// The language whose catalogue every other falls back to.
const char fallbackLanguage[] = "en";

// The process default: the locale whose catalogues qtTrId goes through.
// When it is destroyed there is no default any more, and new locales start
// from the system's settings again.
const VLocale *defaultLocale = nullptr;

QString fromUnicode(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::UnicodeString toUnicode(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), text.length());
}

// Whether the format's pattern writes a zone ("z", "v", "O", ...), outside
// quoted text.
bool showsZone(const icu::DateFormat &format)
{
    const auto *simple = dynamic_cast<const icu::SimpleDateFormat *>(&format);
    if (!simple)
        return false;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'z' || c == u'Z' || c == u'v' || c == u'V' || c == u'O' || c == u'X' || c == u'x'))
            return true;
    }
    return false;
}

// Sets the formatter up for a date-time and gives the moment to format.
// The text is the date and time of day that the local date-time holds: Qt
// has them from the C library, from the system's zone database or a TZ rule
// string. ICU's own zone would disagree where its built-in zone data is
// older than the system's (zones whose rules changed since) and under a
// rule string, which it does not read (it takes UTC): the fields are
// written on a clock without changes instead, with the offset Qt gives
// where the pattern shows the zone. A local date and time of day that the
// host's clock skips (the hour a change to summer time jumps over) is one
// Qt 5 holds invalid (Qt 4 moved it on an hour); shown, it is still the
// time of day somebody set. Nothing else that is invalid has a text.
bool prepareFormat(const QDateTime &dateTime, icu::DateFormat &format, UDate *moment)
{
    QDateTime local = dateTime;
    if (dateTime.timeSpec() != Qt::LocalTime) {
        if (!dateTime.isValid())
            return false;
        local = dateTime.toLocalTime();
    }
    if (!local.date().isValid() || !local.time().isValid())
        return false;
    const qint64 wall = QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch();
    const int offset = local.isValid() && showsZone(format) ? local.offsetFromUtc() : 0;
    if (offset == 0) {
        format.adoptTimeZone(icu::TimeZone::getGMT()->clone());
    } else {
        const int minutes = qAbs(offset) / 60;
        const QString id = QStringLiteral("GMT%1%2:%3")
                               .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        format.adoptTimeZone(new icu::SimpleTimeZone(offset * 1000, toUnicode(id)));
    }
    *moment = UDate(wall - qint64(offset) * 1000);
    return true;
}

icu::DateFormat::EStyle icuStyle(int type)
{
    switch (type) {
    case VLocale::DateShort: return icu::DateFormat::kShort;
    case VLocale::DateMedium: return icu::DateFormat::kMedium;
    case VLocale::DateLong: return icu::DateFormat::kLong;
    case VLocale::DateFull: return icu::DateFormat::kFull;
    default: return icu::DateFormat::kNone;
    }
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// A letter, then up to 63 letters, digits and "_". Checked by hand: a
// regular expression would load and compile PCRE at every program's start.
bool isLocaleId(const QString &name)
{
    if (name.isEmpty() || name.size() > 64 || !isAsciiLetter(name.at(0)))
        return false;
    for (const QChar c : name) {
        if (!isAsciiLetter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

// "fi_FI.UTF-8@euro" -> "fi_FI"; the C locale means no choice was made.
QString cleanLocaleName(QString name)
{
    name = name.trimmed();
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('.') || name.at(i) == QLatin1Char('@')) {
            name.truncate(i);
            break;
        }
    }
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QString();
    // A locale ID is letters, digits and "_". Anything else (bytes that are
    // no text, "?" in place of them) makes ICU build a bogus locale, which
    // its date formats do not survive: no choice, as for an empty name.
    if (!isLocaleId(name))
        return QString();
    // ICU itself refuses some that look right, such as a language of more
    // than eight letters.
    if (icu::Locale(name.toLatin1().constData()).isBogus())
        return QString();
    return name;
}

// The settings file is a small INI file. It is read by hand rather than
// through QSettings, whose cache would miss a replacement of equal size
// within the same millisecond. "name=" counts in [locale] and also before
// any section, so that a one-line file works too.
QString readSettingsName(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString section;
    QString name;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed() != QLatin1String("name"))
            continue;
        if (section.isEmpty() || section == QLatin1String("locale") || section == QLatin1String("general"))
            name = cleanLocaleName(line.mid(eq + 1));
    }
    return name;
}

// The locale of the environment as the C library reads it: LC_ALL over
// everything, then the category variables, then LANG; the first that is set
// and not empty decides ("C" there means the default, as for the C library).
// One locale serves both the words and the dates, so messages come before
// time: a person who reads German and writes dates the British way still
// reads German.
QString environmentLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(variable).trimmed();
        if (!value.isEmpty())
            return cleanLocaleName(value);
    }
    return QString();
}

QString libraryDirectory()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&VLocale::catalogueDirectory), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
    return QString();
}

} // namespace

struct VLocale::Private
{
    QString name;
    QStringList catalogs;
    // The translators of each catalogue, in the order of d->catalogs, most
    // specific first; empty when no file of that catalogue exists.
    QList<QList<QTranslator *>> translators;
    PlatformSupport::FileFollower *settingsFile = nullptr;

    // Formatters made for this locale are kept: making one reads the
    // locale's patterns, symbols and number format, which costs many times
    // what a formatting does. Each use sets the zone afresh.
    QMutex formatsLock;
    std::map<std::tuple<int, int, int>, std::unique_ptr<icu::DateFormat>> styleFormats;
    std::map<QString, std::unique_ptr<icu::SimpleDateFormat>> patternFormats;

    void forgetFormats()
    {
        const QMutexLocker lock(&formatsLock);
        styleFormats.clear();
        patternFormats.clear();
    }

    icu::Locale icuLocale(CalendarType calendar = DefaultCalendar) const
    {
        icu::Locale locale(name.toLatin1().constData());
        if (calendar == GregorianCalendar) {
            UErrorCode status = U_ZERO_ERROR;
            locale.setKeywordValue("calendar", "gregorian", status);
        }
        return locale;
    }

    // The catalogue files to try, most specific first: the full name, then
    // ICU's parents of it down to the bare language (fi_FI -> fi,
    // zh_Hant_TW -> zh_Hant -> zh).
    QStringList languageChain() const
    {
        QStringList chain{name};
        const icu::Locale locale(name.toLatin1().constData());
        const QString language = QString::fromLatin1(locale.getLanguage());
        const QString script = QString::fromLatin1(locale.getScript());
        const QString country = QString::fromLatin1(locale.getCountry());
        const QString underscore = QStringLiteral("_");
        for (const QString &parent : {language + underscore + script + underscore + country,
                                      language + underscore + country, language + underscore + script,
                                      language}) {
            if (!language.isEmpty() && !parent.contains(underscore + underscore)
                && !parent.endsWith(underscore) && !chain.contains(parent))
                chain << parent;
        }
        return chain;
    }

    static QTranslator *loadFile(const QDir &dir, const QString &file, QObject *owner)
    {
        auto *translator = new QTranslator(owner);
        if (translator->load(dir.filePath(file)) && !translator->isEmpty())
            return translator;
        delete translator;
        return nullptr;
    }

    // The locale's own catalogue, then the English one under it: a language
    // without a catalogue, or a message its catalogue lacks, reads in
    // English rather than as a bare message ID (whose missing %1 would also
    // drop the date or time an item puts into it).
    QList<QTranslator *> load(const QString &catalog, QObject *owner) const
    {
        const QDir dir(catalogueDirectory());
        const QString prefix = catalog + QLatin1Char('_');
        const QString suffix = QStringLiteral(".qm");
        QList<QTranslator *> loaded;
        bool english = false;
        for (const QString &candidate : languageChain()) {
            if (QTranslator *translator = loadFile(dir, prefix + candidate + suffix, owner)) {
                loaded << translator;
                english = candidate.section(QLatin1Char('_'), 0, 0) == QLatin1String(fallbackLanguage);
                break;
            }
        }
        if (!english) {
            if (QTranslator *translator = loadFile(dir, prefix + QLatin1String(fallbackLanguage) + suffix, owner))
                loaded << translator;
        }
        return loaded;
    }

    void uninstall() const
    {
        for (const QList<QTranslator *> &catalog : translators)
            for (QTranslator *translator : catalog)
                QCoreApplication::removeTranslator(translator);
    }

    void install() const
    {
        // Installed last wins in Qt: install in reverse so that the first
        // catalogue, and within it the most specific file, is asked first.
        for (auto it = translators.crbegin(); it != translators.crend(); ++it)
            for (auto file = it->crbegin(); file != it->crend(); ++file)
                QCoreApplication::installTranslator(*file);
    }

    void deleteTranslators(const QList<QList<QTranslator *>> &list)
    {
        for (const QList<QTranslator *> &catalog : list)
            qDeleteAll(catalog);
    }
};

VLocale::VLocale(QObject *parent)
    : VLocale(defaultName(), parent)
{
}

VLocale::VLocale(const QString &localeName, QObject *parent)
    : QObject(parent), d(new Private)
{
    d->name = cleanLocaleName(localeName);
    if (d->name.isEmpty())
        d->name = QStringLiteral("en_US");
}

VLocale::~VLocale()
{
    if (defaultLocale == this) {
        d->uninstall();
        defaultLocale = nullptr;
    }
    d->deleteTranslators(d->translators);
    delete d;
}

QString VLocale::name() const
{
    return d->name;
}

void VLocale::setName(const QString &localeName)
{
    const QString name = cleanLocaleName(localeName);
    if (name.isEmpty() || name == d->name)
        return;
    d->name = name;
    d->forgetFormats();

    const bool isDefault = defaultLocale == this;
    if (isDefault)
        d->uninstall();
    const QList<QList<QTranslator *>> old = d->translators;
    d->translators.clear();
    for (const QString &catalog : qAsConst(d->catalogs))
        d->translators.append(d->load(catalog, this));
    d->deleteTranslators(old);
    if (isDefault)
        d->install();
}

void VLocale::connectSettings()
{
    if (d->settingsFile)
        return;
    const QString file = settingsFilePath();
    // Editors and mv replace the file rather than write into it; the follower
    // keeps up with that, and with a folder that does not exist yet.
    d->settingsFile = new PlatformSupport::FileFollower({file}, this);
    connect(d->settingsFile, &PlatformSupport::FileFollower::changed, this, [this, file]() {
        // A file that is missing or half written names no locale: keep ours
        // until a complete one turns up.
        const QString name = readSettingsName(file);
        if (name.isEmpty() || name == d->name)
            return;
        // Apply before telling: a render in a slot must see the new language.
        setName(name);
        emit settingsChanged();
    });
}

void VLocale::disconnectSettings()
{
    delete d->settingsFile;
    d->settingsFile = nullptr;
}

void VLocale::installTrCatalog(const QString &name)
{
    if (name.isEmpty() || d->catalogs.contains(name))
        return;
    d->catalogs << name;
    const QList<QTranslator *> loaded = d->load(name, this);
    d->translators.append(loaded);
    if (defaultLocale == this && !loaded.isEmpty()) {
        // Keep the catalogues in their order of installation.
        d->uninstall();
        d->install();
    }
}

void VLocale::removeTrCatalog(const QString &name)
{
    const int index = d->catalogs.indexOf(name);
    if (index < 0)
        return;
    d->catalogs.removeAt(index);
    const QList<QTranslator *> removed = d->translators.takeAt(index);
    for (QTranslator *translator : removed) {
        if (defaultLocale == this)
            QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QStringList VLocale::trCatalogs() const
{
    return d->catalogs;
}

void VLocale::setDefault(const VLocale &locale)
{
    if (defaultLocale)
        defaultLocale->d->uninstall();
    defaultLocale = &locale;
    locale.d->install();
}

QString VLocale::defaultName()
{
    return defaultLocale ? defaultLocale->name() : systemLocaleName();
}

Qt::LayoutDirection VLocale::layoutDirection() const
{
    return QLocale(d->name).textDirection();
}

QString VLocale::formatDateTime(const QDateTime &dateTime, DateType dateType, TimeType timeType,
                                CalendarType calendarType) const
{
    const icu::DateFormat::EStyle dateStyle = icuStyle(dateType);
    const icu::DateFormat::EStyle timeStyle = icuStyle(timeType);
    if (dateStyle == icu::DateFormat::kNone && timeStyle == icu::DateFormat::kNone)
        return QString();
    const QMutexLocker lock(&d->formatsLock);
    std::unique_ptr<icu::DateFormat> &format = d->styleFormats[std::make_tuple(int(dateStyle), int(timeStyle),
                                                                                int(calendarType))];
    if (!format)
        format.reset(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, d->icuLocale(calendarType)));
    UDate moment = 0;
    if (!format || !prepareFormat(dateTime, *format, &moment))
        return QString();
    icu::UnicodeString text;
    format->format(moment, text);
    return fromUnicode(text);
}

QString VLocale::formatDateTimeICU(const QDateTime &dateTime, const QString &pattern) const
{
    const QMutexLocker lock(&d->formatsLock);
    auto found = d->patternFormats.find(pattern);
    if (found == d->patternFormats.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::SimpleDateFormat> made(new icu::SimpleDateFormat(toUnicode(pattern), d->icuLocale(), status));
        // ICU reports fallbacks as warnings below zero: only failures count.
        if (U_FAILURE(status))
            made.reset();
        // Patterns come from the program and its catalogues, a handful; a
        // caller that makes them up as it goes does not fill the memory.
        if (d->patternFormats.size() >= 64)
            d->patternFormats.clear();
        found = d->patternFormats.emplace(pattern, std::move(made)).first;
    }
    icu::SimpleDateFormat *format = found->second.get();
    UDate moment = 0;
    if (!format || !prepareFormat(dateTime, *format, &moment))
        return QString();
    icu::UnicodeString text;
    format->format(moment, text);
    return fromUnicode(text);
}

QString VLocale::settingsFilePath()
{
    const QString explicitFile = qEnvironmentVariable("VELMORA_LOCALE_FILE");
    if (!explicitFile.isEmpty())
        return explicitFile;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/velmoratouch/locale.conf");
}

QString VLocale::systemLocaleName()
{
    QString name = readSettingsName(settingsFilePath());
    if (name.isEmpty())
        name = environmentLocaleName();
    if (name.isEmpty())
        name = QStringLiteral("en_US");
    return name;
}

void VLocale::loadFormattingData()
{
    const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kNone, icu::DateFormat::kShort, icu::Locale(systemLocaleName().toLatin1().constData())));
    if (!format)
        return;
    UDate moment = 0;
    if (!prepareFormat(QDateTime::currentDateTime(), *format, &moment))
        return;
    icu::UnicodeString text;
    format->format(moment, text);
}

QString VLocale::catalogueDirectory()
{
    const QString explicitDir = qEnvironmentVariable("VELMORA_TRANSLATIONS_DIR");
    if (!explicitDir.isEmpty())
        return explicitDir;
    // The catalogues installed beside the library, wherever the prefix went,
    // else those of the prefix it was built for. Nothing of the build tree:
    // tests and the demo name theirs in VELMORA_TRANSLATIONS_DIR.
    const QString libDir = libraryDirectory();
    if (!libDir.isEmpty()) {
        const QString besides = QDir(libDir).filePath(QStringLiteral(VELMORA_TRANSLATIONS_RELATIVE_DIR));
        if (QFileInfo(besides).isDir())
            return QDir::cleanPath(besides);
    }
    return QStringLiteral(VELMORA_TRANSLATIONS_INSTALL_DIR);
}
