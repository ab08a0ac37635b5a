/*
 * Writes one configuration's report in three steps: it collects the data, renders the PDF in
 * memory and saves it atomically next to outPath. It stops at the first step that fails, keeping
 * that step's error and the outcome NotWritten.
 */
#include "report/Report.h"

#include "base/SafeSave.h"
#include "text/Messages.h"

#include <QFileInfo>

namespace cfr::report {

WriteResult writeReport(const QString& projectDir, const QString& name, const QString& outPath, const RenderOptions& o)
{
    WriteResult w;
    const Collected c = collectReport(projectDir, name);
    if (!c.ok) {
        w.error = c.error;
        return w;
    }
    const Rendered r = renderReport(c.data, o);
    if (!r.ok()) {
        w.error = r.error;
        return w;
    }
    FileError why;
    if (!saveFileAtomically(outPath, r.pdf, QFileInfo(outPath).absolutePath(), &why)) {
        w.error = fileErrorText(why);
        return w;
    }
    w.pages = r.pages;
    w.outcome = c.data.checksFailed() ? WriteResult::CheckFailed : WriteResult::Written;
    return w;
}

// For example, the name Pump gives Pump_report.pdf.
QString reportFileName(const QString& configurationName)
{
    return configurationName + QStringLiteral("_report.pdf");
}

} // namespace cfr::report
