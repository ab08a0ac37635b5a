#pragma once
// The LoRaWAN image: the converter's 8192-byte radio settings and rule tables (bank2.bin).
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <pugixml.hpp>
#include <span>

namespace cfr::image {

inline constexpr int LoRaImageSize = 8192;
inline constexpr int RuleTableSize = 256;
inline constexpr int RuleEntrySize = 12;
inline constexpr int UplinkTableOffset = 0x0400;
inline constexpr int DownlinkTableOffset = 0x1000;
inline constexpr int LoRaSettingsSize = 84;

// Trigger flags of an uplink rule entry.
enum RuleFlag : std::uint8_t { OnChange = 1, OnCMD = 2, OnTimer = 4 };

// The 84-byte settings record at the start of the image.
struct LoRaSettings {
    std::uint8_t band = 0;            // 0x00
    std::uint8_t networkType = 0;     // 0x01: 0 private, 1 public
    std::uint8_t activation = 0;      // 0x02: 0 ABP, 1 OTAA
    std::uint8_t dataRate = 6;        // 0x03
    std::array<std::uint8_t, 4> deviceAddress{};          // 0x04
    std::array<std::uint8_t, 8> joinEui{};                // 0x08
    std::array<std::uint8_t, 16> networkSessionKey{};     // 0x10
    std::array<std::uint8_t, 16> applicationSessionKey{}; // 0x20
    std::array<std::uint8_t, 16> applicationKey{};        // 0x30
    std::uint8_t adaptiveDataRate = 0;  // 0x40
    std::uint8_t transmissionType = 0;  // 0x41: 0 unconfirmed, 1 confirmed
    std::uint8_t maxPayloadSize = 1;    // 0x42
    std::uint8_t reserved = 0;          // 0x43
    std::uint32_t transmitInterval = 1; // 0x44
    std::uint32_t uplinkTable = 0;      // 0x48: device address of the uplink rule table
    std::uint32_t downlinkTable = 0;    // 0x4C: device address of the downlink rule table
    std::uint16_t uplinkCount = 0;      // 0x50
    std::uint16_t downlinkCount = 0;    // 0x52
};

struct RuleEntry {
    std::uint16_t startByte = 0;
    std::uint16_t numBytes = 0;
    std::uint8_t flags = 0;      // RuleFlag bits, uplink only
    std::uint32_t period = 0;    // seconds, uplink only
    bool operator==(const RuleEntry&) const = default;
};

class LoRaImage {
public:
    LoRaImage() { reset(); }

    // Settings record back to its reset values; all 512 rule entries zero.
    void reset();
    // The LoRaWAN elements of the parameter file's root. Fails (with *error naming the element
    // and the limit, and the image unchanged in meaning) when a key, address or EUI text is
    // longer than its field.
    bool applyParGen(pugi::xml_node root, QString* error);
    // Sets the table addresses from the image base and zeroes the counts.
    void setTableAddresses(std::uint32_t imageBase);
    // Fills both tables from the rule file's root. Fails (with *error) when the root lacks
    // LoRaWAN_Uplink or LoRaWAN_Downlink, or a table has more enabled rows than entries.
    bool loadRules(pugi::xml_node root, QString* error);
    // The 8192 bytes of bank2.bin.
    QByteArray serialize() const;
    // Reads an image back (the size must be LoRaImageSize).
    static LoRaImage parse(std::span<const std::uint8_t> bytes);

    LoRaSettings settings;
    std::array<RuleEntry, RuleTableSize> uplink{};
    std::array<RuleEntry, RuleTableSize> downlink{};
};

} // namespace cfr::image
