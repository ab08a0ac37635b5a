#pragma once
// The two LoRaWAN rule tables as plain texts, their file LoRaWAN_SetAccess.xml and their data
// check. No window code: the editor, the payload check, the command line and the image
// compiler share this.
//
// A table is a grid of texts with header row 0 and numbering column 0; rule rows are 1 to 256.
// Check-box columns keep their state as the text "Y" (checked) or "N". A table's rules end at
// the first row whose Start Byte is blank after trimming.
#include "base/Check.h"
#include "base/Xml.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cfr {

// A grid of texts: rows x cols cells, row 0 the header row and column 0 the numbering column.
// checkColumn[c] is true for the columns whose cells show their text as a check box.
struct TextGrid {
    int rows = 0;
    int cols = 0;
    QStringList cells; // row-major
    QList<bool> checkColumn;

    TextGrid() = default;
    TextGrid(int rowCount, int colCount);

    QString& at(int r, int c) { return cells[r * cols + c]; }
    const QString& at(int r, int c) const { return cells[r * cols + c]; }
    bool operator==(const TextGrid&) const = default;
};

inline constexpr int RuleRows = 256;        // rule rows of each table
inline constexpr int MaxStartByte = 1536;   // last Start Byte of a rule
inline constexpr int MinTimerSeconds = 30;
inline constexpr int MaxTimerSeconds = 86400;

enum class RuleKind { Uplink, Downlink };

// Column numbers of the two tables.
namespace up {
enum Col { N = 0, Enable, StartByte, NumByte, OnChange, OnCMD, OnTimer, Time, Mnemonic, Count };
}
namespace down {
enum Col { N = 0, Enable, StartByte, NumByte, Mnemonic, Count };
}

// The XML attribute of each data column, in the order they are written (column 1 first).
QList<const char*> ruleAttributes(RuleKind kind);
// Fallback of a column's cell when its attribute cannot be read.
QString ruleFallback(RuleKind kind, int column);

// A table as shown before loading: 257 rows; column 0 holds the rule number (row - 1),
// column 1 "Y", every other cell empty.
TextGrid makeRuleTable(RuleKind kind);
// Puts a table back into the state of makeRuleTable.
void resetRuleTable(TextGrid& table);

// Number of rules: rows 1.. up to, not including, the first row with a blank Start Byte.
int ruleCount(const TextGrid& table);

// A row in use: a column without a check box holds a text that is not blank. The row
// operations ask before they overwrite such a row.
bool rowInUse(const TextGrid& table, int row);

// Rules that a blank Start Byte row cuts off: the file keeps only the rows above it, so the
// rows in use below it would be lost. Rows not in use below the last such row do not count.
struct LostRules {
    int blankRow = 0; // the first row with a blank Start Byte (table row)
    int firstRow = 0; // the first and last row in use below it
    int lastRow = 0;
};
std::optional<LostRules> lostRules(const TextGrid& table);
// The message for lost rules of a table: its page caption, the blank row and the rows below,
// each by the number its column N shows.
QString lostRulesMessage(RuleKind kind, const LostRules& lost);
// The tables' lost rules, uplink first, each as a failure with the entry of its message.
QList<CheckFailure> lostRuleFailures(const TextGrid& uplink, const TextGrid& downlink);

// An integer as the rule checks read it: blanks around a decimal number with an optional sign
// are allowed; anything else (empty, letters, out of int range) gives the fallback.
int ruleInt(const QString& text, int fallback = -1);

// LoRa_Payload_Size under the root of the parameter file; 0 when the file is missing, cannot be
// read, lacks the element or the text is not an integer.
int readPayloadSize(const QString& parGenPath);

// Outcome of reading the rule file into the two tables.
struct RuleFileLoad {
    xml::LoadStatus status = xml::LoadStatus::Missing;
    // Each problem found, as a text of the table naming the file and what is wrong: not
    // well-formed, a table missing, more than 256 rows in a table. Empty for a good or a
    // missing file.
    QStringList problems;
};

// Resets both tables and fills them from the rule file. Row element i of a table fills rule
// row i + 1 (at most 256 rows); each attribute goes into its column, a missing attribute gives
// an empty cell, and a value that cannot be decoded gives the column's fallback. What can be
// read of a bad file is kept.
RuleFileLoad readRuleFile(const QString& path, TextGrid& uplink, TextGrid& downlink);

// The rule file for the two tables: root LoRaWAN_Set_Access, LoRaWAN_Uplink and
// LoRaWAN_Downlink (both always present), one row element per rule with every attribute in
// column order and the cell texts untouched, and the version comment after the root.
QByteArray ruleFileBytes(const TextGrid& uplink, const TextGrid& downlink);
// Writes the rule file whole or not at all, never out of the configuration folder it lies in
// (see saveFileAtomically); *error names the file and the reason.
bool writeRuleFile(const QString& path, const TextGrid& uplink, const TextGrid& downlink, QString* error = nullptr);

// The data check of the two tables against the payload size: enabled rules only (Enable "Y"
// after trimming), uplink table first, each in row order. The first failure, if any. Each
// message is ruletext::ErrorRow, the rule's row number and the failed rule's entry (after a
// Num. Byte entry, the byte limit: payload size - 2).
std::optional<CheckFailure> checkRuleTables(const TextGrid& uplink, const TextGrid& downlink, int maxPayloadSize);
// Every failure of the same check, in check order.
QList<CheckFailure> ruleFailures(const TextGrid& uplink, const TextGrid& downlink, int maxPayloadSize);

} // namespace cfr
