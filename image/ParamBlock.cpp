#include "image/ParamBlock.h"

#include "image/ElementLookup.h"
#include "image/LittleEndian.h"

#include <numeric>

namespace cfr::image {

namespace {

using F = BlockField;

// The family layout, element group by element group. Unnamed groups belong to interfaces of
// other converters of the family.
constexpr BlockField Layout[] = {
    // 0x000-0x027
    {nullptr, 0x000, 4, 4},
    {nullptr, 0x010, 2, 2},
    {nullptr, 0x014, 4, 5},
    // 0x028-0x033
    {"ip_address", 0x028, 1, 4, F::Quad},
    {"subnet_mask", 0x02C, 1, 4, F::Quad},
    {"gateway", 0x030, 1, 4, F::Quad},
    // 0x034-0x03B
    {nullptr, 0x034, 2, 1},
    {"port", 0x036, 2, 1},
    {"port_copy", 0x038, 2, 1},
    {nullptr, 0x03A, 2, 1},
    // 0x03C-0x07F
    {nullptr, 0x03C, 4, 5},
    {nullptr, 0x050, 1, 16},
    {nullptr, 0x060, 1, 4},
    {nullptr, 0x064, 1, 4},
    {nullptr, 0x068, 2, 2},
    {nullptr, 0x06C, 4, 2},
    {"input_bytes", 0x074, 4, 1},
    {"output_bytes", 0x078, 4, 1},
    {nullptr, 0x07C, 4, 1},
    // 0x080-0x18F
    {nullptr, 0x080, 1, 4},
    {nullptr, 0x084, 4, 31},
    {nullptr, 0x100, 1, 4},
    {nullptr, 0x104, 4, 2},
    {nullptr, 0x10C, 2, 2},
    {nullptr, 0x110, 4, 1},
    {nullptr, 0x114, 4, 6},
    {nullptr, 0x12C, 4, 22},
    {nullptr, 0x184, 1, 4},
    {nullptr, 0x188, 1, 4},
    {nullptr, 0x18C, 1, 4},
    // 0x190-0x1BB: serial line table, lines 1 to 6 (data bits: 8 entries)
    {"serial_line_rate", 0x190, 4, 6},
    {"serial_line_parity", 0x1A8, 1, 6},
    {"serial_line_stop_bits", 0x1AE, 1, 6},
    {"serial_line_data_bits", 0x1B4, 1, 8},
    // 0x1BC-0x213
    {nullptr, 0x1BC, 4, 4},
    {nullptr, 0x1CC, 2, 10},
    {nullptr, 0x1E0, 4, 3},
    {nullptr, 0x1EC, 1, 32},
    {nullptr, 0x20C, 4, 2},
    // 0x214-0x413
    {nullptr, 0x214, 1, 512},
    // 0x414-0x65F
    {nullptr, 0x414, 4, 8},
    {nullptr, 0x434, 4, 2},
    {nullptr, 0x43C, 1, 12},
    {nullptr, 0x448, 4, 12},
    {nullptr, 0x478, 2, 2},
    {nullptr, 0x47C, 1, 32},
    {nullptr, 0x49C, 1, 64},
    {nullptr, 0x4DC, 4, 3},
    {nullptr, 0x4E8, 2, 1},
    {nullptr, 0x4EA, 1, 2},
    {nullptr, 0x4EC, 4, 3},
    {nullptr, 0x4F8, 1, 4},
    {nullptr, 0x4FC, 4, 4},
    {nullptr, 0x50C, 1, 4},
    {nullptr, 0x510, 1, 4},
    {nullptr, 0x514, 1, 32},
    {nullptr, 0x534, 1, 2},
    {nullptr, 0x536, 2, 1},
    {nullptr, 0x538, 1, 4},
    {nullptr, 0x53C, 4, 4},
    {nullptr, 0x54C, 1, 2},
    {nullptr, 0x54E, 2, 1},
    {nullptr, 0x550, 1, 2},
    {nullptr, 0x552, 2, 1},
    {nullptr, 0x554, 4, 3},
    {nullptr, 0x560, 4, 11},
    {nullptr, 0x58C, 1, 4},
    {nullptr, 0x590, 4, 1},
    {nullptr, 0x594, 2, 4},
    {nullptr, 0x59C, 4, 5},
    {nullptr, 0x5B0, 1, 20},
    {nullptr, 0x5C4, 1, 16},
    {nullptr, 0x5D4, 1, 16},
    {nullptr, 0x5E4, 4, 24},
    {nullptr, 0x644, 1, 16},
    {nullptr, 0x654, 4, 2},
    {"lorawan_image_base", 0x65C, 4, 1, F::Address},
    // 0x660-0x7FB
    {nullptr, 0x660, 4, 37},
    {nullptr, 0x6F4, 4, 2},
    {nullptr, 0x6FC, 1, 1},
    {nullptr, 0x6FD, 1, 3},
    {nullptr, 0x700, 4, 4},
    {nullptr, 0x710, 1, 20},
    {nullptr, 0x724, 1, 8},
    {nullptr, 0x72C, 1, 8},
    {nullptr, 0x734, 4, 2},
    {nullptr, 0x73C, 4, 1},
    {nullptr, 0x740, 1, 16},
    {nullptr, 0x750, 1, 16},
    {nullptr, 0x760, 4, 6},
    {nullptr, 0x778, 1, 128},
    {nullptr, 0x7F8, 4, 1},
    {"checksum", 0x7FC, 4, 1, F::Checksum},
};

// Checked at compile time: each group must start where the previous one ended (offset + width *
// count), and the last must end at 2048, so no byte is listed twice or skipped. For example
// {0x000, 4, 4} ends at 0x010, where the next group begins.
constexpr bool layoutIsContiguous()
{
    int next = 0;
    for (const BlockField& f : Layout) {
        if (f.offset != next)
            return false;
        next += f.width * f.count;
    }
    return next == ParamBlockSize;
}
static_assert(layoutIsContiguous(), "the parameter block layout must cover every byte once");

// Stores the four bytes in the order given, not little-endian, so 192, 168, 2, 205 lands in dotted
// order at offset through offset + 3.
void putQuad(std::span<std::uint8_t> b, int offset, std::uint8_t a, std::uint8_t c, std::uint8_t d, std::uint8_t e)
{
    b[offset] = a;
    b[offset + 1] = c;
    b[offset + 2] = d;
    b[offset + 3] = e;
}

} // namespace

std::span<const BlockField> paramBlockLayout()
{
    return Layout;
}

std::uint32_t paramBlockChecksum(std::span<const std::uint8_t> block)
{
    // Sums bytes 0x000 to 0x7FB as unsigned 32-bit, leaving out the checksum field itself; at most
    // 2044 × 255 = 521220, so the sum cannot wrap. The block must hold at least pb::Checksum
    // bytes.
    return std::accumulate(block.begin(), block.begin() + pb::Checksum, std::uint32_t(0));
}

void ParamBlock::reset()
{
    // Zeroing first leaves every byte not written below at zero, including the checksum field.
    m_bytes.fill(0);
    const std::span<std::uint8_t> b(m_bytes);
    le::put32(b, 0x000, 250000);
    le::put32(b, 0x004, 250000);
    le::put32(b, 0x00C, 9600);
    putQuad(b, pb::IpAddress, 192, 168, 2, 205);
    putQuad(b, pb::SubnetMask, 255, 255, 255, 0);
    putQuad(b, pb::Gateway, 255, 255, 255, 255);
    le::put16(b, 0x034, 10000);
    le::put16(b, pb::Port, 10001);
    le::put16(b, pb::PortCopy, 10001);
    // The eight data-bits entries of the serial line table, 0x1B4 through 0x1BB.
    for (int i = 0x1B4; i <= 0x1BB; ++i)
        b[i] = 8;
    le::put32(b, pb::LoRaBase, LoRaImageBase);
}

void ParamBlock::applyParGen(pugi::xml_node root)
{
    const std::span<std::uint8_t> b(m_bytes);
    le::put32(b, pb::Line6Rate, 19200);
    le::put8(b, pb::Line6Parity, 0);
    le::put8(b, pb::Line6StopBits, 1);
    le::put8(b, pb::Line6DataBits, 8);

    struct Octet {
        const char* element;
        int offset;
        std::int32_t fallback;
    };
    static constexpr Octet octets[] = {
        {"EtherNetIP_IP1", pb::IpAddress, 192},      {"EtherNetIP_IP2", pb::IpAddress + 1, 168},
        {"EtherNetIP_IP3", pb::IpAddress + 2, 0},    {"EtherNetIP_IP4", pb::IpAddress + 3, 5},
        {"EtherNetIP_SM1", pb::SubnetMask, 255},     {"EtherNetIP_SM2", pb::SubnetMask + 1, 255},
        {"EtherNetIP_SM3", pb::SubnetMask + 2, 255}, {"EtherNetIP_SM4", pb::SubnetMask + 3, 0},
        {"EtherNetIP_GAT1", pb::Gateway, 192},       {"EtherNetIP_GAT2", pb::Gateway + 1, 168},
        {"EtherNetIP_GAT3", pb::Gateway + 2, 0},     {"EtherNetIP_GAT4", pb::Gateway + 3, 1},
    };
    // Each octet is looked up on its own with its own fallback; put8 keeps only the low byte of
    // the result, so 300 would be stored as 44.
    for (const Octet& o : octets)
        le::put8(b, o.offset, intOr(elementText(root, o.element), o.fallback));

    // The gateway is in force only when EtherNetIP_EN_GAT is exactly "1".
    if (elementText(root, "EtherNetIP_EN_GAT") != QStringLiteral("1"))
        putQuad(b, pb::Gateway, 255, 255, 255, 255);

    // The port field is 2 bytes, so put16 keeps the low 16 bits of the value.
    const std::uint32_t port = intOr(elementText(root, "EtherNetIP_PORT"), 2000);
    le::put16(b, pb::Port, port);
    // The copy is read back from the stored port rather than taken from `port`, so both fields
    // hold the same truncated value: 70000 becomes 4464 in each.
    le::put16(b, pb::PortCopy, le::get16(b, pb::Port));
    // Input and output sizes are 4-byte fields, each falling back to 496.
    le::put32(b, pb::InputBytes, intOr(elementText(root, "EtherNetIP_NB_Input"), 496));
    le::put32(b, pb::OutputBytes, intOr(elementText(root, "EtherNetIP_NB_Output"), 496));
}

void ParamBlock::recordLoRaImageBase(std::uint32_t base)
{
    // Overwrites the LoRaImageBase default that reset wrote at the same offset.
    le::put32(m_bytes, pb::LoRaBase, base);
}

QByteArray ParamBlock::seal()
{
    // The checksum covers the bytes as they stand at this call, so every change must come before
    // it.
    le::put32(m_bytes, pb::Checksum, paramBlockChecksum(m_bytes));
    return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), ParamBlockSize);
}

} // namespace cfr::image
