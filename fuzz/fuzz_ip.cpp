// The IP text parser over any text typed into the update window's address box.
#include "fuzz/FuzzUtil.h"
#include "update/IpText.h"

using namespace cfr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    IpFields fields;
    const bool ok = Split_IP_Text(text, fields);
    quint32 address = 0;
    CFR_FUZZ_CHECK(ipv4Address(text, &address) == ok);
    if (!ok)
        return 0;
    // Each accepted field is a byte of the address, and the address written back as text is
    // accepted again with the same value.
    for (int i = 0; i < 4; ++i) {
        const int v = ipFieldValue(fields[i]);
        CFR_FUZZ_CHECK(v >= 0 && v <= 255);
        CFR_FUZZ_CHECK(quint32(v) == ((address >> (8 * (3 - i))) & 0xFF));
    }
    const QString canonical = QStringLiteral("%1.%2.%3.%4")
                                  .arg(QString::number(address >> 24), QString::number((address >> 16) & 0xFF),
                                       QString::number((address >> 8) & 0xFF), QString::number(address & 0xFF));
    quint32 again = 0;
    CFR_FUZZ_CHECK(ipv4Address(canonical, &again) && again == address);
    return 0;
}
