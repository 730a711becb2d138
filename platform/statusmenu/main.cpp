// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// statusmenu-host: the status indicator menu, enough of it to load a menu
// plug-in, show its item and drive it from tests and the demo.

#include "menuhost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

#include "alarmsourcecheck.h"

#include <displayfallback.h>
#include <linereader.h>
#include <vbasiclistitem.h>
#include <vimagewidget.h>
#include <vstatusindicatormenuextensioninterface.h>

namespace {

const char pluginFileName[] = "libstatusindicatormenu-alarms.so";

void fail(const QString &message)
{
    std::fprintf(stderr, "statusmenu-host: %s\n", qPrintable(message));
    std::fflush(stderr);
}

QString defaultPluginPath()
{
    const QString fromEnv = qEnvironmentVariable("STATUSMENU_PLUGIN");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // The plug-in folder relative to this program, whatever the prefix was;
    // else the folder it was configured for. Never a build tree: a path
    // into one would load whatever someone put there.
    const QString beside = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral(STATUSMENU_PLUGIN_RELATIVE_DIR "/") + QLatin1String(pluginFileName));
    if (QFileInfo::exists(beside))
        return QDir::cleanPath(beside);
    return QStringLiteral(STATUSMENU_INSTALL_PLUGIN_DIR "/") + QLatin1String(pluginFileName);
}

// Line commands on stdin: tap, screenshot FILE, print, show, quit. EOF quits.
class CommandReader : public QObject
{
public:
    explicit CommandReader(MenuHost *menu)
        : m_menu(menu), m_input(STDIN_FILENO)
    {
        connect(&m_input, &PlatformSupport::LineReader::lineRead, this, [this](const QString &line) {
            if (!line.isEmpty())
                run(line);
        });
        connect(&m_input, &PlatformSupport::LineReader::finished, this, [] { QCoreApplication::quit(); });
    }

private:
    void run(const QString &line)
    {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString argument = line.section(QLatin1Char(' '), 1).trimmed();
        if (command == QLatin1String("tap")) {
            m_menu->tap();
        } else if (command == QLatin1String("print")) {
            m_menu->printItem(true);
        } else if (command == QLatin1String("show")) {
            m_menu->showStatusIndicatorMenu();
        } else if (command == QLatin1String("quit")) {
            QCoreApplication::quit();
        } else if (command == QLatin1String("screenshot") && !argument.isEmpty()) {
            if (m_menu->screenshot(argument))
                printLine(QStringLiteral("screenshot ") + argument);
            else
                fail(QStringLiteral("cannot write screenshot %1").arg(argument));
        } else {
            fail(QStringLiteral("unknown command \"%1\" (tap, screenshot FILE, print, show, quit)").arg(line));
        }
    }

    MenuHost *m_menu;
    PlatformSupport::LineReader m_input;
};

// QGuiApplication takes -plugin/--plugin for its own generic plug-ins and
// removes it from the arguments: ours must be taken out before it looks.
bool takePluginArgument(int &argc, char **argv, QString &path)
{
    bool found = false;
    int out = 1;
    for (int in = 1; in < argc; ++in) {
        const QByteArray arg(argv[in]);
        if ((arg == "--plugin" || arg == "-plugin") && in + 1 < argc) {
            path = QFile::decodeName(argv[++in]);
            found = true;
        } else if (arg.startsWith("--plugin=") || arg.startsWith("-plugin=")) {
            path = QFile::decodeName(arg.mid(arg.indexOf('=') + 1));
            found = true;
        } else {
            argv[out++] = argv[in];
        }
    }
    argc = out;
    argv[argc] = nullptr;
    return found;
}

const QString noAlarmIcon = QStringLiteral("icon-m-status-menu-alarm-mute");

} // namespace

int main(int argc, char **argv)
{
    QString pluginArgument;
    const bool hasPluginArgument = takePluginArgument(argc, argv, pluginArgument);
    std::unique_ptr<QCoreApplication> application;
    if (PlatformSupport::asksForTextOnly(argc, argv)) {
        application.reset(new QCoreApplication(argc, argv));
    } else {
        const QString note = PlatformSupport::chooseOffscreenWithoutDisplay(QStringLiteral("rendering offscreen"));
        if (!note.isEmpty())
            fail(note);
        auto *gui = new QApplication(argc, argv);
        PlatformSupport::releaseDisplayProbe();
        // Hiding the menu must not end the host.
        gui->setQuitOnLastWindowClosed(false);
        application.reset(gui);
    }
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("statusmenu-host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ALARMS_VERSION));
    // Each line as the plug-in wrote it, without the category in front
    // (QT_MESSAGE_PATTERN still wins).
    qSetMessagePattern(QStringLiteral("%{message}"));
    // The clock code traces every call the item makes; the menu shows the
    // item, not the trace. QT_LOGGING_RULES, when set, has the last word
    // ("tarvik.clock.debug=true" brings the trace back).
    QLoggingCategory::setFilterRules(QStringLiteral("tarvik.clock.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Status indicator menu: loads a menu plug-in and shows its item.\n"
        "Exit status: 0 done, 1 the screenshot could not be written, 2 no plug-in to show,\n"
        "3 a screenshot of an alarm item that could not read its alarms (the reason is on stderr)."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
        QStringLiteral("Plug-in library to load (default: $STATUSMENU_PLUGIN, else the installed one)."),
        QStringLiteral("PATH"));
    const QCommandLineOption printOption(QStringLiteral("print"),
        QStringLiteral("Print the item's title, subtitle and icon at start and on every change."));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Render the menu to a PNG once shown, then exit unless --stay or --commands."),
        QStringLiteral("FILE"));
    const QCommandLineOption stayOption(QStringLiteral("stay"),
        QStringLiteral("Keep running after --screenshot."));
    const QCommandLineOption tapOption(QStringLiteral("tap"), QStringLiteral("Tap the item once after start."));
    const QCommandLineOption commandsOption(QStringLiteral("commands"),
        QStringLiteral("Read commands on stdin: tap, screenshot FILE, print, show, quit (EOF quits)."));
    const QCommandLineOption exitAfterOption(QStringLiteral("exit-after"),
        QStringLiteral("Exit after that many milliseconds."), QStringLiteral("MS"));
    parser.addOptions({pluginOption, printOption, screenshotOption, stayOption, tapOption, commandsOption,
                       exitAfterOption});
    parser.process(app);

    int exitAfter = -1;
    if (parser.isSet(exitAfterOption)) {
        bool ok = false;
        exitAfter = parser.value(exitAfterOption).toInt(&ok);
        if (!ok || exitAfter < 0) {
            fail(QStringLiteral("--exit-after wants a number of milliseconds"));
            return 2;
        }
    }

    const QString path = hasPluginArgument ? pluginArgument : defaultPluginPath();
    QPluginLoader loader(path);
    QObject *instance = loader.instance();
    if (!instance) {
        fail(QStringLiteral("cannot load plug-in %1: %2").arg(path, loader.errorString()));
        return 2;
    }
    auto *extension = qobject_cast<VStatusIndicatorMenuExtensionInterface *>(instance);
    if (!extension) {
        fail(QStringLiteral("plug-in %1 does not implement %2").arg(path, QLatin1String(qobject_interface_iid<VStatusIndicatorMenuExtensionInterface *>())));
        return 2;
    }

    MenuHost menu;
    extension->setStatusIndicatorMenuInterface(menu);
    if (!extension->initialize(QString())) {
        fail(QStringLiteral("plug-in %1 failed to initialize").arg(path));
        return 2;
    }
    QGraphicsWidget *item = extension->widget();
    if (!item) {
        fail(QStringLiteral("plug-in %1 gave no widget").arg(path));
        return 2;
    }
    menu.addItem(item);
    if (!menu.listItem() && (parser.isSet(printOption) || parser.isSet(tapOption)))
        fail(QStringLiteral("plug-in %1: the widget is no list item; nothing to print or tap").arg(path));
    menu.show();

    // An item that shows no alarms may have found none or may not have been
    // able to ask: each time it turns to that state, the host asks the time
    // daemon itself and says why, when something is wrong.
    AlarmSourceCheck sourceCheck;
    QObject::connect(&sourceCheck, &AlarmSourceCheck::finished, &sourceCheck, [](const QString &problem) {
        if (!problem.isEmpty())
            fail(QStringLiteral("the alarm item shows no alarms: %1").arg(problem));
    });
    bool showedNoAlarms = false;
    const auto followNoAlarms = [&]() {
        VBasicListItem *list = menu.listItem();
        const bool noAlarms = list && list->imageWidget()->image() == noAlarmIcon;
        if (noAlarms && !showedNoAlarms)
            sourceCheck.start();
        showedNoAlarms = noAlarms;
    };
    if (VBasicListItem *list = menu.listItem()) {
        QObject::connect(list, &VBasicListItem::contentChanged, &sourceCheck, followNoAlarms, Qt::QueuedConnection);
        followNoAlarms();
    }

    const bool commands = parser.isSet(commandsOption);
    const bool stay = parser.isSet(stayOption) || commands;
    int status = 0;
    std::unique_ptr<CommandReader> reader;
    QTimer::singleShot(0, &menu, [&]() {
        if (parser.isSet(printOption)) {
            menu.setPrinting(true);
            menu.printItem(true);
        }
        if (parser.isSet(tapOption))
            menu.tap();
        if (parser.isSet(screenshotOption)) {
            const QString file = parser.value(screenshotOption);
            if (menu.screenshot(file)) {
                printLine(QStringLiteral("screenshot ") + file);
            } else {
                fail(QStringLiteral("cannot write screenshot %1").arg(file));
                status = 1;
            }
            if (!stay) {
                // A picture of an item that could not read its alarms is
                // no picture of the alarms: the exit status says so (3),
                // once the daemon has been asked.
                const auto finish = [&status](const QString &problem) {
                    QCoreApplication::exit(status ? status : problem.isEmpty() ? 0 : 3);
                };
                if (sourceCheck.isRunning())
                    QObject::connect(&sourceCheck, &AlarmSourceCheck::finished, &sourceCheck, finish);
                else
                    finish(sourceCheck.problem());
            }
        }
        // Read once the menu is shown and pictured: a stdin that is empty
        // or ends at once must not quit before that.
        if (commands)
            reader.reset(new CommandReader(&menu));
    });
    if (exitAfter >= 0)
        QTimer::singleShot(exitAfter, &app, &QCoreApplication::quit);

    const int result = app.exec();
    // The host owns the item once handed over.
    delete item;
    return result ? result : status;
}
