/*
 * Packs 28 bits into four bytes of seven bits and back: 257 becomes 00 00 02 01. Encoding drops
 * higher bits silently, so compare with kMax first.
 */
#include "SyncSafe.h"

std::uint32_t SyncSafe::decode(std::span<const std::uint8_t, 4> bytes)
{
    std::uint32_t value = 0;
    for (const std::uint8_t b : bytes)
        value = (value << 7) | (b & 0x7Fu);
    return value;
}

bool SyncSafe::isValid(std::span<const std::uint8_t, 4> bytes)
{
    for (const std::uint8_t b : bytes) {
        if (b >= 0x80)
            return false;
    }
    return true;
}

std::array<std::uint8_t, 4> SyncSafe::encode(std::uint32_t value)
{
    return {static_cast<std::uint8_t>((value >> 21) & 0x7F), static_cast<std::uint8_t>((value >> 14) & 0x7F),
            static_cast<std::uint8_t>((value >> 7) & 0x7F), static_cast<std::uint8_t>(value & 0x7F)};
}
