#pragma once
// `cfr4810-cli rules export|import`: both rule tables of a configuration as one CSV file, the
// same file the rule editor's Export and Import buttons write and read.
#include <QString>
#include <QTextStream>

namespace cfr::cli {

// Writes the rules of PROJECT_DIR/LoRaWAN_SetAccess.xml to csvPath. Exit 1 (nothing written)
// when rules lie below a blank Start Byte row, which the rule file would not keep; 2 for a
// missing folder, a rule file that cannot be read, or a file that cannot be written.
int rulesExport(const QString& projectDir, const QString& csvPath, QTextStream& out, QTextStream& err);

// Reads csvPath, runs the rule editor's data check against the configuration's payload size
// and writes PROJECT_DIR/LoRaWAN_SetAccess.xml whole, under the configuration's lock. Exit 1
// with the check's message when it fails, 2 for a list that cannot be used (its line and what
// is wrong), a missing folder or a configuration in use; nothing is written then.
int rulesImport(const QString& projectDir, const QString& csvPath, QTextStream& out, QTextStream& err);

} // namespace cfr::cli
