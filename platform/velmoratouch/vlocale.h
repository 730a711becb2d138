// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VLOCALE_H
#define VLOCALE_H

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

// A locale on ICU: formatting, translation catalogues and the system's
// locale settings.
//
// The settings live in an INI file: [locale] name=fi_FI. Its path is
// $VELMORA_LOCALE_FILE, else $XDG_CONFIG_HOME/velmoratouch/locale.conf
// (XDG_CONFIG_HOME defaulting to ~/.config). Without a file the locale
// comes from LC_ALL, LC_MESSAGES, LC_TIME or LANG, the first of them set,
// else en_US.
// Catalogues are <name>_<locale>.qm (then its parents down to
// <name>_<language>.qm), with <name>_en.qm under it for what that lacks, in
// $VELMORA_TRANSLATIONS_DIR, else the catalogue folder installed beside the
// library, else that of the configured install prefix.
class VLocale : public QObject
{
    Q_OBJECT
public:
    enum DateType { DateNone = 0, DateShort = 1, DateMedium = 2, DateLong = 3, DateFull = 4 };
    enum TimeType { TimeNone = 0, TimeShort = 1, TimeMedium = 2, TimeLong = 3, TimeFull = 4 };
    enum CalendarType { DefaultCalendar = 0, GregorianCalendar = 1 };

    // A locale with the current default settings: those of the process
    // default when one is set, else the system's.
    explicit VLocale(QObject *parent = nullptr);
    explicit VLocale(const QString &localeName, QObject *parent = nullptr);
    ~VLocale() override;

    QString name() const;
    void setName(const QString &localeName);

    // Follow the system's locale settings; emits settingsChanged() after each change.
    void connectSettings();
    void disconnectSettings();

    void installTrCatalog(const QString &name);
    void removeTrCatalog(const QString &name);
    QStringList trCatalogs() const;

    // Makes the locale the process default through which qtTrId translates.
    static void setDefault(const VLocale &locale);
    static QString defaultName();

    // Right to left for the languages written so (Arabic, Hebrew, ...).
    Qt::LayoutDirection layoutDirection() const;

    // Through ICU, in the host's time zone as it is now. A local date and
    // time of day that the clock skips (Qt holds it invalid) is shown as
    // given; any other invalid date-time gives an empty text.
    QString formatDateTime(const QDateTime &dateTime, DateType dateType, TimeType timeType,
                           CalendarType calendarType = DefaultCalendar) const;
    QString formatDateTimeICU(const QDateTime &dateTime, const QString &pattern) const;

    static QString settingsFilePath();
    static QString systemLocaleName();
    // Reads ICU's data for the system locale's date formats now, on any
    // thread: a process's first formatter otherwise waits milliseconds for
    // it. Nothing else changes.
    static void loadFormattingData();
    static QString catalogueDirectory();

signals:
    void settingsChanged();

private:
    struct Private;
    Private *d;
};

#endif
