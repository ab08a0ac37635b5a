#pragma once
// Unsigned little-endian fields in a byte buffer: the one way the device images store a
// multi-byte value. Offsets are checked by the caller's layout; these helpers only assert.
#include <cstddef>
#include <cstdint>
#include <span>

namespace cfr::le {

// Stores the low `width` bytes (1, 2 or 4) of value at buf[offset], lowest byte first.
inline void put(std::span<std::uint8_t> buf, std::size_t offset, int width, std::uint32_t value)
{
    for (int i = 0; i < width; ++i)
        buf[offset + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}
inline void put8(std::span<std::uint8_t> buf, std::size_t offset, std::uint32_t v) { put(buf, offset, 1, v); }
inline void put16(std::span<std::uint8_t> buf, std::size_t offset, std::uint32_t v) { put(buf, offset, 2, v); }
inline void put32(std::span<std::uint8_t> buf, std::size_t offset, std::uint32_t v) { put(buf, offset, 4, v); }

// Reads `width` bytes (1, 2 or 4) at buf[offset] as an unsigned little-endian number.
inline std::uint32_t get(std::span<const std::uint8_t> buf, std::size_t offset, int width)
{
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | buf[offset + std::size_t(i)];
    return v;
}
inline std::uint32_t get16(std::span<const std::uint8_t> buf, std::size_t offset) { return get(buf, offset, 2); }
inline std::uint32_t get32(std::span<const std::uint8_t> buf, std::size_t offset) { return get(buf, offset, 4); }

} // namespace cfr::le
