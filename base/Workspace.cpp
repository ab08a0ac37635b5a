#include "base/Workspace.h"

#include <QDir>

namespace cfr {

Workspace Workspace::of(const QString& programDir)
{
    Workspace ws;
    ws.Program_Dir = QDir::toNativeSeparators(QDir::cleanPath(programDir));
    const QString sep = QDir::separator();
    ws.Master_Dir = ws.Program_Dir + sep + QStringLiteral("MASTER");
    ws.Projects_Dir = ws.Program_Dir + sep + QStringLiteral("PROJECTS");
    ws.Language_Dir = ws.Program_Dir + sep + QStringLiteral("LANGUAGE");
    return ws;
}

QString Workspace::projectFolder(const QString& name) const
{
    return Projects_Dir + QDir::separator() + name;
}

} // namespace cfr
