#include "cli/Batch.h"

#include "base/Projects.h"
#include "base/RandomHex.h"
#include "base/ReadFile.h"
#include "base/SafeSave.h"
#include "base/Version.h"
#include "base/Xml.h"
#include "base/Csv.h"
#include "cli/NetworkServerList.h"
#include "cli/UnitList.h"
#include "cli/UnitStaging.h"
#include "params/ParGenFile.h"
#include "report/Report.h"
#include "text/TextTable.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace cfr::cli {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The path with every link resolved, also when its last parts do not exist yet (they are then
// taken as written, "." and ".." included, below the deepest part that exists).
QString resolvedPath(const QString& path)
{
    QString at = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    QStringList rest;
    for (;;) {
        const QString real = QFileInfo(at).canonicalFilePath();
        if (!real.isEmpty())
            return QDir::cleanPath(rest.isEmpty() ? real : real + QLatin1Char('/') + rest.join(QLatin1Char('/')));
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return QDir::cleanPath(path);
        rest.prepend(at.mid(slash + 1));
        at = slash == 0 ? QStringLiteral("/") : at.left(slash);
    }
}

// Whether path is folder or lies inside it (both resolved).
bool sameOrInside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

class BatchRun {
public:
    BatchRun(const BatchOptions& o, QTextStream& out, QTextStream& err) : m_o(o), m_out(out), m_err(err) {}
    int run();

private:
    bool unusable(const QString& message)
    {
        m_err << QStringLiteral("cfr4810-cli: %1\n").arg(message);
        return false;
    }
    bool loadTemplate();
    bool loadUnits();
    bool templateStaysApart();
    bool prepareOutput();
    void refuse(const UnitRow& row);
    // Writes network-server.csv: the earlier runs' records, then those of units; *error names
    // the file and the reason when it could not be written.
    bool writeNetworkServerList(const QList<Unit>& units, QString* error);
    // Writes the unit's report into its complete folder; *error says why it could not.
    bool writeUnitReport(const QString& name, const QString& dir, QString* error) const;
    QString networkServerPath() const { return QDir(m_o.outDir).filePath(networkServerFileName()); }

    const BatchOptions& m_o;
    QTextStream& m_out;
    QTextStream& m_err;
    ParGen m_template;
    std::optional<QByteArray> m_templateRules; // nothing: the template has no rule file
    UnitList m_units;
    QList<QStringList> m_earlierServerRecords;
    std::unique_ptr<UnitStaging> m_staging;
    QList<Unit> m_written;
    bool m_listExisted = false; // network-server.csv was there before the run
    int m_listed = 0;           // records in network-server.csv as last written
    int m_refused = 0;
};

bool BatchRun::loadTemplate()
{
    if (m_o.templateDir.isEmpty() || !QFileInfo(m_o.templateDir).isDir())
        return unusable(QStringLiteral("the template folder %1 does not exist").arg(native(m_o.templateDir)));
    const QDir dir(m_o.templateDir);
    const ParGenLoad par = loadParGen(dir.filePath(QStringLiteral("ParGen.xml")));
    if (!par.usable())
        return unusable(fileErrorText(par.result.error));
    m_template = par.values;
    // A DevEUI names one converter: the template's is not given to the units.
    if (!m_template.LoRa_DevEUI.isEmpty())
        m_err << QStringLiteral("cfr4810-cli: the template's DevEUI %1 belongs to the template's converter and is not given to the units; "
                                "each unit's DevEUI comes from the deveui column\n")
                     .arg(m_template.LoRa_DevEUI);

    const QString rules = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
    const FileRead file = readFile(rules);
    if (file.status != ReadStatus::Missing) {
        if (!file.ok())
            return unusable(fileErrorText(file.error));
        m_templateRules = file.bytes;
        pugi::xml_document doc;
        const xml::LoadResult lr = xml::loadBytes(*m_templateRules, rules, doc);
        if (!lr.ok())
            return unusable(fileErrorText(lr.error));
    }
    return true;
}

bool BatchRun::loadUnits()
{
    const FileRead file = readFile(m_o.unitsCsv);
    if (file.status == ReadStatus::Missing)
        return unusable(QStringLiteral("the unit list %1 does not exist").arg(native(m_o.unitsCsv)));
    if (!file.ok())
        return unusable(fileErrorText(file.error));
    UnitListContext context;
    context.templateValues = m_template;
    context.outDir = m_o.outDir;
    context.force = m_o.force;
    context.taken = [this](const QString& name) {
        const QString target = QDir(m_o.outDir).filePath(name);
        return QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    };
    context.randomHex = randomHexDigits;
    m_units = planUnits(parseCsv(file.bytes), context);
    if (!m_units.error.isEmpty())
        return unusable(QStringLiteral("%1: %2").arg(native(m_o.unitsCsv), m_units.error));
    return true;
}

// The template is only read: no unit folder may be it or hold it, which writing or replacing
// that folder would destroy.
bool BatchRun::templateStaysApart()
{
    const QString templateDir = resolvedPath(m_o.templateDir);
    const QString outDir = resolvedPath(m_o.outDir);
    if (sameOrInside(outDir, templateDir))
        return unusable(QStringLiteral("the output folder %1 is the template %2 or lies inside it; choose a folder outside the template")
                            .arg(native(m_o.outDir), native(m_o.templateDir)));
    for (const UnitRow& row : m_units.rows) {
        if (!isPlainFolderName(row.unit.name)) // refused for its name: no folder of that name is made
            continue;
        const QString unitDir = QDir(m_o.outDir).filePath(row.unit.name);
        if (sameOrInside(templateDir, resolvedPath(unitDir)))
            return unusable(QStringLiteral("%1:%2: %3: the unit folder %4 would be the template %5 or hold it; nothing was written")
                                .arg(native(m_o.unitsCsv), QString::number(row.line), row.unit.name, native(unitDir), native(m_o.templateDir)));
    }
    return true;
}

bool BatchRun::prepareOutput()
{
    const QFileInfo outInfo(m_o.outDir);
    if (m_o.outDir.isEmpty() || (outInfo.exists() && !outInfo.isDir()))
        return unusable(QStringLiteral("the output folder %1 is not a folder").arg(native(m_o.outDir)));
    if (!QDir().mkpath(m_o.outDir))
        return unusable(QStringLiteral("cannot create the output folder %1").arg(native(m_o.outDir)));

    // One run at a time writes into OUT_DIR: the list is rewritten after every unit.
    const auto runningElsewhere = [this](const QString& except) {
        const QStringList running = UnitStaging::runningRuns(m_o.outDir, except);
        return running.isEmpty() || unusable(QStringLiteral("another batch run is writing into %1: %2; run again once it has ended")
                                                   .arg(native(m_o.outDir), running.join(QStringLiteral(", "))));
    };
    if (!runningElsewhere(QString()))
        return false;
    for (const QString& line : UnitStaging::clearLeftovers(m_o.outDir))
        m_out << line << '\n';

    // Units of earlier runs stay listed in network-server.csv; it must be one of ours.
    const QString serverFile = networkServerPath();
    const FileRead file = readFile(serverFile);
    m_listExisted = file.status != ReadStatus::Missing;
    if (m_listExisted) {
        if (!file.ok())
            return unusable(fileErrorText(file.error));
        const std::optional<QList<QStringList>> earlier = readNetworkServerList(file.bytes);
        if (!earlier)
            return unusable(QStringLiteral("%1 was not written by a batch run (its header differs); move it away first").arg(native(serverFile)));
        m_earlierServerRecords = *earlier;
    }

    m_staging = std::make_unique<UnitStaging>(m_o.outDir, m_o.force, m_templateRules);
    if (!m_staging->isValid())
        return unusable(QStringLiteral("cannot create a working folder in %1: %2").arg(native(m_o.outDir), m_staging->errorString()));
    // A run that started at the same moment: the two see each other, and both stop.
    if (!runningElsewhere(m_staging->path())) {
        m_staging.reset();
        return false;
    }
    return true;
}

void BatchRun::refuse(const UnitRow& row)
{
    ++m_refused;
    const QString& name = row.unit.name;
    const QString where = QStringLiteral("%1:%2: ").arg(native(m_o.unitsCsv), QString::number(row.line)) + (name.isEmpty() ? QString() : name + QStringLiteral(": "));
    for (const QString& w : row.refusals)
        m_err << where << w << '\n';
}

bool BatchRun::writeNetworkServerList(const QList<Unit>& units, QString* error)
{
    int count = 0;
    const QByteArray bytes = networkServerListBytes(m_earlierServerRecords, units, &count);
    FileError why;
    if (!saveFileAtomically(networkServerPath(), bytes, m_o.outDir, &why)) {
        if (error)
            *error = fileErrorText(why);
        return false;
    }
    m_listed = count;
    return true;
}

bool BatchRun::writeUnitReport(const QString& name, const QString& dir, QString* error) const
{
    report::RenderOptions o;
    o.created = QDateTime::currentDateTime();
    o.version = packageVersion();
    const report::WriteResult w = report::writeReport(dir, name, QDir(dir).filePath(report::reportFileName(name)), o);
    if (w.outcome == report::WriteResult::NotWritten) {
        *error = QStringLiteral("no report was written: %1").arg(w.error);
        return false;
    }
    return true;
}

int BatchRun::run()
{
    cfr::texts().Fill_Default_Texts();
    if (!loadTemplate() || !loadUnits() || !templateStaysApart() || !prepareOutput())
        return 2;

    bool listWritten = true;
    for (UnitRow& row : m_units.rows) {
        if (row.accepted()) {
            // Listed before the folder moves into place: no unit folder is ever there unlisted.
            bool listed = false;
            row.refusals = m_staging->provision(row.unit, [&](const QString& stagedDir) {
                QString error;
                // The report goes into the folder before it moves into place, so that the unit
                // arrives with it.
                if (m_o.report && !writeUnitReport(row.unit.name, stagedDir, &error))
                    return error;
                listed = writeNetworkServerList(m_written + QList<Unit>{row.unit}, &error);
                return error;
            });
            if (listed && !row.accepted()) {
                // Listed, then not moved: the list goes back to the units that are in place.
                QString error;
                const bool back = (m_written.isEmpty() && !m_listExisted) ? QFile::remove(networkServerPath())
                                                                          : writeNetworkServerList(m_written, &error);
                if (!back) {
                    row.refusals << QStringLiteral("%1 still lists the unit, whose folder is not in place%2")
                                        .arg(native(networkServerPath()), error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error));
                    listWritten = false;
                }
            }
        }
        if (!row.accepted()) {
            refuse(row);
            continue;
        }
        m_written << row.unit;
        m_out << QStringLiteral("%1: %2\n").arg(row.unit.name, native(QDir(m_o.outDir).filePath(row.unit.name)));
        if (m_o.unitPlaced)
            m_o.unitPlaced(row.unit.name);
    }

    if (!m_written.isEmpty())
        m_out << QStringLiteral("Network server list: %1 (%2 units)\n").arg(native(networkServerPath()), QString::number(m_listed));
    int noDevEui = 0;
    for (const Unit& u : m_written)
        noDevEui += u.values.LoRa_DevEUI.isEmpty();
    if (noDevEui) {
        m_err << QStringLiteral("cfr4810-cli: %1 of the units written have no deveui in the list; their dev_eui in %2 is empty and must be "
                                "filled in with each converter's DevEUI before the import\n")
                     .arg(QString::number(noDevEui), networkServerFileName());
    }
    m_out << QStringLiteral("Units written: %1, refused: %2, output folder: %3\n")
                 .arg(QString::number(m_written.size()), QString::number(m_refused), native(QDir(m_o.outDir).absolutePath()));
    return (m_refused || !listWritten) ? 1 : 0;
}

} // namespace

int batch(const BatchOptions& options, QTextStream& out, QTextStream& err)
{
    return BatchRun(options, out, err).run();
}

} // namespace cfr::cli
