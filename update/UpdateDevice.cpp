/*
 * Runs the pre-update steps in order, stopping with an error box at the first failure. It waits
 * for an earlier updater, locks the project folder, checks the payload configuration, compiles the
 * images, then shows the update window modally. The lock lives until return, so it is held while
 * the window runs.
 */
#include "update/UpdateDevice.h"

#include "base/FolderLock.h"
#include "base/Project.h"
#include "image/ImageCompiler.h"
#include "rules/PayloadCheck.h"
#include "rules/RuleTexts.h"
#include "text/Messages.h"
#include "text/TextTable.h"
#include "update/BootWindow.h"
#include "update/UpdaterRun.h"
#include "widgets/MsgBox.h"

namespace cfr {

namespace {
constexpr int TxtUpdateWaitsForLock = 1066;
} // namespace

void Update_Device(QWidget* parent, const Project& project, TFBoot* boot)
{
    if (!waitForPreviousUpdater(parent))
        return;
    FolderLock lock(project.Project_Dir);
    // Only a lock held elsewhere stops the update; any other outcome goes on.
    if (lock.tryLock() == FolderLock::Outcome::HeldElsewhere) {
        MsgBox::error(parent, configurationInUse(lock, Txt(TxtUpdateWaitsForLock)));
        return;
    }
    QString detail;
    if (!Check_Config_LoraWAN(project.parGenFile, project.ruleFile, &detail)) {
        MsgBox::error(parent, payloadCheckMessage(detail));
        return;
    }
    const CompileResult images = compileProject(project.Project_Dir, &lock);
    if (!images.ok) {
        MsgBox::error(parent, images.error);
        return;
    }
    // With a null boot, only the checks and the compile run.
    if (boot) {
        boot->Form_Type = 1;
        boot->setProject(project);
        boot->exec();
    }
}

} // namespace cfr
