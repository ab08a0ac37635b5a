#include "update/UpdateDevice.h"

#include "base/State.h"
#include "image/ImageCompiler.h"
#include "rules/PayloadCheck.h"
#include "text/TextTable.h"
#include "update/BootWindow.h"
#include "widgets/MsgBox.h"

namespace cfr {

void Update_Device(QWidget* parent, TFBoot* boot)
{
    const State& st = state();
    if (!Check_Config_LoraWAN(st.ParGen_File, st.LoRaWAN_File)) {
        MsgBox::error(parent, Txt(30));
        return;
    }
    const CompileResult images = compileProject(st.Project_Dir);
    if (!images.ok) {
        MsgBox::error(parent, images.error);
        return;
    }
    if (boot) {
        boot->Form_Type = 1;
        boot->exec();
    }
}

} // namespace cfr
