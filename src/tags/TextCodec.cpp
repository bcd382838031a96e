/*
 * Converts text by way of code points: the UTF-8 inputs go through one strict decoder, and UTF-8
 * output through one encoder. The decoder turns malformed input into U+FFFD instead of failing, so
 * the functions built on it need no error path of their own. Only the strict Latin-1 conversion
 * can refuse a text.
 */
#include "TextCodec.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at bytes[pos]; advances pos. Invalid input gives U+FFFD and
// consumes one byte.
char32_t nextCodePoint(std::span<const std::uint8_t> bytes, std::size_t &pos)
{
    const std::uint8_t lead = bytes[pos];
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this sequence length; anything below it is an overlong
    // form, such as C0 80 for zero.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up.
        ++pos;
        return kReplacement;
    }
    // The sequence is cut off by the end of the input; testing here keeps the loop below within
    // bounds.
    if (bytes.size() - pos <= static_cast<std::size_t>(extra)) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const std::uint8_t b = bytes[pos + static_cast<std::size_t>(i)];
        if ((b & 0xC0) != 0x80) {
            // Steps over the lead byte only, so that valid text after it survives: E2 41 42 gives
            // U+FFFD, "A", "B".
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::span<const std::uint8_t> asBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

} // namespace

// Encodes whatever it is given without checking, so callers must pass no surrogates and nothing
// above 0x10FFFF.
void TextCodec::appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string TextCodec::latin1ToUtf8(ByteSpan bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const std::uint8_t b : bytes)
        appendUtf8(out, b);
    return out;
}

std::string TextCodec::utf16ToUtf8(ByteSpan bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) -> char32_t {
        const std::uint8_t a = bytes[2 * i];
        const std::uint8_t b = bytes[2 * i + 1];
        return bigEndian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // Only the unpaired half is replaced; the unit after it is decoded in its own right.
        appendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit);
    }
    return out;
}

std::string TextCodec::sanitizeUtf8(ByteSpan bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    // Replacement goes byte by byte, so the encoded surrogate ED A0 80 yields three U+FFFD.
    while (pos < bytes.size())
        appendUtf8(out, nextCodePoint(bytes, pos));
    return out;
}

std::u32string TextCodec::decode(std::string_view utf8)
{
    const auto bytes = asBytes(utf8);
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < bytes.size())
        out += nextCodePoint(bytes, pos);
    return out;
}

std::optional<std::string> TextCodec::toLatin1(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t cp : decode(utf8)) {
        // Malformed UTF-8 is refused here as well, because its U+FFFD lies above 0xFF.
        if (cp > 0xFF)
            return std::nullopt;
        out += static_cast<char>(cp);
    }
    return out;
}

std::string TextCodec::toLatin1Lossy(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t cp : decode(utf8))
        out += cp > 0xFF ? '?' : static_cast<char>(cp);
    return out;
}

std::vector<std::uint8_t> TextCodec::toUtf16Le(std::string_view utf8)
{
    std::vector<std::uint8_t> out;
    out.reserve(utf8.size() * 2);
    auto put = [&out](char32_t unit) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    };
    for (const char32_t cp : decode(utf8)) {
        if (cp >= 0x10000) {
            // The reverse of the pairing in utf16ToUtf8: 0x1F600 becomes D83D DE00, stored as 3D
            // D8 00 DE.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

std::size_t TextCodec::length(std::string_view utf8)
{
    return decode(utf8).size();
}

std::string TextCodec::left(std::string_view utf8, std::size_t count)
{
    // Cutting between code points never splits a UTF-8 sequence, though it can part a letter from
    // its combining accent.
    const std::u32string points = decode(utf8);
    std::string out;
    for (std::size_t i = 0; i < points.size() && i < count; ++i)
        appendUtf8(out, points[i]);
    return out;
}
