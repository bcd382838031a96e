#pragma once

#include "Id3v2Header.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The optional extended header at the start of an ID3v2.3 or v2.4 tag body.
class Id3v2ExtendedHeader {
public:
    // Where the frames of body start: after the extended header when the tag header's flag
    // announces one. Some taggers set the flag without writing the header: when the body
    // does not start with a plausible extended header but with a frame ID, the frames start
    // at once. The result never lies past the body.
    static std::size_t framesStart(const Id3v2Header &header, std::span<const std::uint8_t> body);
};
