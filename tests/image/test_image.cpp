// Device images: little-endian fields, value conversions, the parameter block, the LoRaWAN
// image and the image compiler, on small project folders.
#include "image/ElementLookup.h"
#include "image/ImageCompiler.h"
#include "image/ImageDump.h"
#include "image/LittleEndian.h"
#include "image/LoRaImage.h"
#include "image/ParamBlock.h"
#include "params/ParGenFile.h"
#include "tests/common/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace cfr;
using namespace cfr::image;

using cfr::test::readFile;
using cfr::test::writeFile;

namespace {

// Each subfolder of this folder is one fixture project. The path is a string literal built from
// CFR_TEST_DATA, so tests read fixtures in place and copy them into a temporary folder before any
// compile writes.
QString fixtures()
{
    return QStringLiteral(CFR_TEST_DATA "/fixtures");
}

// Copies the project files of a fixture (not its expected facts) into dir.
void copyFixture(const QString& name, const QString& dir)
{
    // Only plain files are copied, so subfolders of a fixture are left out. expected.txt stays
    // behind, which means the compiler sees only the project files.
    const QDir src(fixtures() + QLatin1Char('/') + name);
    for (const QString& f : src.entryList(QDir::Files)) {
        if (f != QLatin1String("expected.txt"))
            QVERIFY(QFile::copy(src.filePath(f), QDir(dir).filePath(f)));
    }
}

// QByteArray::fromHex skips characters that are not hex digits, such as the spaces between pairs.
// For example, "00 04 08" gives the three bytes 0x00, 0x04 and 0x08.
QByteArray hexBytes(const QString& spaced)
{
    return QByteArray::fromHex(spaced.toLatin1());
}

// A parameter file or rule file held in memory.
struct Doc {
    pugi::xml_document doc;
    // The parse result is not checked. Text that fails to parse leaves an empty document, and
    // root() then returns a null node.
    explicit Doc(const char* xml) { doc.load_string(xml); }
    // This returns the first node of the document. It is the top element only when nothing, not
    // even a comment, comes before it in the text.
    pugi::xml_node root() const { return doc.first_child(); }
};

// Builds a parameter block from ParGen text. The element values go in first, then the LoRa image
// base is recorded, and seal() returns the finished bytes that the tests read by offset.
QByteArray blockFor(const char* parGen)
{
    ParamBlock b;
    Doc d(parGen);
    b.applyParGen(d.root());
    b.recordLoRaImageBase(LoRaImageBase);
    return b.seal();
}

// Either argument may be null, which skips that step. Errors from a refused file are only logged,
// and serialize() runs anyway. The table addresses are set after the ParGen values and before the
// rules are loaded.
QByteArray loraFor(const char* parGen, const char* rules = nullptr)
{
    LoRaImage img;
    QString error;
    if (parGen) {
        Doc d(parGen);
        if (!img.applyParGen(d.root(), &error))
            qWarning("%s", qPrintable(error));
    }
    img.setTableAddresses(LoRaImageBase);
    if (rules) {
        Doc d(rules);
        if (!img.loadRules(d.root(), &error))
            qWarning("%s", qPrintable(error));
    }
    return img.serialize();
}

// Builds a rule file with count uplink rows, each carrying the given attributes, and an empty
// downlink table. StartByte counts up from 0, so count 3 gives rows with StartByte 0, 1 and 2.
QByteArray uplinkRows(int count, const char* attributes)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i)
        rows += QByteArray("<row ") + attributes + " StartByte=\"" + QByteArray::number(i) + "\"/>";
    return "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + rows + "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
}

} // namespace

class TestImage : public QObject {
    Q_OBJECT
private slots:
    void littleEndianFields()
    {
        std::array<std::uint8_t, 8> buf{};
        // 0x00080400 written from offset 1 puts its lowest byte first: 00 at offset 1, 04 at 2, 08
        // at 3 and 00 at 4. Offset 0 stays zero.
        le::put32(buf, 1, 0x80400);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf.data()), 8), hexBytes(QStringLiteral("00 00 04 08 00 00 00 00")));
        QCOMPARE(le::get32(buf, 1), 0x80400u);
        // Only the low-order bytes of the value are kept.
        le::put16(buf, 5, 0x12345);
        // 300 is 0x12C, and only 0x2C fits in one byte. The one-byte read at offset 7 therefore
        // gives back 44.
        le::put8(buf, 7, 300);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buf.data()), 8), hexBytes(QStringLiteral("00 00 04 08 00 45 23 2C")));
        QCOMPARE(le::get16(buf, 5), 0x2345u);
        QCOMPARE(le::get(buf, 7, 1), 44u);
    }

    void integerConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "496" << true << 496;
        QTest::newRow("negative") << "-1" << true << -1;
        QTest::newRow("plus sign") << "+7" << true << 7;
        // Outer blanks, including a tab, are trimmed before the number is read, while a blank
        // between digits (row "inner blank") makes the text invalid.
        QTest::newRow("blanks around") << " 12\t" << true << 12;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // The literal 2147483648 does not fit an int, so the smallest value is formed as long long
        // and then narrowed.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        // One past the largest 32-bit value is refused rather than wrapped round.
        QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
        QTest::newRow("far beyond") << "99999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("hex") << "0x10" << false << 0;
        QTest::newRow("decimal point") << "1.5" << false << 0;
        QTest::newRow("inner blank") << "1 2" << false << 0;
        QTest::newRow("word") << "abc" << false << 0;
    }
    void integerConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        // An empty optional means the text was refused, so the value is compared only for the
        // valid rows.
        const std::optional<std::int32_t> v = toInt32(text);
        QCOMPARE(v.has_value(), valid);
        if (valid)
            QCOMPARE(*v, value);
    }

    void textConversions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // hex bytes, or a decimal code
        QTest::newRow("band AS923") << "band" << "AS923" << "0";
        QTest::newRow("band AU915") << "band" << "AU915" << "1";
        QTest::newRow("band EU868") << "band" << "EU868" << "5";
        QTest::newRow("band KR920") << "band" << "KR920" << "6";
        QTest::newRow("band IN865") << "band" << "IN865" << "7";
        QTest::newRow("band US915") << "band" << "US915" << "8";
        // Band names are matched without regard to case after outer blanks are trimmed. An unknown
        // name, or one with an inner blank, gets code 0, the same code as AS923.
        QTest::newRow("band hybrid as written") << "band" << "US915-Hybrid" << "9";
        QTest::newRow("band lower case") << "band" << "us915-hybrid" << "9";
        QTest::newRow("band blanks and tab") << "band" << " \teu868  " << "5";
        QTest::newRow("band unknown") << "band" << "CN470" << "0";
        QTest::newRow("band inner blank") << "band" << "EU 868" << "0";
        // The rate code is the number before the hyphen, and blanks or tabs on either side of the
        // hyphen are allowed. Without a hyphen, or without a number, the code is 0.
        QTest::newRow("rate with blanks") << "rate" << "10 - LoRa: SF10/500kHz 3900 [bit/s]" << "10";
        QTest::newRow("rate with tab") << "rate" << "0\t- LoRa: SF12/125kHz 250 [bit/s]" << "0";
        QTest::newRow("rate tab after hyphen") << "rate" << "7 -\tFSK: 50kbps 50000 [bit/s]" << "7";
        QTest::newRow("rate without hyphen") << "rate" << "5" << "0";
        QTest::newRow("rate no number") << "rate" << "x - y" << "0";
        QTest::newRow("rate empty") << "rate" << "" << "0";
        QTest::newRow("hex one digit") << "hex4" << "1" << "00 00 00 01";
        // The digits are right-aligned into four bytes. An odd count gets a leading zero nibble:
        // "ABCDE" becomes 0A BC DE, with one zero byte in front.
        QTest::newRow("hex odd length") << "hex4" << "ABCDE" << "00 0A BC DE";
        QTest::newRow("hex lower case") << "hex4" << "deadbeef" << "DE AD BE EF";
        // The text is read in pairs "12", "G4", "zz", "56". A pair that is not two hex digits
        // becomes 00 instead of refusing the whole text.
        QTest::newRow("hex bad pair") << "hex4" << "12G4zz56" << "12 00 00 56";
        // The six characters form the pairs "1 ", "23" and "45". The first pair holds a blank and
        // so becomes 00, and one zero byte pads the front.
        QTest::newRow("hex blank in pair") << "hex4" << "1 2345" << "00 00 23 45";
        QTest::newRow("hex empty") << "hex4" << "" << "00 00 00 00";
        QTest::newRow("hex sign is no digit") << "hex4" << "+1+1" << "00 00 00 00";
    }
    void textConversions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The kind column picks the converter. Any kind other than band or rate is checked as
        // hexPairs with a width of four bytes.
        if (kind == QLatin1String("band"))
            QCOMPARE(int(bandCode(text)), expected.toInt());
        else if (kind == QLatin1String("rate"))
            QCOMPARE(int(dataRateCode(text)), expected.toInt());
        else
            QCOMPARE(hexPairs(text, 4), hexBytes(expected));
    }

    void elementLookup()
    {
        // The text holds two A elements, an empty B, a C with a child element before its text, and
        // a CDATA D. A comment follows the root, so first_child still finds Par_Gen.
        Doc d("<Par_Gen><A>1</A><A>2</A><B></B><C><x/>3</C><D><![CDATA[4]]></D></Par_Gen><!--c-->");
        // With duplicate elements, the text of the first one is returned.
        QCOMPARE(elementText(d.root(), "A"), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(elementText(d.root(), "a"), std::nullopt);
        // An empty element gives an empty string, which a caller can tell apart from nullopt for a
        // missing element.
        QCOMPARE(elementText(d.root(), "B"), std::optional<QString>(QString()));
        // An element that holds a child element gives no value, even with text beside it.
        QCOMPARE(elementText(d.root(), "C"), std::nullopt);
        // CDATA content is read as the element's text.
        QCOMPARE(elementText(d.root(), "D"), std::optional<QString>(QStringLiteral("4")));
        QCOMPARE(elementText(pugi::xml_node(), "A"), std::nullopt);
    }

    void blockWithoutParameterFileHasOnlyTheListedBytes()
    {
        ParamBlock b;
        b.recordLoRaImageBase(LoRaImageBase);
        const QByteArray bytes = b.seal();
        // The block is always 2048 bytes, even with no parameter file applied.
        QCOMPARE(bytes.size(), 2048);
        QByteArray expected(2048, '\0');
        // Overwrites expected from offset at with the given bytes, so expected ends up as an
        // all-zero block plus exactly these runs.
        auto set = [&](int at, const char* hex) {
            const QByteArray v = hexBytes(QString::fromLatin1(hex));
            expected.replace(at, v.size(), v);
        };
        set(0x000, "90 D0 03");
        set(0x004, "90 D0 03");
        set(0x00C, "80 25");
        set(0x028, "C0 A8 02 CD FF FF FF 00 FF FF FF FF 10 27 11 27 11 27");
        set(0x1B4, "08 08 08 08 08 08 08 08");
        set(0x65E, "08");
        set(0x7FC, "8A 0D 00 00");
        // Comparing hex texts makes a failure print both blocks as readable bytes.
        QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    }

    void gatewayRule_data()
    {
        // Only the exact text "1" turns the gateway on. Blanks, a leading zero, 0, an empty
        // element or a missing element all leave FF FF FF FF.
        QTest::addColumn<QByteArray>("enGat"); // the whole element, or nothing
        QTest::addColumn<QByteArray>("gateway");
        QTest::newRow("1") << QByteArray("<EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT>") << QByteArray("C0 A8 00 01");
        QTest::newRow("0") << QByteArray("<EtherNetIP_EN_GAT>0</EtherNetIP_EN_GAT>") << QByteArray("FF FF FF FF");
        QTest::newRow("empty") << QByteArray("<EtherNetIP_EN_GAT/>") << QByteArray("FF FF FF FF");
        QTest::newRow("leading blank") << QByteArray("<EtherNetIP_EN_GAT> 1</EtherNetIP_EN_GAT>") << QByteArray("FF FF FF FF");
        QTest::newRow("trailing blank") << QByteArray("<EtherNetIP_EN_GAT>1 </EtherNetIP_EN_GAT>") << QByteArray("FF FF FF FF");
        QTest::newRow("01") << QByteArray("<EtherNetIP_EN_GAT>01</EtherNetIP_EN_GAT>") << QByteArray("FF FF FF FF");
        QTest::newRow("absent") << QByteArray() << QByteArray("FF FF FF FF");
    }
    void gatewayRule()
    {
        QFETCH(QByteArray, enGat);
        QFETCH(QByteArray, gateway);
        // Gateway octets absent: their fallbacks 192.168.0.1 apply when the gateway is on.
        const QByteArray xml = "<Par_Gen>" + enGat + "</Par_Gen>";
        // toHex gives lower case and the expected texts are upper case, hence toUpper.
        QCOMPARE(blockFor(xml.constData()).mid(pb::Gateway, 4).toHex(' ').toUpper(), gateway);
    }

    void parameterFileWithoutEtherNetElementsUsesFallbacks()
    {
        const QByteArray b = blockFor("<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band></Par_Gen>");
        QCOMPARE(b.mid(0x028, 20).toHex(' ').toUpper(), QByteArray("C0 A8 00 05 FF FF FF 00 FF FF FF FF 10 27 D0 07 D0 07 00 00"));
        QCOMPARE(b.mid(0x074, 8).toHex(' ').toUpper(), QByteArray("F0 01 00 00 F0 01 00 00"));
        // Serial line 6 is written whatever the file holds.
        QCOMPARE(b.mid(0x1A4, 4).toHex(' ').toUpper(), QByteArray("00 4B 00 00"));
        QCOMPARE(int(b[0x1B3]), 1);
        // Values outside a field's range keep their low-order bits.
        const QByteArray wide = blockFor("<Par_Gen><EtherNetIP_IP1>-1</EtherNetIP_IP1><EtherNetIP_PORT>65537</EtherNetIP_PORT>"
                                         "<EtherNetIP_NB_Input>-2</EtherNetIP_NB_Input></Par_Gen>");
        // -1 keeps its low eight bits, 0xFF, in the one-byte octet.
        QCOMPARE(int(std::uint8_t(wide[0x028])), 255);
        // 65537 is 0x10001, and its low 16 bits, 1, appear as 01 00 at 0x036 and again at 0x038.
        // These are the two places the fallback D0 07 filled above.
        QCOMPARE(wide.mid(0x036, 4).toHex(' ').toUpper(), QByteArray("01 00 01 00"));
        // -2 is stored as its 32-bit pattern, FE FF FF FF, at 0x074.
        QCOMPARE(wide.mid(0x074, 4).toHex(' ').toUpper(), QByteArray("FE FF FF FF"));
    }

    void checksumFollowsEveryByteButItself()
    {
        const QByteArray base = blockFor("<Par_Gen><EtherNetIP_EN_GAT>1</EtherNetIP_EN_GAT></Par_Gen>");
        // This is the checksum stored in the unchanged block, which the changed copies are
        // measured against.
        const std::uint32_t sum = le::get32({reinterpret_cast<const std::uint8_t*>(base.constData()), 2048}, pb::Checksum);
        // The offsets run from the first byte to 0x7FB, the last byte before the four checksum
        // bytes.
        for (int at : {0x000, 0x1AD, 0x414, 0x7FB}) {
            QByteArray changed = base;
            // A byte below 250 rises by 5 and one at 250 or above falls by 5, so it never wraps.
            // For example, 0x10 becomes 0x15 (delta +5), and 252 becomes 247 (delta -5).
            changed[at] = char(std::uint8_t(changed[at]) + 5 - (std::uint8_t(changed[at]) >= 250 ? 10 : 0));
            const int delta = int(std::uint8_t(changed[at])) - int(std::uint8_t(base[at]));
            const std::span<const std::uint8_t> s(reinterpret_cast<const std::uint8_t*>(changed.constData()), 2048);
            QCOMPARE(paramBlockChecksum(s), std::uint32_t(sum + delta));
        }
        // The largest sum fits: every byte 255.
        const std::vector<std::uint8_t> full(2048, 255);
        // The sum covers 2044 bytes, which is all but the checksum's own four. With every byte at
        // 255 it comes to 521220, well within 32 bits.
        QCOMPARE(paramBlockChecksum(full), 2044u * 255u);
    }

    void enableAndFlagRules_data()
    {
        QTest::addColumn<QByteArray>("row");     // attributes of one uplink row
        QTest::addColumn<QByteArray>("entry");   // expected entry 0, or empty when skipped
        // Entry 0 is twelve bytes: start 5 and NumByte (absent, so 0) as two bytes each, then the
        // flags and the period as four bytes each. OnChange alone gives flags 1, and the period
        // stays 0x1E, or 30.
        QTest::newRow("Y") << QByteArray("Enable=\"Y\" OnChange=\"Y\"") << QByteArray("05 00 00 00 01 00 00 00 1E 00 00 00");
        QTest::newRow("lower case y") << QByteArray("Enable=\"y\" OnCMD=\"Y\"") << QByteArray("05 00 00 00 02 00 00 00 1E 00 00 00");
        // Enable is trimmed before it is compared, so " Y" with a tab still enables the row.
        QTest::newRow("blanks around") << QByteArray("Enable=\" Y\t\"") << QByteArray("05 00 00 00 00 00 00 00 1E 00 00 00");
        // A row with no Enable attribute is taken. OnTimer gives flag 4, and Time 86400 is stored
        // as 80 51 01 00.
        QTest::newRow("absent") << QByteArray("OnTimer=\"y\" Time=\"86400\"") << QByteArray("05 00 00 00 04 00 00 00 80 51 01 00");
        // Flag attributes are not trimmed: " Y" leaves OnTimer off.
        QTest::newRow("OnTimer leading blank") << QByteArray("OnTimer=\" Y\"") << QByteArray("05 00 00 00 00 00 00 00 1E 00 00 00");
        // The three flags add up to 7 (1+2+4). Time -1 is stored as its 32-bit pattern.
        QTest::newRow("all flags") << QByteArray("OnChange=\"y\" OnCMD=\"y\" OnTimer=\"Y\" Time=\"-1\"") << QByteArray("05 00 00 00 07 00 00 00 FF FF FF FF");
        QTest::newRow("flag YES") << QByteArray("OnChange=\"YES\"") << QByteArray("05 00 00 00 00 00 00 00 1E 00 00 00");
        QTest::newRow("N") << QByteArray("Enable=\"N\"") << QByteArray();
        QTest::newRow("empty") << QByteArray("Enable=\"\"") << QByteArray();
        QTest::newRow("YES") << QByteArray("Enable=\"YES\"") << QByteArray();
    }
    void enableAndFlagRules()
    {
        QFETCH(QByteArray, row);
        QFETCH(QByteArray, entry);
        // The same attributes also go on a downlink row that is always enabled, so the downlink
        // check below sees every flag combination.
        const QByteArray rules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"5\" " + row
                                 + "/></LoRaWAN_Uplink><LoRaWAN_Downlink><row Enable=\"Y\" StartByte=\"1\" NumByte=\"2\" " + row
                                 + "/></LoRaWAN_Downlink></LoRaWAN_Set_Access>";
        const QByteArray img = loraFor(nullptr, rules.constData());
        const int count = entry.isEmpty() ? 0 : 1;
        // This reads only the low byte of the 16-bit uplink count at 0x50, which is enough for a
        // count of 0 or 1.
        QCOMPARE(int(img[0x50]), count);
        // The uplink table starts at 0x400 and the downlink table at 0x1000. A skipped row leaves
        // entry 0 all zero.
        QCOMPARE(img.mid(0x400, 12).toHex(' ').toUpper(), entry.isEmpty() ? QByteArray("00 00 00 00 00 00 00 00 00 00 00 00") : entry);
        // A downlink entry never carries flags or a period.
        QCOMPARE(img.mid(0x1000, 12).toHex(' ').toUpper(), QByteArray("01 00 02 00 00 00 00 00 00 00 00 00"));
    }

    void activationMethodDecidesWhichKeysAreRead()
    {
        const char* keys = "<LoRa_Device_Address>1</LoRa_Device_Address><LoRa_JoinEUI>0102</LoRa_JoinEUI>"
                           "<LoRa_Network_Session_Key>AA</LoRa_Network_Session_Key>"
                           "<LoRa_Application_Session_Key>BB</LoRa_Application_Session_Key>"
                           "<LoRa_Application_Key>CC</LoRa_Application_Key>";
        // Lower case and outer blanks still select OTAA. Byte 2 becomes 1, and the address and
        // both session keys stay zero.
        const QByteArray otaa = loraFor((QByteArray("<Par_Gen><LoRa_Activation_Method> over-the-air activation [otaa] </LoRa_Activation_Method>")
                                         + keys + "</Par_Gen>").constData());
        const QByteArray abp = loraFor((QByteArray("<Par_Gen><LoRa_Activation_Method>Activation by Personalization [ABP]</LoRa_Activation_Method>")
                                        + keys + "</Par_Gen>").constData());
        // The bare word OTAA is not recognised, so this image gets the same layout as ABP.
        const QByteArray other = loraFor((QByteArray("<Par_Gen><LoRa_Activation_Method>OTAA</LoRa_Activation_Method>") + keys + "</Par_Gen>").constData());
        QCOMPARE(int(otaa[2]), 1);
        QCOMPARE(otaa.mid(0x04, 4), QByteArray(4, '\0'));
        QCOMPARE(otaa.mid(0x10, 32), QByteArray(32, '\0'));
        // The application key is right-aligned in 0x30..0x3F, so "CC" lands in the last byte.
        QCOMPARE(int(std::uint8_t(otaa[0x3F])), 0xCC);
        QCOMPARE(otaa.mid(0x08, 8).toHex(), QByteArray("0000000000000102"));
        for (const QByteArray& img : {abp, other}) {
            QCOMPARE(int(img[2]), 0);
            // The device address is right-aligned: "1" becomes 00 00 00 01. The session keys fill
            // 0x10..0x1F and 0x20..0x2F, each ending with its two digits.
            QCOMPARE(img.mid(0x04, 4).toHex(), QByteArray("00000001"));
            QCOMPARE(int(std::uint8_t(img[0x1F])), 0xAA);
            QCOMPARE(int(std::uint8_t(img[0x2F])), 0xBB);
            QCOMPARE(img.mid(0x30, 16), QByteArray(16, '\0'));
            // The JoinEUI at 0x08 is read whatever the activation method.
            QCOMPARE(img.mid(0x08, 8).toHex(), QByteArray("0000000000000102"));
        }
    }

    void ruleTableCapacity_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<int>("count"); // -1: the rule file is refused
        QTest::newRow("256 enabled") << uplinkRows(256, "Enable=\"Y\" NumByte=\"1\"") << 256;
        // The 257th enabled row is refused, and the error names that row and the limit of 256.
        QTest::newRow("257 enabled") << uplinkRows(257, "Enable=\"Y\" NumByte=\"1\"") << -1;
        // Disabled rows do not count against the limit, so 300 of them are accepted with a count
        // of 0.
        QTest::newRow("300 rows, none enabled") << uplinkRows(300, "Enable=\"N\"") << 0;
    }
    void ruleTableCapacity()
    {
        QFETCH(QByteArray, rules);
        QFETCH(int, count);
        LoRaImage img;
        img.setTableAddresses(LoRaImageBase);
        Doc d(rules.constData());
        QString error;
        QCOMPARE(img.loadRules(d.root(), &error), count >= 0);
        if (count < 0) {
            QVERIFY2(error.contains(QStringLiteral("LoRaWAN_Uplink row 257")) && error.contains(QStringLiteral("256")), qPrintable(error));
            return;
        }
        const QByteArray bytes = img.serialize();
        QCOMPARE(int(le::get16({reinterpret_cast<const std::uint8_t*>(bytes.constData()), 8192}, 0x50)), count);
        // The uplink table holds 256 entries of 12 bytes from 0x400, which ends at 0x1000. The
        // last entry, row 255 with NumByte 1, starts at 0xFF4.
        if (count == 256) // the last entry ends right before the downlink table
            QCOMPARE(bytes.mid(0x1000 - 12, 4).toHex(' '), QByteArray("ff 00 01 00"));
    }

    void overlongKeyTexts_data()
    {
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<QString>("element"); // empty: accepted
        // With no method element the address is read, so nine digits, one more than eight, are
        // refused.
        QTest::newRow("address 9 digits (ABP)") << QByteArray("<LoRa_Device_Address>123456789</LoRa_Device_Address>") << "LoRa_Device_Address";
        // The same address goes unread under OTAA and is therefore accepted.
        QTest::newRow("address 9 digits (OTAA, not read)")
            << QByteArray("<LoRa_Activation_Method>Over-the-Air Activation [OTAA]</LoRa_Activation_Method><LoRa_Device_Address>123456789</LoRa_Device_Address>")
            << "";
        QTest::newRow("EUI 17 digits") << QByteArray("<LoRa_JoinEUI>12345678901234567</LoRa_JoinEUI>") << "LoRa_JoinEUI";
        QTest::newRow("key 33 digits") << QByteArray("<LoRa_Network_Session_Key>" + QByteArray(33, '1') + "</LoRa_Network_Session_Key>")
                                       << "LoRa_Network_Session_Key";
        QTest::newRow("key 32 digits") << QByteArray("<LoRa_Application_Session_Key>" + QByteArray(32, 'f') + "</LoRa_Application_Session_Key>") << "";
    }
    void overlongKeyTexts()
    {
        QFETCH(QByteArray, parGen);
        QFETCH(QString, element);
        LoRaImage img;
        Doc d(("<Par_Gen>" + parGen + "</Par_Gen>").constData());
        QString error;
        QCOMPARE(img.applyParGen(d.root(), &error), element.isEmpty());
        // An empty element name is contained in any text, so for the accepted rows this check
        // passes whatever error holds.
        QVERIFY2(error.contains(element), qPrintable(error));
    }

    // Each fixture folder is a project; expected.txt beside it lists bytes by offset, the
    // bank1 checksum, or the words the error must hold when the compile is refused.
    void fixtureProjects_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList names = QDir(fixtures()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // At least five fixture folders must exist, so an emptied fixture folder fails here
        // instead of passing with no rows.
        QVERIFY(names.size() >= 5);
        for (const QString& n : names)
            QTest::newRow(qPrintable(n)) << n;
    }
    void fixtureProjects()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        copyFixture(name, dir.path());
        // Images from an earlier run, which a refused compile must leave alone.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
        const QString bank1 = dir.filePath(QStringLiteral("bin/bank1.bin"));
        const QString bank2 = dir.filePath(QStringLiteral("bin/bank2.bin"));
        QVERIFY(writeFile(bank1, "old bank1"));
        QVERIFY(writeFile(bank2, "old bank2"));

        // The compile runs on the copy, over the old images placed above.
        const CompileResult r = compileProject(dir.path());
        const QByteArray b1 = readFile(bank1);
        const QByteArray b2 = readFile(bank2);

        QFile facts(fixtures() + QLatin1Char('/') + name + QStringLiteral("/expected.txt"));
        QVERIFY(facts.open(QIODevice::ReadOnly | QIODevice::Text));
        int checked = 0;
        // Each line is a kind word followed by the rest. Blank lines and lines starting with # are
        // skipped, and every other line counts as one checked fact.
        while (!facts.atEnd()) {
            const QString line = QString::fromUtf8(facts.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QString kind = line.section(QLatin1Char(' '), 0, 0);
            const QString rest = line.section(QLatin1Char(' '), 1);
            ++checked;
            // A refused compile must name the expected words and leave both old images exactly as
            // they were written.
            if (kind == QLatin1String("error")) {
                QVERIFY2(!r.ok, "the compile should be refused");
                QVERIFY2(r.error.contains(rest), qPrintable(r.error));
                QCOMPARE(b1, QByteArray("old bank1"));
                QCOMPARE(b2, QByteArray("old bank2"));
                continue;
            }
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(b1.size(), 2048);
            QCOMPARE(b2.size(), 8192);
            // The checksum is given in decimal. It is compared both with the stored field and with
            // a fresh sum of the bytes.
            if (kind == QLatin1String("checksum")) {
                const std::span<const std::uint8_t> s(reinterpret_cast<const std::uint8_t*>(b1.constData()), 2048);
                QCOMPARE(le::get32(s, pb::Checksum), rest.toUInt());
                QCOMPARE(paramBlockChecksum(s), rest.toUInt());
                continue;
            }
            // Any kind other than bank1 reads bank2 here, and the next check rejects a kind that
            // is neither.
            const QByteArray& image = kind == QLatin1String("bank1") ? b1 : b2;
            bool ok = false;
            const int offset = rest.section(QLatin1Char(' '), 0, 0).toInt(&ok, 16);
            QVERIFY2(ok && (kind == QLatin1String("bank1") || kind == QLatin1String("bank2")), qPrintable(line));
            // For example, "bank2 400 05 00" checks the bytes 05 00 at offset 0x400 of bank2.
            const QByteArray want = hexBytes(rest.section(QLatin1Char(' '), 1));
            QVERIFY2(image.mid(offset, want.size()) == want,
                     qPrintable(QStringLiteral("%1: found %2").arg(line, QString::fromLatin1(image.mid(offset, want.size()).toHex(' ').toUpper()))));
        }
        // A fixture whose expected.txt holds only comments fails, because it would prove nothing.
        QVERIFY(checked > 0);
    }

    void binFolderIsCreatedAndRunsAreRepeatable()
    {
        QTemporaryDir dir;
        copyFixture(QStringLiteral("window_otaa"), dir.path());
        const QString bin = dir.filePath(QStringLiteral("bin"));
        // The bin folder is absent before the first compile, so the compile has to create it.
        QVERIFY(!QFileInfo::exists(bin));
        QVERIFY(compileProject(dir.path()).ok);
        const QByteArray first1 = readFile(bin + QStringLiteral("/bank1.bin"));
        const QByteArray first2 = readFile(bin + QStringLiteral("/bank2.bin"));
        // A second compile over the existing images must give identical bytes.
        QVERIFY(compileProject(dir.path()).ok);
        QCOMPARE(readFile(bin + QStringLiteral("/bank1.bin")), first1);
        QCOMPARE(readFile(bin + QStringLiteral("/bank2.bin")), first2);
        // In memory the same bytes come out.
        const BuiltImages built = buildImages(dir.filePath(QStringLiteral("ParGen.xml")), dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml")));
        QVERIFY(built.ok);
        QCOMPARE(built.bank1, first1);
        QCOMPARE(built.bank2, first2);

        // A recorded DevEUI changes neither image.
        const QString parGen = dir.filePath(QStringLiteral("ParGen.xml"));
        QByteArray withDevEui = readFile(parGen);
        QVERIFY(withDevEui.contains("</Par_Gen>"));
        withDevEui.replace("</Par_Gen>", "<LoRa_DevEUI>0004A30B001C0530</LoRa_DevEUI></Par_Gen>");
        QVERIFY(writeFile(parGen, withDevEui));
        // Loading the file back shows the DevEUI is really present, so unchanged images cannot be
        // put down to an element the loader skipped.
        QCOMPARE(loadParGen(parGen).values.LoRa_DevEUI, QStringLiteral("0004A30B001C0530"));
        QVERIFY(compileProject(dir.path()).ok);
        QCOMPARE(readFile(bin + QStringLiteral("/bank1.bin")), first1);
        QCOMPARE(readFile(bin + QStringLiteral("/bank2.bin")), first2);
    }

    void missingProjectFolderFails()
    {
        QTemporaryDir dir;
        const QString gone = dir.filePath(QStringLiteral("nothing here"));
        const CompileResult r = compileProject(gone);
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QStringLiteral("nothing here")), qPrintable(r.error));
        // A failed compile does not create the missing project folder.
        QVERIFY(!QFileInfo::exists(gone));
    }

    // Something in the way of an image (a folder where a file goes) makes the write fail; root
    // may ignore file permissions, but not this. The two images change together or not at all.
    void failedWrites_data()
    {
        QTest::addColumn<QString>("obstacle"); // path under the project folder made a folder or a file
        QTest::addColumn<bool>("oldBank1");    // a bank1.bin from an earlier run is present
        QTest::addColumn<QString>("named");
        QTest::newRow("bin is a file") << "bin" << false << "bin";
        // mkpath makes bank1.bin a folder with a child, so no file can take its place.
        QTest::newRow("bank1 blocked") << "bin/bank1.bin/x" << false << "bank1.bin";
        QTest::newRow("bank2 blocked, earlier bank1") << "bin/bank2.bin/x" << true << "bank2.bin";
        // When bank2.bin fails, a bank1.bin written in this run is removed again, because no
        // earlier one existed to put back.
        QTest::newRow("bank2 blocked, no earlier bank1") << "bin/bank2.bin/x" << false << "bank2.bin";
    }
    void failedWrites()
    {
        QFETCH(QString, obstacle);
        QFETCH(bool, oldBank1);
        QFETCH(QString, named);
        QTemporaryDir dir;
        copyFixture(QStringLiteral("gateway_enabled"), dir.path());
        const QString bank1 = dir.filePath(QStringLiteral("bin/bank1.bin"));
        if (obstacle == QLatin1String("bin")) {
            // With bin a plain file, the images have no folder to go into.
            QVERIFY(writeFile(dir.filePath(QStringLiteral("bin")), "a file"));
        } else {
            QVERIFY(QDir(dir.path()).mkpath(obstacle));
            if (oldBank1)
                QVERIFY(writeFile(bank1, "old bank1"));
        }
        const CompileResult r = compileProject(dir.path());
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(named), qPrintable(r.error));
        if (obstacle.startsWith(QLatin1String("bin/bank2"))) {
            if (oldBank1)
                QCOMPARE(readFile(bank1), QByteArray("old bank1"));
            else
                QVERIFY(!QFileInfo::exists(bank1));
        }
        // The obstacle is left where it was after the failed compile.
        QVERIFY(QFileInfo(dir.filePath(obstacle)).exists());
    }

    void dumpNamesTheFields()
    {
        const BuiltImages built = buildImages(QStringLiteral(CFR_TEST_DATA "/fixtures/window_otaa/ParGen.xml"),
                                              QStringLiteral(CFR_TEST_DATA "/fixtures/window_otaa/LoRaWAN_SetAccess.xml"));
        QVERIFY(built.ok);
        const ImageDump d1 = dumpImage(built.bank1);
        QCOMPARE(d1.kind, ImageDump::ParameterBlock);
        QVERIFY(d1.checksumOk);
        for (const char* part : {"ip_address", "10.0.0.20", "gateway", "10.0.0.1", "input_bytes", "32", "0x80000", "(correct)"})
            QVERIFY2(d1.text.contains(QLatin1String(part)), part);
        // One line per element group, in offset order, plus the title.
        QCOMPARE(d1.text.count(QLatin1Char('\n')), int(paramBlockLayout().size()) + 1);

        QByteArray broken = built.bank1;
        // Writing 1 at 0x100, inside the summed range, must make the dump report the stored
        // checksum as wrong.
        broken[0x100] = 1;
        const ImageDump bad = dumpImage(broken);
        QVERIFY(!bad.checksumOk);
        QVERIFY(bad.text.contains(QStringLiteral("(wrong")));

        const ImageDump d2 = dumpImage(built.bank2);
        QCOMPARE(d2.kind, ImageDump::LoRaWAN);
        for (const char* part : {"9 (US915-Hybrid)", "1 (Public)", "1 (OTAA)", "2B7E151628AED2A6ABF7158809CF4F3C", "0x80400", "0x81000",
                                 "uplink[0]", "start 0, bytes 10, flags OnTimer, period 60 s", "start 1536, bytes 5, flags OnChange+OnCMD, period 30 s",
                                 "uplink[2-255]", "downlink[1]", "start 4464, bytes 0"})
            QVERIFY2(d2.text.contains(QLatin1String(part)), part);

        // One byte short of a parameter block is reported as WrongSize rather than dumped.
        QCOMPARE(dumpImage(QByteArray(2047, '\0')).kind, ImageDump::WrongSize);
    }
};

// QTEST_MAIN supplies main(), creating the application object and running every private slot of
// TestImage.
QTEST_MAIN(TestImage)
#include "test_image.moc"
