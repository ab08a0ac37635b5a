#include "params/ParGenCheck.h"

#include "params/ParGenFile.h"

namespace cfr {

QList<CheckFailure> checkParGenFile(const QString& path)
{
    const ParGenLoad load = loadParGen(path);
    if (!load.usable())
        return {CheckFailure{0, load.result.message}};
    return parGenFailures(load.values);
}

} // namespace cfr
