// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// clock-alarm: the clock application's command-line face. It lists and edits
// the clock's alarms through the shared clock code and, run as a service,
// answers the launch request of the status menu.

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>

#include "alarmcommands.h"
#include "commands.h"
#include "launchservice.h"
#include "vlocale.h"

namespace {

// The clock code traces every call at debug level; a person running the tool
// wants the result and one line when something is wrong, not the trace.
// -v (or CLOCK_ALARM_VERBOSE) lets everything through. QT_LOGGING_RULES,
// when set, still has the last word.
void applyLogRules(bool verbose)
{
    QLoggingCategory::setFilterRules(verbose ? QStringLiteral("tarvik.clock.debug=true")
                                             : QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("clock-alarm"));
    // Each line as the code wrote it, without the category in front
    // (QT_MESSAGE_PATTERN still wins).
    qSetMessagePattern(QStringLiteral("%{message}"));
    const bool verboseFromEnvironment = !qEnvironmentVariableIsEmpty("CLOCK_ALARM_VERBOSE");
    applyLogRules(verboseFromEnvironment);

    QTextStream out(stdout);
    QTextStream err(stderr);

    ClockApp::Command command;
    QString error;
    if (!ClockApp::parseCommandLine(QCoreApplication::arguments(), command, error)) {
        err << "clock-alarm: " << error << Qt::endl;
        return 1;
    }
    applyLogRules(verboseFromEnvironment || command.verbose);

    if (command.kind == ClockApp::CommandKind::Help) {
        out << ClockApp::usage() << Qt::flush;
        return 0;
    }
    if (command.kind == ClockApp::CommandKind::Version) {
        out << "clock-alarm " ALARMS_VERSION "\n" << Qt::flush;
        return 0;
    }
    if (command.kind == ClockApp::CommandKind::Serve)
        return ClockApp::runLaunchService();

    // The time-left texts come from the clock's catalogue in the user's locale.
    VLocale locale;
    locale.installTrCatalog(QStringLiteral("clock"));
    VLocale::setDefault(locale);
    // A count in a translated text ("%Ln") takes the digits the times have.
    QLocale::setDefault(QLocale(locale.name()));

    ClockApp::AlarmCommands commands(out, err);
    return commands.run(command);
}
