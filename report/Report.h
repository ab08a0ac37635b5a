#pragma once
// The commissioning report of a configuration folder, gathered, rendered and written in one
// call: the command line, the batch run and the main window's report step share it.
#include "report/ReportPdf.h"

#include <QString>

namespace cfr::report {

struct WriteResult {
    enum Outcome {
        Written,     // the report is written and every check passed
        CheckFailed, // the report is written; it shows a failed check
        NotWritten,  // nothing was written: error says why
    };
    Outcome outcome = NotWritten;
    QString error;
    int pages = 0;
};

// Writes the report of the configuration in projectDir, called name, to outPath, whole or not
// at all and never out of the folder outPath lies in (see saveFileAtomically).
WriteResult writeReport(const QString& projectDir, const QString& name, const QString& outPath, const RenderOptions& o);

// The report's file name that the main window and the batch run offer: <name>_report.pdf.
QString reportFileName(const QString& configurationName);

} // namespace cfr::report
