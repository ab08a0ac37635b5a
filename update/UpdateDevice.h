#pragma once
class QWidget;
class TFBoot;

namespace cfr {
struct Project;

// "Update Device UDP": payload check and device images of the open configuration project,
// then the update window boot in Ethernet mode, shown modally over parent.
void Update_Device(QWidget* parent, const Project& project, TFBoot* boot);
} // namespace cfr
