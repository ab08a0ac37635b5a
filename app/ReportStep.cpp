/*
 * Runs the report step as two functions. askReportFile is the default chooser, a modal save
 * dialog. writeReportStep builds the suggested path and asks whichever chooser it is given. It
 * then renders the report stamped with the current time and the package version, and either shows
 * why nothing was written or offers to open the file.
 */
#include "app/ReportStep.h"

#include "base/Version.h"
#include "report/Report.h"
#include "report/ReportTexts.h"
#include "text/TextTable.h"
#include "widgets/Links.h"
#include "widgets/MsgBox.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace cfr {

QString askReportFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)
{
    QFileDialog dialog(parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(suggested);
    // A dialog that is accepted with no file selected counts as a cancel, so the caller only ever
    // gets a path or an empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString writeReportStep(QWidget* parent, const Project& project, const ReportFileChooser& choose)
{
    const QString suggested = QDir(project.Project_Dir).filePath(report::reportFileName(project.Project_Name));
    // Any function with this signature can answer in place of the save dialog. An empty answer
    // ends the step before anything is rendered.
    const QString path = choose(parent, Txt(reportsteptext::SaveTitle), suggested, Txt(reporttext::PdfFilter));
    if (path.isEmpty())
        return QString();

    report::RenderOptions o;
    o.created = QDateTime::currentDateTime();
    o.version = packageVersion();
    const report::WriteResult w = report::writeReport(project.Project_Dir, project.Project_Name, path, o);
    // Only NotWritten is handled as a failure here; any other outcome goes on to the question.
    if (w.outcome == report::WriteResult::NotWritten) {
        MsgBox::error(parent, Txt(reportsteptext::NotWritten).arg(w.error));
        return QString();
    }
    if (MsgBox::question(parent, Txt(reportsteptext::OpenQuestion).arg(QDir::toNativeSeparators(path))))
        openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return path;
}

} // namespace cfr
