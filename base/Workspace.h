#pragma once
// The workspace folders of the configurator, fixed once at start. Two layouts:
// - portable (a build folder, an unpacked folder): everything lives in the program folder, the
//   folder of the executable: Kalmetrix.xml, MASTER, PROJECTS, LANGUAGE and the update job;
// - installed (the executable in the bin/ folder of a tree that has share/cfr4810/): the
//   settings file in the user's configuration folder for the program, MASTER, PROJECTS,
//   LANGUAGE and the update job in the user's data folder for the program. The tree itself is
//   only read: the shipped language files and the updater in lib/cfr4810/.
// Either way the language files that come with the program (shippedLanguageDir) are copied into
// LANGUAGE at start where missing.
#include <QString>

namespace cfr {

enum class Layout { Portable, Installed };

struct Workspace {
    QString Program_Dir; // the folder of the executable
    QString Master_Dir;
    QString Projects_Dir;
    QString Language_Dir;

    Layout layout = Layout::Portable;
    QString settingsDir; // holds Kalmetrix.xml
    QString dataDir;     // holds MASTER, PROJECTS, LANGUAGE and the update job
    QString installDir;  // installed: the top of the tree (the parent of bin/); portable: empty

    // The portable layout of programDir (paths only; nothing is created).
    static Workspace of(const QString& programDir);
    // The installed layout of an executable in programDir (the tree's bin/ folder), with the
    // user's folders settingsDir and dataDir (paths only).
    static Workspace installed(const QString& programDir, const QString& settingsDir, const QString& dataDir);
    // True when programDir is the bin/ folder of an installed tree: ../share/cfr4810 is a folder.
    static bool isInstalledTree(const QString& programDir);
    // The layout chosen at start for an executable in programDir: installed, with the user's
    // configuration and data folders for the program (XDG_CONFIG_HOME and XDG_DATA_HOME are
    // honoured), when programDir sits in an installed tree; portable otherwise.
    static Workspace atStart(const QString& programDir);

    // The language files that come with the program, only read: share/cfr4810/LANGUAGE of the
    // installed tree; portable, shipped/LANGUAGE of the program folder (where the build puts
    // them). At start the ones missing from Language_Dir are copied there.
    QString shippedLanguageDir() const;
    // Installed: lib/cfr4810 of the tree, where a system-wide updater goes; else empty.
    QString libDir() const;
    // Path of a configuration's folder for a name (no check that it exists).
    QString projectFolder(const QString& name) const;
};

// "portable" or "installed".
QString layoutName(Layout layout);

} // namespace cfr
