#pragma once
#include "base/Check.h"

#include <QList>
#include <QString>

namespace cfr {

// Loads ParGen.xml exactly as the parameter window loads it (defaults for missing elements,
// list values matched ignoring case, data-rate fallback, payload recomputed) and runs every
// data-check rule over it. Returns every failing rule in rule order; empty when all pass.
// A missing file loads as the window's defaults (which pass). A file that cannot be read or is
// not well-formed yields one failure with entry 0 and the loader's message (naming the file,
// and for XML the line and column).
QList<cfr::CheckFailure> checkParGenFile(const QString& path);

} // namespace cfr
