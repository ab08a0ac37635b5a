#pragma once
// The main window's report step: the commissioning report of the open configuration, written
// to a PDF file the user names, and offered to the desktop's viewer.
#include "base/Project.h"

#include <QString>

#include <functional>

class QWidget;

namespace cfr {

// Asks for the file to write: parent, the dialog's title, the path offered and the file
// filter; an empty text when the user cancels.
using ReportFileChooser =
    std::function<QString(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)>;

// The desktop's save dialog, PDF files only (".pdf" added to a name typed without it).
QString askReportFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filter);

// Offers <configuration>_report.pdf in the configuration folder, writes the report where the
// user chose (whole or not at all), then asks whether to open it with the desktop's viewer.
// A report that cannot be gathered or written is an error box that says why. Returns the
// path written, empty when nothing was.
QString writeReportStep(QWidget* parent, const Project& project, const ReportFileChooser& choose);

} // namespace cfr
