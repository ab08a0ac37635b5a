/*
 * Keeps the single Windows registry in a function-local static and fills it in createWindows. The
 * main window is built first, its workspace is handed to the windows that need one, and the main
 * window is the Qt parent of every other window. destroyWindows and Change_Language then act on
 * whatever pointers the registry holds.
 */
#include "app/Windows.h"

#include "app/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/NewProjectDialog.h"
#include "app/OpenConfDialog.h"
#include "options/SoftOptionsWindow.h"
#include "params/ParGenWindow.h"
#include "rules/LoRaSetAccessWindow.h"
#include "update/BootWindow.h"

namespace cfr {

Windows& windows()
{
    static Windows w;
    return w;
}

TFKalmetrixFirmWare* createWindows(const QString& programDir)
{
    Windows& w = windows();
    // The registry is reset before it is filled, so a second call keeps no pointer from the first.
    w = Windows();
    w.main = new TFKalmetrixFirmWare(programDir);
    const Workspace& ws = w.main->workspace();
    w.newProject = new TFNew_Project(ws, w.main);
    w.openConf = new TFOpenConf(ws, w.main);
    w.about = new TFAbout(ws, w.main);
    w.options = new TFSoftOptions(ws, w.main);
    w.parGen = new TFParGen(w.main);
    w.boot = new TFBoot(ws, w.main);
    w.rules = new TFLoRa_Set_Access(w.main);
    QObject::connect(w.options, &TFSoftOptions::languageSwitched, w.main, &Change_Language);
    return w.main;
}

void destroyWindows()
{
    delete windows().main;
    // Only main is deleted; its children go with it, and the reset keeps Change_Language from
    // reaching the freed windows.
    windows() = Windows();
}

void Change_Language()
{
    Windows& w = windows();
    if (w.main) w.main->Set_Lang();
    if (w.newProject) w.newProject->Set_Lang();
    if (w.openConf) w.openConf->Set_Lang();
    if (w.options) w.options->Set_Lang();
    if (w.boot) w.boot->Set_Lang();
    if (w.parGen) w.parGen->Set_Lang();
    if (w.rules) w.rules->Set_Lang();
}

} // namespace cfr
