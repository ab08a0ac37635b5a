#include "app/CommandLine.h"

#include "base/Version.h"
#include "update/Launcher.h"
#include "update/UpdateJob.h"
#include "app/Settings.h"

#include <QCommandLineParser>
#include <QDir>

namespace cfr {

namespace {

const QLatin1String ProgramName("cfr4810");

// Qt's own options, which QApplication takes from the command line: they are not ours to refuse.
const char* const QtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                      "qwindowtitle", "qwindowicon", "style", "stylesheet", "display", "geometry",
                                      "session", "qmljsdebugger"};
const char* const QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

struct Parser {
    QCommandLineParser p;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and end.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and end.")};
    QCommandLineOption paths{QStringLiteral("paths"),
                             QStringLiteral("Show the layout in force (installed or portable) and its folders, "
                                            "and end.")};
    Parser()
    {
        // -platform, -style: Qt's single-dash words stay whole words.
        p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        p.setApplicationDescription(
            QStringLiteral("Configurator for the CFR4810 EtherNet/IP slave / LoRaWAN converter."));
        p.addOption(help);
        p.addOption(version);
        p.addOption(paths);
        for (const char* name : QtValueOptions) {
            QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
            o.setFlags(QCommandLineOption::HiddenFromHelp);
            p.addOption(o);
        }
        for (const char* name : QtFlagOptions) {
            QCommandLineOption o(QString::fromLatin1(name));
            o.setFlags(QCommandLineOption::HiddenFromHelp);
            p.addOption(o);
        }
    }
};

} // namespace

CommandLine parseCommandLine(const QStringList& args)
{
    CommandLine cl;
    Parser parser;
    if (!parser.p.parse(args)) {
        cl.action = CommandLine::Action::UsageError;
        cl.error = parser.p.errorText();
        return cl;
    }
    if (!parser.p.positionalArguments().isEmpty()) {
        cl.action = CommandLine::Action::UsageError;
        cl.error = QStringLiteral("Unexpected argument '%1'.").arg(parser.p.positionalArguments().first());
        return cl;
    }
    if (parser.p.isSet(parser.help))
        cl.action = CommandLine::Action::Help;
    else if (parser.p.isSet(parser.version))
        cl.action = CommandLine::Action::Version;
    else if (parser.p.isSet(parser.paths))
        cl.action = CommandLine::Action::Paths;
    return cl;
}

QString commandLineHelp()
{
    Parser parser;
    QString text = parser.p.helpText();
    // The usage line names the program, not the path it was started by.
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    text.replace(0, end, QStringLiteral("Usage: %1 [options]").arg(ProgramName));
    return text;
}

CommandLineAnswer answerCommandLine(const CommandLine& cl, const Workspace& ws)
{
    CommandLineAnswer a;
    switch (cl.action) {
    case CommandLine::Action::Run:
        break;
    case CommandLine::Action::Help:
        a.out = commandLineHelp();
        break;
    case CommandLine::Action::Version:
        a.out = QStringLiteral("%1 %2\n").arg(ProgramName, packageVersion());
        break;
    case CommandLine::Action::Paths:
        a.out = workspaceLines(ws).join(QLatin1Char('\n')) + QLatin1Char('\n');
        break;
    case CommandLine::Action::UsageError:
        a.err = QStringLiteral("%1: %2\nTry '%1 --help' for the options.\n").arg(ProgramName, cl.error);
        a.status = 2;
        break;
    }
    return a;
}

QStringList workspaceLines(const Workspace& ws)
{
    const bool installed = ws.layout == Layout::Installed;
    QStringList lines;
    lines << QStringLiteral("%1 %2, %3 layout: %4")
                 .arg(ProgramName, packageVersion(), layoutName(ws.layout), installed ? ws.installDir : ws.Program_Dir);
    lines << QStringLiteral("Settings file: %1").arg(settingsPath(ws));
    lines << QStringLiteral("Configurations: %1").arg(ws.Projects_Dir);
    lines << QStringLiteral("Languages: %1").arg(ws.Language_Dir);
    lines << QStringLiteral("Shipped languages: %1").arg(ws.shippedLanguageDir());
    lines << QStringLiteral("Firmware: %1").arg(ws.Master_Dir);
    lines << QStringLiteral("Update job: %1").arg(updateJobPath(ws.dataDir));
    const QString updater = findUpdater(ws);
    if (!updater.isEmpty()) {
        lines << QStringLiteral("Updater: %1").arg(updater);
    } else {
        lines << QStringLiteral("Updater: not found in %1").arg(updaterFolders(ws).join(QStringLiteral(" or ")));
    }
    return lines;
}

} // namespace cfr
