/*
 * Loads the rule file into fresh tables the way the editor does and turns each load problem into
 * an entry-0 failure. The lost-rule and rule checks are then added, except when the file could not
 * be read.
 */
#include "rules/RuleCheck.h"

#include "rules/RuleTables.h"

namespace cfr {

QList<CheckFailure> checkRuleFile(const QString& rulePath, const QString& parGenPath)
{
    TextGrid uplink = makeRuleTable(RuleKind::Uplink);
    TextGrid downlink = makeRuleTable(RuleKind::Downlink);
    const RuleFileLoad load = readRuleFile(rulePath, uplink, downlink);
    QList<CheckFailure> out;
    for (const QString& p : load.problems)
        out.append({0, p});
    if (load.status == xml::LoadStatus::Unreadable)
        return out;
    out += lostRuleFailures(uplink, downlink);
    out += ruleFailures(uplink, downlink, readPayloadSize(parGenPath));
    return out;
}

} // namespace cfr
