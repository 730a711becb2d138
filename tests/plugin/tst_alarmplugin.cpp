// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QPointer>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <alarmplugin.h>
#include <alarmwidget.h>
#include <testbus.h>
#include <testlocale.h>
#include <vstatusindicatormenuextensioninterface.h>
#include <vstatusindicatormenuinterface.h>

namespace {

// The plugin's metadata IID must equal this ID, and qt_metacast with it returns the menu interface
// pointer; casts_data shows that applicationId returns that same pointer.
const char menuId[] = "com.velmora.core.VStatusIndicatorMenuExtensionInterface/1.0";
const char applicationId[] = "com.velmora.core.VApplicationExtensionInterface/1.0";

using InstanceFunction = QObject *(*)();
using VerificationFunction = const char *(*)();

// closeMenu only counts calls and showStatusIndicatorMenu does nothing, so menuInterfaceStored can
// show that storing a menu interface never closes it.
class FakeMenu : public VStatusIndicatorMenuInterface
{
public:
    int closed = 0;
    void showStatusIndicatorMenu() override {}
    void closeMenu() override { ++closed; }
};

} // namespace

class AlarmPluginTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void oneInstanceUntilDeleted();
    void pluginMetaData();
    void verificationRecord();
    void casts_data();
    void casts();
    void loaderCastAnswersTheInterface();

    void widgetOnlyAfterInitialize_data();
    void widgetOnlyAfterInitialize();
    void secondInitializeLeavesFirstWidget();
    void menuInterfaceStored();
    void deletingThePluginKeepsTheWidget();

private:
    TestBus m_bus;
    QTemporaryDir m_dir;
    // TEST_PLUGIN_PATH comes from the build; the test loads the plugin library straight from that
    // path, both here and through each QPluginLoader.
    QLibrary m_library{QStringLiteral(TEST_PLUGIN_PATH)};
    // Resolved in initTestCase. Each call returns the plugin's current instance, and after that
    // instance is deleted the next call makes a new one.
    InstanceFunction m_instance = nullptr;
};

// The private bus and the en_US locale file are set up before any plugin object or widget exists,
// so titles such as "Alarms" are checked under en_US.
void AlarmPluginTest::initTestCase()
{
    // The widget asks the session bus for alarms: a private one, with no daemon.
    QVERIFY(m_bus.start());
    QVERIFY(m_dir.isValid());
    const QString localeFile = m_dir.filePath(QStringLiteral("locale.conf"));
    QVERIFY(writeLocaleSettings(localeFile, "en_US"));
    qputenv("VELMORA_LOCALE_FILE", localeFile.toUtf8());

    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    // Resolving the plugin's instance function directly, rather than going through QPluginLoader,
    // lets the tests delete the instance and see it made again.
    m_instance = reinterpret_cast<InstanceFunction>(m_library.resolve("qt_plugin_instance"));
    QVERIFY(m_instance);
}

void AlarmPluginTest::cleanupTestCase()
{
    // Calling m_instance here makes an instance if none is live, so the delete always has an
    // object to remove.
    delete m_instance();
}

void AlarmPluginTest::oneInstanceUntilDeleted()
{
    QObject *first = m_instance();
    QVERIFY(first);
    QCOMPARE(first->metaObject()->className(), "AlarmPlugin");
    QVERIFY(!first->parent());
    // Mark it: a later instance may well land at the same address.
    first->setProperty("generation", 1);
    QObject *again = m_instance();
    QCOMPARE(again, first);
    QCOMPARE(again->property("generation").toInt(), 1);

    delete first;
    // The missing "generation" property proves this is a new object, even if it sits at the freed
    // address.
    QObject *fresh = m_instance();
    QVERIFY(fresh);
    QVERIFY(!fresh->property("generation").isValid());
    fresh->setProperty("generation", 2);
    QCOMPARE(m_instance()->property("generation").toInt(), 2);
}

void AlarmPluginTest::pluginMetaData()
{
    // metaData() reads the embedded JSON without creating an instance.
    QPluginLoader loader(QStringLiteral(TEST_PLUGIN_PATH));
    const QJsonObject meta = loader.metaData();
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QString::fromLatin1(menuId));
    QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("AlarmPlugin"));
}

void AlarmPluginTest::verificationRecord()
{
    // The record has four newline-separated lines, and its buildkey holds four space-separated
    // fields; the compiler field is checked only under GCC that is not Clang.
    auto query = reinterpret_cast<VerificationFunction>(m_library.resolve("qt_plugin_query_verification_data"));
    QVERIFY(query);
    const QStringList lines = QString::fromLatin1(query()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("pattern=QT_PLUGIN_VERIFICATION_DATA"));
    QCOMPARE(lines.at(1), QStringLiteral("version=" QT_VERSION_STR));
#ifdef QT_NO_DEBUG
    QCOMPARE(lines.at(2), QStringLiteral("debug=false"));
#else
    QCOMPARE(lines.at(2), QStringLiteral("debug=true"));
#endif
    // The split runs before the prefix check, so a record without "buildkey=" fails at the QVERIFY
    // that follows.
    const QStringList key = lines.at(3).mid(int(strlen("buildkey="))).split(QLatin1Char(' '));
    QVERIFY(lines.at(3).startsWith(QLatin1String("buildkey=")));
    QCOMPARE(key.size(), 4);
    QCOMPARE(key.at(0), QSysInfo::buildCpuArchitecture());
    QCOMPARE(key.at(1), QStringLiteral("linux"));
#if defined(Q_CC_GNU) && !defined(Q_CC_CLANG)
    QCOMPARE(key.at(2), QStringLiteral("g++-%1").arg(__GNUC__));
#endif
    QCOMPARE(key.at(3), QStringLiteral("full-config"));
    // The same record every time.
    QCOMPARE(query(), query());
}

void AlarmPluginTest::casts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("answer");

    // "object" rows expect the QObject pointer, "interface" rows expect the menu interface
    // pointer, and "none" rows expect nullptr; the bare application interface name is refused
    // while the bare menu interface name is accepted.
    QTest::addRow("class name") << QByteArray("AlarmPlugin") << "object";
    QTest::addRow("QObject") << QByteArray("QObject") << "object";
    QTest::addRow("menu interface name") << QByteArray("VStatusIndicatorMenuExtensionInterface") << "interface";
    QTest::addRow("menu interface ID") << QByteArray(menuId) << "interface";
    QTest::addRow("application interface ID") << QByteArray(applicationId) << "interface";
    QTest::addRow("bare application interface name") << QByteArray("VApplicationExtensionInterface") << "none";
    QTest::addRow("unknown") << QByteArray("com.velmora.core.Other/1.0") << "none";
}

void AlarmPluginTest::casts()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, answer);

    QObject *object = m_instance();
    auto *plugin = static_cast<AlarmPlugin *>(object);
    void *interface = static_cast<VStatusIndicatorMenuExtensionInterface *>(plugin);
    // The interfaces sit after the QObject base: a wrong cast would show.
    QVERIFY(interface != static_cast<void *>(object));
    // The application interface pointer equals the menu interface pointer, so one expected value
    // serves every "interface" row.
    QCOMPARE(static_cast<void *>(static_cast<VApplicationExtensionInterface *>(plugin)), interface);

    // qt_metacast is called directly with the raw name, the same lookup that qobject_cast and
    // QPluginLoader rely on.
    void *result = object->qt_metacast(name.constData());
    if (answer == QLatin1String("object"))
        QCOMPARE(result, static_cast<void *>(object));
    else if (answer == QLatin1String("interface"))
        QCOMPARE(result, interface);
    else
        QCOMPARE(result, nullptr);
}

void AlarmPluginTest::loaderCastAnswersTheInterface()
{
    // The host's way: through the loader and Qt's interface cast by ID.
    QPluginLoader loader(QStringLiteral(TEST_PLUGIN_PATH));
    QObject *object = loader.instance();
    QVERIFY2(object, qPrintable(loader.errorString()));
    // The loader and the directly resolved function hand out one shared instance.
    QCOMPARE(object, m_instance());
    auto *menu = qobject_cast<VStatusIndicatorMenuExtensionInterface *>(object);
    auto *application = qobject_cast<VApplicationExtensionInterface *>(object);
    QVERIFY(menu);
    // The application interface reached by upcasting from the menu interface is the same pointer
    // that qobject_cast finds by ID.
    QCOMPARE(static_cast<VApplicationExtensionInterface *>(menu), application);
    QCOMPARE(qobject_cast<AlarmPlugin *>(object), static_cast<AlarmPlugin *>(object));
}

void AlarmPluginTest::widgetOnlyAfterInitialize_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addRow("empty") << QString();
    QTest::addRow("any text") << QStringLiteral("statusindicatormenu");
}

// widget() stays null until initialize succeeds. The argument's content does not matter, and the
// created widget has no parent item, so the test deletes it itself.
void AlarmPluginTest::widgetOnlyAfterInitialize()
{
    QFETCH(QString, argument);
    AlarmPlugin plugin;
    VStatusIndicatorMenuExtensionInterface &interface = plugin;
    QCOMPARE(interface.widget(), nullptr);
    QVERIFY(interface.initialize(argument));
    QGraphicsWidget *widget = interface.widget();
    QVERIFY(widget);
    QCOMPARE(widget->metaObject()->className(), "AlarmWidget");
    QCOMPARE(widget->parentItem(), nullptr);
    QCOMPARE(interface.widget(), widget);
    auto *item = qobject_cast<VBasicListItem *>(widget);
    QVERIFY(item);
    QCOMPARE(item->itemStyle(), VBasicListItem::IconWithTitleAndSubtitle);
    QCOMPARE(item->title(), QStringLiteral("Alarms"));
    delete widget;
}

// A second initialize makes a new widget and leaves the first alive, untouched, and without a
// contentChanged emission. Both widgets must then be deleted by hand.
void AlarmPluginTest::secondInitializeLeavesFirstWidget()
{
    AlarmPlugin plugin;
    QVERIFY(plugin.initialize(QString()));
    QPointer<QGraphicsWidget> first = plugin.widget();
    auto *firstItem = qobject_cast<VBasicListItem *>(first.data());
    QVERIFY(firstItem);
    const QString title = firstItem->title();
    const QString subtitle = firstItem->subtitle();
    QSignalSpy touched(firstItem, &VBasicListItem::contentChanged);

    QVERIFY(plugin.initialize(QStringLiteral("again")));
    QGraphicsWidget *second = plugin.widget();
    QVERIFY(second);
    QVERIFY(second != first.data());
    QVERIFY(first);
    QCOMPARE(firstItem->title(), title);
    QCOMPARE(firstItem->subtitle(), subtitle);
    QCOMPARE(touched.count(), 0);
    delete second;
    delete first.data();
}

// The stored interface starts out null, and each set replaces the previous pointer without using
// it.
void AlarmPluginTest::menuInterfaceStored()
{
    AlarmPlugin plugin;
    QCOMPARE(plugin.statusIndicatorMenuInterface(), nullptr);
    FakeMenu menu;
    FakeMenu other;
    plugin.setStatusIndicatorMenuInterface(menu);
    QCOMPARE(plugin.statusIndicatorMenuInterface(), &menu);
    plugin.setStatusIndicatorMenuInterface(other);
    QCOMPARE(plugin.statusIndicatorMenuInterface(), &other);
    // Storing is all: the menu is neither closed nor shown by it.
    QCOMPARE(menu.closed + other.closed, 0);
}

// The QPointer would become null if deleting the plugin also destroyed the widget; since the
// widget outlives the plugin, the test frees it.
void AlarmPluginTest::deletingThePluginKeepsTheWidget()
{
    auto *plugin = new AlarmPlugin;
    QVERIFY(plugin->initialize(QString()));
    QPointer<QGraphicsWidget> widget = plugin->widget();
    delete plugin;
    QVERIFY(widget);
    delete widget.data();
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(AlarmPluginTest)
#include "tst_alarmplugin.moc"
