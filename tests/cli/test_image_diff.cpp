// What `diff` reports for two images of one kind: every byte takes part, and a reserved area is
// named by the offsets of the bytes that differ, not by a count of non-zero bytes.
#include "cli/ImageDiff.h"
#include "image/ImageCompiler.h"
#include "image/ImageDump.h"
#include "image/LoRaImage.h"
#include "image/ParamBlock.h"

#include <QTest>

using namespace cfr;
using namespace cfr::cli;

namespace {

// bank1 and bank2 of a full project of the image fixtures, built in memory.
const BuiltImages& fixtureImages()
{
    static const BuiltImages built = [] {
        const QString dir = QStringLiteral(CFR_IMAGE_FIXTURES "/window_otaa/");
        return buildImages(dir + QStringLiteral("ParGen.xml"), dir + QStringLiteral("LoRaWAN_SetAccess.xml"));
    }();
    return built;
}

// The parameter block's checksum made right again after a change.
QByteArray sealed(QByteArray block)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(block.constData());
    const std::uint32_t sum = image::paramBlockChecksum(std::span<const std::uint8_t>(b, std::size_t(block.size())));
    for (int k = 0; k < 4; ++k)
        block[image::pb::Checksum + k] = char((sum >> (8 * k)) & 0xFF);
    return block;
}

QStringList lines(const QList<FieldChange>& changes)
{
    QStringList out;
    for (const FieldChange& c : changes)
        out << QStringLiteral("%1: %2 -> %3").arg(c.name, c.before, c.after);
    return out;
}

QByteArray patched(QByteArray bytes, const QList<int>& patch)
{
    for (int i = 0; i + 1 < patch.size(); i += 2)
        bytes[patch[i]] = char(patch[i + 1]);
    return bytes;
}

} // namespace

class TestImageDiff : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(fixtureImages().ok, qPrintable(fixtureImages().error)); }

    // One byte changed (for a parameter block, with its checksum made right again) is always
    // a difference, whichever part of the image it lies in: every byte of the LoRaWAN settings
    // record, every byte of the first, middle and last entries of both rule tables (the entries
    // between are built by the same loop), the first, a middle and the last byte of each
    // element group of the parameter block and of each reserved area. Both the lowest and the
    // highest bit.
    void everyPartTakesPart_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QList<int>>("offsets");
        QList<int> block;
        for (const image::BlockField& f : image::paramBlockLayout()) {
            if (f.kind == image::BlockField::Checksum)
                continue;
            const int end = f.offset + f.width * f.count;
            block << f.offset << (f.offset + end) / 2 << end - 1;
        }
        QList<int> lora;
        for (int i = 0; i < image::LoRaSettingsSize; ++i)
            lora << i;
        for (const int table : {image::UplinkTableOffset, image::DownlinkTableOffset}) {
            for (const int k : {0, 1, 127, 254, 255}) {
                for (int i = 0; i < image::RuleEntrySize; ++i)
                    lora << table + image::RuleEntrySize * k + i;
            }
        }
        const int tablesEnd = image::DownlinkTableOffset + image::RuleEntrySize * image::RuleTableSize;
        lora << image::LoRaSettingsSize << 0x200 << image::UplinkTableOffset - 1 << tablesEnd << 0x1E00 << image::LoRaImageSize - 1;
        QTest::newRow("bank1") << fixtureImages().bank1 << block;
        QTest::newRow("bank2") << fixtureImages().bank2 << lora;
    }
    void everyPartTakesPart()
    {
        QFETCH(QByteArray, image);
        QFETCH(QList<int>, offsets);
        const bool block = image.size() == image::ParamBlockSize;
        const image::ImageDump original = image::dumpImage(image);
        QVERIFY(diffImages(original, original).isEmpty());
        // The reserved areas lie inside the image, in order, without overlap.
        int previous = -1;
        for (const image::ByteRange& r : original.reserved) {
            QVERIFY(r.first > previous && r.first <= r.last && r.last < image.size());
            previous = r.last;
        }
        QStringList missed;
        for (const int i : offsets) {
            for (const char bit : {char(0x01), char(0x80)}) {
                QByteArray other = image;
                other[i] = char(other[i] ^ bit);
                if (block)
                    other = sealed(other);
                if (diffImages(original, image::dumpImage(other)).isEmpty())
                    missed << QString::number(i, 16);
            }
        }
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("no difference reported at 0x") + missed.join(QStringLiteral(", 0x"))));
    }

    // Reserved bytes that differ, by offset range; same count of non-zero bytes or not.
    void reservedRuns_data()
    {
        QTest::addColumn<QList<int>>("first");  // offset, byte value pairs applied to bank2
        QTest::addColumn<QList<int>>("second");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one byte") << QList<int>{} << QList<int>{0x60, 7} << QStringList{"reserved[0x0060]: 00 -> 07"};
        QTest::newRow("same count, other place")
            << QList<int>{0x60, 7} << QList<int>{0x61, 7} << QStringList{"reserved[0x0060-0x0061]: 0700 -> 0007"};
        QTest::newRow("same bytes, other order")
            << QList<int>{0x1C00, 1, 0x1C01, 2} << QList<int>{0x1C00, 2, 0x1C01, 1} << QStringList{"reserved[0x1C00-0x1C01]: 0102 -> 0201"};
        QTest::newRow("two runs of one area")
            << QList<int>{} << QList<int>{0x54, 1, 0x55, 2, 0x3FF, 3}
            << QStringList{"reserved[0x0054-0x0055]: 0000 -> 0102", "reserved[0x03FF]: 00 -> 03"};
        QTest::newRow("inside a rule entry") // uplink entry 0 (0x0400) and downlink entry 255
            << QList<int>{0x405, 9} << QList<int>{0x406, 9, 0x1000 + 12 * 255 + 7, 1}
            << QStringList{"reserved[0x0405-0x0406]: 0900 -> 0009", "reserved[0x1BFB]: 00 -> 01"};
        QTest::newRow("entry runs stop at the entry's own bytes")
            << QList<int>{} << QList<int>{0x405, 1, 0x406, 1, 0x407, 1}
            << QStringList{"reserved[0x0405-0x0407]: 000000 -> 010101"};
        QList<int> long20;
        for (int i = 0; i < 20; ++i)
            long20 << 0x1D00 + i << 0xAA;
        QTest::newRow("a long run: the first 16 bytes and the count")
            << QList<int>{} << long20
            << QStringList{"reserved[0x1D00-0x1D13]: 00000000000000000000000000000000... (20 bytes) -> "
                           "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA... (20 bytes)"};
        QTest::newRow("a field and a reserved byte")
            << QList<int>{} << QList<int>{0x43, 5, 0x3FE, 1} << QStringList{"reserved: 0 -> 5", "reserved[0x03FE]: 00 -> 01"};
    }
    void reservedRuns()
    {
        QFETCH(QList<int>, first);
        QFETCH(QList<int>, second);
        QFETCH(QStringList, expected);
        const QByteArray bank2 = fixtureImages().bank2;
        const image::ImageDump a = image::dumpImage(patched(bank2, first));
        const image::ImageDump b = image::dumpImage(patched(bank2, second));
        QCOMPARE(lines(diffImages(a, b)), expected);
    }
};

QTEST_MAIN(TestImageDiff)
#include "test_image_diff.moc"
