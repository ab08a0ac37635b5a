#pragma once
// The payload check run before a device update: every enabled uplink rule of the saved rule
// file must fit the LoRaWAN payload size of the parameter file, and the payload size must fit
// the one byte that the LoRaWAN image has for it.
#include <QString>

namespace cfr {

// True when the payload size (LoRa_Payload_Size of parGenPath; 0 when it cannot be read or is
// not an integer) lies in 0 to 255 and every uplink rule whose Enable attribute is exactly "Y"
// has a NumByte between 0 and payload size - 2, computed in 64 bits. A missing rule file
// passes; a rule file that cannot be read or has no uplink table fails. When the payload size
// is what fails, *detail (when given) names it and the file; otherwise it is left empty.
bool Check_Config_LoraWAN(const QString& parGenPath, const QString& rulePath, QString* detail = nullptr);

// What a failed payload check shows: its entry, then the detail on a line of its own.
QString payloadCheckMessage(const QString& detail);

} // namespace cfr
