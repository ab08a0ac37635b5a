// Band tables, ParGen.xml reading and writing, and the data check, without windows.
#include "params/LoRaBands.h"
#include "params/ParGenCheck.h"
#include "params/ParGenFile.h"
#include "params_test_util.h"
#include "tests/common/WholeKeys.h"
#include "text/Messages.h"
#include "text/TextTable.h"

#include <QTemporaryDir>
#include <QTest>

using namespace cfr;
using paramtest::readFile;
using paramtest::writeFile;

Q_DECLARE_METATYPE(cfr::ParGen)

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

const char* const ABP = "Activation by Personalization [ABP]";
const char* const OTAA = "Over-the-Air Activation [OTAA]";

// Values that pass every rule: the defaults (ABP) with whole keys for both methods.
ParGen valid()
{
    return test::withWholeKeys();
}

ParGen with(std::initializer_list<std::pair<QString ParGen::*, const char*>> changes, ParGen v = valid())
{
    for (const auto& [m, text] : changes)
        v.*m = S(text);
    return v;
}

} // namespace

class TestParamsCore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts().Fill_Default_Texts(); }

    void bandLists_data();
    void bandLists();
    void maxPayloadMisses_data();
    void maxPayloadMisses();

    void dataCheck_data();
    void dataCheck();
    void checkFileListsEveryFailureInOrder();

    void noFileGivesDefaults();
    void emptyRootGivesMissingElementDefaults();
    void loadedValues_data();
    void loadedValues();
    void malformedFileNamesLineAndColumn();

    void writerOutput();
    void roundTrip_data();
    void roundTrip();
    void devEuiIsWrittenOnlyWhenSet();
    void unknownElementIsDropped();
    void failedWriteKeepsOldFile();
};

void TestParamsCore::bandLists_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");

    QTest::newRow("AS923 first") << S("AS923") << 8 << 0 << S("0\t- LoRa: SF12/125kHz 250 [bit/s]") << 59;
    QTest::newRow("AS923 SF9") << S("AS923") << 8 << 3 << S("3\t- LoRa: SF9/125kHz 1760 [bit/s]") << 123;
    QTest::newRow("AS923 FSK") << S("AS923") << 8 << 7 << S("7\t- FSK: 50kbps 50000 [bit/s]") << 230;
    QTest::newRow("AU915 first") << S("AU915") << 13 << 0 << S("0  - LoRa: SF12/125kHz 250 [bit/s]") << 51;
    QTest::newRow("AU915 entry 7 is DR 8") << S("AU915") << 13 << 7 << S("8  - LoRa: SF12/500kHz 980 [bit/s]") << 33;
    QTest::newRow("AU915 last") << S("AU915") << 13 << 12 << S("13 - LoRa: SF7/500kHz 21900 [bit/s]") << 222;
    QTest::newRow("EU868 tab") << S("EU868") << 8 << 3 << S("3 -\tLoRa: SF9/125kHz 1760 [bit/s]") << 115;
    QTest::newRow("EU868 blank") << S("EU868") << 8 << 6 << S("6 - LoRa: SF7/250kHz 11000 [bit/s]") << 222;
    QTest::newRow("KR920 first") << S("KR920") << 6 << 0 << S("0 - LoRa: SF12/125kHz 250 [bit/s]") << 51;
    QTest::newRow("KR920 last") << S("KR920") << 6 << 5 << S("5 -\tLoRa: SF7/125kHz 5470 [bit/s]") << 222;
    QTest::newRow("IN865 FSK") << S("IN865") << 7 << 6 << S("7 -\tFSK: 50kbps 50000 [bit/s]") << 222;
    QTest::newRow("US915 first") << S("US915") << 11 << 0 << S("0  -\tLoRa: SF10/125kHz 980 [bit/s]") << 11;
    QTest::newRow("US915 DR 9") << S("US915") << 11 << 6 << S("9  -\tLoRa: SF11/500kHz 1760 [bit/s]") << 109;
    QTest::newRow("US915 DR 10") << S("US915") << 11 << 7 << S("10 - LoRa: SF10/500kHz 3900 [bit/s]") << 222;
    QTest::newRow("Hybrid first") << S("US915-Hybrid") << 11 << 0 << S("0  - LoRa: SF10/125kHz 980 [bit/s]") << 11;
    QTest::newRow("Hybrid DR 4") << S("US915-Hybrid") << 11 << 4 << S("4  - LoRa: SF8/500kHz 12500 [bit/s]") << 242;
    QTest::newRow("Hybrid DR 13") << S("US915-Hybrid") << 11 << 10 << S("13 - LoRa: SF7/500kHz 21900 [bit/s]") << 222;
}

void TestParamsCore::bandLists()
{
    QFETCH(QString, band);
    QFETCH(int, count);
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(int, max);

    const QStringList list = lora::dataRateTexts(band);
    QCOMPARE(list.size(), count);
    QCOMPARE(list.value(entry), text);
    QCOMPARE(lora::Find_Max_PayLoad(band, text), max);
    // Every text of a band is unique, so the lookup by text is a lookup by position.
    QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), count);
}

void TestParamsCore::maxPayloadMisses_data()
{
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("rate");
    const QString as923dr6 = S("6\t- LoRa: SF7/250kHz 11000 [bit/s]");
    QTest::newRow("band in lower case") << S("as923") << as923dr6;
    QTest::newRow("band with a blank") << S("AS923 ") << as923dr6;
    QTest::newRow("other band's text") << S("EU868") << as923dr6;
    QTest::newRow("tab replaced by blank") << S("AS923") << S("6 - LoRa: SF7/250kHz 11000 [bit/s]");
    QTest::newRow("AU915 has no DR 7") << S("AU915") << S("7  - LoRa: SF12/500kHz 980 [bit/s]");
    QTest::newRow("unknown band") << S("CN470") << S("0 - LoRa: SF12/125kHz 250 [bit/s]");
    QTest::newRow("nothing") << QString() << QString();
}

void TestParamsCore::maxPayloadMisses()
{
    QFETCH(QString, band);
    QFETCH(QString, rate);
    QCOMPARE(lora::Find_Max_PayLoad(band, rate), 0);
}

void TestParamsCore::dataCheck_data()
{
    QTest::addColumn<ParGen>("values");
    QTest::addColumn<int>("entry"); // 0: every rule passes
    QTest::addColumn<QString>("message");

    using P = ParGen;
    QTest::newRow("whole keys pass") << valid() << 0 << QString();
    QTest::newRow("band empty") << with({{&P::LoRa_RF_Band, ""}}) << 493 << S("Error LoRa!! RF Band cannot be empty");
    QTest::newRow("band blanks only") << with({{&P::LoRa_RF_Band, "  "}}) << 493 << S("Error LoRa!! RF Band cannot be empty");
    QTest::newRow("band before everything")
        << with({{&P::LoRa_RF_Band, ""}, {&P::LoRa_Network_Type, ""}, {&P::EtherNetIP_IP1, "x"}}) << 493
        << S("Error LoRa!! RF Band cannot be empty");
    QTest::newRow("network type") << with({{&P::LoRa_Network_Type, ""}}) << 494
                                  << S("Error LoRa!! Network Type cannot be empty");
    QTest::newRow("data rate") << with({{&P::LoRa_DataRate, " "}}) << 495 << S("Error LoRa!! DataRate cannot be empty");
    QTest::newRow("transmission") << with({{&P::LoRa_Transmission_Type, ""}}) << 496
                                  << S("Error LoRa!! Transmission Type cannot be empty");
    QTest::newRow("payload 0") << with({{&P::LoRa_Payload_Size, "0"}}) << 497
                               << S("Error LoRa!! Payload Size must be between 1 and 230");
    QTest::newRow("payload above limit") << with({{&P::LoRa_Payload_Size, "231"}}) << 497
                                         << S("Error LoRa!! Payload Size must be between 1 and 230");
    QTest::newRow("payload at limit") << with({{&P::LoRa_Payload_Size, "230"}}) << 0 << QString();
    QTest::newRow("payload 1") << with({{&P::LoRa_Payload_Size, "1"}}) << 0 << QString();
    QTest::newRow("payload not a number") << with({{&P::LoRa_Payload_Size, "abc"}}) << 497
                                          << S("Error LoRa!! Payload Size must be between 1 and 230");
    QTest::newRow("pair not in table names 0")
        << with({{&P::LoRa_RF_Band, "EU868"}}) << 497 << S("Error LoRa!! Payload Size must be between 1 and 0");
    QTest::newRow("activation") << with({{&P::LoRa_Activation_Method, ""}}) << 499
                                << S("Error LoRa!! Activation Method cannot be empty");
    // The keys and addresses of the chosen method must be whole; the other method's are not looked at.
    QTest::newRow("ABP: short device address")
        << with({{&P::LoRa_Device_Address, "2601"}}) << 500 << S("Error LoRa!! Device Address must have 4 bytes");
    QTest::newRow("ABP: empty device address")
        << with({{&P::LoRa_Device_Address, ""}}) << 500 << S("Error LoRa!! Device Address must have 4 bytes");
    QTest::newRow("ABP: a blank in the network session key")
        << with({{&P::LoRa_Network_Session_Key, "00010203 405060708090A0B0C0D0E0F"}}) << 502
        << S("Error LoRa!! Network Session Key must have 16 bytes");
    QTest::newRow("ABP: application session key one digit short")
        << with({{&P::LoRa_Application_Session_Key, "101112131415161718191A1B1C1D1E1"}}) << 503
        << S("Error LoRa!! Application Session Key must have 16 bytes");
    QTest::newRow("ABP: lower-case digits pass")
        << with({{&P::LoRa_Application_Session_Key, "abcdef1415161718191a1b1c1d1e1f00"}}) << 0 << QString();
    QTest::newRow("ABP: other method's keys not looked at")
        << with({{&P::LoRa_JoinEUI, "ABC"}, {&P::LoRa_Application_Key, ""}}) << 0 << QString();
    QTest::newRow("ABP: stated rules come first")
        << with({{&P::LoRa_Device_Address, ""}, {&P::EtherNetIP_NB_Output, "x"}}) << 864
        << S("Error EtherNet/IP!! Number Byte Output must be between 0 and 496");
    QTest::newRow("OTAA: short JoinEUI")
        << with({{&P::LoRa_Activation_Method, OTAA}, {&P::LoRa_JoinEUI, "ABC"}}) << 501
        << S("Error LoRa!! Application Identifier must have 8 bytes");
    QTest::newRow("OTAA: empty application key")
        << with({{&P::LoRa_Activation_Method, OTAA}, {&P::LoRa_Application_Key, ""}}) << 504
        << S("Error LoRa!! Application Key must have 16 bytes");
    QTest::newRow("OTAA: a key with a separator")
        << with({{&P::LoRa_Activation_Method, OTAA}, {&P::LoRa_Application_Key, "20:21:22:23:24:25:26:27:28:29:2A"}})
        << 504 << S("Error LoRa!! Application Key must have 16 bytes");
    QTest::newRow("OTAA: session keys not looked at")
        << with({{&P::LoRa_Activation_Method, OTAA}, {&P::LoRa_Device_Address, ""}, {&P::LoRa_Network_Session_Key, "1"}})
        << 0 << QString();
    QTest::newRow("DevEUI short") << with({{&P::LoRa_DevEUI, "0004A30B"}}) << 992
                                  << S("Error LoRa!! DevEUI must have 8 bytes, or be left empty");
    QTest::newRow("DevEUI not hex") << with({{&P::LoRa_DevEUI, "0004A30B001C053G"}}) << 992
                                    << S("Error LoRa!! DevEUI must have 8 bytes, or be left empty");
    QTest::newRow("DevEUI after the keys")
        << with({{&P::LoRa_DevEUI, "1"}, {&P::LoRa_Network_Session_Key, "1"}}) << 502
        << S("Error LoRa!! Network Session Key must have 16 bytes");
    QTest::newRow("DevEUI whole") << with({{&P::LoRa_DevEUI, "0004a30b001c0530"}}) << 0 << QString();

    QTest::newRow("IP1 256") << with({{&P::EtherNetIP_IP1, "256"}}) << 850
                             << S("Error EtherNet/IP!! IP Address 1 must be between 0 and 255");
    QTest::newRow("IP1 first of several") << with({{&P::EtherNetIP_IP1, "256"}, {&P::EtherNetIP_IP3, "-1"}, {&P::EtherNetIP_SM1, ""}})
                                          << 850 << S("Error EtherNet/IP!! IP Address 1 must be between 0 and 255");
    QTest::newRow("IP1 -1") << with({{&P::EtherNetIP_IP1, "-1"}}) << 850
                            << S("Error EtherNet/IP!! IP Address 1 must be between 0 and 255");
    QTest::newRow("IP1 empty") << with({{&P::EtherNetIP_IP1, ""}}) << 850
                               << S("Error EtherNet/IP!! IP Address 1 must be between 0 and 255");
    QTest::newRow("IP4 abc") << with({{&P::EtherNetIP_IP4, "abc"}}) << 853
                             << S("Error EtherNet/IP!! IP Address 4 must be between 0 and 255");
    QTest::newRow("IP2 with a blank") << with({{&P::EtherNetIP_IP2, " 5"}}) << 851
                                      << S("Error EtherNet/IP!! IP Address 2 must be between 0 and 255");
    QTest::newRow("IP 0.0.0.0 passes") << with({{&P::EtherNetIP_IP1, "0"}, {&P::EtherNetIP_IP2, "0"},
                                                {&P::EtherNetIP_IP3, "0"}, {&P::EtherNetIP_IP4, "0"}})
                                       << 0 << QString();
    QTest::newRow("SM1 256") << with({{&P::EtherNetIP_SM1, "256"}}) << 854
                             << S("Error EtherNet/IP!! SUBNET Mask 1 must be between 0 and 255");
    QTest::newRow("SM4 empty") << with({{&P::EtherNetIP_SM4, ""}}) << 857
                               << S("Error EtherNet/IP!! SUBNET Mask 4 must be between 0 and 255");
    QTest::newRow("odd mask passes") << with({{&P::EtherNetIP_SM2, "7"}}) << 0 << QString();
    QTest::newRow("gateway off: abc passes") << with({{&P::EtherNetIP_GAT1, "abc"}}) << 0 << QString();
    QTest::newRow("gateway on: abc fails")
        << with({{&P::EtherNetIP_EN_GAT, "1"}, {&P::EtherNetIP_GAT1, "abc"}}) << 858
        << S("Error EtherNet/IP!! GATEWAY IP 1 must be between 0 and 255");
    QTest::newRow("gateway on: box 3")
        << with({{&P::EtherNetIP_EN_GAT, "1"}, {&P::EtherNetIP_GAT3, "300"}, {&P::EtherNetIP_GAT4, "x"}}) << 860
        << S("Error EtherNet/IP!! GATEWAY IP 3 must be between 0 and 255");
    QTest::newRow("gateway on: valid") << with({{&P::EtherNetIP_EN_GAT, "1"}}) << 0 << QString();
    QTest::newRow("input 497") << with({{&P::EtherNetIP_NB_Input, "497"}}) << 863
                               << S("Error EtherNet/IP!! Number Byte Input must be between 0 and 496");
    QTest::newRow("input 0 and 496 pass") << with({{&P::EtherNetIP_NB_Input, "0"}, {&P::EtherNetIP_NB_Output, "496"}})
                                          << 0 << QString();
    QTest::newRow("input before output") << with({{&P::EtherNetIP_NB_Input, "x"}, {&P::EtherNetIP_NB_Output, "x"}})
                                         << 863 << S("Error EtherNet/IP!! Number Byte Input must be between 0 and 496");
    QTest::newRow("output -1") << with({{&P::EtherNetIP_NB_Output, "-1"}}) << 864
                               << S("Error EtherNet/IP!! Number Byte Output must be between 0 and 496");
    QTest::newRow("output beyond int") << with({{&P::EtherNetIP_NB_Output, "99999999999"}}) << 864
                                       << S("Error EtherNet/IP!! Number Byte Output must be between 0 and 496");
}

void TestParamsCore::dataCheck()
{
    QFETCH(ParGen, values);
    QFETCH(int, entry);
    QFETCH(QString, message);

    const std::optional<CheckFailure> f = checkParGen(values);
    QCOMPARE(f.has_value(), entry != 0);
    if (f) {
        QCOMPARE(f->entry, entry);
        QCOMPARE(f->message, message);
    }
    // The full list starts with the same failure.
    const QList<CheckFailure> all = parGenFailures(values);
    QCOMPARE(all.isEmpty(), entry == 0);
    if (!all.isEmpty())
        QCOMPARE(all.first().entry, entry);
}

void TestParamsCore::checkFileListsEveryFailureInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));

    // Unknown band (so no data rate and payload limit 0), bad IP box 2, bad output size.
    QVERIFY(writeFile(path, "<Par_Gen><LoRa_RF_Band>CN470</LoRa_RF_Band><EtherNetIP_IP2>x</EtherNetIP_IP2>"
                            "<EtherNetIP_NB_Output>500</EtherNetIP_NB_Output></Par_Gen>"));
    QList<int> entries;
    for (const CheckFailure& f : checkParGenFile(path))
        entries << f.entry;
    QCOMPARE(entries, (QList<int>{493, 495, 497, 851, 864, 500, 502, 503}));

    // An empty root and no file at all: the defaults, whose keys are still to be entered.
    const QList<int> keysMissing{500, 502, 503};
    for (const QString& p : {path, dir.filePath(QStringLiteral("none.xml"))}) {
        QVERIFY(writeFile(path, "<Par_Gen/>"));
        entries.clear();
        for (const CheckFailure& f : checkParGenFile(p))
            entries << f.entry;
        QCOMPARE(entries, keysMissing);
    }

    QVERIFY(writeFile(path, "<Par_Gen>\n<LoRa_RF_Band>AS923</LoRa_RF\n</Par_Gen>"));
    const QList<CheckFailure> bad = checkParGenFile(path);
    QCOMPARE(bad.size(), 1);
    QCOMPARE(bad[0].entry, 0);
    QVERIFY2(bad[0].message.contains(QStringLiteral("ParGen.xml")) && bad[0].message.contains(QStringLiteral("line 2")),
             qPrintable(bad[0].message));
}

void TestParamsCore::noFileGivesDefaults()
{
    QTemporaryDir dir;
    const ParGenLoad load = loadParGen(dir.filePath(QStringLiteral("ParGen.xml")));
    QCOMPARE(load.result.status, xml::LoadStatus::Missing);
    QVERIFY(load.usable());
    const ParGen& v = load.values;
    QCOMPARE(v.LoRa_RF_Band, S("AS923"));
    QCOMPARE(v.LoRa_DataRate, S("6\t- LoRa: SF7/250kHz 11000 [bit/s]"));
    QCOMPARE(v.LoRa_Payload_Size, S("230"));
    QCOMPARE(v.LoRa_Network_Type, S("Private"));
    QCOMPARE(v.LoRa_Transmission_Type, S("Unconfirmed"));
    QCOMPARE(v.LoRa_Activation_Method, S(ABP));
    QCOMPARE(v.LoRa_Adaptive_DataRate, S("0"));
    QCOMPARE(v.EtherNetIP_EN_GAT, S("0"));
    QCOMPARE(v.LoRa_JoinEUI, QString());
    QCOMPARE(v.EtherNetIP_GAT4, S("1"));
    QCOMPARE(v.EtherNetIP_NB_Output, S("496"));
}

void TestParamsCore::emptyRootGivesMissingElementDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    QVERIFY(writeFile(path, "<Par_Gen></Par_Gen><!--SW_VERSION = 1.000-->"));
    const ParGenLoad load = loadParGen(path);
    QVERIFY(load.result.ok());

    ParGen expected = parGenDefaults();
    expected.LoRa_DataRate = S("0\t- LoRa: SF12/125kHz 250 [bit/s]");
    expected.LoRa_Payload_Size = S("59");
    QCOMPARE(load.values, expected);
    QCOMPARE(QStringList({load.values.EtherNetIP_IP1, load.values.EtherNetIP_IP2, load.values.EtherNetIP_IP3,
                          load.values.EtherNetIP_IP4, load.values.EtherNetIP_SM1, load.values.EtherNetIP_SM4,
                          load.values.EtherNetIP_GAT1, load.values.EtherNetIP_GAT4}),
             QStringList({S("192"), S("168"), S("0"), S("5"), S("255"), S("0"), S("192"), S("1")}));
}

void TestParamsCore::loadedValues_data()
{
    QTest::addColumn<QByteArray>("children");
    QTest::addColumn<QString>("element"); // which value to look at
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("payload");

    const QString as923dr6 = S("6\t- LoRa: SF7/250kHz 11000 [bit/s]");
    QTest::newRow("band ignoring case") << QByteArray("<LoRa_RF_Band>us915-HYBRID</LoRa_RF_Band>") << S("LoRa_RF_Band")
                                        << S("US915-Hybrid") << S("11");
    QTest::newRow("band not in list") << QByteArray("<LoRa_RF_Band> EU868</LoRa_RF_Band>") << S("LoRa_RF_Band")
                                      << QString() << S("0");
    QTest::newRow("no band, no data rate") << QByteArray("<LoRa_RF_Band>X</LoRa_RF_Band><LoRa_DataRate>0 - LoRa: SF12/125kHz 250 [bit/s]</LoRa_DataRate>")
                                           << S("LoRa_DataRate") << QString() << S("0");
    QTest::newRow("data rate of band") << QByteArray("<LoRa_RF_Band>AS923</LoRa_RF_Band><LoRa_DataRate>6\t- LoRa: SF7/250kHz 11000 [bit/s]</LoRa_DataRate>")
                                       << S("LoRa_DataRate") << as923dr6 << S("230");
    QTest::newRow("data rate ignoring case") << QByteArray("<LoRa_DataRate>6\t- LORA: sf7/250KHZ 11000 [BIT/S]</LoRa_DataRate>")
                                             << S("LoRa_DataRate") << as923dr6 << S("230");
    QTest::newRow("other band's text falls back to entry 0")
        << QByteArray("<LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_DataRate>6\t- LoRa: SF7/250kHz 11000 [bit/s]</LoRa_DataRate>")
        << S("LoRa_DataRate") << S("0 -\tLoRa: SF12/125kHz 250 [bit/s]") << S("51");
    QTest::newRow("payload recomputed") << QByteArray("<LoRa_RF_Band>AU915</LoRa_RF_Band><LoRa_DataRate>8  - LoRa: SF12/500kHz 980 [bit/s]</LoRa_DataRate><LoRa_Payload_Size>200</LoRa_Payload_Size>")
                                        << S("LoRa_Payload_Size") << S("33") << S("33");
    QTest::newRow("network ignoring case") << QByteArray("<LoRa_Network_Type>PUBLIC</LoRa_Network_Type>")
                                           << S("LoRa_Network_Type") << S("Public") << S("59");
    QTest::newRow("network unknown") << QByteArray("<LoRa_Network_Type>Open</LoRa_Network_Type>")
                                     << S("LoRa_Network_Type") << QString() << S("59");
    QTest::newRow("transmission ignoring case") << QByteArray("<LoRa_Transmission_Type>confirmed</LoRa_Transmission_Type>")
                                                << S("LoRa_Transmission_Type") << S("Confirmed") << S("59");
    QTest::newRow("method ignoring case") << QByteArray("<LoRa_Activation_Method>over-the-air activation [otaa]</LoRa_Activation_Method>")
                                          << S("LoRa_Activation_Method") << S(OTAA) << S("59");
    QTest::newRow("check box true") << QByteArray("<LoRa_Adaptive_DataRate>true</LoRa_Adaptive_DataRate>")
                                    << S("LoRa_Adaptive_DataRate") << S("0") << S("59");
    QTest::newRow("check box 1") << QByteArray("<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT>") << S("EtherNetIP_EN_GAT")
                                 << S("1") << S("59");
    QTest::newRow("edit unchanged") << QByteArray("<EtherNetIP_IP1>abc</EtherNetIP_IP1>") << S("EtherNetIP_IP1")
                                    << S("abc") << S("59");
    QTest::newRow("hex unchanged") << QByteArray("<LoRa_JoinEUI>0a1b</LoRa_JoinEUI>") << S("LoRa_JoinEUI") << S("0a1b")
                                   << S("59");
    QTest::newRow("empty element") << QByteArray("<EtherNetIP_NB_Input></EtherNetIP_NB_Input>")
                                   << S("EtherNetIP_NB_Input") << QString() << S("59");
}

void TestParamsCore::loadedValues()
{
    QFETCH(QByteArray, children);
    QFETCH(QString, element);
    QFETCH(QString, expected);
    QFETCH(QString, payload);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    // A declaration and a comment before the root do not hide it.
    QVERIFY(writeFile(path, "<?xml version=\"1.0\"?>\n<!-- by hand -->\n<Par_Gen>" + children + "</Par_Gen>"));
    const ParGenLoad load = loadParGen(path);
    QVERIFY(load.result.ok());
    const auto& fields = ParGen::fields();
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&](const ParGen::Field& f) { return element == QLatin1String(f.element); });
    QVERIFY(it != fields.end());
    QCOMPARE(load.values.*(it->member), expected);
    QCOMPARE(load.values.LoRa_Payload_Size, payload);
}

void TestParamsCore::malformedFileNamesLineAndColumn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    QVERIFY(writeFile(path, "<Par_Gen>\n  <LoRa_RF_Band>EU868</LoRa_RF_Band>\n  <EtherNetIP_IP1>1</EtherNetIP_IP2>\n</Par_Gen>"));
    const ParGenLoad load = loadParGen(path);
    QCOMPARE(load.result.status, xml::LoadStatus::Malformed);
    QVERIFY(!load.usable());
    QCOMPARE(load.result.error.line, 3);
    const QString message = fileErrorText(load.result.error);
    QVERIFY2(message.contains(QStringLiteral("ParGen.xml")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("line 3, column")), qPrintable(message));
}

void TestParamsCore::writerOutput()
{
    ParGen v = parGenDefaults();
    v.LoRa_JoinEUI = S("A<&>B"); // escaped in the file, read back as typed
    pugi::xml_document doc;
    buildParGenDocument(v, doc);
    const QByteArray bytes = xml::toBytes(doc);

    QVERIFY2(bytes.startsWith("<Par_Gen>"), bytes.constData()); // no declaration
    QVERIFY2(bytes.endsWith("</Par_Gen><!--SW_VERSION = 1.000-->"), bytes.constData());
    QVERIFY(bytes.contains("<LoRa_DataRate>6\t- LoRa: SF7/250kHz 11000 [bit/s]</LoRa_DataRate>"));
    QVERIFY(!bytes.contains("Port") && !bytes.contains("44818"));

    QStringList names;
    for (pugi::xml_node n : xml::root(doc).children()) {
        names << QString::fromLatin1(n.name());
        QVERIFY(n.attributes().empty());
    }
    QCOMPARE(names.size(), 27);
    QCOMPARE(names.first(), S("LoRa_RF_Band"));
    QCOMPARE(names[5], S("LoRa_Payload_Size"));
    QCOMPARE(names[11], S("LoRa_Application_Key"));
    QCOMPARE(names[12], S("EtherNetIP_IP1"));
    QCOMPARE(names[24], S("EtherNetIP_EN_GAT"));
    QCOMPARE(names.last(), S("EtherNetIP_NB_Output"));

    pugi::xml_document back;
    QVERIFY(xml::loadBytes(bytes, S("ParGen.xml"), back).ok());
    QCOMPARE(parGenFromDocument(back).LoRa_JoinEUI, S("A<&>B"));
}

void TestParamsCore::roundTrip_data()
{
    QTest::addColumn<ParGen>("values");
    using P = ParGen;
    QTest::newRow("defaults") << valid();
    QTest::newRow("OTAA, EU868 DR 3, gateway")
        << with({{&P::LoRa_RF_Band, "EU868"}, {&P::LoRa_DataRate, "3 -\tLoRa: SF9/125kHz 1760 [bit/s]"},
                 {&P::LoRa_Payload_Size, "115"}, {&P::LoRa_Activation_Method, OTAA}, {&P::LoRa_Network_Type, "Public"},
                 {&P::LoRa_Transmission_Type, "Confirmed"}, {&P::LoRa_Adaptive_DataRate, "1"},
                 {&P::LoRa_Application_Key, "00112233445566778899AABBCCDDEEFF"}, {&P::LoRa_Device_Address, "0A0B"},
                 {&P::EtherNetIP_EN_GAT, "1"}, {&P::EtherNetIP_GAT1, "10"}, {&P::EtherNetIP_NB_Input, "0"}});
    QTest::newRow("US915 DR 10, gateway text kept")
        << with({{&P::LoRa_RF_Band, "US915"}, {&P::LoRa_DataRate, "10 - LoRa: SF10/500kHz 3900 [bit/s]"},
                 {&P::LoRa_Payload_Size, "222"}, {&P::EtherNetIP_GAT2, "abc"}, {&P::LoRa_JoinEUI, "ABC"}});
    QTest::newRow("DevEUI recorded") << with({{&P::LoRa_DevEUI, "0004A30B001C0530"}});
}

void TestParamsCore::roundTrip()
{
    QFETCH(ParGen, values);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    QString error;
    QVERIFY2(saveParGen(path, values, &error), qPrintable(error));
    const ParGenLoad load = loadParGen(path);
    QVERIFY(load.result.ok());
    QCOMPARE(load.values, values);
    // Saving what was read gives the same bytes.
    const QByteArray first = readFile(path);
    QVERIFY(saveParGen(path, load.values));
    QCOMPARE(readFile(path), first);
}

void TestParamsCore::devEuiIsWrittenOnlyWhenSet()
{
    // Without a DevEUI the file is what it always was; with one, the element comes last.
    ParGen v = valid();
    pugi::xml_document doc;
    buildParGenDocument(v, doc);
    const QByteArray without = xml::toBytes(doc);
    QVERIFY(!without.contains("LoRa_DevEUI"));
    v.LoRa_DevEUI = S("0004A30B001C0530");
    buildParGenDocument(v, doc);
    const QByteArray with = xml::toBytes(doc);
    QVERIFY2(with.contains("<EtherNetIP_NB_Output>496</EtherNetIP_NB_Output><LoRa_DevEUI>0004A30B001C0530</LoRa_DevEUI></Par_Gen>"),
             with.constData());
    QCOMPARE(QByteArray(with).replace("<LoRa_DevEUI>0004A30B001C0530</LoRa_DevEUI>", ""), without);
}

void TestParamsCore::unknownElementIsDropped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    QVERIFY(writeFile(path, "<Par_Gen><LoRa_Transmit_Interval>60</LoRa_Transmit_Interval>"
                            "<EtherNetIP_IP4>7</EtherNetIP_IP4></Par_Gen>"));
    const ParGenLoad load = loadParGen(path);
    QVERIFY(saveParGen(path, load.values));
    const QByteArray bytes = readFile(path);
    QVERIFY(!bytes.contains("LoRa_Transmit_Interval"));
    QVERIFY(bytes.contains("<EtherNetIP_IP4>7</EtherNetIP_IP4>"));
}

void TestParamsCore::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    const QByteArray old("<Par_Gen><EtherNetIP_IP4>9</EtherNetIP_IP4></Par_Gen>");
    QVERIFY(writeFile(path, old));
    QString error;
    {
        paramtest::LockedFolder lock(dir.path());
        if (!lock.ok())
            QSKIP("cannot make a folder refuse writes here");
        QVERIFY(!saveParGen(path, parGenDefaults(), &error));
    }
    QCOMPARE(readFile(path), old);
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
}

QTEST_MAIN(TestParamsCore)
#include "test_params_core.moc"
