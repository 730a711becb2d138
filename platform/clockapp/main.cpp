// clock-alarm: the clock application's command-line face. It lists and edits
// the clock's alarms through the shared clock code and, run as a service,
// answers the launch request of the status menu.

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include "alarmcommands.h"
#include "commands.h"
#include "launchservice.h"
#include "vlocale.h"

namespace {

bool verboseLog = false;

// The clock code traces every call at debug level; a person running the tool
// wants the result and one line when something is wrong, not the trace.
void filterMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!verboseLog && (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg))
        return;
    const QString line = qFormatLogMessage(type, context, message);
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("clock-alarm"));
    verboseLog = !qEnvironmentVariableIsEmpty("CLOCK_ALARM_VERBOSE");
    qInstallMessageHandler(filterMessages);

    QTextStream out(stdout);
    QTextStream err(stderr);

    ClockApp::Command command;
    QString error;
    if (!ClockApp::parseCommandLine(QCoreApplication::arguments(), command, error)) {
        err << "clock-alarm: " << error << Qt::endl;
        return 1;
    }
    verboseLog = verboseLog || command.verbose;

    if (command.kind == ClockApp::CommandKind::Help) {
        out << ClockApp::usage() << Qt::flush;
        return 0;
    }
    if (command.kind == ClockApp::CommandKind::Serve)
        return ClockApp::runLaunchService();

    // The time-left texts come from the clock's catalogue in the user's locale.
    VLocale locale;
    locale.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(locale);

    ClockApp::AlarmCommands commands(out, err);
    return commands.run(command);
}
