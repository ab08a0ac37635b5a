#pragma once
// cfr4810-cli report: the commissioning report of a configuration folder as a PDF.
#include <QString>
#include <QTextStream>

namespace cfr::cli {

// Writes the report of projectDir (named after its folder) to outPath, the keys masked unless
// withKeys. Returns 0 when it is written, 1 when it is written but shows a failed check, 2 when
// the folder or a project file cannot be used or the file cannot be written (then nothing is
// written). Needs a QGuiApplication: the program makes one on the offscreen platform for this
// command (see needsGraphics).
int report(const QString& projectDir, const QString& outPath, bool withKeys, QTextStream& out, QTextStream& err);

// Whether the command line's arguments (the program name left out) run a command that renders
// a report, so that the program starts with the graphical part: report, or batch --report.
bool needsGraphics(const QStringList& args);

} // namespace cfr::cli
