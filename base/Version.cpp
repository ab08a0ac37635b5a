/*
 * Returns the version text the build defines as CFR4810_VERSION.
 */
#include "base/Version.h"

namespace cfr {

QString packageVersion()
{
    return QStringLiteral(CFR4810_VERSION);
}

} // namespace cfr
