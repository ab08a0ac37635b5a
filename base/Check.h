#pragma once
// The outcome of a data check: which rule failed, as the message the user sees.
#include <QString>

namespace cfr {

struct CheckFailure {
    int entry = 0;   // text-table entry of the rule's message
    QString message; // the whole message as shown (entries and variable parts joined)
};

} // namespace cfr
