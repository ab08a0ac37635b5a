/*
 * Holds the preference values and emits changed() only on a real change, with one process-wide
 * instance made on first use.
 */
#include "base/Preferences.h"

namespace cfr {

void Preferences::setValues(const PreferenceValues& v)
{
    if (v == m_values)
        return;
    m_values = v;
    emit changed();
}

Preferences& preferences()
{
    static Preferences p;
    return p;
}

} // namespace cfr
