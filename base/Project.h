#pragma once
// The open configuration: its name, its folder and the paths of its two project files. A value:
// the shell keeps the one that is open and hands it to the windows and steps that work on it.
#include <QString>

namespace cfr {

struct Project {
    QString Project_Name;
    QString Project_Dir;  // empty when no configuration is open
    QString parGenFile; // Project_Dir + "/ParGen.xml"
    QString ruleFile;   // Project_Dir + "/LoRaWAN_SetAccess.xml"

    // A configuration called name in folder dir, with its file paths (Set_Files). A name
    // without a folder is one remembered in the settings whose folder is gone.
    static Project at(const QString& name, const QString& dir);
    bool isOpen() const { return !Project_Dir.isEmpty(); }
    // Recomputes the project file paths from Project_Dir.
    void Set_Files();
};

} // namespace cfr
