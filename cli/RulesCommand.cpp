#include "cli/RulesCommand.h"

#include "base/FolderLock.h"
#include "cli/Commands.h"
#include "rules/RuleCsv.h"
#include "rules/RuleTables.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFileInfo>

namespace cfr::cli {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool folderExists(const QString& dir, QTextStream& err)
{
    if (!dir.isEmpty() && QFileInfo(dir).isDir())
        return true;
    err << QStringLiteral("cfr4810-cli: the project folder %1 does not exist\n").arg(native(dir));
    return false;
}

QString ruleFile(const QString& dir)
{
    return QDir(dir).filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
}

} // namespace

int rulesExport(const QString& projectDir, const QString& csvPath, QTextStream& out, QTextStream& err)
{
    if (!folderExists(projectDir, err))
        return UnusableInput;
    cfr::texts().Fill_Default_Texts();
    TextGrid uplink = makeRuleTable(RuleKind::Uplink);
    TextGrid downlink = makeRuleTable(RuleKind::Downlink);
    const RuleFileLoad load = readRuleFile(ruleFile(projectDir), uplink, downlink);
    if (!load.problems.isEmpty()) {
        for (const QString& p : load.problems)
            err << QStringLiteral("cfr4810-cli: %1\n").arg(p);
        return UnusableInput;
    }
    const QList<CheckFailure> lost = lostRuleFailures(uplink, downlink);
    if (!lost.isEmpty()) {
        for (const CheckFailure& f : lost)
            err << QStringLiteral("cfr4810-cli: LoRaWAN_SetAccess.xml: %1\n").arg(f.message);
        return CheckFailed;
    }
    QString error;
    if (!writeRuleCsv(csvPath, uplink, downlink, &error)) {
        err << QStringLiteral("cfr4810-cli: %1\n").arg(error);
        return UnusableInput;
    }
    out << QStringLiteral("%1: %2 uplink and %3 downlink rules\n")
               .arg(native(csvPath), QString::number(ruleCount(uplink)), QString::number(ruleCount(downlink)));
    return Ok;
}

int rulesImport(const QString& projectDir, const QString& csvPath, QTextStream& out, QTextStream& err)
{
    if (!folderExists(projectDir, err))
        return UnusableInput;
    cfr::texts().Fill_Default_Texts();
    const RuleCsvRead read = readRuleCsv(csvPath);
    if (!read.ok) {
        err << QStringLiteral("cfr4810-cli: %1\n").arg(read.error);
        return UnusableInput;
    }
    const QString parGen = QDir(projectDir).filePath(QStringLiteral("ParGen.xml"));
    if (const std::optional<CheckFailure> f = checkRuleTables(read.uplink, read.downlink, readPayloadSize(parGen))) {
        err << QStringLiteral("cfr4810-cli: %1\n").arg(f->message);
        return CheckFailed;
    }
    // The rule editor holds this lock while it is open.
    FolderLock lock(projectDir);
    if (lock.tryLock() == FolderLock::Outcome::HeldElsewhere) {
        err << QStringLiteral("cfr4810-cli: %1\n").arg(configurationInUse(lock, QStringLiteral("the rule file was not written")));
        return UnusableInput;
    }
    QString error;
    const QString target = ruleFile(projectDir);
    if (!writeRuleFile(target, read.uplink, read.downlink, &error)) {
        err << QStringLiteral("cfr4810-cli: %1\n").arg(error);
        return UnusableInput;
    }
    out << QStringLiteral("%1: %2 uplink and %3 downlink rules\n")
               .arg(native(target), QString::number(read.uplinkRules), QString::number(read.downlinkRules));
    return Ok;
}

} // namespace cfr::cli
