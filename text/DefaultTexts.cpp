#include "text/TextTable.h"

namespace cfr {
QString defaultText(int)
{
    return QStringLiteral(" ");
}
} // namespace cfr
