#pragma once

#include <cstdint>
#include <span>
#include <vector>

// ID3v2 unsynchronisation: a writer inserts a zero byte after every 0xFF so that no tag byte
// pair looks like an MPEG sync; a reader takes those zero bytes out again.
class Unsynchronisation {
public:
    static std::vector<std::uint8_t> decode(std::span<const std::uint8_t> bytes);
};
