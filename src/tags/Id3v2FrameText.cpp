#include "Id3v2FrameText.h"

#include "TextCodec.h"

#include <optional>

namespace {

enum class Order { None, Little, Big };

Order bomOrder(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return Order::Little;
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return Order::Big;
    return Order::None;
}

// Drops every U+FEFF: byte order marks can stand before each string of a frame.
std::string withoutBoms(std::string text)
{
    static const std::string kBom = "\xEF\xBB\xBF";
    std::string::size_type pos = 0;
    while ((pos = text.find(kBom, pos)) != std::string::npos)
        text.erase(pos, kBom.size());
    return text;
}

std::string decodeAs(std::span<const std::uint8_t> bytes, int encoding, Order order)
{
    switch (encoding) {
    case 1:
        // Without a byte order mark, little-endian, as other readers take it.
        return withoutBoms(TextCodec::utf16ToUtf8(bytes, order == Order::Big));
    case 2:
        return withoutBoms(TextCodec::utf16ToUtf8(bytes, true));
    case 3:
        return withoutBoms(TextCodec::sanitizeUtf8(bytes));
    default:
        return TextCodec::latin1ToUtf8(bytes);
    }
}

std::string cutAtNul(std::string text)
{
    const auto nul = text.find('\0');
    if (nul != std::string::npos)
        text.erase(nul);
    return text;
}

// The terminator of a string in this encoding: one zero byte, or an aligned zero pair for
// UTF-16. Returns the offset of the terminator.
std::optional<std::size_t> findTerminator(std::span<const std::uint8_t> bytes, bool wide)
{
    if (!wide) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == 0)
                return i;
        }
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0)
            return i;
    }
    return std::nullopt;
}

struct Encoded {
    int encoding;                         // 0..3, or -1 for "no encoding byte"
    std::span<const std::uint8_t> bytes;  // what follows the encoding byte
};

Encoded splitEncoding(std::span<const std::uint8_t> content)
{
    if (content.empty())
        return {0, content};
    if (content[0] <= 3)
        return {content[0], content.subspan(1)};
    return {-1, content};
}

} // namespace

std::string Id3v2FrameText::decodeText(ByteSpan content)
{
    const Encoded enc = splitEncoding(content);
    std::string text = decodeAs(enc.bytes, enc.encoding, bomOrder(enc.bytes));
    if (!text.empty() && text.front() == '\0')
        text.erase(0, 1);
    return cutAtNul(std::move(text));
}

Id3v2FrameText::Described Id3v2FrameText::decodeDescribed(ByteSpan content)
{
    Encoded enc = splitEncoding(content);
    std::string lead;
    if (enc.encoding < 0) {
        // No encoding byte we know: the byte stays as the text's first character.
        lead = TextCodec::latin1ToUtf8(content.first(1));
        enc.bytes = content.subspan(1);
    }
    enc.bytes = enc.bytes.size() >= 3 ? enc.bytes.subspan(3) : enc.bytes.subspan(enc.bytes.size());

    Order order = Order::None;
    const bool wide = enc.encoding == 1 || enc.encoding == 2;
    if (enc.encoding == 1) {
        order = bomOrder(enc.bytes);
        if (order == Order::None) {
            // An empty description may come without a mark; the text then carries it.
            const auto end = findTerminator(enc.bytes, true);
            if (end)
                order = bomOrder(enc.bytes.subspan(*end + 2));
        }
    }

    Described result;
    const auto end = findTerminator(enc.bytes, wide);
    std::span<const std::uint8_t> descriptionBytes = enc.bytes;
    std::span<const std::uint8_t> textBytes;
    if (end) {
        descriptionBytes = enc.bytes.first(*end);
        textBytes = enc.bytes.subspan(*end + (wide ? 2 : 1));
    }
    auto orderOf = [order](std::span<const std::uint8_t> bytes) {
        const Order own = bomOrder(bytes);
        return own == Order::None ? order : own;
    };
    result.description = lead + cutAtNul(decodeAs(descriptionBytes, enc.encoding, orderOf(descriptionBytes)));
    result.text = cutAtNul(decodeAs(textBytes, enc.encoding, orderOf(textBytes)));
    return result;
}
