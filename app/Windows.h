#pragma once
// Every window of the configurator, created once at start in a fixed order and alive until
// the process ends. The main window comes first: its creation loads the text table that the
// later windows' Set_Lang reads.
#include <QString>

class TFKalmetrixFirmWare;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;
class TFParGen;
class TFBoot;
class TFLoRa_Set_Access;

namespace cfr {

struct Windows {
    TFKalmetrixFirmWare* main = nullptr;
    TFNew_Project* newProject = nullptr;
    TFOpenConf* openConf = nullptr;
    TFAbout* about = nullptr;
    TFSoftOptions* options = nullptr;
    TFParGen* parGen = nullptr;
    TFBoot* boot = nullptr;
    TFLoRa_Set_Access* rules = nullptr;
};

Windows& windows();

// Creates every window in order; programDir is the program folder (the executable's folder
// in normal use, a temporary folder in tests). The caller owns windows().main; the others are
// its children.
TFKalmetrixFirmWare* createWindows(const QString& programDir);
// Deletes the main window and with it every other window; clears the registry.
void destroyWindows();

// Set_Lang of every window, in the fixed order: main, new, open, options, update, parameter,
// rule window.
void Change_Language();

} // namespace cfr
