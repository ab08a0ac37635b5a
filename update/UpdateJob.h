#pragma once
// The update job: Ethernet_Update.xml in the workspace's data folder (the program folder when
// portable), which tells the external updater which converter to reach and which files to
// write where.
#include <QByteArray>
#include <QString>

namespace cfr {

// What to update: the update window's option list, by index.
enum UpdateOption { FirmwareAndConfiguration = 0, FirmwareOnly = 1, ConfigurationOnly = 2 };

struct UpdateJob {
    QString ipAddress; // the converter's address, written as given (the update window gives dottedDecimal's form)
    int option = FirmwareAndConfiguration;
    bool readBack = true;
    QString masterDir;  // holds the firmware file SimR4810.sim
    QString projectDir; // holds bin/bank1.bin and bin/bank2.bin
};

inline constexpr const char* UpdateJobFileName = "Ethernet_Update.xml";
inline constexpr const char* FirmwareFileName = "SimR4810.sim";

// <programDir>/Ethernet_Update.xml, with the platform's separators.
QString updateJobPath(const QString& programDir);

// <masterDir>/SimR4810.sim, with the platform's separators.
QString firmwarePath(const QString& masterDir);
// The firmware file that option writes when it is not there (a regular file, or a link to
// one); empty when the option writes no firmware or the file is there.
QString missingFirmware(const QString& masterDir, int option);

// The job document's bytes: root first, no declaration, every value an element text.
QByteArray Compile_XML_Parameter_New_Boot(const UpdateJob& job);

// Writes the job to <programDir>/Ethernet_Update.xml whole or not at all. False (with *error
// naming the file and the reason) when it could not be written; the previous file is then
// left as it was.
bool writeUpdateJob(const UpdateJob& job, const QString& programDir, QString* error = nullptr);

} // namespace cfr
