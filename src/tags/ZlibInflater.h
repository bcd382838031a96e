#pragma once

#include "ByteSource.h"

#include <optional>
#include <span>

// Undoes the zlib compression that ID3v2 frames may carry (the compression flag).
class ZlibInflater {
public:
    // The inflated bytes of one complete zlib stream, or nothing when the data is not one
    // (damaged, cut short) or would inflate to more than limit bytes. The output grows as
    // the stream inflates, so a false size in the frame never leads to a large allocation.
    static std::optional<Bytes> inflate(std::span<const std::uint8_t> data, std::size_t limit);
};
