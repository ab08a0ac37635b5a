#pragma once
// Parameter values that the data check passes: every key and address whole, for either
// activation method (the check holds the method's own keys and addresses to their lengths).
#include "params/ParGenFile.h"

namespace cfr::test {

inline ParGen withWholeKeys(ParGen v = parGenDefaults())
{
    v.LoRa_Device_Address = QStringLiteral("26011B01");
    v.LoRa_JoinEUI = QStringLiteral("70B3D57ED0000001");
    v.LoRa_Network_Session_Key = QStringLiteral("000102030405060708090A0B0C0D0E0F");
    v.LoRa_Application_Session_Key = QStringLiteral("101112131415161718191A1B1C1D1E1F");
    v.LoRa_Application_Key = QStringLiteral("202122232425262728292A2B2C2D2E2F");
    return v;
}

} // namespace cfr::test
