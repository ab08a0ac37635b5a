#pragma once
// cfr4810-cli batch: one template project and a list of units give one project folder per unit,
// each checked and compiled exactly as the windows would, and one network-server.csv for the
// bulk import of the units into a LoRaWAN network server. The run reads the template and the
// list (cli/UnitList), builds each unit in a working folder inside the output folder
// (cli/UnitStaging) and keeps the list for the network server (cli/NetworkServerList) up to
// date unit by unit: a unit is listed just before its folder moves into place, so that every
// unit folder in OUT_DIR has its line at any moment, even when the run is stopped. What an
// interrupted run left behind is cleared at the start of the next one.
#include <QString>
#include <QTextStream>

#include <functional>

namespace cfr::cli {

struct BatchOptions {
    QString templateDir;
    QString unitsCsv;
    QString outDir;
    bool force = false; // replace unit folders that already exist in outDir
    // Called with each unit's name once its folder is in place and listed (tests look at the
    // output folder there).
    std::function<void(const QString& name)> unitPlaced;
    bool report = false; // write each unit's commissioning report, <name>_report.pdf, into its folder
};

// Writes each unit folder it made and the summary to out, each refused row (CSV line and the
// failed check's message) to err. Returns 0 when every row was written, 1 when any was refused,
// 2 when the template, the unit list or the output folder cannot be used, the output folder is
// the template or lies inside it, or a unit's folder would be the template or hold it (links
// resolved); then nothing is written.
int batch(const BatchOptions& options, QTextStream& out, QTextStream& err);

} // namespace cfr::cli
