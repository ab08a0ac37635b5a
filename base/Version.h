#pragma once
// The version of this build, set once in the top-level CMakeLists.txt: the package, the
// programs' --version, the AppStream release and the about window all show it.
#include <QString>

namespace cfr {

QString packageVersion();

} // namespace cfr
