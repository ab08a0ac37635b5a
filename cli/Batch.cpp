#include "cli/Batch.h"

#include "base/Projects.h"
#include "base/RandomHex.h"
#include "base/SafeSave.h"
#include "base/Xml.h"
#include "cli/Csv.h"
#include "image/ImageCompiler.h"
#include "params/LoRaBands.h"
#include "params/ParGenFile.h"
#include "rules/PayloadCheck.h"
#include "rules/RuleCheck.h"
#include "text/TextTable.h"
#include "update/IpText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace cfr::cli {

namespace {

const QString NetworkServerFile = QStringLiteral("network-server.csv");
constexpr QChar NetworkServerSeparator(u';');

// A hex value of the unit list: its column, where it goes in ParGen.xml, its size in bytes, the
// text-table entry that names a wrong length, and whether `generate` may fill it.
struct HexColumn {
    const char* column;
    QString ParGen::*member; // nullptr: not a parameter of the converter (the DevEUI)
    int bytes;
    int lengthEntry; // 0: own message
    const char* label;
    bool generated;
};

const HexColumn HexColumns[] = {
    {"devaddr", &ParGen::LoRa_Device_Address, 4, 500, "Device Address", false},
    {"joineui", &ParGen::LoRa_JoinEUI, 8, 501, "JoinEUI", false},
    {"nwkskey", &ParGen::LoRa_Network_Session_Key, 16, 502, "Network Session Key", true},
    {"appskey", &ParGen::LoRa_Application_Session_Key, 16, 503, "Application Session Key", true},
    {"appkey", &ParGen::LoRa_Application_Key, 16, 504, "Application Key", true},
    {"deveui", nullptr, 8, 0, "DevEUI", false},
};

const HexColumn* hexColumn(const QString& name)
{
    for (const HexColumn& c : HexColumns) {
        if (name == QLatin1String(c.column))
            return &c;
    }
    return nullptr;
}

QStringList knownColumns()
{
    QStringList names{QStringLiteral("name"), QStringLiteral("ip"), QStringLiteral("generate")};
    for (const HexColumn& c : HexColumns)
        names << QLatin1String(c.column);
    return names;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// One unit as it is written: its folder name, parameters and DevEUI (network server only).
struct Unit {
    QString name;
    ParGen values;
    QString devEui;
};

bool isOtaa(const ParGen& v)
{
    return v.LoRa_Activation_Method == lora::activationMethods().value(1);
}

// The unit's line of network-server.csv: the keys of its activation method only, so that the
// import never gives an OTAA unit a stale session nor an ABP unit a root key.
QStringList networkServerRecord(const Unit& u)
{
    const ParGen& v = u.values;
    const bool otaa = isOtaa(v);
    return {u.devEui,
            v.LoRa_JoinEUI,
            u.name,
            otaa ? v.LoRa_Application_Key : QString(),
            otaa ? QString() : v.LoRa_Device_Address,
            otaa ? QString() : v.LoRa_Application_Session_Key,
            otaa ? QString() : v.LoRa_Network_Session_Key};
}
constexpr int NetworkServerNameColumn = 2;

class BatchRun {
public:
    BatchRun(const BatchOptions& o, QTextStream& out, QTextStream& err) : o_(o), out_(out), err_(err) {}
    int run();

private:
    bool unusable(const QString& message)
    {
        err_ << QStringLiteral("cfr4810-cli: %1\n").arg(message);
        return false;
    }
    bool loadTemplate();
    bool loadUnits();
    bool prepareOutput();
    // Refusals of the row's values (before anything is written).
    QStringList applyRow(const CsvRecord& r, Unit& u) const;
    // Writes and checks the staged folder; the refusals, empty when the folder is complete.
    QStringList writeStaged(const Project& staged, const Unit& u) const;
    QString moveIntoPlace(const QString& staged, const QString& target, int line) const;
    void refuse(const CsvRecord& r, const QString& name, const QStringList& why);
    bool writeNetworkServerFile();

    const BatchOptions& o_;
    QTextStream& out_;
    QTextStream& err_;
    ParGen template_;
    QByteArray templateRules; // empty with hasRules_ false: the template has no rule file
    bool hasRules_ = false;
    CsvTable units_;
    QHash<QString, int> column_; // lower-case column name -> field index
    QList<QStringList> previousServerRecords_;
    std::unique_ptr<QTemporaryDir> staging_;
    QList<Unit> written_;
    int refused_ = 0;
};

bool BatchRun::loadTemplate()
{
    if (o_.templateDir.isEmpty() || !QFileInfo(o_.templateDir).isDir())
        return unusable(QStringLiteral("the template folder %1 does not exist").arg(native(o_.templateDir)));
    const QDir dir(o_.templateDir);
    const ParGenLoad par = loadParGen(dir.filePath(QStringLiteral("ParGen.xml")));
    if (!par.usable())
        return unusable(par.result.message);
    template_ = par.values;

    const QString rules = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
    hasRules_ = QFileInfo::exists(rules);
    if (hasRules_) {
        QFile f(rules);
        if (!f.open(QIODevice::ReadOnly))
            return unusable(QStringLiteral("cannot read %1: %2").arg(native(rules), f.errorString()));
        templateRules = f.readAll();
        pugi::xml_document doc;
        const xml::LoadResult lr = xml::loadBytes(templateRules, rules, doc);
        if (!lr.ok())
            return unusable(lr.message);
    }
    return true;
}

bool BatchRun::loadUnits()
{
    QFile f(o_.unitsCsv);
    if (!f.open(QIODevice::ReadOnly))
        return unusable(QStringLiteral("cannot read the unit list %1: %2").arg(native(o_.unitsCsv), f.errorString()));
    units_ = parseCsv(f.readAll());
    if (!units_.ok)
        return unusable(QStringLiteral("%1: %2").arg(native(o_.unitsCsv), units_.error));
    const QStringList known = knownColumns();
    for (int i = 0; i < units_.header.fields.size(); ++i) {
        const QString name = units_.header.fields[i].trimmed().toLower();
        if (!known.contains(name)) {
            return unusable(QStringLiteral("%1: line %2: unknown column \"%3\"; the columns are %4")
                             .arg(native(o_.unitsCsv))
                             .arg(units_.header.line)
                             .arg(units_.header.fields[i], known.join(QStringLiteral(", "))));
        }
        if (column_.contains(name))
            return unusable(QStringLiteral("%1: line %2: the column \"%3\" appears twice").arg(native(o_.unitsCsv)).arg(units_.header.line).arg(name));
        column_.insert(name, i);
    }
    if (!column_.contains(QStringLiteral("name")))
        return unusable(QStringLiteral("%1: line %2: the header has no \"name\" column").arg(native(o_.unitsCsv)).arg(units_.header.line));
    return true;
}

bool BatchRun::prepareOutput()
{
    const QFileInfo outInfo(o_.outDir);
    if (o_.outDir.isEmpty() || (outInfo.exists() && !outInfo.isDir()))
        return unusable(QStringLiteral("the output folder %1 is not a folder").arg(native(o_.outDir)));
    if (!QDir().mkpath(o_.outDir))
        return unusable(QStringLiteral("cannot create the output folder %1").arg(native(o_.outDir)));

    // Units of earlier runs stay listed in network-server.csv; it must be one of ours.
    const QString serverFile = QDir(o_.outDir).filePath(NetworkServerFile);
    if (QFileInfo::exists(serverFile)) {
        QFile f(serverFile);
        if (!f.open(QIODevice::ReadOnly))
            return unusable(QStringLiteral("cannot read %1: %2").arg(native(serverFile), f.errorString()));
        const CsvTable t = parseCsv(f.readAll());
        QStringList header = t.header.fields;
        for (QString& h : header)
            h = h.trimmed().toLower();
        if (!t.ok || t.separator != NetworkServerSeparator || header != networkServerColumns())
            return unusable(QStringLiteral("%1 was not written by a batch run (its header differs); move it away first").arg(native(serverFile)));
        for (const CsvRecord& r : t.records)
            previousServerRecords_ << r.fields;
    }

    // Each unit is built in here and renamed into place when complete.
    staging_ = std::make_unique<QTemporaryDir>(QDir(o_.outDir).filePath(QStringLiteral(".cfr4810-batch-XXXXXX")));
    if (!staging_->isValid())
        return unusable(QStringLiteral("cannot create a working folder in %1: %2").arg(native(o_.outDir), staging_->errorString()));
    return true;
}

QStringList BatchRun::applyRow(const CsvRecord& r, Unit& u) const
{
    QStringList why;
    auto value = [&](const char* column) {
        const int i = column_.value(QLatin1String(column), -1);
        return i < 0 ? QString() : r.fields.value(i).trimmed();
    };

    const QString ip = value("ip");
    if (!ip.isEmpty()) {
        IpFields f;
        // Four fields go into the four boxes, where the data check judges them as the window does.
        if (Split_IP_Text(ip, f) || ip.count(QLatin1Char('.')) >= 3) {
            u.values.EtherNetIP_IP1 = f[0];
            u.values.EtherNetIP_IP2 = f[1];
            u.values.EtherNetIP_IP3 = f[2];
            u.values.EtherNetIP_IP4 = f[3];
        } else {
            why << QStringLiteral("Error EtherNet/IP!! IP Address \"%1\" must be four numbers between 0 and 255 joined by dots").arg(ip);
        }
    }

    // Columns to fill with random keys where the row leaves them empty.
    QSet<QString> generate;
    for (const QString& g : value("generate").toLower().split(QRegularExpression(QStringLiteral("[\\s|]+")), Qt::SkipEmptyParts)) {
        const HexColumn* c = hexColumn(g);
        if (!c || !c->generated)
            why << QStringLiteral("generate: \"%1\" is not a key column (appkey, nwkskey or appskey)").arg(g);
        else
            generate.insert(g);
    }

    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-F]*$"));
    for (const HexColumn& c : HexColumns) {
        QString text = value(c.column).toUpper();
        if (text.isEmpty() && generate.contains(QLatin1String(c.column)))
            text = randomHexDigits(2 * c.bytes);
        if (text.isEmpty())
            continue; // the template's value stays
        if (!hexDigits.match(text).hasMatch()) {
            why << QStringLiteral("Error LoRa!! %1 must hold hexadecimal digits only (0-9, A-F)").arg(QLatin1String(c.label));
            continue;
        }
        if (text.size() != 2 * c.bytes) {
            why << (c.lengthEntry ? Txt(c.lengthEntry) : QStringLiteral("Error LoRa!! %1 must have %2 bytes").arg(QLatin1String(c.label)).arg(c.bytes));
            continue;
        }
        if (c.member)
            u.values.*c.member = text;
        else
            u.devEui = text;
    }

    // The parameter window's data check over the values the unit gets.
    for (const CheckFailure& f : parGenFailures(u.values))
        why << f.message;
    return why;
}

QStringList BatchRun::writeStaged(const Project& staged, const Unit& u) const
{
    QString error;
    if (!saveParGen(staged.ParGen_File, u.values, &error))
        return {error};
    if (hasRules_ && !saveFileAtomically(staged.LoRaWAN_File, templateRules, &error))
        return {error};

    // The rule editor's data check and the payload check of the device update, on the files as written.
    QStringList why;
    for (const CheckFailure& f : checkRuleFile(staged.LoRaWAN_File, staged.ParGen_File))
        why << QStringLiteral("LoRaWAN_SetAccess.xml: %1").arg(f.message);
    if (!Check_Config_LoraWAN(staged.ParGen_File, staged.LoRaWAN_File))
        why << Txt(30);
    if (!why.isEmpty())
        return why;

    const CompileResult c = compileProject(staged.Project_Dir);
    if (!c.ok) // named after the unit's own folder, not the working copy that is gone
        return {QString(c.error).replace(native(staged.Project_Dir), native(QDir(o_.outDir).filePath(u.name)))};
    return {};
}

QString BatchRun::moveIntoPlace(const QString& staged, const QString& target, int line) const
{
    const QFileInfo t(target);
    if (!t.exists() && !t.isSymLink())
        return QDir().rename(staged, target) ? QString() : QStringLiteral("cannot move the finished folder to %1").arg(native(target));
    if (!o_.force)
        return Txt(106);
    if (t.isSymLink() || !t.isDir())
        return QStringLiteral("%1 (%2 is not a plain folder and is never replaced)").arg(Txt(106), native(target));
    // The old folder goes aside only now that the new one is complete, and comes back if the
    // new one cannot take its place.
    const QString aside = QDir(staging_->path()).filePath(QStringLiteral("replaced-line-%1").arg(line));
    if (!QDir().rename(target, aside))
        return QStringLiteral("cannot move the existing folder %1 aside").arg(native(target));
    if (!QDir().rename(staged, target)) {
        QDir().rename(aside, target);
        return QStringLiteral("cannot move the finished folder to %1; the existing one was kept").arg(native(target));
    }
    QDir(aside).removeRecursively();
    return QString();
}

void BatchRun::refuse(const CsvRecord& r, const QString& name, const QStringList& why)
{
    ++refused_;
    const QString where = QStringLiteral("%1:%2: ").arg(native(o_.unitsCsv)).arg(r.line) + (name.isEmpty() ? QString() : name + QStringLiteral(": "));
    for (const QString& w : why)
        err_ << where << w << '\n';
}

bool BatchRun::writeNetworkServerFile()
{
    QSet<QString> rewritten;
    for (const Unit& u : written_)
        rewritten.insert(u.name);
    QString text = csvLine(networkServerColumns(), NetworkServerSeparator);
    int count = 0;
    for (const QStringList& r : previousServerRecords_) {
        if (!rewritten.contains(r.value(NetworkServerNameColumn))) {
            text += csvLine(r, NetworkServerSeparator);
            ++count;
        }
    }
    for (const Unit& u : written_) {
        text += csvLine(networkServerRecord(u), NetworkServerSeparator);
        ++count;
    }
    const QString path = QDir(o_.outDir).filePath(NetworkServerFile);
    QString error;
    if (!saveFileAtomically(path, text.toUtf8(), &error)) {
        err_ << QStringLiteral("cfr4810-cli: %1\n").arg(error);
        return false;
    }
    out_ << QStringLiteral("Network server list: %1 (%2 units)\n").arg(native(path)).arg(count);
    return true;
}

int BatchRun::run()
{
    cfr::texts().Fill_Default_Texts();
    if (!loadTemplate() || !loadUnits() || !prepareOutput())
        return 2;

    QHash<QString, int> seen; // name ignoring case -> line, so that no two units can share a folder anywhere
    for (const CsvRecord& r : units_.records) {
        if (r.fields.size() > units_.header.fields.size()) {
            refuse(r, QString(), {QStringLiteral("the row has %1 fields; the header has %2").arg(r.fields.size()).arg(units_.header.fields.size())});
            continue;
        }
        Unit u;
        u.name = r.fields.value(column_.value(QStringLiteral("name")));
        u.values = template_;

        // The name as the new-configuration dialog takes it, made in the working folder.
        Workspace staging;
        staging.Projects_Dir = staging_->path();
        Project staged;
        const NewProjectResult made = createProject(staging, u.name, &staged);
        if (made != NewProjectResult::Created) {
            refuse(r, u.name, {Txt(newProjectMessage(made))});
            continue;
        }
        QStringList why;
        const QString key = u.name.toLower();
        const QString target = QDir(o_.outDir).filePath(u.name);
        if (key == NetworkServerFile)
            why << QStringLiteral("%1 (the name of the network server list)").arg(Txt(105));
        else if (seen.contains(key))
            why << QStringLiteral("the name is already used on line %1").arg(seen.value(key));
        else if ((QFileInfo::exists(target) || QFileInfo(target).isSymLink()) && !o_.force)
            why << QStringLiteral("%1: %2 (--force replaces it)").arg(Txt(106), native(target));
        if (!seen.contains(key))
            seen.insert(key, r.line);
        if (why.isEmpty())
            why = applyRow(r, u);
        if (why.isEmpty())
            why = writeStaged(staged, u);
        if (why.isEmpty()) {
            const QString moved = moveIntoPlace(staged.Project_Dir, target, r.line);
            if (!moved.isEmpty())
                why << moved;
        }
        if (!why.isEmpty()) {
            QDir(staged.Project_Dir).removeRecursively();
            refuse(r, u.name, why);
            continue;
        }
        written_ << u;
        out_ << QStringLiteral("%1: %2\n").arg(u.name, native(target));
    }

    bool listWritten = true;
    if (!written_.isEmpty())
        listWritten = writeNetworkServerFile();
    int noDevEui = 0;
    for (const Unit& u : written_)
        noDevEui += u.devEui.isEmpty();
    if (noDevEui) {
        err_ << QStringLiteral("cfr4810-cli: %1 of the units written have no deveui in the list; their dev_eui in %2 is empty and must be "
                               "filled in with each converter's DevEUI before the import\n")
                    .arg(noDevEui)
                    .arg(NetworkServerFile);
    }
    out_ << QStringLiteral("Units written: %1, refused: %2, output folder: %3\n").arg(written_.size()).arg(refused_).arg(native(QDir(o_.outDir).absolutePath()));
    return (refused_ || !listWritten) ? 1 : 0;
}

} // namespace

QStringList networkServerColumns()
{
    return {QStringLiteral("dev_eui"), QStringLiteral("join_eui"), QStringLiteral("name"), QStringLiteral("app_key"),
            QStringLiteral("dev_addr"), QStringLiteral("app_s_key"), QStringLiteral("f_nwk_s_int_key")};
}

int batch(const BatchOptions& options, QTextStream& out, QTextStream& err)
{
    return BatchRun(options, out, err).run();
}

} // namespace cfr::cli
