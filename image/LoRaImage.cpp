#include "image/LoRaImage.h"

#include "image/ElementLookup.h"
#include "image/LittleEndian.h"
#include "rules/RuleTexts.h"
#include "text/TextTable.h"

#include <string_view>

namespace cfr::image {

namespace {

// The parameter window's entry for a key or address of ParGen.xml longer than its field (%1
// element, %2 characters found, %3 digits that fit).
constexpr int TooManyDigits = 985;

// Writes fields into an image buffer, or reads them back: one list of offsets for both ways.
struct Writer {
    std::span<std::uint8_t> b;
    template <class T> void field(int offset, const T& v) { le::put(b, std::size_t(offset), int(sizeof(T)), v); }
    template <std::size_t N> void field(int offset, const std::array<std::uint8_t, N>& a)
    {
        for (std::size_t i = 0; i < N; ++i)
            b[std::size_t(offset) + i] = a[i];
    }
};
struct Reader {
    std::span<const std::uint8_t> b;
    template <class T> void field(int offset, T& v) { v = T(le::get(b, std::size_t(offset), int(sizeof(T)))); }
    template <std::size_t N> void field(int offset, std::array<std::uint8_t, N>& a)
    {
        for (std::size_t i = 0; i < N; ++i)
            a[i] = b[std::size_t(offset) + i];
    }
};

template <class Io, class S> void settingsFields(Io& io, S& s)
{
    io.field(0x00, s.band);
    io.field(0x01, s.networkType);
    io.field(0x02, s.activation);
    io.field(0x03, s.dataRate);
    io.field(0x04, s.deviceAddress);
    io.field(0x08, s.joinEui);
    io.field(0x10, s.networkSessionKey);
    io.field(0x20, s.applicationSessionKey);
    io.field(0x30, s.applicationKey);
    io.field(0x40, s.adaptiveDataRate);
    io.field(0x41, s.transmissionType);
    io.field(0x42, s.maxPayloadSize);
    io.field(0x43, s.reserved);
    io.field(0x44, s.transmitInterval);
    io.field(0x48, s.uplinkTable);
    io.field(0x4C, s.downlinkTable);
    io.field(0x50, s.uplinkCount);
    io.field(0x52, s.downlinkCount);
}

template <class Io, class E> void entryFields(Io& io, int offset, E& e)
{
    io.field(offset + 0, e.startByte);
    io.field(offset + 2, e.numBytes);
    io.field(offset + 4, e.flags);
    io.field(offset + 8, e.period);
}

// Hex-pair field of N bytes from an element; nothing stored when the text is too long.
template <std::size_t N>
bool hexField(pugi::xml_node root, const char* element, std::array<std::uint8_t, N>& out, QString* error)
{
    const QString text = elementText(root, element).value_or(QString());
    if (text.size() > qsizetype(2 * N)) {
        if (error)
            *error = Txt(TooManyDigits)
                         .arg(QLatin1String(element), QString::number(text.size()), QString::number(2 * N));
        return false;
    }
    const QByteArray bytes = hexPairs(text, int(N));
    for (std::size_t i = 0; i < N; ++i)
        out[i] = std::uint8_t(bytes[qsizetype(i)]);
    return true;
}

// Attribute texts are compared as the UTF-8 bytes of the document: trimming (codes up to 32)
// and upper-casing (a to z) touch ASCII only, so the bytes give the same answers as text.
std::string_view trimBytes(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
}

bool isY(std::string_view s)
{
    return s == "Y" || s == "y";
}

// A rule attribute as an integer; fallback when absent or not an integer.
std::uint32_t intAttribute(pugi::xml_node row, const char* name, std::int32_t fallback)
{
    const pugi::xml_attribute a = row.attribute(name);
    if (!a)
        return std::uint32_t(fallback);
    return std::uint32_t(toInt32(std::string_view(a.value())).value_or(fallback));
}

bool flagAttribute(pugi::xml_node row, const char* name)
{
    const pugi::xml_attribute a = row.attribute(name);
    return a && isY(a.value());
}

// Fills table from the rows of one rule table element; false when more rows are enabled than
// the table holds.
bool loadTable(pugi::xml_node table, bool uplink, std::array<RuleEntry, RuleTableSize>& entries,
               std::uint16_t& count, QString* error)
{
    int position = 0;
    for (pugi::xml_node row = table.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        ++position;
        // Enabled when Enable, trimmed and upper-cased, is "Y", or when there is no Enable.
        const pugi::xml_attribute enable = row.attribute("Enable");
        if (enable && !isY(trimBytes(enable.value())))
            continue;
        if (count >= RuleTableSize) {
            if (error)
                *error = Txt(ruletext::TooManyEnabledRules)
                             .arg(QLatin1String(table.name()), QString::number(position), QString::number(count + 1),
                                  QString::number(RuleTableSize));
            return false;
        }
        RuleEntry& e = entries[count];
        e = RuleEntry{};
        e.startByte = std::uint16_t(intAttribute(row, "StartByte", 0));
        e.numBytes = std::uint16_t(intAttribute(row, "NumByte", 0));
        if (uplink) {
            // A flag is set when its text upper-cased, not trimmed, is "Y".
            if (flagAttribute(row, "OnChange"))
                e.flags |= OnChange;
            if (flagAttribute(row, "OnCMD"))
                e.flags |= OnCMD;
            if (flagAttribute(row, "OnTimer"))
                e.flags |= OnTimer;
            e.period = intAttribute(row, "Time", 30);
        }
        ++count;
    }
    return true;
}

} // namespace

void LoRaImage::reset()
{
    settings = LoRaSettings{};
    uplink.fill(RuleEntry{});
    downlink.fill(RuleEntry{});
}

bool LoRaImage::applyParGen(pugi::xml_node root, QString* error)
{
    LoRaSettings& s = settings;
    s.band = bandCode(elementText(root, "LoRa_RF_Band").value_or(QString()));
    s.networkType = upperAscii(trimControl(elementText(root, "LoRa_Network_Type").value_or(QString())))
                            == QLatin1String("PUBLIC")
                        ? 1
                        : 0;
    s.adaptiveDataRate = std::uint8_t(intOr(elementText(root, "LoRa_Adaptive_DataRate"), 0));
    s.dataRate = dataRateCode(elementText(root, "LoRa_DataRate").value_or(QString()));
    s.transmissionType = elementText(root, "LoRa_Transmission_Type") == QStringLiteral("Confirmed") ? 1 : 0;
    s.maxPayloadSize = std::uint8_t(intOr(elementText(root, "LoRa_Payload_Size"), 1));
    if (!hexField(root, "LoRa_JoinEUI", s.joinEui, error))
        return false;
    s.transmitInterval = intOr(elementText(root, "LoRa_Transmit_Interval"), 1);
    s.activation = upperAscii(trimControl(elementText(root, "LoRa_Activation_Method").value_or(QString())))
                           == QLatin1String("OVER-THE-AIR ACTIVATION [OTAA]")
                       ? 1
                       : 0;
    // Only the keys of the chosen activation method are read; the others stay zero.
    if (s.activation == 1)
        return hexField(root, "LoRa_Application_Key", s.applicationKey, error);
    return hexField(root, "LoRa_Device_Address", s.deviceAddress, error)
           && hexField(root, "LoRa_Network_Session_Key", s.networkSessionKey, error)
           && hexField(root, "LoRa_Application_Session_Key", s.applicationSessionKey, error);
}

void LoRaImage::setTableAddresses(std::uint32_t imageBase)
{
    settings.uplinkTable = imageBase + UplinkTableOffset;
    settings.downlinkTable = imageBase + DownlinkTableOffset;
    settings.uplinkCount = 0;
    settings.downlinkCount = 0;
}

bool LoRaImage::loadRules(pugi::xml_node root, QString* error)
{
    const pugi::xml_node up = root.child("LoRaWAN_Uplink");
    const pugi::xml_node down = root.child("LoRaWAN_Downlink");
    if (!up || !down) {
        if (error)
            *error = Txt(ruletext::NoTableElement)
                         .arg(QString::fromUtf8(root.name()), up ? QStringLiteral("LoRaWAN_Downlink")
                                                                 : QStringLiteral("LoRaWAN_Uplink"));
        return false;
    }
    return loadTable(up, true, uplink, settings.uplinkCount, error)
           && loadTable(down, false, downlink, settings.downlinkCount, error);
}

QByteArray LoRaImage::serialize() const
{
    QByteArray out(LoRaImageSize, '\0');
    Writer w{std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(out.data()), LoRaImageSize)};
    settingsFields(w, settings);
    for (int k = 0; k < RuleTableSize; ++k) {
        entryFields(w, UplinkTableOffset + RuleEntrySize * k, uplink[k]);
        entryFields(w, DownlinkTableOffset + RuleEntrySize * k, downlink[k]);
    }
    return out;
}

LoRaImage LoRaImage::parse(std::span<const std::uint8_t> bytes)
{
    LoRaImage img;
    Reader r{bytes};
    settingsFields(r, img.settings);
    for (int k = 0; k < RuleTableSize; ++k) {
        entryFields(r, UplinkTableOffset + RuleEntrySize * k, img.uplink[k]);
        entryFields(r, DownlinkTableOffset + RuleEntrySize * k, img.downlink[k]);
    }
    return img;
}

} // namespace cfr::image
