// The ParGen.xml loader as the parameter window loads it, then the data check and the file the
// window writes on OK.
#include "base/Xml.h"
#include "fuzz/FuzzUtil.h"
#include "params/LoRaBands.h"
#include "params/ParGenCheck.h"
#include "params/ParGenFile.h"
#include "text/TextTable.h"

using namespace cfr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = [] {
        texts().Fill_Default_Texts();
        return fuzz::scratchDir() + QStringLiteral("/ParGen.xml");
    }();
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    const ParGenLoad load = loadParGen(path);
    const QList<CheckFailure> failures = checkParGenFile(path);
    if (!load.usable()) {
        CFR_FUZZ_CHECK(load.result.error.isError());
        CFR_FUZZ_CHECK(failures.size() == 1 && failures[0].entry == 0 && !failures[0].message.isEmpty());
        return 0;
    }
    const ParGen& v = load.values;
    // The lists show one of their entries or nothing; the data rate always one of its band's.
    CFR_FUZZ_CHECK(v.LoRa_RF_Band.isEmpty() || lora::bandNames().contains(v.LoRa_RF_Band));
    CFR_FUZZ_CHECK(v.LoRa_DataRate == lora::dataRateTexts(v.LoRa_RF_Band).value(0)
                   || lora::dataRateTexts(v.LoRa_RF_Band).contains(v.LoRa_DataRate));
    CFR_FUZZ_CHECK(v.LoRa_Payload_Size == QString::number(lora::Find_Max_PayLoad(v.LoRa_RF_Band, v.LoRa_DataRate)));

    // The first failure of the window's check is the first of the full list.
    const std::optional<CheckFailure> first = checkParGen(v);
    CFR_FUZZ_CHECK(first.has_value() == !failures.isEmpty());
    if (first)
        CFR_FUZZ_CHECK(first->entry == failures[0].entry && first->message == failures[0].message);

    // The file written on OK is well-formed and loads to what was saved. (A CR in a value, only
    // reachable through a character reference, is written as is and read back as a line feed
    // like any line end.)
    pugi::xml_document doc;
    buildParGenDocument(v, doc);
    const QByteArray saved = xml::toBytes(doc);
    pugi::xml_document back;
    CFR_FUZZ_CHECK(xml::loadBytes(saved, path, back).ok());
    ParGen reloaded = parGenFromDocument(back);
    ParGen expected = v;
    for (const ParGen::Field& f : ParGen::fields()) {
        (expected.*f.member).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        (reloaded.*f.member).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    CFR_FUZZ_CHECK(reloaded == expected);
    return 0;
}
