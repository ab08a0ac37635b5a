#pragma once
// The workspace folders of the configurator, fixed once at start: the program folder and its
// MASTER, PROJECTS and LANGUAGE folders.
#include <QString>

namespace cfr {

struct Workspace {
    QString Program_Dir;
    QString Master_Dir;
    QString Projects_Dir;
    QString Language_Dir;

    // The folders of programDir (paths only; nothing is created).
    static Workspace of(const QString& programDir);
    // Path of a configuration's folder for a name (no check that it exists).
    QString projectFolder(const QString& name) const;
};

} // namespace cfr
