#pragma once
// The payload check run before a device update: every enabled uplink rule of the saved rule
// file must fit the LoRaWAN payload size of the parameter file, and the payload size must fit
// the one byte that the LoRaWAN image has for it.
#include <QList>
#include <QString>

namespace cfr {

// True when the payload size (LoRa_Payload_Size of parGenPath; 0 when it cannot be read or is
// not an integer) lies in 0 to 255 and every uplink rule whose Enable attribute is exactly "Y"
// has a NumByte between 0 and payload size - 2, computed in 64 bits. A missing rule file
// passes; a rule file that cannot be read or has no uplink table fails. When it fails, *detail
// (when given) says why: the payload size and the file, or the first rule that does not fit,
// its Num. Byte and the limit; it is left empty for a rule file that cannot be read.
bool Check_Config_LoraWAN(const QString& parGenPath, const QString& rulePath, QString* detail = nullptr);

// An enabled uplink rule of a saved rule file that a payload size cannot carry.
struct UplinkRuleOver {
    int rule = 0;    // its number as the rule editor's column N shows it (from 0, in file order)
    QString numByte; // its NumByte as written
};
// The rules of rulePath that Check_Config_LoraWAN holds against payloadSize and that do not fit
// it, in file order; none when the file is missing, cannot be read or has no uplink table.
QList<UplinkRuleOver> uplinkRulesOver(const QString& rulePath, qint64 payloadSize);

// What a failed payload check shows: its entry, then the detail on a line of its own.
QString payloadCheckMessage(const QString& detail);

} // namespace cfr
