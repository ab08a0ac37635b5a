// The payload check run before a device update, over an arbitrary pair of project files: the
// bytes before the first NUL are ParGen.xml, the bytes after it LoRaWAN_SetAccess.xml (none
// when the input holds no NUL).
#include "fuzz/FuzzUtil.h"
#include "rules/PayloadCheck.h"
#include "rules/RuleTables.h"

using namespace cfr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString parGen = fuzz::scratchDir() + QStringLiteral("/ParGen.xml");
    static const QString rules = fuzz::scratchDir() + QStringLiteral("/LoRaWAN_SetAccess.xml");
    const fuzz::FilePair files = fuzz::writeProjectFiles(parGen, rules, data, size);

    QString detail;
    const bool fits = Check_Config_LoraWAN(parGen, rules, &detail);
    // Only a failing check names a payload size.
    CFR_FUZZ_CHECK(fits ? detail.isEmpty() : true);
    // A project without a rule file has nothing to send that could be too big; only a payload
    // size that the image cannot hold fails it.
    if (!files.second)
        CFR_FUZZ_CHECK(fits || !detail.isEmpty());
    // The check only reads: asking again gives the same answer.
    QString again;
    CFR_FUZZ_CHECK(Check_Config_LoraWAN(parGen, rules, &again) == fits && again == detail);
    (void)readPayloadSize(parGen);
    return 0;
}
