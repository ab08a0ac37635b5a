#include "cli/ReportCommand.h"

#include "base/Version.h"
#include "cli/Commands.h"
#include "report/Report.h"
#include "text/TextTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace cfr::cli {

int report(const QString& projectDir, const QString& outPath, bool withKeys, QTextStream& out, QTextStream& err)
{
    cfr::texts().Fill_Default_Texts();
    report::RenderOptions o;
    o.withKeys = withKeys;
    o.created = QDateTime::currentDateTime();
    o.version = packageVersion();
    const QString name = QFileInfo(QDir::cleanPath(QDir(projectDir).absolutePath())).fileName();
    const report::WriteResult w = report::writeReport(projectDir, name, outPath, o);
    if (w.outcome == report::WriteResult::NotWritten) {
        err << QStringLiteral("cfr4810-cli: %1\n").arg(w.error);
        return UnusableInput;
    }
    out << QStringLiteral("%1 (%2 pages)\n").arg(QDir::toNativeSeparators(outPath), QString::number(w.pages));
    if (w.outcome == report::WriteResult::CheckFailed) {
        err << QStringLiteral("cfr4810-cli: the configuration fails a check; the report lists it (cfr4810-cli check %1 "
                              "prints each failure)\n")
                   .arg(QDir::toNativeSeparators(projectDir));
        return CheckFailed;
    }
    return Ok;
}

bool needsGraphics(const QStringList& args)
{
    const QString command = args.value(0);
    return command == QLatin1String("report") ||
           (command == QLatin1String("batch") && args.contains(QLatin1String("--report")));
}

} // namespace cfr::cli
