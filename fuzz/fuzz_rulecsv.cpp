// A rule list read as the rule editor's Import and `cfr4810-cli rules import` read it, the same
// bytes pasted as clipboard text into a table, and the list written back.
#include "fuzz/FuzzUtil.h"
#include "rules/RuleCsv.h"
#include "rules/RuleSheet.h"
#include "rules/RuleTables.h"
#include "text/TextTable.h"

#include <QStringDecoder>

using namespace cfr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        texts().Fill_Default_Texts();
        return true;
    }();
    CFR_FUZZ_CHECK(ready);
    const QByteArray bytes = fuzz::bytesOf(data, size).toByteArray();

    const RuleCsvRead read = parseRuleCsv(bytes, QStringLiteral("rules.csv"));
    CFR_FUZZ_CHECK(read.ok == read.error.isEmpty());
    if (read.ok) {
        CFR_FUZZ_CHECK(ruleCount(read.uplink) == read.uplinkRules && ruleCount(read.downlink) == read.downlinkRules);
        CFR_FUZZ_CHECK(!lostRules(read.uplink) && !lostRules(read.downlink));
        // What was read, written and read again is the same pair of tables.
        const RuleCsvRead again = parseRuleCsv(ruleCsvBytes(read.uplink, read.downlink), QStringLiteral("again.csv"));
        CFR_FUZZ_CHECK(again.ok && again.uplink == read.uplink && again.downlink == read.downlink);
    }

    // The same text pasted at a cell: the numbering column never changes and nothing outside
    // the block changes; a refusal names a check-box cell and a text no check box takes.
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    static const TextGrid table = makeRuleTable(RuleKind::Uplink);
    const int row = 1 + int(size % RuleRows);
    const int col = int(size % up::Count);
    const SheetPaste p = planSheetPaste(table, row, col, text);
    if (p.kind == SheetPaste::Ready) {
        CFR_FUZZ_CHECK(p.firstRow == row && p.lastRow >= row && p.lastRow <= RuleRows);
        for (int r = 1; r < table.rows; ++r) {
            CFR_FUZZ_CHECK(p.result.at(r, 0) == table.at(r, 0));
            for (int c = 1; c < table.cols; ++c) {
                const bool inBlock = r >= p.firstRow && r <= p.lastRow && c >= p.firstCol && c <= p.lastCol;
                CFR_FUZZ_CHECK(inBlock || p.result.at(r, c) == table.at(r, c));
            }
        }
    } else if (p.kind == SheetPaste::BadCheckText) {
        CFR_FUZZ_CHECK(table.checkColumn.value(p.badCell.col) && !readCheckText(p.badText));
    }
    return 0;
}
