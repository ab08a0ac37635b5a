// The version comparison over any answer of the version server.
#include "fuzz/FuzzUtil.h"
#include "options/VersionCheck.h"

using namespace cfr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromUtf8(fuzz::bytesOf(data, size));
    const int v = Conv_Version(answer);
    CFR_FUZZ_CHECK(v == -1 || (v >= 0 && v <= 9999));
    // A version is never newer than itself (the server's answer is read with the blanks around
    // it removed), and only a readable answer can be newer.
    CFR_FUZZ_CHECK(!isNewerVersion(answer, answer.trimmed()));
    const bool newer = isNewerVersion(answer, QStringLiteral("1.000"));
    CFR_FUZZ_CHECK(!newer || Conv_Version(answer.trimmed()) > 1000);
    return 0;
}
