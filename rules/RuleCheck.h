#pragma once
// The data check of the rule tables, over a rule file on disk.
#include "base/Check.h"

#include <QList>
#include <QString>

namespace cfr {

// Loads the rule file as the editor loads it, reads the payload size from parGenPath and
// returns every failing rule in check order (uplink rules first, each table in row order);
// empty when all pass. A missing rule file has no rules and passes. Problems of the file
// itself (unreadable, not well-formed, a table missing, more than 256 rows in a table) come
// first, each as a failure with entry 0 and a message naming the file; then the rules below a
// blank Start Byte row, which saving would drop (lostRuleFailures); the rules that could still
// be read are then checked (none for an unreadable file).
QList<CheckFailure> checkRuleFile(const QString& rulePath, const QString& parGenPath);

} // namespace cfr
