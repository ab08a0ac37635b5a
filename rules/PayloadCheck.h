#pragma once
// The payload check run before a device update: every enabled uplink rule of the saved rule
// file must fit the LoRaWAN payload size of the parameter file.
#include <QString>

namespace cfr {

// True when every uplink rule whose Enable attribute is exactly "Y" has a NumByte between 0 and
// payload size - 2 (the payload size is LoRa_Payload_Size of parGenPath, 0 when it cannot be
// read). A missing rule file passes; a rule file that cannot be read or has no uplink table
// fails.
bool Check_Config_LoraWAN(const QString& parGenPath, const QString& rulePath);

} // namespace cfr
