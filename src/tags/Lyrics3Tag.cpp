/*
 * Finds and decodes Lyrics3 tags by working backwards from the offset where one would end. read()
 * and locate() both try findV2Block() first and look for a version 1 tag only when the version 2
 * end marker is absent. read() fills the properties, while locate() returns the fields undecoded
 * for carrying over. They differ on version 1: read() leaves it within the audio, locate() puts
 * the end of the audio before it.
 */
#include "Lyrics3Tag.h"

#include "NumberText.h"
#include "TextCodec.h"

#include <algorithm>
#include <cmath>

namespace {

bool matches(std::span<const std::uint8_t> bytes, std::string_view text)
{
    return bytes.size() == text.size() && std::equal(bytes.begin(), bytes.end(), text.begin(), text.end(),
                                                     [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

void replaceAll(std::string &text, std::string_view from, std::string_view to)
{
    std::string::size_type pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

bool isWholeNonNegative(const std::string &text)
{
    const auto value = NumberText::parse(text);
    return value && *value >= 0 && std::floor(*value) == *value;
}

// Both end markers have nine characters, so one read serves either comparison; with fewer than
// nine bytes before end the result is empty and matches neither.
std::string trailerAt(ByteSource &source, std::uint64_t end)
{
    if (end < 9)
        return {};
    const Bytes marker = source.read(end - 9, 9);
    return std::string(marker.begin(), marker.end());
}

void fillIfEmpty(std::string &property, const std::string &value)
{
    if (property.empty())
        property = value;
}

} // namespace

std::optional<std::uint64_t> Lyrics3Tag::digits(std::span<const std::uint8_t> bytes)
{
    // No digits is a failure, not zero. The calls here pass at most six bytes, far from
    // overflowing the value: "00069" gives 69.
    if (bytes.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const std::uint8_t b : bytes) {
        if (b < '0' || b > '9')
            return std::nullopt;
        value = value * 10 + (b - '0');
    }
    return value;
}

std::string Lyrics3Tag::decodeLineBreaks(std::string text)
{
    replaceAll(text, "[CR][LF]", "\r\n");
    replaceAll(text, "[CR]", "\r");
    replaceAll(text, "[LF]", "\n");
    return text;
}

std::string Lyrics3Tag::encodeLineBreaks(std::string text)
{
    replaceAll(text, "\r\n", "[CR][LF]");
    replaceAll(text, "\r", "[CR]");
    replaceAll(text, "\n", "[LF]");
    return text;
}

std::string Lyrics3Tag::stripTimeStamps(std::string text)
{
    std::string::size_type pos = 0;
    while ((pos = text.find('[', pos)) != std::string::npos) {
        const auto close = text.find(']', pos + 1);
        if (close == std::string::npos)
            break;
        const std::string inside = text.substr(pos + 1, close - pos - 1);
        const auto colon = inside.find(':');
        if (colon != std::string::npos && isWholeNonNegative(inside.substr(0, colon))
            && isWholeNonNegative(inside.substr(colon + 1))) {
            // pos stays, so a stamp that moves up is tested next: "[00:12][00:15]la" becomes "la".
            text.erase(pos, close - pos + 1);
        } else {
            // Only the bracket is passed, as a stamp may start inside: "[x[00:12]" becomes "[x".
            ++pos;
        }
    }
    return text;
}

std::optional<Lyrics3Tag::V2Block> Lyrics3Tag::findV2Block(ByteSource &source, std::uint64_t end, bool &markerSeen)
{
    // Set before the other checks, so a caller can tell a damaged block from no version 2 tag at
    // all.
    markerSeen = trailerAt(source, end) == kEndV2;
    if (!markerSeen || end < kV2Trailer)
        return std::nullopt;
    // The size covers the block from "LYRICSBEGIN" to the last field: with end at 1000 and a size
    // of 69 the block starts at 916. The bound against end keeps that subtraction from wrapping.
    const auto size = digits(source.read(end - kV2Trailer, 6));
    if (!size || *size > end - kV2Trailer || *size < kBegin.size())
        return std::nullopt;
    V2Block block;
    block.start = end - kV2Trailer - *size;
    block.bytes = source.read(block.start, *size);
    // Testing the count first refuses a short read and keeps first() within the bytes that came
    // back.
    if (block.bytes.size() != *size || !matches(std::span(block.bytes).first(kBegin.size()), kBegin))
        return std::nullopt;
    return block;
}

std::optional<std::uint64_t> Lyrics3Tag::findV1Begin(ByteSource &source, std::uint64_t end)
{
    // Needs end to be at least nine; both callers have just matched "LYRICSEND" there.
    const std::uint64_t markerStart = end - kEndV1.size();
    const std::uint64_t windowStart = markerStart > kV1Window ? markerStart - kV1Window : 0;
    const Bytes window = source.read(windowStart, markerStart - windowStart);
    if (window.size() < kBegin.size())
        return std::nullopt;
    // Runs from the last position where the marker fits down to 0, so the start nearest the end
    // wins; testing before the decrement lets the unsigned index stop.
    for (std::size_t i = window.size() - kBegin.size() + 1; i-- > 0;) {
        if (matches(std::span(window).subspan(i, kBegin.size()), kBegin))
            return windowStart + i;
    }
    return std::nullopt;
}

Lyrics3Tag::ReadResult Lyrics3Tag::read(ByteSource &source, std::uint64_t end, Id3Fields &fields)
{
    ReadResult result;
    result.audioEnd = end;
    bool v2Marker = false;
    if (const auto block = findV2Block(source, end, v2Marker)) {
        result.v2Exists = true;
        result.audioEnd = block->start;
        const std::span<const std::uint8_t> bytes = block->bytes;
        std::size_t pos = kBegin.size();
        while (pos + 8 <= bytes.size()) {
            const auto size = digits(bytes.subspan(pos + 3, 5));
            if (!size) {
                ++pos;  // not a field: look one byte further
                continue;
            }
            const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(pos + 3));
            // The last field may claim more than the block holds; it gets what is left.
            const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(*size, bytes.size() - pos - 8));
            const std::string text = decodeLineBreaks(TextCodec::latin1ToUtf8(bytes.subspan(pos + 8, length)));
            if (id == "IND") {
                // A LYR field read before this one isn't affected, so the order of the fields
                // matters.
                result.timeStamps = text.size() >= 2 && text[1] == '1';
            } else if (id == "LYR") {
                fillIfEmpty(fields.Lyrics, result.timeStamps ? stripTimeStamps(text) : text);
            } else if (id == "AUT") {
                fillIfEmpty(fields.Lyricist, text);
            } else if (id == "EAL") {
                fillIfEmpty(fields.Album, text);
            } else if (id == "EAR") {
                fillIfEmpty(fields.Artist, text);
            } else if (id == "ETT") {
                fillIfEmpty(fields.Title, text);
            }
            pos += 8 + length;
        }
        return result;
    }
    if (v2Marker) {
        result.v2Exists = true;  // the marker is there, its block is not
        return result;
    }
    if (trailerAt(source, end) == kEndV1) {
        result.v1Exists = true;
        if (const auto begin = findV1Begin(source, end); begin && fields.Lyrics.empty()) {
            const std::uint64_t start = *begin + kBegin.size();
            const Bytes lyrics = source.read(start, end - kEndV1.size() - start);
            fields.Lyrics = TextCodec::latin1ToUtf8(lyrics);
        }
    }
    return result;
}

Lyrics3Tag::Located Lyrics3Tag::locate(ByteSource &source, std::uint64_t end)
{
    Located located;
    located.audioEnd = end;
    bool v2Marker = false;
    if (auto block = findV2Block(source, end, v2Marker)) {
        located.audioEnd = block->start;
        // Without "LYRICSBEGIN", the form Lyrics3BlockWriter::build() takes as oldFields, since it
        // writes its own.
        located.carriedFields.assign(block->bytes.begin() + static_cast<std::ptrdiff_t>(kBegin.size()),
                                     block->bytes.end());
        return located;
    }
    if (!v2Marker && trailerAt(source, end) == kEndV1) {
        // A version 1 tag whose start isn't found in the window leaves the end where it was, so
        // its bytes stay with the audio.
        if (const auto begin = findV1Begin(source, end))
            located.audioEnd = *begin;
    }
    return located;
}
