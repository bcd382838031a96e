#pragma once

#include <cstdint>
#include <span>
#include <string>

// Turns the content of an ID3v2 frame into UTF-8 text. The first content byte names the
// encoding: 0 Latin-1, 1 UTF-16 with byte order mark (little-endian without one), 2 UTF-16
// big-endian, 3 UTF-8. Any other first byte (URL frames have no encoding byte) is kept as
// the text's first character.
class Id3v2FrameText {
public:
    using ByteSpan = std::span<const std::uint8_t>;

    // A text frame's value: up to its first NUL, a single leading NUL skipped.
    static std::string decodeText(ByteSpan content);

    // A comment or lyrics frame: encoding, 3-byte language, description, text.
    struct Described {
        std::string description;
        std::string text;
    };
    static Described decodeDescribed(ByteSpan content);
};
