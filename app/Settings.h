#pragma once
// The program settings file Kalmetrix.xml (in the program folder, or in the user's configuration
// folder when installed), and the start-up of the workspace folders.
#include "base/FileError.h"
#include "base/Preferences.h"
#include "base/Project.h"
#include "base/Workspace.h"

#include <QString>

namespace cfr {

inline constexpr const char* SettingsFileName = "Kalmetrix.xml";

// What the settings file holds: the preferences and the name of the last configuration.
struct SettingsValues {
    PreferenceValues prefs;
    QString projectName;
};

struct SettingsReadResult {
    bool found = false;     // the file existed
    bool malformed = false; // it existed but could not be read as XML; defaults were used
    FileError error;        // for malformed/unreadable: the file and why (line and column)
    QString keptAs;         // a file that is not well-formed: where it was kept (.broken)
};

// The warning shown at start for a settings file that could not be used, in the language in
// force when it is shown: the file, why, and where a file that is not well-formed was kept.
// Empty when the file was fine or missing.
QString settingsWarning(const SettingsReadResult& read);

// The language named by the settings file, read without changing anything (no .broken copy):
// for a message shown before the start-up, such as by a second start. "English" when the file
// is missing or names none.
QString settingsLanguage(const Workspace& ws);

// The folders of the layout chosen for programDir (Workspace::atStart), made by the overload
// below.
Workspace setupFolders(const QString& programDir);
// Creates MASTER, PROJECTS and LANGUAGE when missing (one level; a failure is not reported).
// Installed, the user's configuration and data folders are made first (with their parents).
// The shipped language files missing from LANGUAGE are copied there.
Workspace setupFolders(const Workspace& ws);

// Copies each file of the shipped language folder (ws.shippedLanguageDir(): the installed
// tree's, or shipped/LANGUAGE of a portable program folder) that the LANGUAGE folder lacks; a
// name that is there already (a file, a folder or a link, even a dangling one) is left alone,
// so a translation the user has edited survives every update. Returns the names copied.
QStringList copyShippedLanguages(const Workspace& ws);

// Reads Kalmetrix.xml value by value into *values; defaults for every missing element or file.
// A file that is not well-formed is renamed Kalmetrix.xml.broken so that the next save does
// not silently destroy what the user had.
SettingsReadResult readSettings(const Workspace& ws, SettingsValues* values);
// Where Kalmetrix.xml is: in ws.settingsDir.
QString settingsPath(const Workspace& ws);

// The settings document as written at close: no declaration, no indentation, UTF-8.
QByteArray settingsBytes(const SettingsValues& values);
// Save_Setting: writes Kalmetrix.xml whole or not at all; on failure *error is the message
// (a text of the table naming the file and why).
bool Save_Setting(const Workspace& ws, const SettingsValues& values, QString* error = nullptr);

// Steps of the start-up that need no window: folders, settings, the last configuration when its
// folder still exists. The language is loaded by the caller (text table).
struct StartUp {
    Workspace workspace;
    PreferenceValues prefs;
    Project project;
    SettingsReadResult read;
};
StartUp startUp(const QString& programDir);
StartUp startUp(const Workspace& ws);

} // namespace cfr
