/*
 * Gathers everything the report shows from a configuration folder. collectReport checks the folder
 * and its two XML files, builds both images in memory, then loads the parameters and rule tables
 * and derives listings, spans, overlaps and airtime. It also compares each built image with its
 * copy in bin and runs the three data checks. It returns early with an error only for a missing
 * folder, an unusable file or a failed build; failed checks still give an ok result.
 */
#include "report/ReportData.h"

#include "base/ReadFile.h"
#include "base/Xml.h"
#include "image/ImageCompiler.h"
#include "image/ParamBlock.h"
#include "params/LoRaBands.h"
#include "params/ParGenCheck.h"
#include "rules/PayloadCheck.h"
#include "rules/RuleCheck.h"
#include "text/Messages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace cfr::report {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A project file that exists must be readable and well-formed; the reason otherwise.
QString unusableFile(const QString& path)
{
    pugi::xml_document doc;
    const xml::LoadResult r = xml::loadFile(path, doc);
    // Only Unreadable and Malformed count, so a file that does not exist gets an empty reason here
    // and does not stop the report.
    if (r.status == xml::LoadStatus::Unreadable || r.status == xml::LoadStatus::Malformed)
        return fileErrorText(r.error);
    return QString();
}

ImageFacts imageFacts(const QString& binDir, const QString& fileName, const QByteArray& built)
{
    ImageFacts f;
    f.fileName = fileName;
    f.size = built.size();
    f.sha256 = QCryptographicHash::hash(built, QCryptographicHash::Sha256);
    // The file is read against the built image's size. A WrongSize status counts as Different
    // without comparing bytes, and Ok compares the bytes in full.
    const FileRead onDisk = readFileOfSize(QDir(binDir).filePath(fileName), {built.size()});
    switch (onDisk.status) {
    case ReadStatus::Ok:
        f.disk = onDisk.bytes == built ? DiskState::Identical : DiskState::Different;
        break;
    case ReadStatus::Missing:
        f.disk = DiskState::Missing;
        break;
    case ReadStatus::WrongSize:
        f.disk = DiskState::Different;
        break;
    // Any other status counts as Unreadable, and the file's error text goes into diskMessage for
    // the report to print.
    default:
        f.disk = DiskState::Unreadable;
        f.diskMessage = fileErrorText(onDisk.error);
        break;
    }
    return f;
}

QStringList messages(const QList<CheckFailure>& failures)
{
    QStringList out;
    for (const CheckFailure& f : failures)
        out << f.message;
    return out;
}

} // namespace

RuleListing listRules(const TextGrid& table)
{
    RuleListing l;
    const int n = ruleCount(table);
    // Rows run from 1 to ruleCount. Column 1 holding Y after trimming marks an enabled rule;
    // anything else, blank included, counts as disabled.
    for (int r = 1; r <= n; ++r) {
        if (table.at(r, 1).trimmed() == QLatin1String("Y"))
            l.enabledRows << r;
        else
            ++l.disabled;
    }
    return l;
}

bool ReportData::isOtaa() const
{
    return values.LoRa_Activation_Method == lora::activationMethods().value(1);
}

Collected collectReport(const QString& projectDir, const QString& name)
{
    Collected c;
    if (projectDir.isEmpty() || !QFileInfo(projectDir).isDir()) {
        c.error = QStringLiteral("The configuration folder %1 does not exist").arg(native(projectDir));
        return c;
    }
    const QDir dir(projectDir);
    const QString parGenPath = dir.filePath(QStringLiteral("ParGen.xml"));
    const QString rulePath = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
    // The first unusable file ends the collection with its reason, ParGen.xml before the rule
    // file.
    for (const QString& path : {parGenPath, rulePath}) {
        c.error = unusableFile(path);
        if (!c.error.isEmpty())
            return c;
    }

    // The images first: a configuration the compiler cannot build has nothing to report.
    const BuiltImages built = buildImages(parGenPath, rulePath);
    if (!built.ok) {
        c.error = built.error;
        return c;
    }

    ReportData& d = c.data;
    d.configurationName = name;
    d.projectDir = projectDir;
    const ParGenLoad par = loadParGen(parGenPath);
    d.values = par.values;

    d.uplink = makeRuleTable(RuleKind::Uplink);
    d.downlink = makeRuleTable(RuleKind::Downlink);
    readRuleFile(rulePath, d.uplink, d.downlink);
    d.uplinkRules = listRules(d.uplink);
    d.downlinkRules = listRules(d.downlink);
    d.uplinkSpans = ruleSpans(d.uplink);
    d.downlinkSpans = ruleSpans(d.downlink);
    // Overlaps are looked for among downlink spans only.
    d.overlaps = findOverlaps(d.downlinkSpans);
    d.airtime = estimateAirtime(d.uplink, d.values.LoRa_RF_Band, d.values.LoRa_DataRate);

    const QString binDir = dir.filePath(QStringLiteral("bin"));
    d.bank1 = imageFacts(binDir, QStringLiteral("bank1.bin"), built.bank1);
    // The checksum as the block stores it, where the converter reads it.
    d.bank1.checksum = qFromLittleEndian<quint32>(built.bank1.constData() + image::pb::Checksum);
    // bank2 gets no checksum, so its optional stays empty and the images table shows a dash for
    // it.
    d.bank2 = imageFacts(binDir, QStringLiteral("bank2.bin"), built.bank2);

    d.parGenFailures = messages(checkParGenFile(parGenPath));
    d.ruleFailures = messages(checkRuleFile(rulePath, parGenPath));
    QString detail;
    // The payload check reports failure by returning false, and its detail becomes the single
    // payload message.
    if (!Check_Config_LoraWAN(parGenPath, rulePath, &detail))
        d.payloadFailure = payloadCheckMessage(detail);
    // Reaching here means ok even when checks failed; checksFailed tells the caller which outcome
    // applies.
    c.ok = true;
    return c;
}

QString maskKey(const QString& hex)
{
    // Example: 32 hex digits give the first four, 24 dots and the last four; 8 digits give 8 dots,
    // and an empty key gives an empty string.
    const qsizetype n = hex.size();
    const QChar dot(0x2022);
    if (n <= 8)
        return QString(n, dot);
    return hex.left(4) + QString(n - 8, dot) + hex.right(4);
}

} // namespace cfr::report
