// The commissioning report of a full configuration (256 uplink and 256 downlink rules, every
// one enabled, the uplinks on timers): rendered from the gathered data, and the whole path of the
// report step (gathering with the image build and the checks, rendering, the safe save).
#include "report/Report.h"
#include "text/TextTable.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const char* const ParGen =
    "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_Network_Type>Public</LoRa_Network_Type>"
    "<LoRa_Adaptive_DataRate>1</LoRa_Adaptive_DataRate><LoRa_DataRate>5 -\tLoRa: SF7/125kHz 5470 "
    "[bit/s]</LoRa_DataRate>"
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
        xml += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(i * 6) +
               "\" NumByte=\"6\" OnChange=\"Y\" OnCMD=\"N\" "
               "OnTimer=\"Y\" Time=\"" +
               QByteArray::number(3600 + i) + "\" Mnemonic=\"Uplink rule " + QByteArray::number(i) + "\"/>";
    xml += "</LoRaWAN_Uplink><LoRaWAN_Downlink>";
    for (int i = 0; i < 256; ++i)
        xml += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(i * 6) +
               "\" NumByte=\"6\" Mnemonic=\"Downlink rule " + QByteArray::number(i) + "\"/>";
    xml += "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->";
    return xml;
}

struct Project {
    QTemporaryDir dir;
    Project()
    {
        QFile a(dir.filePath(QStringLiteral("ParGen.xml"))), b(dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml")));
        if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
            std::abort();
        a.write(ParGen);
        b.write(fullRuleFile());
    }
};

cfr::report::RenderOptions options()
{
    cfr::report::RenderOptions o;
    o.created = QDateTime::currentDateTime();
    o.version = QStringLiteral("1.0.0");
    return o;
}

void BM_RenderReport2x256(benchmark::State& state)
{
    Project p;
    const cfr::report::Collected c = cfr::report::collectReport(p.dir.path(), QStringLiteral("Full"));
    if (!c.ok || c.data.uplinkRules.enabledRows.size() != 256 || c.data.downlinkRules.enabledRows.size() != 256) {
        state.SkipWithError("the full configuration did not load with 2 x 256 rules");
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        const cfr::report::Rendered r = cfr::report::renderReport(c.data, options());
        if (!r.ok())
            state.SkipWithError("not rendered");
        pages = r.pages;
        benchmark::DoNotOptimize(r.pdf.constData());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RenderReport2x256)->Unit(benchmark::kMillisecond);

void BM_WriteReport2x256(benchmark::State& state)
{
    Project p;
    const QString out = p.dir.filePath(QStringLiteral("Full_report.pdf"));
    for (auto _ : state) {
        if (cfr::report::writeReport(p.dir.path(), QStringLiteral("Full"), out, options()).outcome !=
            cfr::report::WriteResult::Written)
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_WriteReport2x256)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    cfr::texts().Fill_Default_Texts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
