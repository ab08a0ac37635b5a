/*
 * Gives the benchmarks fixed inputs as inline definitions in a header, so every benchmark that
 * includes it reads identical files. Both texts put the root element first and an SW_VERSION
 * comment after it, with no XML declaration, as the configurator's own files are laid out.
 */
#pragma once
// The configuration the benchmarks work on: a ParGen.xml of an ABP converter on EU868 and a rule
// file with 2 x 256 rules of 6 bytes each.
#include <QByteArray>

namespace cfr::bench {

// One literal holding the whole parameter file, written to disk unchanged by the fixtures.
inline constexpr const char* ParGen =
    "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_Network_Type>Public</LoRa_Network_Type>"
    "<LoRa_Adaptive_DataRate>1</LoRa_Adaptive_DataRate><LoRa_DataRate>5 -\tLoRa: SF7/125kHz 5470 [bit/s]</LoRa_DataRate>"
    "<LoRa_Transmission_Type>Confirmed</LoRa_Transmission_Type><LoRa_Payload_Size>222</LoRa_Payload_Size>"
    "<LoRa_Activation_Method>Activation by Personalization [ABP]</LoRa_Activation_Method>"
    "<LoRa_Device_Address>26011BDA</LoRa_Device_Address><LoRa_JoinEUI>70B3D57ED0000001</LoRa_JoinEUI>"
    "<LoRa_Network_Session_Key>000102030405060708090A0B0C0D0E0F</LoRa_Network_Session_Key>"
    "<LoRa_Application_Session_Key>101112131415161718191A1B1C1D1E1F</LoRa_Application_Session_Key>"
    "<LoRa_Application_Key>2B7E151628AED2A6ABF7158809CF4F3C</LoRa_Application_Key>"
    "<EtherNetIP_IP1>192</EtherNetIP_IP1><EtherNetIP_IP2>168</EtherNetIP_IP2><EtherNetIP_IP3>0</EtherNetIP_IP3>"
    "<EtherNetIP_IP4>5</EtherNetIP_IP4><EtherNetIP_SM1>255</EtherNetIP_SM1><EtherNetIP_SM2>255</EtherNetIP_SM2>"
    "<EtherNetIP_SM3>255</EtherNetIP_SM3><EtherNetIP_SM4>0</EtherNetIP_SM4><EtherNetIP_GAT1>192</EtherNetIP_GAT1>"
    "<EtherNetIP_GAT2>168</EtherNetIP_GAT2><EtherNetIP_GAT3>0</EtherNetIP_GAT3><EtherNetIP_GAT4>1</EtherNetIP_GAT4>"
    "<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT><EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
    "<EtherNetIP_NB_Output>496</EtherNetIP_NB_Output></Par_Gen><!--SW_VERSION = 1.000-->";

// Every uplink rule sends on a timer, rule i every firstTime + i seconds.
inline QByteArray fullRuleFile(int firstTime)
{
    QByteArray xml("<LoRaWAN_Set_Access><LoRaWAN_Uplink>");
    // StartByte is i * 6, so the 6-byte rules tile the data without overlap: rule 0 covers bytes 0
    // to 5, and rule 255 covers 1530 to 1535. Time is firstTime + i, so with 30 the timers run
    // from 30 to 285 seconds, and with 3600 from 3600 to 3855.
    for (int i = 0; i < 256; ++i)
        xml += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(i * 6) + "\" NumByte=\"6\" OnChange=\"Y\" OnCMD=\"N\" "
               "OnTimer=\"Y\" Time=\"" + QByteArray::number(firstTime + i) + "\" Mnemonic=\"Uplink rule " + QByteArray::number(i) + "\"/>";
    xml += "</LoRaWAN_Uplink><LoRaWAN_Downlink>";
    // Downlink rows use the same byte layout but carry no trigger or timer attributes.
    for (int i = 0; i < 256; ++i)
        xml += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(i * 6) + "\" NumByte=\"6\" Mnemonic=\"Downlink rule "
               + QByteArray::number(i) + "\"/>";
    xml += "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
    return xml;
}

} // namespace cfr::bench
