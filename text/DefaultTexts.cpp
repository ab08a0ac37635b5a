// The built-in English texts of the text table, one {index, text} pair per entry that carries
// a text, sorted by index. Every index not listed is reserved and holds a single blank; entry
// 2592 holds the empty text. The blocks of the other models' windows, the hidden step buttons
// (27-29, 31-75) and the hidden panels of the parameter window stay reserved here: a language
// file may still fill them, since their index positions are kept.
#include "text/TextTable.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace cfr {

namespace {

struct DefaultEntry {
    int index;
    const char16_t* text;
};

// The one entry that holds the empty text rather than a reserved blank.
constexpr int EmptyEntry = 2592;

constexpr DefaultEntry Defaults[] = {
    // Main window TFKalmetrixFirmWare (0-99): step labels, configuration box, button hints
    // and captions, the project-step error, the update link and the payload-check error.
    {0, u"Begin"},
    {1, u"Step 1"},
    {2, u"Step 2"},
    {3, u"Step 3"},
    {4, u"Step 4"},
    {5, u"Step 5"},
    {6, u"Step 6"},
    {7, u"Step 7"},
    {8, u"Step 8"},
    {9, u"None Configuration Opened "},
    {10, u"Use Step1 to open or create new configuration"},
    {11, u"Opened Configuration of the Converter : "},
    {12, u"Information"},
    {13, u"Options"},
    {14, u"Close Configurator"},
    {15, u"New Configuration"},
    {16, u"Open Configuration"},
    {17, u"Update Device UDP"},
    {18, u"Error! Project not Valid"},
    {19, u"New Version Available. Click Here for more Details"},
    {20, u"Set Communication"},
    {21, u"Set LoRaWAN Access"},
    {22, u"Create a new configuration for the device"},
    {23, u"Open an exists configuration"},
    {24, u"Set the main parameters of Protocols"},
    {25, u"Set the Rules in Uplink and Downlink for LoRaWAN"},
    {26, u"Update the actual Firmware and/or Configuration in the device"},
    {30, u"Error in configuration, Num. Byte not conformed with Max Payload Size"},

    // TFKalmetrixFirmWare, added: the settings file kept aside at start, a second start that
    // gets no answer from the running configurator, and the update step's image compile.
    {76, u"%1. It was kept as %2."},
    {77, u"The configurator is already running on the folder %1 (%2) but does not answer. Close it, or end that "
         u"process, and start again."},
    {78, u"the images were not written"},
    {79, u"Cannot create the folder %1: %2"},

    // TFKalmetrixFirmWare, added: the report step (button caption and hint, the save dialog's
    // title, the question offering to open the written file, the failure message).
    {80, u"Report\u2026"},
    {81, u"Write a commissioning report of this configuration as a PDF file"},
    {82, u"Save Commissioning Report"},
    {83, u"The report was written to %1. Do you want to open it?"},
    {84, u"No report was written. %1"},

    // New configuration dialog TFNew_Project (100-199).
    {100, u"Create New Configuration"},
    {101, u"Create New Configuration"},
    {102, u"Name of the new Configuration"},
    {103, u"OK"},
    {104, u"Cancel"},
    {105, u"Error! Name project is not valid"},
    {106, u"Error! Name project is not valid because directory already exists"},
    {107, u"Error! Name Project is not valid"},
    {108, u"Insert here the name of new configuration"},
    {109, u"Confirm the Name of new Configuration"},
    {110, u"Cancel the New Configuration"},

    // Open configuration dialog TFOpenConf (200-299).
    {200, u"Open Configuration"},
    {201, u"Open an Existing Configuration"},
    {202, u"List of Avaliable Configurations"},
    {203, u"OK"},
    {204, u"Cancel"},
    {205, u"Select from this list the configuration to open"},
    {206, u"Open the Selected Configuration"},
    {207, u"Cancel open of Configuration"},

    // Software options window TFSoftOptions (300-399): tabs, language pages, connection and
    // table preferences, the version-check answers and the three parts of the language question.
    {300, u"Software Options"},
    {301, u"Software Options"},
    {302, u"Language"},
    {303, u"Connection Options"},
    {304, u"Selected Language : "},
    {305, u"Page "},
    {306, u" / "},
    {307, u"Previous"},
    {308, u"Next"},
    {309, u"Enable Internet Connection"},
    {310, u"Check Software Update at Start of Program"},
    {311, u"Check Available Update"},
    {312, u"OK"},
    {313, u"Cancel"},
    {314, u"New Version Available. Click Here for more Details"},
    {315, u"No Update Available"},
    {316, u"Do you want to change the Language from "},
    {317, u" to "},
    {318, u"?"},
    {319, u"Software Settings"},
    {320, u"Jump into next field in the tables by pressing the Enter Key"},
    {321, u"Enable Auto Size of Table Columns by Double Click"},

    // Communication-parameter window TFParGen (400-999): frame, then the LoRaWAN section.
    {400, u"Set Communication"},
    {401, u"Set Communication Setting"},
    {402, u"OK"},
    {403, u"Cancel"},
    {404, u"Confirm and Save the current configuration"},
    {405, u"Exit and Discard the current configuration"},
    {406, u"LoRaWAN"},
    {407, u"RF Band"},
    {408, u"Select the RF Band of LoRaWAN"},
    {409, u"Network Type"},
    {410, u"Select the Network Type of LoRaWAN"},
    {411, u"Activation Method"},
    {412, u"Select the Activation Method of LoRaWAN"},
    {413, u"Device Address"},
    {414, u"Insert the Device Address of LoRaWAN (4 Byte in Hexadecimal) [DevAddr]"},
    {415, u"JoinEUI"},
    {416, u"Insert the JoinEUI (8 Byte in Hexadecimal) ex Application Identifier [AppEUI]"},
    {417, u"Network Session Key"},
    {418, u"Insert the Network Session Key of LoRaWAN (16 Byte in Hexadecimal) [NwkSKey]"},
    {419, u"Application Session Key"},
    {420, u"Insert the Application Session Key of LoRaWAN (16 Byte in Hexadecimal) [AppSKey]"},
    {421, u"Application Key"},
    {422, u"Insert the Application Key of LoRaWAN (16 Byte in Hexadecimal). Insert the same AppKEY of "
          u"LoRaWAN Gateway [AppKey]"},
    {483, u"Adaptive DataRate"},
    {484, u"Enable/Disable the Adaptive Datarate"},
    {485, u"DataRate"},
    {486, u"Select the DataRate"},
    {487, u"Transmission Type"},
    {488, u"Select the Transmission Type, Confirmed or Unconfirmed"},
    {489, u"Max Payload Size"},
    {490, u"Dimension of Payload Size"},

    // TFParGen, messages of the LoRaWAN data check (the "%d" is replaced by the limit).
    {493, u"Error LoRa!! RF Band cannot be empty"},
    {494, u"Error LoRa!! Network Type cannot be empty"},
    {495, u"Error LoRa!! DataRate cannot be empty"},
    {496, u"Error LoRa!! Transmission Type cannot be empty"},
    {497, u"Error LoRa!! Payload Size must be between 1 and %d"},
    {499, u"Error LoRa!! Activation Method cannot be empty"},
    {500, u"Error LoRa!! Device Address must have 4 bytes"},
    {501, u"Error LoRa!! Application Identifier must have 8 bytes"},
    {502, u"Error LoRa!! Network Session Key must have 16 bytes"},
    {503, u"Error LoRa!! Application Session Key must have 16 bytes"},
    {504, u"Error LoRa!! Application Key must have 16 bytes"},

    // TFParGen, the EtherNet/IP section: labels and hints.
    {824, u"EtherNet/IP"},
    {825, u"IP Address"},
    {826, u"Insert First byte of IP Address"},
    {827, u"Insert Second byte of IP Address"},
    {828, u"Insert Third byte of IP Address"},
    {829, u"Insert Fourth byte of IP Address"},
    {830, u"SubNet Mask"},
    {831, u"Insert First byte of SubNet Mask"},
    {832, u"Insert Second byte of SubNet Mask"},
    {833, u"Insert Third byte of SubNet Mask"},
    {834, u"Insert Fourth byte of SubNet Mask"},
    {835, u"Gateway"},
    {836, u"Enable/Disable the Default Gateway"},
    {837, u"Insert First byte of Default Gateway"},
    {838, u"Insert Second byte of Default Gateway"},
    {839, u"Insert Third byte of Default Gateway"},
    {840, u"Insert Fourth byte of Default Gateway"},
    {841, u"Port"},
    {842, u"Insert the Tunneling Port for EtherNet/IP"},
    {843, u"Number Bytes Input"},
    {844, u"Insert the Number Bytes in Input for the Converter, between 0 and 496"},
    {845, u"Number Bytes Output"},
    {846, u"Insert the Number Bytes in Output from Converter, between 0 and 496"},

    // TFParGen, messages of the EtherNet/IP data check (863 and 864 are followed by "496").
    {850, u"Error EtherNet/IP!! IP Address 1 must be between 0 and 255"},
    {851, u"Error EtherNet/IP!! IP Address 2 must be between 0 and 255"},
    {852, u"Error EtherNet/IP!! IP Address 3 must be between 0 and 255"},
    {853, u"Error EtherNet/IP!! IP Address 4 must be between 0 and 255"},
    {854, u"Error EtherNet/IP!! SUBNET Mask 1 must be between 0 and 255"},
    {855, u"Error EtherNet/IP!! SUBNET Mask 2 must be between 0 and 255"},
    {856, u"Error EtherNet/IP!! SUBNET Mask 3 must be between 0 and 255"},
    {857, u"Error EtherNet/IP!! SUBNET Mask 4 must be between 0 and 255"},
    {858, u"Error EtherNet/IP!! GATEWAY IP 1 must be between 0 and 255"},
    {859, u"Error EtherNet/IP!! GATEWAY IP 2 must be between 0 and 255"},
    {860, u"Error EtherNet/IP!! GATEWAY IP 3 must be between 0 and 255"},
    {861, u"Error EtherNet/IP!! GATEWAY IP 4 must be between 0 and 255"},
    {863, u"Error EtherNet/IP!! Number Byte Input must be between 0 and "},
    {864, u"Error EtherNet/IP!! Number Byte Output must be between 0 and "},

    // TFParGen, added: the key and address helpers of the LoRaWAN hex fields (context menu,
    // and the tool-tip line of a field holding fewer digits than its length).
    {980, u"Generate random"},
    {981, u"Copy as hex (MSB)"},
    {982, u"Copy as hex (LSB)"},
    {983, u"Copy as C array"},
    {984, u"%1 of %2 hex digits entered"},

    // TFParGen, added: values of ParGen.xml that the device images cannot hold (a file edited
    // by hand).
    {985, u"%1 holds %2 characters; at most %3 hexadecimal digits fit"},
    {986, u"%1: LoRa_Payload_Size %2 lies outside 0 to %3, all that the device image can hold"},
    {987, u"%1... (%2 digits)"},

    // TFParGen, added: the DevEUI row and its check, the question before random digits replace
    // a value, the question before unsaved edits are discarded, the warning when saved uplink
    // rules no longer fit the payload (lines: 995, one 996 per rule, 998 for the rest, 999),
    // and the line of a hex field that refused a paste.
    {990, u"DevEUI"},
    {991, u"Insert the DevEUI of the converter (8 Byte in Hexadecimal), optional: kept for the records and the "
          u"network server [DevEUI]"},
    {992, u"Error LoRa!! DevEUI must have 8 bytes, or be left empty"},
    {993, u"Replace the value of this field with random digits? Ctrl+Z brings the old value back."},
    {994, u"Discard the changes made in this window?"},
    {995, u"With a Max Payload Size of %1, an uplink holds at most %2 bytes, and these enabled uplink rules need "
          u"more:"},
    {996, u"Uplink rule %1: %2 bytes"},
    {997, u"Not pasted: \"%1\" holds characters that are not hex digits"},
    {998, u"... and %1 more"},
    {999, u"Save anyway?"},

    // Device update window TFBoot (1000-1099), Ethernet mode: captions, option list, hints
    // and the two probe messages. The serial, USB and device-search texts stay reserved.
    {1002, u"Update Device by Ethernet (UDP)"},
    {1003, u"Update Device Using the Ethernet Port"},
    {1006, u"Insert the IP Address of Device"},
    {1014, u"Select Update Options"},
    {1015, u"Firmware + Configuration"},
    {1016, u"Firmware"},
    {1017, u"Configuration"},
    {1018, u"Read Back"},
    {1019, u"Cancel"},
    {1020, u"Execute Update Firmware"},
    {1021, u"Insert first byte of IP Address"},
    {1022, u"Insert second byte of IP Address"},
    {1023, u"Insert third byte of IP Address"},
    {1024, u"Insert fourth byte of IP Address"},
    {1032, u"Select the operation to do in update"},
    {1033, u"Enable or disable the possibility to read back the Firmware/Configuration"},
    {1034, u"Exit without to do the Update"},
    {1035, u"Start the update of Device"},
    {1036, u"Device Not Found!"},
    {1037, u"Error!!! Check the Ip Address"},

    // TFBoot, added: the updater's progress window (title line, seconds, output caption,
    // verdicts, button), the wait for an earlier updater, why an updater cannot be started or
    // was not found, the firmware the chosen option needs, and the outcome after a refused lock.
    {1045, u"Running %1"},
    {1046, u"%1 s"},
    {1047, u"Device updated"},
    {1048, u"Update failed (exit status %1)"},
    {1049, u"Update failed: the updater ended abnormally"},
    {1050, u"The updater is still running after %1 s; the configurator no longer waits for it"},
    {1051, u"Close"},
    {1052, u"Waiting for the previous update to end (%1)"},
    {1053, u"Stop waiting"},
    {1054, u"The previous update is still running (%1). Wait for it to end?"},
    {1056, u"Output of the updater"},
    {1057, u"The updater %1 cannot be started: %2"},
    {1058, u"the file does not exist"},
    {1059, u"it is a folder, not a program"},
    {1060, u"the file may not be run (it lacks the permission to execute)"},
    {1061, u"the system cannot run it as a program"},
    {1062, u"The updater was not found. Looked for:"},
    {1063, u"Copy the updater program into %1 and start the update again."},
    {1064, u"The firmware file %1 is missing, and \"%2\" writes the firmware into the converter. Put the firmware "
           u"file there, or choose \"%3\" to update only the configuration."},
    {1066, u"the device update cannot start until that program has finished with it"},
    {1067, u"The updater wrote nothing."},

    // Shared table row operations (1100-1199): paste messages. The export messages
    // 1103-1105 belong to other models and stay reserved.
    {1100, u"Row Already used. Do you want to overwrite the values?"},
    {1101, u"Error in the Copy values!!! Copy a valid row before Paste it"},
    {1102, u"Error!!! Copy a valid row before Paste it"},

    // Shared block, added (1106-1139): messages that several windows show. A file that cannot
    // be read (the kind of a special file fills 1106 and 1107), a file that cannot be written
    // (1123 takes one of 1124-1126 or 1113 as its reason), a file changed on disk since a window
    // loaded it, a configuration locked by another program, the images of an update that could
    // not be written together, and why an echo request could not be sent.
    {1106, u"%1 is not a regular file: it is %2"},
    {1107, u"%1 is not a regular file: it is a symbolic link to %2, %3"},
    {1108, u"a folder"},
    {1109, u"a named pipe"},
    {1110, u"a device"},
    {1111, u"a socket"},
    {1112, u"a special file"},
    {1113, u"%1 is a symbolic link to %2, which does not exist"},
    {1114, u"%1 is a symbolic link to %2, which cannot be reached: %3"},
    {1115, u"%1 is larger than %2 bytes"},
    {1116, u"%1 is larger than %2 MiB"},
    {1117, u"%1 is %2 bytes; the allowed sizes are %3 bytes"},
    {1118, u"Cannot read %1: %2"},
    {1119, u"%1 is not well-formed XML: %2 at line %3, column %4"},
    {1120, u"%1 does not exist"},
    {1121, u"%1 is neither UTF-8 nor UTF-16 text"},
    {1122, u"Cannot write %1: %2"},
    {1123, u"Cannot write %1: %2; nothing was written"},
    {1124, u"the folder %1 does not exist"},
    {1125, u"%1 is a symbolic link to %2, outside %3"},
    {1126, u"%1 lies outside %2"},
    {1127, u"%1 was created by another program since the window opened. Overwrite it?"},
    {1128, u"%1 was deleted by another program since the window opened. Write it again?"},
    {1129, u"%1 was changed by another program since the window opened. Overwrite it?"},
    {1130, u"The configuration %1 is in use by another program (%2); %3"},
    {1131, u"the window cannot be opened until that program has finished with it"},
    {1132, u"%1, process %2"},
    {1133, u"%1, process %2 on %3"},
    {1134, u"an unknown program"},
    {1135, u"%1; %2 was put back as it was"},
    {1136, u"%1; %2 now holds the new image while %3 does not"},
    {1137, u"No ICMP socket: the system refused an unprivileged ICMP socket (%1) and a raw ICMP socket (%2)."},
    {1138, u"Not an IPv4 address: \"%1\""},
    {1139, u"Echo request to %1 not sent: %2"},

    // Shared, added: the line after entry 30 that names the first uplink rule that does not fit.
    {1140, u"Uplink rule %1: Num. Byte %2 does not fit; with a Max Payload Size of %4 an uplink rule carries 0 to %3 "
           u"bytes"},

    // Shared (1150-1159): a rule list read from a CSV file that cannot be used (%1 the file,
    // %2 the line).
    {1150, u"%1 is not UTF-8 text"},
    {1151, u"%1 is empty; it needs the header row %2"},
    {1152, u"%1, line %2: a quoted field is not closed before the end of the file"},
    {1153, u"%1, line %2: the header row must be %3"},
    {1154, u"%1, line %2: %3 fields, but the header row has %4"},
    {1155, u"%1, line %2: Direction must be Uplink or Downlink, not \"%3\""},
    {1156, u"%1, line %2: %3 must be Y or N (or 1 or 0, TRUE or FALSE, X or empty), not \"%4\""},
    {1157, u"%1, line %2: the Start Byte is empty; every rule needs one"},
    {1158, u"%1, line %2: a Downlink rule leaves OnChange, OnCMD, OnTimer and Time empty"},
    {1159, u"%1, line %2: one %3 rule too many; a table holds at most %4 rules"},

    // Commissioning report (1160-1199): header, sections, values, images and check results,
    // and the save dialog's file filter. The report reuses the windows' labels for the rest.
    {1160, u"Commissioning Report"},
    {1161, u"Configuration: %1"},
    {1162, u"%1, configurator version %2"},
    {1163, u"Page %1 of %2"},
    {1164, u"All checks passed"},
    {1165, u"This configuration fails a check: see Check results"},
    {1166, u"Enabled"},
    {1167, u"Disabled"},
    {1168, u"DevEUI"},
    {1169, u"not set"},
    {1170, u"Keys masked: only the first and last four hex digits are shown"},
    {1171, u"Keys shown in full: keep this document safe"},
    {1172, u"Rules"},
    {1173, u"No enabled rule"},
    {1174, u"%1 disabled rules not listed"},
    {1175, u"Airtime"},
    {1176, u"Images"},
    {1177, u"Built now from the configuration files and compared with the images in the bin folder"},
    {1178, u"Image"},
    {1179, u"Size (bytes)"},
    {1180, u"Checksum"},
    {1181, u"SHA-256"},
    {1182, u"In the bin folder"},
    {1183, u"identical"},
    {1184, u"not identical"},
    {1185, u"missing"},
    {1186, u"cannot be read"},
    {1187, u"The images in the bin folder are those of this configuration"},
    {1188, u"The images in the bin folder are not those of this configuration: the converter may hold other settings"},
    {1189, u"Check results"},
    {1190, u"Parameter check (ParGen.xml)"},
    {1191, u"Rule check (LoRaWAN_SetAccess.xml)"},
    {1192, u"Payload check"},
    {1193, u"passed"},
    {1194, u"failed"},
    {1195, u"PDF files (*.pdf)"},

    // LoRaWAN access rule window TFLoRa_Set_Access (1200-1299): captions, button captions
    // and hints, page captions.
    {1200, u"Set LoRaWAN Access"},
    {1201, u"Set LoRaWAN Access"},
    {1202, u"OK"},
    {1203, u"Cancel"},
    {1204, u"Delete Row"},
    {1205, u"Insert Row"},
    {1206, u"Copy Row"},
    {1207, u"Paste Row"},
    {1208, u"Confirm and save the LoRaWAN Access List"},
    {1209, u"Exit without save the LoRaWAN Access List"},
    {1210, u"Delete the Selected Row in the table"},
    {1211, u"Insert a Row in the Table"},
    {1212, u"Copy all Fields of the Selected Row"},
    {1213, u"Paste the Copied Fields in the Selected Row"},
    {1214, u"LoRaWAN Uplink"},
    {1215, u"LoRaWAN Downlink"},

    // TFLoRa_Set_Access, uplink table: column headers, then one description per data column.
    {1216, u"N"},
    {1217, u"Enable"},
    {1218, u"Start Byte"},
    {1219, u"Num. Byte"},
    {1220, u"On Change"},
    {1221, u"On CMD"},
    {1222, u"On Timer"},
    {1223, u"Time (s)"},
    {1224, u"Mnemonic"},
    {1225, u"Enable/Disable the LoRaWAN Uplink Rule"},
    {1226, u"Insert the Start Byte of LoRaWAN Uplink Rule"},
    {1227, u"Insert the Number of Byte of LoRaWAN Uplink Rule"},
    {1228, u"Enable/Disable the Possibility to Send the LoRaWAN Uplink when Data Change"},
    {1229, u"Enable/Disable the Possibility to Send the LoRaWAN Uplink when Arrive a Commnad"},
    {1230, u"Enable/Disable the Possibility to Send the LoRaWAN Uplink on timer"},
    {1231, u"Insert the Time in seconds between the sending of LoRaWAN Uplink, the time Must between 30 "
           u"and 86400 seconds"},
    {1232, u"Insert a description of the LoRaWAN Uplink Rule"},

    // TFLoRa_Set_Access, downlink table: column headers, then one description per data column.
    {1233, u"N"},
    {1234, u"Enable"},
    {1235, u"Start Byte"},
    {1236, u"Num. Byte"},
    {1237, u"Mnemonic"},
    {1238, u"Enable/Disable the LoRaWAN Downlink Rule"},
    {1239, u"Insert the Start Byte of LoRaWAN Downlink Rule"},
    {1240, u"Insert the Number of Byte of LoRaWAN Downlink Rule"},
    {1241, u"Insert a description of the LoRaWAN Downlink Rule"},

    // TFLoRa_Set_Access, messages: the missing payload size, then the pieces of the data
    // check messages ("Error row " + row + one of 1244-1248 [+ limit]).
    {1242, u"Warning!! Max Payload Size not Set Up. Set it in \"Set Communication\" section"},
    {1243, u"Error row "},
    {1244, u"!! [LoraWAN Uplink] Start Byte must be between 0 and 1536"},
    {1245, u"!! [LoraWAN Uplink] Number Byte must be between 0 and "},
    {1246, u"!! [LoraWAN Uplink] Time (s) must be between 30 and 86400"},
    {1247, u"!! [LoraWAN Downlink] Start Byte must be between 0 and 1536"},
    {1248, u"!! [LoraWAN Downlink] Number Byte must be between 0 and "},

    // TFLoRa_Set_Access, added: the question before a row is deleted (%d: the row number).
    {1249, u"Do you want to delete the row %d?"},

    // TFLoRa_Set_Access, added: problems of a rule file read by the editor or compiled into the
    // LoRaWAN image (a file edited by hand).
    {1250, u"%1: the table %2 holds %3 rows; only the first %4 are shown."},
    {1251, u"%1: the table %2 is missing; it is shown empty."},
    {1252, u"the root element %1 has no %2 element"},
    {1253, u"%1 row %2 is enabled rule %3; at most %4 enabled rules fit"},

    // TFLoRa_Set_Access, added: CSV export and import (%1, %2 rule counts, %3 the file).
    {1255, u"Export\u2026"},
    {1256, u"Import\u2026"},
    {1257, u"Write both rule tables to a CSV file, for a spreadsheet"},
    {1258, u"Replace both rule tables with the rules of a CSV file"},
    {1259, u"Replace all rules with the %1 uplink and %2 downlink rules of %3?"},

    // TFLoRa_Set_Access, added: the exchange map page and its airtime estimate.
    {1260, u"Exchange Map"},
    {1261, u"Exchange data, bytes 0 to 1536"},
    {1262, u"Uplink"},
    {1263, u"Downlink"},
    {1264, u"Same bytes written twice"},
    {1265, u"Downlink rules %1 and %2 write the same bytes %3 to %4"},
    {1266, u"No two downlink rules write the same bytes"},
    {1267, u"Airtime estimate for %1, data rate %2"},
    {1268, u"Rule"},
    {1269, u"Airtime (ms)"},
    {1270, u"Uplinks per hour"},
    {1271, u"Airtime per hour (s)"},
    {1272, u"Timed uplinks on air: %1 s per hour, %2 s per day"},
    {1273, u"Duty cycle: %1 % of each hour on air, %2 % allowed in %3"},
    {1274, u"No duty-cycle limit is checked for %1: keep to the region's dwell-time and channel rules"},
    {1275, u"Daily airtime: %1 s, advised budget %2 s"},
    {1276, u" - over the limit!!"},
    {1277, u"Airtime estimate: the data rate of \"Set Communication\" is not known"},
    {1278, u"No enabled uplink rule sends on a timer"},
    {1279, u"Click a bar to select its rule"},
    {1280, u"%1 rule %2: %3 bytes from byte %4"},

    // TFLoRa_Set_Access, added: rules below an empty row (numbers as column N shows them), the
    // tables' context menu, pasting tab-separated text, closing with changes, the CSV file
    // dialogs, the exchange map's line for rules that are not saved, and a rule list (CSV) that
    // does not exist.
    {1281, u"Row %1 is empty, but rows %2 to %3 below it hold rules: fill it or delete it"},
    {1282, u"Row %1 is empty, but row %2 below it holds a rule: fill it or delete it"},
    {1283, u"Cut"},
    {1284, u"Copy"},
    {1285, u"Paste"},
    {1286, u"Clear"},
    {1287, u"Undo"},
    {1288, u"Redo"},
    {1289, u"%1 of the pasted cells lay outside the table and were left out"},
    {1290, u"The paste overwrites rows in use: %1. Do you want to overwrite them?"},
    {1291, u"Row %1, column %2: \"%3\" is no check-box value (Y or N, 1 or 0, TRUE or FALSE, X or empty). Nothing was pasted."},
    {1292, u"The rule tables have changes that are not saved. Discard them?"},
    {1293, u"Export the rule tables"},
    {1294, u"Import rule tables"},
    {1295, u"CSV files (*.csv)"},
    {1296, u"%1 rules %2 to %3 lie below the empty row %4 and are not saved"},
    {1297, u"%1 rule %2 lies below the empty row %3 and is not saved"},
    {1298, u"%1 does not exist"},
};

constexpr bool sortedAndInRange()
{
    int previous = -1;
    for (const DefaultEntry& e : Defaults) {
        if (e.index <= previous || e.index >= TextTableSize || e.index == EmptyEntry)
            return false;
        previous = e.index;
    }
    return true;
}
static_assert(sortedAndInRange(), "default texts must be sorted by index, unique and inside the table");

// All 5800 texts, built once; the texts share the literals above.
QStringList buildAll()
{
    const QString reserved = QStringLiteral(" ");
    QStringList all;
    all.reserve(TextTableSize);
    const DefaultEntry* next = std::begin(Defaults);
    for (int i = 0; i < TextTableSize; ++i) {
        if (next != std::end(Defaults) && next->index == i) {
            const auto len = std::char_traits<char16_t>::length(next->text);
            all.append(QString::fromRawData(reinterpret_cast<const QChar*>(next->text), qsizetype(len)));
            ++next;
        } else if (i == EmptyEntry) {
            all.append(QString());
        } else {
            all.append(reserved);
        }
    }
    return all;
}

} // namespace

const QStringList& defaultTexts()
{
    static const QStringList all = buildAll();
    return all;
}

QString defaultText(int i)
{
    if (i < 0 || i >= TextTableSize)
        return QString();
    return defaultTexts().at(i);
}

} // namespace cfr
