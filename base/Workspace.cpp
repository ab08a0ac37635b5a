/*
 * Computes the workspace paths for the two layouts without touching the disk. of() keeps settings
 * and data in the program folder, and installed() moves them to the user's folders and records the
 * tree's top. atStart() chooses between the two by checking for share/cfr4810 beside bin. Each
 * factory sets dataDir before calling setDataFolders, which derives MASTER, PROJECTS and LANGUAGE
 * from it.
 */
#include "base/Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace cfr {

namespace {
const QLatin1String ProgramFolderName("cfr4810");

QString native(const QString& path)
{
    // cleanPath folds the ".." that installed() appends, so a programDir of /opt/x/bin gives an
    // installDir of /opt/x rather than /opt/x/bin/..
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// MASTER, PROJECTS and LANGUAGE of dataDir.
void setDataFolders(Workspace& ws)
{
    // Relies on dataDir already being set, so both factories call it only after filling dataDir.
    const QString sep = QDir::separator();
    ws.Master_Dir = ws.dataDir + sep + QStringLiteral("MASTER");
    ws.Projects_Dir = ws.dataDir + sep + QStringLiteral("PROJECTS");
    ws.Language_Dir = ws.dataDir + sep + QStringLiteral("LANGUAGE");
}
} // namespace

Workspace Workspace::of(const QString& programDir)
{
    Workspace ws;
    ws.Program_Dir = native(programDir);
    ws.settingsDir = ws.Program_Dir;
    ws.dataDir = ws.Program_Dir;
    setDataFolders(ws);
    return ws;
}

Workspace Workspace::installed(const QString& programDir, const QString& settingsDir, const QString& dataDir)
{
    Workspace ws;
    ws.layout = Layout::Installed;
    ws.Program_Dir = native(programDir);
    ws.installDir = native(programDir + QStringLiteral("/.."));
    ws.settingsDir = native(settingsDir);
    ws.dataDir = native(dataDir);
    setDataFolders(ws);
    return ws;
}

bool Workspace::isInstalledTree(const QString& programDir)
{
    // An existing file of that name, or nothing there at all, gives false and so the portable
    // layout.
    return QFileInfo(QDir::cleanPath(programDir + QStringLiteral("/../share/") + ProgramFolderName)).isDir();
}

Workspace Workspace::atStart(const QString& programDir)
{
    if (!isInstalledTree(programDir))
        return of(programDir);
    // The generic locations plus our own folder name, so that the folders do not depend on the
    // application name a program sets.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return installed(programDir, config + QLatin1Char('/') + ProgramFolderName, data + QLatin1Char('/') + ProgramFolderName);
}

QString Workspace::shippedLanguageDir() const
{
    if (layout == Layout::Installed)
        return native(installDir + QStringLiteral("/share/") + ProgramFolderName + QStringLiteral("/LANGUAGE"));
    return native(Program_Dir + QStringLiteral("/shipped/LANGUAGE"));
}

QString Workspace::libDir() const
{
    if (layout != Layout::Installed)
        return {};
    return native(installDir + QStringLiteral("/lib/") + ProgramFolderName);
}

QString Workspace::projectFolder(const QString& name) const
{
    // No native() here: Projects_Dir is already native and the separator is the platform's, so the
    // joined path is native too.
    return Projects_Dir + QDir::separator() + name;
}

QString layoutName(Layout layout)
{
    return layout == Layout::Installed ? QStringLiteral("installed") : QStringLiteral("portable");
}

} // namespace cfr
