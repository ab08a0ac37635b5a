/*
 * Turns an errno value into the system's own text through Qt's qt_error_string.
 */
#include "base/FileError.h"

#include <QtCore/qglobal.h>

namespace cfr {

QString systemReason(int errnoValue)
{
    return qt_error_string(errnoValue);
}

} // namespace cfr
