// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <utility.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using Clock::Utility;

namespace {

// Marks a profile file that the row leaves out.
const char missingMark[] = "<missing>";
// Marks a profile path that is a folder, not a file.
const char folderMark[] = "<folder>";

} // namespace

// Tests for Utility::fetchDefaultTone. The tone comes from the custom profile first, then from the
// vendor profile, then from the built-in default. Every row of lookup works on files in a
// temporary folder, so the machine's own profiles play no part there.
class TestDefaultTone : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and before each data row, so every case starts
    // with an empty folder. Replacing the pointer destroys the previous QTemporaryDir, which
    // removes its folder and the files in it.
    void init();
    void lookup_data();
    void lookup();
    void filesAreReadAfreshAndNotWritten();
    void systemProfiles();

private:
    // Turns one column of a row into a profile at the given name. missingMark leaves the path
    // empty and folderMark makes a folder there. The path is returned either way; an empty string
    // comes back only when the file cannot be opened for writing.
    QString writeProfile(const QString &name, const QByteArray &content);

    // The folder for the current test, replaced by init.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDefaultTone::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestDefaultTone::writeProfile(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->filePath(name);
    // The path of a file that does not exist is still handed to fetchDefaultTone, so the lookup
    // must cope with a missing profile.
    if (content == missingMark)
        return path;
    if (content == folderMark) {
        // mkpath also makes any parent folders. The path then exists, so lookup's exists checks
        // hold for it, but it cannot be read as a file.
        QDir().mkpath(path);
        return path;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // The QFile closes on return, which flushes the bytes before fetchDefaultTone reads them.
    file.write(content);
    return path;
}

// Columns: the custom profile's bytes, the vendor profile's bytes and the tone expected back. Only
// the key clock.alert.tone in section [fallback] counts. A custom value that is present wins even
// when it is empty, so the vendor file is read only when the custom one has no such key.
void TestDefaultTone::lookup_data()
{
    QTest::addColumn<QByteArray>("custom");
    QTest::addColumn<QByteArray>("vendor");
    QTest::addColumn<QString>("tone");

    // Most rows use this vendor profile, so a custom file that yields nothing shows up as the
    // vendor path.
    const QByteArray vendorTone = "[fallback]\nclock.alert.tone=/usr/share/sounds/vendor.aac\n";
    // The same text that tst_utility checks for Utility::defaultToneFile.
    const QString defaultTone = QStringLiteral("/usr/share/sounds/ring-tones/Clock alert 1.aac");

    QTest::addRow("custom names a tone")
        << QByteArray("[fallback]\nclock.alert.tone=/home/user/MyDocs/custom tone.mp3\n") << vendorTone
        << "/home/user/MyDocs/custom tone.mp3";
    QTest::addRow("custom without the key")
        << QByteArray("[fallback]\nringing.alert.tone=/x.aac\n") << vendorTone << "/usr/share/sounds/vendor.aac";
    QTest::addRow("custom missing") << QByteArray(missingMark) << vendorTone << "/usr/share/sounds/vendor.aac";
    QTest::addRow("custom is a folder") << QByteArray(folderMark) << vendorTone << "/usr/share/sounds/vendor.aac";
    QTest::addRow("neither exists") << QByteArray(missingMark) << QByteArray(missingMark) << defaultTone;
    // A section named [other] is not [fallback], and a bare [fallback] header holds no key, so
    // both lookups come up empty.
    QTest::addRow("neither has the key") << QByteArray("[fallback]\n") << QByteArray("[other]\nx=1\n") << defaultTone;
    QTest::addRow("empty custom value, vendor not asked")
        << QByteArray("[fallback]\nclock.alert.tone=\n") << vendorTone << "";
    QTest::addRow("empty vendor value") << QByteArray(missingMark) << QByteArray("[fallback]\nclock.alert.tone=\n")
                                        << "";
    // Neither the top-level key nor the one under [general] is read as the fallback key, so the
    // vendor value is used.
    QTest::addRow("key outside the section")
        << QByteArray("clock.alert.tone=/top/level.aac\n[general]\nclock.alert.tone=/general.aac\n") << vendorTone
        << "/usr/share/sounds/vendor.aac";
    // The vendor's header differs from [fallback] by one letter, so its key is ignored too and the
    // default comes back.
    QTest::addRow("key outside the section in both")
        << QByteArray("clock.alert.tone=/top/level.aac\n") << QByteArray("[falback]\nclock.alert.tone=/typo.aac\n")
        << defaultTone;
    QTest::addRow("other keys around")
        << QByteArray("[sounds]\na=1\n[fallback]\nsms.alert.tone=/sms.aac\nclock.alert.tone=/clock.aac\nz=2\n")
        << vendorTone << "/clock.aac";
    QTest::addRow("quoted value") << QByteArray("[fallback]\nclock.alert.tone=\"/a/b c.aac\"\n") << vendorTone
                                  << "/a/b c.aac";
    // The INI reader splits an unquoted comma into a list; the path must
    // still come back whole.
    QTest::addRow("comma in the path") << QByteArray("[fallback]\nclock.alert.tone=/sounds/Bells, soft.aac\n")
                                       << vendorTone << "/sounds/Bells, soft.aac";
    // Returned byte for byte, whatever stands around the commas.
    QTest::addRow("comma without a blank") << QByteArray("[fallback]\nclock.alert.tone=/s/a,b.aac\n") << vendorTone
                                           << "/s/a,b.aac";
    // Blanks around the equals sign are dropped, but blanks beside the commas stay exactly as
    // written.
    QTest::addRow("blanks around commas")
        << QByteArray("[fallback]\nclock.alert.tone = /s/a ,b,  c.aac\n") << vendorTone << "/s/a ,b,  c.aac";
    // Only the [fallback] value is taken, even when an earlier section has the same key.
    QTest::addRow("comma in the vendor's path")
        << QByteArray(missingMark) << QByteArray("[other]\nclock.alert.tone=/x,y.aac\n[fallback]\nclock.alert.tone=/v,w.aac\n")
        << "/v,w.aac";
    // What the INI reader drops stays dropped: a comment, quotes.
    QTest::addRow("comma in the path, then a comment")
        << QByteArray("[fallback]\nclock.alert.tone=/snd/a,b.aac ; chosen by the vendor\n") << vendorTone
        << "/snd/a,b.aac";
    // The quotes go, and the two parts come back joined by a single comma.
    QTest::addRow("quoted part before a comma")
        << QByteArray("[fallback]\nclock.alert.tone=\"/snd/x\",y.aac\n") << vendorTone << "/snd/x,y.aac";
    QTest::addRow("comma in a quoted path") << QByteArray("[fallback]\nclock.alert.tone=\"/q/a,b.aac\"\n")
                                            << vendorTone << "/q/a,b.aac";
    // The value is returned as text; nothing checks that the file exists or is a sound.
    QTest::addRow("vendor only, not a sound file")
        << QByteArray(missingMark) << QByteArray("[fallback]\nclock.alert.tone=/does/not/exist.txt\n")
        << "/does/not/exist.txt";
}

// Writes both profiles under their fixed names, asks for the tone and compares it with the row.
void TestDefaultTone::lookup()
{
    QFETCH(QByteArray, custom);
    QFETCH(QByteArray, vendor);
    QFETCH(QString, tone);
    const QString customFile = writeProfile(QStringLiteral("97.custom.ini"), custom);
    const QString vendorFile = writeProfile(QStringLiteral("93.tarvik.ini"), vendor);
    // Both writes must have worked, or the lookup would be handed an empty path.
    QVERIFY(!customFile.isEmpty() && !vendorFile.isEmpty());

    const QString result = Utility::fetchDefaultTone(customFile, vendorFile);
    QCOMPARE(result, tone);
    // QCOMPARE treats a null and an empty QString as equal, so this check is what makes rows
    // expecting "" demand an empty but non-null result.
    QVERIFY(!result.isNull());
    // Nothing is created for a missing profile.
    QCOMPARE(QFileInfo::exists(customFile), custom != missingMark);
    QCOMPARE(QFileInfo::exists(vendorFile), vendor != missingMark);
}

// Calls the lookup three times on the same paths and changes the custom file between calls. A
// value held over from an earlier call would show up as the old tone.
void TestDefaultTone::filesAreReadAfreshAndNotWritten()
{
    const QString customFile = writeProfile(QStringLiteral("97.custom.ini"),
                                            "; comment kept\n[fallback]\nclock.alert.tone=/one.aac\n");
    const QString vendorFile = writeProfile(QStringLiteral("93.tarvik.ini"), "[fallback]\nclock.alert.tone=/v.aac\n");
    QCOMPARE(Utility::fetchDefaultTone(customFile, vendorFile), QStringLiteral("/one.aac"));

    {
        // Qt's INI reader notices a change by size and time stamp; another
        // length makes it visible within one tick of the file system clock.
        QFile file(customFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("; comment kept\n[fallback]\nclock.alert.tone=/second.aac\n");
    }
    QCOMPARE(Utility::fetchDefaultTone(customFile, vendorFile), QStringLiteral("/second.aac"));
    {
        // A settings object that wrote back would drop the comment.
        QFile file(customFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // readAll compares the whole file byte for byte, the comment line included.
        QCOMPARE(file.readAll(), QByteArray("; comment kept\n[fallback]\nclock.alert.tone=/second.aac\n"));
    }

    // Once the custom file is gone the vendor value must come back, and the lookup must not create
    // the file again.
    QVERIFY(QFile::remove(customFile));
    QCOMPARE(Utility::fetchDefaultTone(customFile, vendorFile), QStringLiteral("/v.aac"));
    QVERIFY(!QFileInfo::exists(customFile));

    QFile vendor(vendorFile);
    QVERIFY(vendor.open(QIODevice::ReadOnly));
    QCOMPARE(vendor.readAll(), QByteArray("[fallback]\nclock.alert.tone=/v.aac\n"));
    // Only the vendor file remains in the folder; no other file, hidden ones included, is left
    // beside it by the lookups.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("93.tarvik.ini")});
}

// The overload without arguments reads the paths in customProfileFile and vendorProfileFile. Its
// answer is predictable only when neither file exists, so the test skips otherwise.
void TestDefaultTone::systemProfiles()
{
    if (QFileInfo::exists(Utility::customProfileFile) || QFileInfo::exists(Utility::vendorProfileFile))
        QSKIP("this machine has profile files of its own");
    QCOMPARE(Utility::fetchDefaultTone(), Utility::defaultToneFile);
}

// Builds main around a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestDefaultTone)
#include "tst_defaulttone.moc"
