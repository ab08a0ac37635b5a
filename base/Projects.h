#pragma once
// Configuration projects: one folder per configuration under PROJECTS, with a bin subfolder.
#include "base/Project.h"
#include "base/Workspace.h"

#include <QString>
#include <QStringList>

namespace cfr {

// A name that can only ever mean one folder directly inside PROJECTS, and one that the open
// dialog lists: not empty, no path separator of any platform, no NUL, not beginning with "."
// ("." and ".." included; a hidden folder is never listed).
bool isPlainFolderName(const QString& name);

enum class NewProjectResult {
    Created,
    EmptyName,     // entry 107
    AlreadyExists, // entry 106
    Refused,       // entry 105: the file system refused, or the name is not one plain folder name
};

// The text-table entry of a refusal (0 for Created).
int newProjectMessage(NewProjectResult r);

// Creates PROJECTS/<name> and its bin subfolder; on success *created (when given) is the new
// configuration. The name is taken exactly as typed.
NewProjectResult createProject(const Workspace& ws, const QString& name, Project* created = nullptr);

// The configurations in PROJECTS: folders only, hidden ones (leading dot) skipped, sorted by
// name without regard to letter case.
QStringList listConfigurations(const QString& projectsDir);

// Position of the entry equal to name, else of the first entry equal to it without regard to
// letter case (two configurations may differ in case only), or -1.
int Search_Open_Conf(const QStringList& list, const QString& name);

// The open configuration's name as the open dialog sees it: the part of Project_Dir after
// Projects_Dir and one separator (empty when none is open).
QString openConfigurationName(const Workspace& ws, const Project& open);

// The configuration chosen in the open dialog (an empty name: none is open).
Project openProject(const Workspace& ws, const QString& name);

} // namespace cfr
