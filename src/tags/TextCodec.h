#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Conversions between the byte encodings found in tags and the UTF-8 text the engine hands
// its callers. Single-byte tag text is Latin-1: each byte is the character of that code point.
class TextCodec {
public:
    using ByteSpan = std::span<const std::uint8_t>;

    static std::string latin1ToUtf8(ByteSpan bytes);
    // Decodes UTF-16 code units (an odd trailing byte is dropped); unpaired surrogates
    // become U+FFFD.
    static std::string utf16ToUtf8(ByteSpan bytes, bool bigEndian);
    // Copies valid UTF-8 through; each invalid sequence becomes U+FFFD.
    static std::string sanitizeUtf8(ByteSpan bytes);

    // The Latin-1 bytes of a UTF-8 text, or nothing when a character lies above U+00FF.
    static std::optional<std::string> toLatin1(std::string_view utf8);
    // The Latin-1 bytes of a UTF-8 text, with '?' for each character Latin-1 cannot hold.
    static std::string toLatin1Lossy(std::string_view utf8);
    // UTF-16 little-endian code units of a UTF-8 text, without a byte order mark.
    static std::vector<std::uint8_t> toUtf16Le(std::string_view utf8);

    // Number of characters (code points) in a UTF-8 text.
    static std::size_t length(std::string_view utf8);
    // The first count characters of a UTF-8 text.
    static std::string left(std::string_view utf8, std::size_t count);

    // The code points of a UTF-8 text; invalid sequences become U+FFFD.
    static std::u32string decode(std::string_view utf8);
    static void appendUtf8(std::string &out, char32_t codePoint);
};
