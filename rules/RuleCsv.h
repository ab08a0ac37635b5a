#pragma once
// Both rule tables as one CSV file, for a spreadsheet: UTF-8, the header row
// Direction,Enable,StartByte,NumByte,OnChange,OnCMD,OnTimer,Time,Mnemonic and one line per rule,
// uplink rules first, Direction "Uplink" or "Downlink"; a downlink line leaves the four
// uplink-only fields empty. The writer uses commas; the reader takes commas or semicolons
// (from the header row) through the one CSV reader (base/Csv).
#include "rules/RuleTables.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cfr {

// The header row's column names, in the order the writer uses.
QStringList ruleCsvColumns();

// The file for the two tables: the rules of each table up to its first blank Start Byte (the
// rules the rule file keeps), cell texts untouched, lines ended by CR LF.
QByteArray ruleCsvBytes(const TextGrid& uplink, const TextGrid& downlink);
// Writes it whole or not at all, never out of the folder it lies in; *error names the file.
bool writeRuleCsv(const QString& path, const TextGrid& uplink, const TextGrid& downlink, QString* error = nullptr);

struct RuleCsvRead {
    bool ok = false;
    QString error; // names the file and, where there is one, the line and what is wrong
    TextGrid uplink;
    TextGrid downlink;
    int uplinkRules = 0;
    int downlinkRules = 0;
};

// Reads a rule list into two fresh tables (makeRuleTable), each line the next rule of its
// direction. The columns may come in any order, names in any letter case; empty lines are
// skipped. Check-box fields take the spellings of readCheckText() and become "Y"/"N"; the
// other fields are kept as they are (the data check judges them). The first line that cannot
// be used fails the whole file: a header that is not the nine columns, a line with another
// number of fields, an unknown direction, a check-box field that is no spelling, an empty
// Start Byte, a downlink line with an uplink-only field, a 257th rule of a direction. path
// names the file in the messages.
RuleCsvRead parseRuleCsv(const QByteArray& bytes, const QString& path);
// The same for the file at path, read through readFile.
RuleCsvRead readRuleCsv(const QString& path);

} // namespace cfr
