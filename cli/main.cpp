// cfr4810-cli: the configurator's command-line companion.
#include "cli/Batch.h"
#include "cli/Commands.h"
#include "cli/ImageDiff.h"
#include "cli/ReportCommand.h"
#include "cli/RulesCommand.h"
#include "base/Version.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Printed to standard output for help and to standard error for any command line that matches no
// form below.
const char* const Usage =
    "Usage:\n"
    "  cfr4810-cli compile PROJECT_DIR    payload check, then PROJECT_DIR/bin/bank1.bin and bank2.bin\n"
    "  cfr4810-cli check PROJECT_DIR      every data-check failure of both project files, one per line\n"
    "  cfr4810-cli dump IMAGE.bin         every field of a bank1 or bank2 image, checksum verified\n"
    "  cfr4810-cli texts [LANGUAGE_FILE]  the whole text table as a language file\n"
    "  cfr4810-cli texts --check LANGUAGE_FILE\n"
    "                                     every entry whose markers (%1, %2, %d ...) differ from\n"
    "                                     the built-in text's, or that sets a single blank over a\n"
    "                                     text; the configurator keeps the built-in text for them\n"
    "  cfr4810-cli texts --missing LANGUAGE_FILE\n"
    "                                     STR lines with the English text of every entry the file\n"
    "                                     does not set: a translator's to-do list\n"
    "  cfr4810-cli diff A.bin B.bin       every difference between two images of one kind: named\n"
    "                                     fields, and reserved bytes by offset range\n"
    "  cfr4810-cli report PROJECT_DIR OUT.pdf [--with-keys]\n"
    "                                     the commissioning report as a PDF; the keys are masked\n"
    "                                     unless --with-keys is given\n"
    "  cfr4810-cli batch [--force] [--report] TEMPLATE_PROJECT UNITS.csv OUT_DIR\n"
    "                                     one checked, compiled project folder per unit in OUT_DIR,\n"
    "                                     and OUT_DIR/network-server.csv for the network server;\n"
    "                                     --force replaces unit folders that already exist;\n"
    "                                     --report adds each unit's report, <name>_report.pdf\n"
    "  cfr4810-cli rules export PROJECT_DIR OUT.csv\n"
    "                                     both rule tables as one CSV file (as the rule editor's\n"
    "                                     Export button writes it)\n"
    "  cfr4810-cli rules import PROJECT_DIR IN.csv\n"
    "                                     the rule tables from such a file: checked as the rule\n"
    "                                     editor's OK checks them, then LoRaWAN_SetAccess.xml written\n"
    "  cfr4810-cli --help | --version     this text, or the version\n"
    "Exit status: 0 all went well, 1 a check failed (diff: the images differ; batch: a row was\n"
    "refused; rules: the rules failed the check, or rules below an empty row; report: written,\n"
    "but it shows a failed check; texts --check: an entry is not taken), 2 unusable input.\n";

// TEMPLATE_PROJECT UNITS.csv OUT_DIR, with --force and --report anywhere among them.
bool batchArgs(QStringList args, cfr::cli::BatchOptions& o)
{
    // removeAll returns how many copies it took out, so a flag given twice still counts once;
    // flags are removed before the count check, so "batch T units.csv out --force" leaves exactly
    // three arguments.
    o.force = args.removeAll(QStringLiteral("--force")) > 0;
    o.report = args.removeAll(QStringLiteral("--report")) > 0;
    if (args.size() != 3)
        return false;
    // An argument still starting with "--" is an option no form knows, such as "--forse": refusing
    // it keeps it from being taken as a path, and the false result makes main print the usage and
    // exit with UnusableInput.
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--")))
            return false;
    }
    o.templateDir = args[0];
    o.unitsCsv = args[1];
    o.outDir = args[2];
    return true;
}

// PROJECT_DIR OUT.pdf, with --with-keys anywhere among them.
bool reportArgs(QStringList args, QString& projectDir, QString& outPath, bool& withKeys)
{
    // As in batchArgs: the flag may stand anywhere, and what is left must be exactly two arguments
    // that are not options.
    withKeys = args.removeAll(QStringLiteral("--with-keys")) > 0;
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")) || args[1].startsWith(QLatin1String("--")))
        return false;
    projectDir = args[0];
    outPath = args[1];
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // A report is painted with the fonts of the graphical part, which needs no display on the
    // offscreen platform: those commands start it there, whatever platform the environment
    // names; the others need none.
    QStringList rawArgs;
    // The raw arguments are read before any application object exists, because they decide which
    // kind of application is made.
    for (int i = 1; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QCoreApplication> application;
    // The platform variable has to be set before the QGuiApplication is constructed, since the
    // platform plugin is chosen then; qputenv replaces any value the environment already gave.
    if (cfr::cli::needsGraphics(rawArgs)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // mid(1) drops the program name, so args[0] is the command and args.size() counts it too:
    // "compile DIR" has size 2.
    const QStringList args = application->arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // UTF-8 is set for both streams, so output bytes do not depend on the locale.
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    // value(0) gives an empty string when no argument was given, which matches no command and ends
    // in the usage branch.
    const QString command = args.value(0);
    cfr::cli::BatchOptions batchOptions;
    QString reportDir, reportOut;
    bool withKeys = false;
    // Stays UnusableInput only in the last branch; every other branch sets the status from its
    // command.
    int status = cfr::cli::UnusableInput;
    if (command == QLatin1String("compile") && args.size() == 2) {
        status = cfr::cli::compile(args[1], out, err);
    } else if (command == QLatin1String("check") && args.size() == 2) {
        status = cfr::cli::check(args[1], out, err);
    } else if (command == QLatin1String("dump") && args.size() == 2) {
        status = cfr::cli::dump(args[1], out, err);
    } else if (command == QLatin1String("texts") && args.size() == 3 && args[1] == QLatin1String("--check")) {
        status = cfr::cli::textsCheck(args[2], out, err);
    } else if (command == QLatin1String("texts") && (args.size() <= 2 || (args.size() == 3 && args[1] == QLatin1String("--missing")))) {
        // Size 3 reaches this branch only with --missing; otherwise the texts command takes an
        // optional language file.
        const bool missing = args.size() == 3;
        // Without this check "texts --check" (size 2, no file) would be read as a language file
        // named "--check".
        if (!missing && args.value(1).startsWith(QLatin1String("--"))) {
            err << QLatin1String(Usage);
            err.flush();
            return cfr::cli::UnusableInput;
        }
        // The commands fill a byte buffer that is then written unchanged through a QFile on
        // stdout, not through the QTextStream, so the bytes are not encoded again.
        QByteArray bytes;
        status = missing ? cfr::cli::textsMissing(args[2], bytes, err) : cfr::cli::texts(args.value(1), bytes, err);
        // err buffers its text, so flushing here puts the command's messages out before the buffer
        // is written.
        err.flush();
        if (!bytes.isEmpty()) {
            QFile stdoutFile;
            // A failed open or a short write turns any status the command returned into
            // UnusableInput.
            if (!stdoutFile.open(stdout, QIODevice::WriteOnly) || stdoutFile.write(bytes) != bytes.size()) {
                err << "cfr4810-cli: cannot write to standard output\n";
                status = cfr::cli::UnusableInput;
            }
        }
    } else if (command == QLatin1String("diff") && args.size() == 3) {
        status = cfr::cli::diff(args[1], args[2], out, err);
    } else if (command == QLatin1String("report") && reportArgs(args.mid(1), reportDir, reportOut, withKeys)) {
        status = cfr::cli::report(reportDir, reportOut, withKeys, out, err);
    } else if (command == QLatin1String("batch") && batchArgs(args.mid(1), batchOptions)) {
        status = cfr::cli::batch(batchOptions, out, err);
    } else if (command == QLatin1String("rules") && args.size() == 4 && args[1] == QLatin1String("export")) {
        status = cfr::cli::rulesExport(args[2], args[3], out, err);
    } else if (command == QLatin1String("rules") && args.size() == 4 && args[1] == QLatin1String("import")) {
        status = cfr::cli::rulesImport(args[2], args[3], out, err);
    } else if ((command == QLatin1String("--version") || command == QLatin1String("-v")) && args.size() == 1) {
        out << QStringLiteral("cfr4810-cli %1\n").arg(cfr::packageVersion());
        status = cfr::cli::Ok;
    } else if (command == QLatin1String("help") || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << QLatin1String(Usage);
        status = cfr::cli::Ok;
    } else {
        err << QLatin1String(Usage);
    }
    // Both streams are flushed so all text is written before main returns the status.
    out.flush();
    err.flush();
    return status;
}
