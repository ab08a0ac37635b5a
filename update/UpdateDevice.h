#pragma once
class QWidget;
class TFBoot;

namespace cfr {
struct Project;

// "Update Device UDP": payload check and device images of the open configuration project,
// then the update window boot in Ethernet mode, shown modally over parent. It does not start
// while the updater of an earlier update still runs (unless the user waits for it to end), nor
// while another program holds the configuration's lock; the lock is held from the images to
// the closing of the update window, so the updater sends the images of this run.
void Update_Device(QWidget* parent, const Project& project, TFBoot* boot);
} // namespace cfr
