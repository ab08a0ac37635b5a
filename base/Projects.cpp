#include "base/Projects.h"

#include <QDir>
#include <QFileInfo>

namespace cfr {

bool isPlainFolderName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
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
    return 105;
}

NewProjectResult createProject(State& st, const QString& name)
{
    if (name.isEmpty())
        return NewProjectResult::EmptyName;
    if (!isPlainFolderName(name))
        return NewProjectResult::Refused;
    const QString folder = st.projectFolder(name);
    // The file system's own comparison: on a case-insensitive one another case matches too.
    if (QFileInfo::exists(folder) && QFileInfo(folder).isDir())
        return NewProjectResult::AlreadyExists;
    if (!QDir().mkdir(folder))
        return NewProjectResult::Refused;
    QDir().mkpath(folder + QDir::separator() + QStringLiteral("bin"));
    st.Project_Name = name;
    st.Project_Dir = folder;
    st.Set_Files();
    return NewProjectResult::Created;
}

QStringList listConfigurations(const QString& projectsDir)
{
    QDir dir(projectsDir);
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    names.removeIf([](const QString& n) { return n.startsWith(QLatin1Char('.')); });
    return names;
}

int Search_Open_Conf(const QStringList& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString openConfigurationName(const State& st)
{
    const QString prefix = st.Projects_Dir + QDir::separator();
    if (st.Project_Dir.isEmpty() || !st.Project_Dir.startsWith(prefix))
        return QString();
    return st.Project_Dir.mid(prefix.size());
}

void openProject(State& st, const QString& name)
{
    st.Project_Name = name;
    if (!name.isEmpty())
        st.Project_Dir = st.projectFolder(name);
    else
        st.Project_Dir.clear();
    st.Set_Files();
}

} // namespace cfr
