/*
 * Creates, lists and finds configuration folders under the workspace's PROJECTS folder, and builds
 * the Project value for a chosen name. createProject checks the typed name with isPlainFolderName
 * before any folder is made, and newProjectMessage maps its outcome to a text-table entry.
 */
#include "base/Projects.h"

#include <QDir>
#include <QFileInfo>

namespace cfr {

bool isPlainFolderName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    }
    return true;
}

int newProjectMessage(NewProjectResult r)
{
    switch (r) {
    case NewProjectResult::Created: return 0;
    case NewProjectResult::EmptyName: return 107;
    case NewProjectResult::AlreadyExists: return 106;
    case NewProjectResult::Refused: return 105;
    }
    // Reached only for a value outside the enumerators; such a value is treated as a refusal.
    return 105;
}

NewProjectResult createProject(const Workspace& ws, const QString& name, Project* created)
{
    // Checked before isPlainFolderName, which also rejects an empty name, so an empty name gets
    // entry 107 rather than 105.
    if (name.isEmpty())
        return NewProjectResult::EmptyName;
    if (!isPlainFolderName(name))
        return NewProjectResult::Refused;
    const QString folder = ws.projectFolder(name);
    // The file system's own comparison: on a case-insensitive one another case matches too.
    if (QFileInfo::exists(folder) && QFileInfo(folder).isDir())
        return NewProjectResult::AlreadyExists;
    // mkdir makes only the last level, so a missing PROJECTS folder, or a plain file already
    // holding the name (which passed the isDir test above), ends here as Refused.
    if (!QDir().mkdir(folder))
        return NewProjectResult::Refused;
    QDir().mkpath(folder + QDir::separator() + QStringLiteral("bin"));
    if (created)
        *created = Project::at(name, folder);
    return NewProjectResult::Created;
}

QStringList listConfigurations(const QString& projectsDir)
{
    QDir dir(projectsDir);
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Drops dot-named folders whatever the listing filter lets through, matching what
    // isPlainFolderName accepts.
    names.removeIf([](const QString& n) { return n.startsWith(QLatin1Char('.')); });
    return names;
}

int Search_Open_Conf(const QStringList& list, const QString& name)
{
    // The exact match wins over case: for ["Alpha", "alpha"] and name "alpha" this returns 1,
    // while the loop below would stop at 0.
    if (const qsizetype exact = list.indexOf(name); exact >= 0)
        return int(exact);
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString openConfigurationName(const Workspace& ws, const Project& open)
{
    const QString prefix = ws.Projects_Dir + QDir::separator();
    // With Projects_Dir "/w/PROJECTS", a Project_Dir of "/w/PROJECTS/Line1" gives "Line1"; a
    // folder elsewhere gives an empty name.
    if (open.Project_Dir.isEmpty() || !open.Project_Dir.startsWith(prefix))
        return QString();
    return open.Project_Dir.mid(prefix.size());
}

Project openProject(const Workspace& ws, const QString& name)
{
    // An empty name leaves Project_Dir empty, so isOpen() is false.
    return Project::at(name, name.isEmpty() ? QString() : ws.projectFolder(name));
}

} // namespace cfr
