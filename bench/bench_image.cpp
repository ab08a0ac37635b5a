// Compiling a full project (every parameter element, 256 uplink and 256 downlink rules) into
// the two device images: in memory, with the writes, and against merely reading the project
// files and writing two files of the images' sizes.
#include "base/SafeSave.h"
#include "image/ImageCompiler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const char* const ParGen =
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

QByteArray fullRuleFile()
{
    QByteArray xml("<LoRaWAN_Set_Access><LoRaWAN_Uplink>");
    for (int i = 0; i < 256; ++i)
        xml += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(i * 6) + "\" NumByte=\"6\" OnChange=\"Y\" OnCMD=\"N\" "
               "OnTimer=\"Y\" Time=\"" + QByteArray::number(30 + i) + "\" Mnemonic=\"Uplink rule " + QByteArray::number(i) + "\"/>";
    xml += "</LoRaWAN_Uplink><LoRaWAN_Downlink>";
    for (int i = 0; i < 256; ++i)
        xml += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(i * 6) + "\" NumByte=\"6\" Mnemonic=\"Downlink rule "
               + QByteArray::number(i) + "\"/>";
    xml += "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
    return xml;
}

struct Project {
    QTemporaryDir dir;
    QString parGen, rules;
    Project()
    {
        parGen = dir.filePath(QStringLiteral("ParGen.xml"));
        rules = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        QFile a(parGen), b(rules);
        if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
            std::abort();
        a.write(ParGen);
        b.write(fullRuleFile());
    }
};

void BM_BuildImagesInMemory(benchmark::State& state)
{
    Project p;
    for (auto _ : state) {
        const cfr::BuiltImages built = cfr::buildImages(p.parGen, p.rules);
        if (!built.ok || built.bank2[0x50] != 0 || built.bank2[0x51] != 1)
            state.SkipWithError("the full project did not compile to 256 uplink rules");
        benchmark::DoNotOptimize(built.bank1.constData());
    }
}
BENCHMARK(BM_BuildImagesInMemory)->Unit(benchmark::kMicrosecond);

void BM_CompileProjectWithWrites(benchmark::State& state)
{
    Project p;
    for (auto _ : state) {
        if (!cfr::compileProject(p.dir.path()).ok)
            state.SkipWithError("compile failed");
    }
}
BENCHMARK(BM_CompileProjectWithWrites)->Unit(benchmark::kMicrosecond);

// The floor: read both project files and write two files of the images' sizes the same way.
void BM_ReadAndWriteSameFiles(benchmark::State& state)
{
    Project p;
    const QString bin = p.dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QByteArray bank1(2048, '\1'), bank2(8192, '\2');
    for (auto _ : state) {
        QFile a(p.parGen), b(p.rules);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read");
        benchmark::DoNotOptimize(a.readAll().size() + b.readAll().size());
        if (!cfr::saveFileAtomically(bin + QStringLiteral("/bank1.bin"), bank1, bin)
            || !cfr::saveFileAtomically(bin + QStringLiteral("/bank2.bin"), bank2, bin))
            state.SkipWithError("cannot write");
    }
}
BENCHMARK(BM_ReadAndWriteSameFiles)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
