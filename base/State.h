#pragma once
// Process-wide state shared by the windows: workspace folders, the open configuration, the
// project file paths and the user's preferences. One instance for the process, used on the
// user-interface thread only.
#include <QString>
#include <QStringList>

namespace cfr {

inline constexpr const char* DefaultIpAddress = "192.168.2.205";
inline constexpr const char* DefaultLanguage = "English";

struct State {
    QString Program_Dir;
    QString Master_Dir;
    QString Projects_Dir;
    QString Language_Dir;

    QString Project_Name;
    QString Project_Dir;
    QString ParGen_File;     // Project_Dir + "/ParGen.xml"
    QString LoRaWAN_File;    // Project_Dir + "/LoRaWAN_SetAccess.xml"

    QString Last_IP_Address = QString::fromLatin1(DefaultIpAddress);
    QString Language_Name = QString::fromLatin1(DefaultLanguage);
    bool Internet = false;        // enable_internet
    bool Check_Update = false;    // enable_update
    bool Jump_Field = false;      // enable_jump_field_tables
    bool Auto_Size = false;       // Double_Click_Auto_Size

    // Update window choices, remembered in memory until the program ends (never saved).
    int Update_Option = 0;
    bool Read_Back = true;

    // Row clipboard of the table row operations: one text per data column of the copied row.
    QStringList Row_Clipboard;
    bool Row_Copied = false;

    // Recomputes the project file paths from Project_Dir.
    void Set_Files();
    // Path of the open configuration's folder for a name (no check that it exists).
    QString projectFolder(const QString& name) const;
};

// The process's state.
State& state();
// Back to a fresh state (tests).
void resetState();

} // namespace cfr
