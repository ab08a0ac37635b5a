#pragma once
// cfr4810-cli batch: one template project and a list of units give one project folder per unit,
// each checked and compiled exactly as the windows would, and one network-server.csv for the
// bulk import of the units into a LoRaWAN network server. The run reads the template and the
// list (cli/UnitList), builds each unit in a working folder inside the output folder
// (cli/UnitStaging) and writes the list for the network server (cli/NetworkServerList).
#include <QString>
#include <QTextStream>

namespace cfr::cli {

struct BatchOptions {
    QString templateDir;
    QString unitsCsv;
    QString outDir;
    bool force = false; // replace unit folders that already exist in outDir
};

// Writes each unit folder it made and the summary to out, each refused row (CSV line and the
// failed check's message) to err. Returns 0 when every row was written, 1 when any was refused,
// 2 when the template, the unit list or the output folder cannot be used, the output folder is
// the template or lies inside it, or a unit's folder would be the template or hold it (links
// resolved); then nothing is written.
int batch(const BatchOptions& options, QTextStream& out, QTextStream& err);

} // namespace cfr::cli
