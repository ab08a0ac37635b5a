/*
 * Loads ParGen.xml through loadParGen and lists each failing data-check rule, or one entry-0
 * failure for an unusable file.
 */
#include "params/ParGenCheck.h"

#include "params/ParGenFile.h"
#include "text/Messages.h"

namespace cfr {

QList<CheckFailure> checkParGenFile(const QString& path)
{
    const ParGenLoad load = loadParGen(path);
    if (!load.usable())
        return {CheckFailure{0, fileErrorText(load.result.error)}};
    return parGenFailures(load.values);
}

} // namespace cfr
