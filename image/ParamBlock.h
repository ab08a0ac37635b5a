#pragma once
// The parameter block: the converter's 2048-byte main settings record (bank1.bin). Most of it
// belongs to interfaces of other converters of the family and keeps its family defaults; this
// model fills the EtherNet/IP address settings and I/O sizes, a fixed serial line setting and
// the LoRaWAN image base, and ends the block with a checksum.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <pugixml.hpp>
#include <span>

namespace cfr::image {

inline constexpr int ParamBlockSize = 2048;
inline constexpr std::uint32_t LoRaImageBase = 0x80000; // where the device loads bank2.bin

// One element group of the block's layout: `count` unsigned fields of `width` bytes at offset.
struct BlockField {
    enum Kind { Numbers, Quad, Address, Checksum };
    const char* name;  // nullptr for the family sections this model leaves at their defaults
    std::uint16_t offset;
    std::uint8_t width; // 1, 2 or 4
    std::uint16_t count;
    Kind kind = Numbers;
};

// Every element group of the block in offset order; together they cover all 2048 bytes.
std::span<const BlockField> paramBlockLayout();

// Offsets of the fields this model writes.
namespace pb {
inline constexpr int IpAddress = 0x028;
inline constexpr int SubnetMask = 0x02C;
inline constexpr int Gateway = 0x030;
inline constexpr int Port = 0x036;
inline constexpr int PortCopy = 0x038;
inline constexpr int InputBytes = 0x074;
inline constexpr int OutputBytes = 0x078;
inline constexpr int Line6Rate = 0x1A4;
inline constexpr int Line6Parity = 0x1AD;
inline constexpr int Line6StopBits = 0x1B3;
inline constexpr int Line6DataBits = 0x1B9;
inline constexpr int LoRaBase = 0x65C;
inline constexpr int Checksum = 0x7FC;
} // namespace pb

class ParamBlock {
public:
    ParamBlock() { reset(); }

    // Every byte back to its family default; the checksum field is zero.
    void reset();
    // Serial line 6 constants, then the EtherNet/IP elements of the parameter file's root.
    void applyParGen(pugi::xml_node root);
    // Records where the LoRaWAN image lies in the converter's memory.
    void recordLoRaImageBase(std::uint32_t base);
    // Computes and stores the checksum; the 2048 bytes of bank1.bin.
    QByteArray seal();

    std::span<const std::uint8_t> bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, ParamBlockSize> m_bytes{};
};

// Sum of bytes 0x000..0x7FB of a block, as stored at 0x7FC.
std::uint32_t paramBlockChecksum(std::span<const std::uint8_t> block);

} // namespace cfr::image
