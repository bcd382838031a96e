#pragma once

#include <array>
#include <cstdint>
#include <span>

// ID3v2 "syncsafe" integers: 7 bits per byte, most significant byte first, so that no size
// field can look like an MPEG sync byte.
class SyncSafe {
public:
    // Reads four bytes as a syncsafe number (the top bit of each byte is ignored).
    static std::uint32_t decode(std::span<const std::uint8_t, 4> bytes);
    // True when every byte has its top bit clear.
    static bool isValid(std::span<const std::uint8_t, 4> bytes);
    // Writes a number below 2^28 as four syncsafe bytes.
    static std::array<std::uint8_t, 4> encode(std::uint32_t value);
    static constexpr std::uint32_t kMax = (1u << 28) - 1;
};
