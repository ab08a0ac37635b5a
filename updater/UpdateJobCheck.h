#pragma once
// Checks an update job as the updater reads it: the target address, and for each operation
// its file, start address and bank type.
#include <QString>
#include <QStringList>

namespace updater {

struct JobReport {
    int status = 0;     // 0 every operation usable, 1 a file missing or wrongly sized, 2 no usable job
    QStringList lines;  // what would be transferred, one progress line per operation
    QStringList errors; // each problem, naming the file
};

// Reads and checks the job at jobPath.
JobReport checkJob(const QString& jobPath);

} // namespace updater
