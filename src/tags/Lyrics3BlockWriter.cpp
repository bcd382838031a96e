/*
 * Lays out a Lyrics3 version 2 block by editing old field bytes in place. build() decides whether
 * a block is needed and falls back to one without old fields when the result is too big.
 * buildFrom() walks the fields, swaps the managed ones for what fieldData() gives, adds the
 * managed ones it didn't meet, and appends size and end marker last, when the length is final.
 */
#include "Lyrics3BlockWriter.h"

#include "Lyrics3Tag.h"
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::array<std::string_view, 6> kFieldIds{"IND", "LYR", "AUT", "EAL", "EAR", "ETT"};
constexpr std::size_t kFirstField = Lyrics3Tag::kBegin.size();
constexpr std::size_t kMaxBlock = 999999;  // six decimal digits

// A value of exactly 30 characters gives nothing, one of 31 comes back whole: the shorter one fits
// in ID3v1 as it is.
std::string longValue(const std::string &value)
{
    if (TextCodec::length(value) <= Lyrics3BlockWriter::kId3v1Width)
        return {};
    return value;
}

// The data a field gets; empty means the field is dropped (or not added).
std::string fieldData(std::string_view id, bool isFirstField, const Id3Fields &fields)
{
    std::string value;
    if (id == "IND")
        value = isFirstField ? "00" : "";
    else if (id == "EAL")
        value = longValue(fields.Album);
    else if (id == "EAR")
        value = longValue(fields.Artist);
    else if (id == "ETT")
        value = longValue(fields.Title);
    // The cut comes before the encoding, so the data can exceed 250 bytes: a CR LF pair grows to
    // the eight bytes of "[CR][LF]". LYR and AUT arrive here empty and are dropped.
    value = TextCodec::left(value, Lyrics3BlockWriter::kMaxValue);
    return Lyrics3Tag::encodeLineBreaks(TextCodec::toLatin1Lossy(value));
}

Bytes field(std::string_view id, const std::string &data)
{
    char size[8];
    std::snprintf(size, sizeof size, "%05zu", std::min<std::size_t>(data.size(), 99999));
    Bytes out(id.begin(), id.end());
    out.insert(out.end(), size, size + 5);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

} // namespace

Bytes Lyrics3BlockWriter::build(const Id3Fields &fields, const Bytes &oldFields)
{
    if (longValue(fields.Title).empty() && longValue(fields.Artist).empty() && longValue(fields.Album).empty())
        return {};
    Bytes block = buildFrom(fields, oldFields);
    if (block.size() > kMaxBlock + Lyrics3Tag::kV2Trailer)
        block = buildFrom(fields, {});  // the old fields no longer fit the size field
    return block;
}

Bytes Lyrics3BlockWriter::buildFrom(const Id3Fields &fields, const Bytes &oldFields)
{
    Bytes block(Lyrics3Tag::kBegin.begin(), Lyrics3Tag::kBegin.end());
    // The walk meets this one first and rewrites it as "00"; an old IND right behind it repeats
    // the remembered ID, gets no data and is removed.
    const Bytes indicator = field("IND", "00");
    block.insert(block.end(), indicator.begin(), indicator.end());
    block.insert(block.end(), oldFields.begin(), oldFields.end());

    std::vector<std::string_view> pending(kFieldIds.begin(), kFieldIds.end());
    std::string remembered;
    std::size_t insertion = kFirstField;
    std::size_t pos = kFirstField;
    while (pos + 8 <= block.size()) {
        const std::string id(block.begin() + static_cast<std::ptrdiff_t>(pos),
                             block.begin() + static_cast<std::ptrdiff_t>(pos + 3));
        const auto size = Lyrics3Tag::digits(std::span(block).subspan(pos + 3, 5));
        if (!size) {
            ++pos;  // not a field: look one byte further, as reading does
            continue;
        }
        const auto pendingAt = std::find(pending.begin(), pending.end(), id);
        if (pendingAt == pending.end() && id != remembered) {
            pos += 8 + *size;
            continue;
        }
        remembered = id;
        if (pendingAt != pending.end())
            pending.erase(pendingAt);
        const std::string data = fieldData(id, pos == kFirstField, fields);
        // A size that claims more than is left is held to the end of the block.
        const std::size_t oldEnd = std::min<std::size_t>(pos + 8 + *size, block.size());
        block.erase(block.begin() + static_cast<std::ptrdiff_t>(pos), block.begin() + static_cast<std::ptrdiff_t>(oldEnd));
        if (!data.empty()) {
            const Bytes replacement = field(id, data);
            block.insert(block.begin() + static_cast<std::ptrdiff_t>(pos), replacement.begin(), replacement.end());
            pos += replacement.size();
        }
        // Missing fields go behind the last managed one, ahead of any unmanaged ones that follow
        // it.
        insertion = pos;
    }

    for (const std::string_view id : pending) {
        const std::string data = fieldData(id, false, fields);
        if (data.empty())
            continue;
        const Bytes added = field(id, data);
        block.insert(block.begin() + static_cast<std::ptrdiff_t>(insertion), added.begin(), added.end());
        insertion += added.size();
    }

    // The size counts "LYRICSBEGIN" and the fields but not itself or the end marker: 11 bytes, 10
    // for IND and 48 for an ETT with 40 bytes of data give "000069".
    char length[8];
    std::snprintf(length, sizeof length, "%06zu", std::min<std::size_t>(block.size(), kMaxBlock));
    block.insert(block.end(), length, length + 6);
    block.insert(block.end(), Lyrics3Tag::kEndV2.begin(), Lyrics3Tag::kEndV2.end());
    return block;
}
