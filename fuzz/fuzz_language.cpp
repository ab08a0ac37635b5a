// The language file reader: any bytes as a language file overlaid on the built-in texts.
#include "fuzz/FuzzUtil.h"
#include "text/TextTable.h"

using namespace cfr;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = fuzz::scratchDir() + QStringLiteral("/Fuzz.lng");
    fuzz::writeFile(path, fuzz::bytesOf(data, size));

    TextTable table;
    table.Fill_Default_Texts();
    const bool read = table.Read_Lng_File(path);

    // The table keeps its size whatever the file holds, and a file that cannot be decoded
    // changes nothing.
    CFR_FUZZ_CHECK(table.Text_Count() == TextTableSize);
    CFR_FUZZ_CHECK(table.at(TextTableSize - 1).size() >= 0 && table.at(TextTableSize).isEmpty());
    bool decoded = false;
    decodeLanguageBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &decoded);
    CFR_FUZZ_CHECK(read == decoded);
    if (!read) {
        for (int i = 0; i < TextTableSize; ++i)
            CFR_FUZZ_CHECK(table.at(i) == defaultText(i));
    }
    // Whatever the file says, every entry carries exactly the markers of its built-in text, so
    // filling it with arg() neither drops a value nor leaves a marker standing.
    for (int i = 0; i < TextTableSize; ++i)
        CFR_FUZZ_CHECK(textMarkers(table.at(i)) == textMarkers(defaultText(i)));
    return 0;
}
