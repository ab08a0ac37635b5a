#pragma once
// The unit list of cfr4810-cli batch, read into the units to provision: one row per unit,
// a "name" column and optional ip, devaddr, joineui, nwkskey, appskey, appkey, deveui and
// generate columns (names ignoring letter case and blanks). Nothing here touches a file.
#include "base/RandomHex.h"
#include "base/Csv.h"
#include "params/ParGenFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace cfr::cli {

// One unit as it is written: its folder name and parameters, its DevEUI among them (for the
// records and the network server list; the images hold none).
struct Unit {
    QString name;
    ParGen values;
};

// A data row of the list and what becomes of it.
struct UnitRow {
    int line = 0;         // line of the list on which the row starts
    Unit unit;            // name empty when the row is refused before its name is read
    QStringList refusals; // why the row is refused, each as the message shown; empty: provision it
    bool accepted() const { return refusals.isEmpty(); }
};

struct UnitList {
    // Why the list cannot be used at all, naming the line (the list's own name is not part of
    // it); empty when it can.
    QString error;
    QList<UnitRow> rows; // one per data row, in list order
};

// What planning needs besides the list.
struct UnitListContext {
    ParGen templateValues;  // what a unit gets where its row leaves a value out
    QString outDir;         // OUT_DIR as given; named in refusals
    bool force = false;     // an existing unit folder will be replaced
    // Whether OUT_DIR already holds an entry (folder, file or link) of that name.
    std::function<bool(const QString& name)> taken;
    // digits upper-case hex digits for a key that the generate column asks for.
    std::function<QString(int digits)> randomHex = randomHexDigits;
};

// The columns a unit list may have, in lower case.
QStringList unitColumns();

// The units of a parsed list. The list is refused as a whole when it could not be parsed, a
// header field is no known column, a column appears twice or there is no name column. A row
// is refused, with the first problem that applies:
//  - it has more fields than the header;
//  - its name (taken as written) is empty or not one plain folder name;
//  - its name, ignoring letter case, is that of the network server list; it begins with "=",
//    "+", "-" or "@" (a formula in a spreadsheet, an option on a command line); it is used by
//    an earlier row that got this far (names compared after Unicode normalisation, NFC, and
//    case folding); or (without force) it names an entry OUT_DIR holds already;
//  - otherwise every problem of its values: an IP address that does not split into four
//    fields, a generate word that is no key column, a hex value with other characters or of
//    the wrong length, and each failure of the parameter window's data check over the values
//    the unit gets (template values overlaid by the row's);
//  - and its DevEUI when an earlier row gave the same one.
// Blank values keep the template's value; hex values are taken in upper case; a key column
// named in generate and left blank gets a random key. The template's DevEUI is never a unit's:
// it belongs to one converter, so a unit has the DevEUI its row gives, or none.
UnitList planUnits(const CsvTable& list, const UnitListContext& context);

} // namespace cfr::cli
