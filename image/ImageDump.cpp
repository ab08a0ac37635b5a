/*
 * Turns a raw device image into a readable listing: a text with one line per field, a parallel
 * list of name and value entries, and the byte ranges that no field covers. dumpImage picks the
 * layout by the image size alone. Any size other than the two known ones yields an ImageDump that
 * holds only the bytes. dumpBlock walks the parameter-block layout table and formats each field by
 * its kind. dumpLoRa parses the LoRaWAN image, then lists its settings at fixed offsets, both rule
 * tables, and the reserved areas between and after them.
 */
#include "image/ImageDump.h"

#include "image/LittleEndian.h"
#include "image/LoRaImage.h"
#include "image/ParamBlock.h"

#include <QStringList>

namespace cfr::image {

namespace {

// The reserved bytes inside a rule entry, between its flags and its period.
constexpr int EntryReservedOffset = 5;
// Together with RuleEntrySize, these locate the three bytes of every entry in both tables that no
// field shows.
constexpr int EntryReservedSize = 3;

QString hex(std::uint32_t v, int digits = 0)
{
    // digits is a minimum width: hex(0x1A, 4) gives "0x001A", while a longer number such as
    // 0x12345 is kept whole.
    return QStringLiteral("0x") + QString::number(v, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

template <std::size_t N> QString hexBytes(const std::array<std::uint8_t, N>& a)
{
    // Bytes appear in storage order, two upper-case digits each, with no separator.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(a.data()), qsizetype(N)).toHex().toUpper());
}

QString textLine(int offset, int offsetDigits, const QString& name, const QString& shown)
{
    // Names are padded to 24 columns but not cut, so a longer name pushes its value to the right.
    return QStringLiteral("%1  %2  %3\n").arg(hex(std::uint32_t(offset), offsetDigits), name.leftJustified(24), shown);
}

// Lists one field: a line of the text (offset, name, the type column where given, value) and an
// entry of the fields.
void field(ImageDump& d, int offset, int offsetDigits, const QString& name, const QString& value,
           const QString& type = QString())
{
    // The type column is padded to 8 characters in the text only. The entry in d.fields keeps the
    // bare value.
    const QString shown = type.isEmpty() ? value : type.leftJustified(8) + value;
    d.text += textLine(offset, offsetDigits, name, shown);
    d.fields.append({name, value});
}

// Lists a reserved area by a summary of its bytes; the area itself goes into d.reserved.
void reservedArea(ImageDump& d, int from, int to)
{
    int nonZero = 0;
    // The range is half-open: to itself is not counted. The name and d.reserved give the last
    // byte, to - 1, inclusively.
    for (int i = from; i < to; ++i)
        nonZero += d.bytes[i] != 0;
    const QString name = QStringLiteral("reserved[0x%1-0x%2]")
                             .arg(QString::number(from, 16).toUpper().rightJustified(4, QLatin1Char('0')),
                                  QString::number(to - 1, 16).toUpper().rightJustified(4, QLatin1Char('0')));
    const QString value = nonZero == 0 ? QStringLiteral("all zero") : QStringLiteral("%1 bytes not zero").arg(nonZero);
    d.text += textLine(from, 4, name, value);
    d.fields.append({name, value, true});
    d.reserved.append({from, to - 1});
}

QString typeName(const BlockField& f)
{
    // width counts bytes, so a two-byte field of four values shows as u16[4].
    const QString t = QStringLiteral("u%1").arg(8 * f.width);
    return f.count == 1 ? t : QStringLiteral("%1[%2]").arg(t, QString::number(f.count));
}

ImageDump dumpBlock(std::span<const std::uint8_t> b, const QByteArray& bytes)
{
    ImageDump d;
    d.kind = ImageDump::ParameterBlock;
    d.bytes = bytes; // every byte belongs to a field of the layout: nothing is reserved
    d.text = QStringLiteral("parameter block (bank1), %1 bytes\n").arg(ParamBlockSize);
    for (const BlockField& f : paramBlockLayout()) {
        // A layout entry without a name is named by its offset in three lower-case hex digits, for
        // example family_07c.
        const QString name = f.name ? QString::fromLatin1(f.name) : QStringLiteral("family_%1").arg(f.offset, 3, 16, QLatin1Char('0'));
        QString value;
        switch (f.kind) {
        case BlockField::Quad:
            value = QStringLiteral("%1.%2.%3.%4")
                        .arg(QString::number(b[f.offset]), QString::number(b[f.offset + 1]),
                             QString::number(b[f.offset + 2]), QString::number(b[f.offset + 3]));
            break;
        case BlockField::Address:
            value = hex(le::get(b, f.offset, f.width));
            break;
        case BlockField::Checksum: {
            const std::uint32_t stored = le::get32(b, f.offset);
            const std::uint32_t sum = paramBlockChecksum(b);
            // checksumOk is set only here: the checksum is recomputed from the whole block and
            // compared with the stored word.
            d.checksumOk = stored == sum;
            value = d.checksumOk ? QStringLiteral("%1 (correct)").arg(stored)
                                 : QStringLiteral("%1 (wrong: the bytes 0x000-0x7FB sum to %2)").arg(QString::number(stored), QString::number(sum));
            break;
        }
        case BlockField::Numbers: {
            QStringList values;
            bool same = true;
            for (int i = 0; i < f.count; ++i) {
                const std::uint32_t v = le::get(b, f.offset + i * f.width, f.width);
                // Each value is compared with the first, so four equal values show as "all 7". A
                // one-value field is always written out in full.
                same = same && v == le::get(b, f.offset, f.width);
                values << QString::number(v);
            }
            value = (f.count > 1 && same) ? QStringLiteral("all %1").arg(values.first()) : values.join(QLatin1Char(' '));
            break;
        }
        }
        field(d, f.offset, 3, name, value, typeName(f));
    }
    return d;
}

QString bandName(int code)
{
    switch (code) {
    case 0: return QStringLiteral("AS923");
    case 1: return QStringLiteral("AU915");
    case 5: return QStringLiteral("EU868");
    case 6: return QStringLiteral("KR920");
    case 7: return QStringLiteral("IN865");
    case 8: return QStringLiteral("US915");
    case 9: return QStringLiteral("US915-Hybrid");
    default: return QStringLiteral("unknown");
    }
}

QString choice(int v, const char* zero, const char* one)
{
    // Values other than 0 and 1 are still shown, labelled unknown, so choice(2, ...) gives "2
    // (unknown)".
    const char* name = v == 0 ? zero : v == 1 ? one : "unknown";
    return QStringLiteral("%1 (%2)").arg(QString::number(v), QLatin1String(name));
}

QString flagNames(std::uint8_t flags)
{
    QStringList names;
    if (flags & OnChange)
        names << QStringLiteral("OnChange");
    if (flags & OnCMD)
        names << QStringLiteral("OnCMD");
    if (flags & OnTimer)
        names << QStringLiteral("OnTimer");
    // Bits outside the three known flags are reported together as one hex value instead of being
    // dropped.
    if (flags & ~(OnChange | OnCMD | OnTimer))
        names << QStringLiteral("unknown bits %1").arg(hex(flags & ~(OnChange | OnCMD | OnTimer), 2));
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char('+'));
}

// The entries in use, then a summary of the rest (which should be zero).
void table(ImageDump& d, const char* name, const std::array<RuleEntry, RuleTableSize>& entries, int count, int offset, bool uplink)
{
    const QString AllZero = QStringLiteral("all zero");
    const auto entryName = [name](int k) { return QStringLiteral("%1[%2]").arg(QLatin1String(name), QString::number(k)); };
    // An unused entry that equals a default RuleEntry goes into zeroRun, which is appended to
    // d.fields after the listed entries. An unused entry with any other content is listed like a
    // used one and marked.
    QList<DumpField> zeroRun; // the unused all-zero entries, listed in the text as one range
    int beyondNonZero = 0;
    for (int k = 0; k < RuleTableSize; ++k) {
        const RuleEntry& e = entries[k];
        const bool used = k < count;
        if (!used && e == RuleEntry{}) {
            zeroRun.append({entryName(k), AllZero});
            continue;
        }
        QString v = QStringLiteral("start %1, bytes %2").arg(QString::number(e.startByte), QString::number(e.numBytes));
        // Downlink entries show flags and period only when one of them is set, while uplink
        // entries always show them.
        if (uplink || e.flags || e.period)
            v += QStringLiteral(", flags %1, period %2 s").arg(flagNames(e.flags), QString::number(e.period));
        if (!used) {
            v += QStringLiteral(" (beyond the rule count)");
            ++beyondNonZero;
        }
        field(d, offset + RuleEntrySize * k, 4, entryName(k), v);
    }
    // A rule count larger than the table is clamped, so no summary line follows a full table.
    const int first = std::min(count, RuleTableSize);
    // The one-line summary of the unused range is written only when every unused entry is zero.
    // Otherwise the text shows just the non-zero unused entries, and the zero ones appear only in
    // d.fields.
    if (first < RuleTableSize && beyondNonZero == 0)
        d.text += textLine(offset + RuleEntrySize * first, 4,
                           QStringLiteral("%1[%2-%3]").arg(QLatin1String(name), QString::number(first), QString::number(RuleTableSize - 1)), AllZero);
    d.fields.append(zeroRun);
}

ImageDump dumpLoRa(std::span<const std::uint8_t> b, const QByteArray& bytes)
{
    ImageDump d;
    d.kind = ImageDump::LoRaWAN;
    d.bytes = bytes;
    // LoRaImage::parse decodes the settings and both tables. The offsets passed below are where
    // each setting sits in the image.
    const LoRaImage img = LoRaImage::parse(b);
    const LoRaSettings& s = img.settings;
    d.text = QStringLiteral("LoRaWAN image (bank2), %1 bytes\n").arg(LoRaImageSize);
    field(d, 0x00, 4, QStringLiteral("band"), QStringLiteral("%1 (%2)").arg(QString::number(s.band), bandName(s.band)));
    field(d, 0x01, 4, QStringLiteral("network_type"), choice(s.networkType, "Private", "Public"));
    field(d, 0x02, 4, QStringLiteral("activation_method"), choice(s.activation, "ABP", "OTAA"));
    field(d, 0x03, 4, QStringLiteral("data_rate"), QString::number(s.dataRate));
    field(d, 0x04, 4, QStringLiteral("device_address"), hexBytes(s.deviceAddress));
    field(d, 0x08, 4, QStringLiteral("join_eui"), hexBytes(s.joinEui));
    field(d, 0x10, 4, QStringLiteral("network_session_key"), hexBytes(s.networkSessionKey));
    field(d, 0x20, 4, QStringLiteral("application_session_key"), hexBytes(s.applicationSessionKey));
    field(d, 0x30, 4, QStringLiteral("application_key"), hexBytes(s.applicationKey));
    field(d, 0x40, 4, QStringLiteral("adaptive_data_rate"), choice(s.adaptiveDataRate, "off", "on"));
    field(d, 0x41, 4, QStringLiteral("transmission_type"), choice(s.transmissionType, "Unconfirmed", "Confirmed"));
    field(d, 0x42, 4, QStringLiteral("max_payload_size"), QString::number(s.maxPayloadSize));
    field(d, 0x43, 4, QStringLiteral("reserved"), QString::number(s.reserved));
    field(d, 0x44, 4, QStringLiteral("transmit_interval"), QString::number(s.transmitInterval));
    field(d, 0x48, 4, QStringLiteral("uplink_table_address"), hex(s.uplinkTable));
    field(d, 0x4C, 4, QStringLiteral("downlink_table_address"), hex(s.downlinkTable));
    field(d, 0x50, 4, QStringLiteral("uplink_rule_count"), QString::number(s.uplinkCount));
    field(d, 0x52, 4, QStringLiteral("downlink_rule_count"), QString::number(s.downlinkCount));
    // The gap between the end of the settings and the start of the uplink table.
    reservedArea(d, LoRaSettingsSize, UplinkTableOffset);
    table(d, "uplink", img.uplink, s.uplinkCount, UplinkTableOffset, true);
    table(d, "downlink", img.downlink, s.downlinkCount, DownlinkTableOffset, false);
    // The three reserved bytes inside each rule entry, which no field covers.
    int stray = 0;
    // The reserved bytes of every entry go into d.reserved, used or not, but a note is added only
    // when some of them are not zero.
    for (const int table : {UplinkTableOffset, DownlinkTableOffset}) {
        for (int k = 0; k < RuleTableSize; ++k) {
            const int first = table + RuleEntrySize * k + EntryReservedOffset;
            for (int i = first; i < first + EntryReservedSize; ++i)
                stray += b[i] != 0;
            d.reserved.append({first, first + EntryReservedSize - 1});
        }
    }
    if (stray) {
        const QString note = QStringLiteral("%1 reserved bytes inside rule entries are not zero").arg(stray);
        d.text += QStringLiteral("note: %1\n").arg(note);
        d.fields.append({QStringLiteral("note"), note, true});
    }
    // The area after the last downlink entry, running to the end of the image.
    reservedArea(d, DownlinkTableOffset + RuleEntrySize * RuleTableSize, LoRaImageSize);
    return d;
}

} // namespace

ImageDump dumpImage(const QByteArray& bytes)
{
    const std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    // Only the exact sizes are recognised, so an image one byte short matches neither layout.
    if (bytes.size() == ParamBlockSize)
        return dumpBlock(b, bytes);
    if (bytes.size() == LoRaImageSize)
        return dumpLoRa(b, bytes);
    // For an unknown size, kind keeps its default and no text or fields are produced.
    ImageDump d;
    d.bytes = bytes;
    return d;
}

} // namespace cfr::image
