#pragma once
class QWidget;
class TFBoot;

namespace cfr {
// "Update Device UDP": payload check, device images, then the update window boot in Ethernet
// mode, shown modally over parent.
void Update_Device(QWidget* parent, TFBoot* boot);
} // namespace cfr
