#pragma once
// The program settings file Kalmetrix.xml in the program folder, and the start-up of the
// workspace folders.
#include "base/State.h"

#include <QString>

namespace cfr {

inline constexpr const char* SettingsFileName = "Kalmetrix.xml";

struct SettingsReadResult {
    bool found = false;     // the file existed
    bool malformed = false; // it existed but could not be read as XML; defaults were used
    QString warning;        // for malformed/unreadable: names the file, line and column
};

// Sets the four folder paths for programDir and creates MASTER, PROJECTS and LANGUAGE when
// missing (one level; a failure is not reported).
void setupFolders(State& st, const QString& programDir);

// Reads Kalmetrix.xml value by value into st; defaults for every missing element or file.
// A file that is not well-formed is renamed Kalmetrix.xml.broken so that the next save does
// not silently destroy what the user had.
SettingsReadResult readSettings(State& st);

// The settings document as written at close: no declaration, no indentation, UTF-8.
QByteArray settingsBytes(const State& st);
// Save_Setting: writes Kalmetrix.xml whole or not at all.
bool Save_Setting(const State& st, QString* error = nullptr);

// Steps of the start-up that need no window: folders, settings, Project_Dir, file paths.
// The language is loaded by the caller (text table).
SettingsReadResult startUp(State& st, const QString& programDir);

} // namespace cfr
