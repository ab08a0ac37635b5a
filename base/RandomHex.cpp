/*
 * Draws each upper-case hex digit separately from Qt's system generator; a count of zero or less
 * gives an empty string.
 */
#include "base/RandomHex.h"

#include <QRandomGenerator>

namespace cfr {

QString randomHexDigits(int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    if (digits <= 0)
        return out;
    out.reserve(digits);
    QRandomGenerator* rng = QRandomGenerator::system();
    for (int i = 0; i < digits; ++i)
        out += QLatin1Char(hex[rng->bounded(16)]);
    return out;
}

} // namespace cfr
