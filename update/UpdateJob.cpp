/*
 * Builds the job document that tells the external updater which converter address to reach and
 * which files to write, and saves it in the program folder. Compile_XML_Parameter_New_Boot first
 * writes fixed header elements. It then adds one Operation per file through addOperation: the
 * firmware first when the option includes it, then the project's bank1 and bank2. writeUpdateJob
 * passes those bytes to saveFileAtomically, so a failed save leaves the previous job untouched.
 * missingFirmware lets a caller refuse a firmware update before any job is written.
 */
#include "update/UpdateJob.h"

#include "base/SafeSave.h"
#include "base/Xml.h"
#include "text/Messages.h"

#include <QDir>
#include <QFileInfo>

namespace cfr {

namespace {

// A full path with the platform's separators and no trailing separator.
QString nativePath(const QString& folder, const QString& rest)
{
    // cleanPath runs after the join, so a folder given with or without a trailing slash gives the
    // same result; "C:/m/" plus "SimR4810.sim" becomes "C:\m\SimR4810.sim" on Windows.
    return QDir::toNativeSeparators(QDir::cleanPath(folder + QLatin1Char('/') + rest));
}

// The values that differ between operations; each text field is written into the element text
// exactly as given.
struct Operation {
    QString fileName;
    const char* startAddress;
    const char* bankType;
    const char* writeCss;
    const char* writeInternalData;
    bool goToAppAfter;
};

// Appends one Operation with every element in a fixed order. Only the fields of op vary between
// operations; the other values are the same constants each time, and readBack applies to every
// operation alike.
void addOperation(pugi::xml_node operations, const Operation& op, bool readBack)
{
    using xml::addText;
    const auto L = [](const char* s) { return QString::fromLatin1(s); };
    pugi::xml_node o = operations.append_child("Operation");
    addText(o, "Ope_Protection_Enabled", QString());
    addText(o, "Ope_GoToBoot_Before", L("0"));
    addText(o, "Ope_GoToApp_Before", L("0"));
    addText(o, "Ope_IP_Address", QString());
    addText(o, "Ope_Port", L("2008"));
    addText(o, "Ope_Port_Sec", L("2007"));
    addText(o, "Ope_Erase_Memory", L("0"));
    addText(o, "Ope_FileName", op.fileName);
    addText(o, "Ope_Start_Address", L(op.startAddress));
    addText(o, "Ope_Memory_Type", L("0"));
    addText(o, "Ope_Bank_Type", L(op.bankType));
    addText(o, "Ope_Read_Back", L(readBack ? "1" : "0"));
    addText(o, "Ope_Write_CSS", L(op.writeCss));
    addText(o, "Ope_Address_CSS", L("0x07A00"));
    addText(o, "Ope_Command_CSS", L("0x02"));
    addText(o, "Ope_Write_Internal_Data", L(op.writeInternalData));
    addText(o, "Ope_WID_Address", L("0x07810"));
    addText(o, "Ope_WID_Command", L("0x02"));
    addText(o, "Ope_WID_Data", L("0x00, 0x00, 0x00, 0x01"));
    addText(o, "Ope_GoToApp_After", L(op.goToAppAfter ? "1" : "0"));
}

} // namespace

QString updateJobPath(const QString& programDir)
{
    return nativePath(programDir, QString::fromLatin1(UpdateJobFileName));
}

QString firmwarePath(const QString& masterDir)
{
    return nativePath(masterDir, QString::fromLatin1(FirmwareFileName));
}

QString missingFirmware(const QString& masterDir, int option)
{
    // A configuration-only update writes no firmware, so nothing can be missing.
    if (option == ConfigurationOnly)
        return {};
    const QString path = firmwarePath(masterDir);
    // isFile follows links, so a link to a regular file counts as present, while a folder of that
    // name is reported as missing.
    return QFileInfo(path).isFile() ? QString() : path;
}

QByteArray Compile_XML_Parameter_New_Boot(const UpdateJob& job)
{
    using xml::addText;
    const auto L = [](const char* s) { return QString::fromLatin1(s); };
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    addText(root, "Version", L("1000"));
    addText(root, "Title", L("Tavexo - CFR4810 Ethernet Update"));
    addText(root, "IP_Address_Dev", job.ipAddress);
    addText(root, "Application_Port", L("10000"));
    addText(root, "Boot_Port", L("2008"));
    addText(root, "Boot_Port_Sec", L("2007"));
    addText(root, "Address_Protection", L("0x07800"));
    addText(root.append_child("Protections"), "Protection", L("0x412"));
    pugi::xml_node operations = root.append_child("Operations");

    // FirmwareAndConfiguration sets both flags. A value outside the enum sets neither and gives an
    // empty Operations element, which checkJob refuses.
    const bool firmware = job.option == FirmwareAndConfiguration || job.option == FirmwareOnly;
    const bool configuration = job.option == FirmwareAndConfiguration || job.option == ConfigurationOnly;
    // The firmware operation goes first. It asks to start the application afterwards only for
    // FirmwareOnly, because otherwise the configuration operations still follow.
    if (firmware)
        addOperation(operations,
                     {nativePath(job.masterDir, QString::fromLatin1(FirmwareFileName)), "0x8000", "1", "1", "0",
                      job.option == FirmwareOnly},
                     job.readBack);
    if (configuration) {
        addOperation(operations,
                     {nativePath(job.projectDir, QStringLiteral("bin/bank1.bin")), "0x07000", "2", "0", "1", false},
                     job.readBack);
        // Bank 2 is the last operation of a configuration update, so it is the one that sets
        // Ope_GoToApp_After.
        addOperation(operations,
                     {nativePath(job.projectDir, QStringLiteral("bin/bank2.bin")), "0x80000", "2", "0", "0", true},
                     job.readBack);
    }
    return xml::toBytes(doc);
}

// The bytes are built before the save. On failure, error (when given) receives fileErrorText of
// the reason and false is returned.
bool writeUpdateJob(const UpdateJob& job, const QString& programDir, QString* error)
{
    FileError why;
    if (saveFileAtomically(updateJobPath(programDir), Compile_XML_Parameter_New_Boot(job), programDir, &why))
        return true;
    if (error)
        *error = fileErrorText(why);
    return false;
}

} // namespace cfr
