// The rule file loader as the rule tables editor loads it, the tables' data check, and the file
// the editor writes back.
#include "fuzz/FuzzUtil.h"
#include "rules/RuleCheck.h"
#include "rules/RuleTables.h"
#include "text/TextTable.h"

using namespace cfr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString dir = [] {
        texts().Fill_Default_Texts();
        const QString d = fuzz::scratchDir();
        fuzz::writeFile(d + QStringLiteral("/ParGen.xml"),
                        QByteArrayView("<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>"));
        return d;
    }();
    static const QString parGen = dir + QStringLiteral("/ParGen.xml");
    static const QString path = dir + QStringLiteral("/LoRaWAN_SetAccess.xml");
    static const QString copy = dir + QStringLiteral("/saved.xml");
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    // The editor's tables live as long as the window; each load starts by resetting them.
    static TextGrid uplink = makeRuleTable(RuleKind::Uplink);
    static TextGrid downlink = makeRuleTable(RuleKind::Downlink);
    static TextGrid up2 = makeRuleTable(RuleKind::Uplink);
    static TextGrid down2 = makeRuleTable(RuleKind::Downlink);
    const RuleFileLoad load = readRuleFile(path, uplink, downlink);
    CFR_FUZZ_CHECK(load.status != xml::LoadStatus::Missing);
    CFR_FUZZ_CHECK(uplink.rows == RuleRows + 1 && uplink.cols == up::Count);
    CFR_FUZZ_CHECK(downlink.rows == RuleRows + 1 && downlink.cols == down::Count);
    CFR_FUZZ_CHECK(load.status == xml::LoadStatus::Ok || !load.problems.isEmpty());

    const int payload = readPayloadSize(parGen);
    const QList<CheckFailure> failures = ruleFailures(uplink, downlink, payload);
    const std::optional<CheckFailure> first = checkRuleTables(uplink, downlink, payload);
    CFR_FUZZ_CHECK(first.has_value() == !failures.isEmpty());
    if (first)
        CFR_FUZZ_CHECK(first->entry == failures[0].entry && first->message == failures[0].message);
    const QList<CheckFailure> fromFile = checkRuleFile(path, parGen);
    CFR_FUZZ_CHECK(fromFile.size() == failures.size() + load.problems.size() + lostRuleFailures(uplink, downlink).size());

    // Saving what was loaded and loading it again gives the same tables: the editor never
    // changes a rule by a save.
    const QByteArray saved = ruleFileBytes(uplink, downlink);
    fuzz::writeFile(copy, saved);
    const RuleFileLoad load2 = readRuleFile(copy, up2, down2);
    CFR_FUZZ_CHECK(load2.status == xml::LoadStatus::Ok && load2.problems.isEmpty());
    CFR_FUZZ_CHECK(ruleFileBytes(up2, down2) == saved);
    return 0;
}
