#include "update/UpdateDevice.h"

#include "update/BootWindow.h"

namespace cfr {
void Update_Device(QWidget*, TFBoot* boot)
{
    // Payload check and image compilation join here as they land.
    if (boot)
        boot->exec();
}
} // namespace cfr
