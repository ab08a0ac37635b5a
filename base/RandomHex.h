#pragma once
#include <QString>

namespace cfr {

// digits upper-case hex digits from the system's secure random source (keys, addresses).
QString randomHexDigits(int digits);

} // namespace cfr
