#pragma once
// The configurator's command line, read before any window is built: --help, --version and
// --paths answer on standard output and end the program; anything it does not know is a usage
// error (exit status 2). Qt's own options (-platform, -style, ...) pass through to Qt.
#include "base/Workspace.h"

#include <QString>
#include <QStringList>

namespace cfr {

struct CommandLine {
    enum class Action { Run, Help, Version, Paths, UsageError };
    Action action = Action::Run;
    QString error; // UsageError: what was wrong
};

// args: the whole command line, the program first.
CommandLine parseCommandLine(const QStringList& args);

// The --help text, ending with a line break.
QString commandLineHelp();

// What --help, --version, --paths and a usage error print, and the exit status: 0, or 2 for
// a usage error. ws: the layout in force (used by --paths).
struct CommandLineAnswer {
    QString out; // for standard output
    QString err; // for standard error
    int status = 0;
};
CommandLineAnswer answerCommandLine(const CommandLine& cl, const Workspace& ws);

// The layout in force and its folders, one line each: the version and layout, then the
// settings file, the configurations, languages, firmware, update job and updater (installed:
// the shipped languages too). Printed by --paths and shown in the about window.
QStringList workspaceLines(const Workspace& ws);

} // namespace cfr
