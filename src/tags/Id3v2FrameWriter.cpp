/*
 * Brings the frames of an ID3v2 tag body in line with an Id3Fields while leaving foreign frames in
 * place. rewrite walks the body once, lets decide choose for a known frame between rewriting,
 * keeping and passing over it, and afterwards adds the frames that were not met. Values are made
 * by frameValue, encoded by frameContent and given a header by frame. The body has to start
 * directly with a frame and be of the version given to the constructor, since that version governs
 * how headers are read and written.
 */
#include "Id3v2FrameWriter.h"

#include "GenreTable.h"
#include "Id3v2FrameHeader.h"
#include "Id3v2FrameText.h"
#include "SyncSafe.h"
#include "TextCodec.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

using Entry = Id3v2FrameTable::Entry;
using Kind = Id3v2FrameTable::Kind;

// "3" and "12" give "3/12"; a total without a number is dropped, as the result is then empty.
std::string joinParts(const std::string &number, const std::string &total)
{
    if (number.empty())
        return {};
    return total.empty() ? number : number + "/" + total;
}

bool isOtherInAnyCase(const std::string &genre)
{
    std::string lower = genre;
    // The cast to unsigned char is needed: tolower is undefined for negative values, which UTF-8
    // bytes can be where char is signed.
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "other";
}

void append(Bytes &out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

void append(Bytes &out, const Bytes &bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Big-endian size field of width bytes; a size too large for it keeps its low-order bytes.
void appendSize(Bytes &out, std::uint64_t size, std::size_t width)
{
    // The highest byte goes first: 300 in a width of 3 becomes 00 01 2C.
    for (std::size_t i = width; i-- > 0;)
        out.push_back(static_cast<std::uint8_t>((size >> (8 * i)) & 0xFF));
}

// from must not lie past the body. The range is cut at the body's end, and an empty range counts
// as zero, so a position right at the end passes.
bool allZero(const Bytes &body, std::size_t from, std::size_t length)
{
    const std::size_t end = std::min(body.size(), from + length);
    return std::all_of(body.begin() + static_cast<std::ptrdiff_t>(from), body.begin() + static_cast<std::ptrdiff_t>(end),
                       [](std::uint8_t b) { return b == 0; });
}

} // namespace

Id3v2FrameWriter::Id3v2FrameWriter(const Id3Fields &fields, int version, bool markKeptFramesUnsynchronised)
    : fields_(fields), version_(version), markKeptFramesUnsynchronised_(markKeptFramesUnsynchronised)
{
}

std::string Id3v2FrameWriter::frameValue(const Entry &entry, const Id3Fields &fields)
{
    switch (entry.kind) {
    case Kind::Genre: {
        // A number outside the table (255 is ID3v1's "none") is no genre to refer to.
        if (!GenreTable::contains(fields.GenreID))
            return fields.Genre;
        // 17 with "Rock" gives "(17)Rock", and 17 with an empty name or "other" gives "(17)". 12
        // with "Polka" gives just "Polka", because 12 would contradict the name, while 12 without
        // a name gives "(12)".
        const std::string id = std::to_string(fields.GenreID);
        if (!fields.Genre.empty() && fields.GenreID == GenreTable::kOther)
            return fields.Genre;
        if ((fields.Genre.empty() || isOtherInAnyCase(fields.Genre)) && fields.GenreID != GenreTable::kOther)
            return "(" + id + ")";
        return "(" + id + ")" + fields.Genre;
    }
    case Kind::Track:
        return joinParts(fields.TrackNumber, fields.TracksTotal);
    case Kind::Disc:
        return joinParts(fields.DiscNumber, fields.DiscsTotal);
    default:
        return fields.*entry.member;
    }
}

Bytes Id3v2FrameWriter::frameContent(const Entry &entry, const std::string &value)
{
    if (entry.kind == Kind::Url) {
        // A URL frame has no encoding byte: the URL itself, in ISO-8859-1.
        const std::string url = TextCodec::toLatin1Lossy(value);
        return Bytes(url.begin(), url.end());
    }
    // Gives nothing when a character has no place in Latin-1; the whole text is then written as
    // UTF-16.
    const auto latin1 = TextCodec::toLatin1(value);
    const bool described = Id3v2FrameTable::hasLanguage(entry.kind);
    Bytes content;
    // Enough for both forms: at most 10 bytes stand before the text, and UTF-16 takes no more than
    // two bytes for each UTF-8 byte.
    content.reserve(12 + 2 * value.size());
    content.push_back(latin1 ? 0 : 1);
    if (described)
        append(content, "eng");
    if (latin1) {
        if (described)
            content.push_back(0);  // empty description
        append(content, *latin1);
        return content;
    }
    // Description and text each carry their own byte order mark. A comment "Ω" becomes 01, "eng",
    // FF FE 00 00 for the empty description, then FF FE A9 03.
    const Bytes bom{0xFF, 0xFE};
    if (described) {
        append(content, bom);
        append(content, Bytes{0, 0});
    }
    append(content, bom);
    append(content, TextCodec::toUtf16Le(value));
    return content;
}

// The size counts the content without the header. 200 bytes are written as 00 00 00 C8 in version
// 3, but syncsafe as 00 00 01 48 in version 4.
Bytes Id3v2FrameWriter::frame(std::string_view id, const Bytes &content, int version)
{
    Bytes out;
    append(out, id);
    if (version < 3) {
        appendSize(out, content.size(), 3);
    } else if (version == 4) {
        const auto size = SyncSafe::encode(static_cast<std::uint32_t>(std::min<std::uint64_t>(content.size(), SyncSafe::kMax)));
        out.insert(out.end(), size.begin(), size.end());
    } else {
        appendSize(out, content.size(), 4);
    }
    if (version >= 3) {
        // Both flag bytes are zero, so a frame made here is declared neither compressed, encrypted
        // nor unsynchronised.
        out.push_back(0);
        out.push_back(0);
    }
    append(out, content);
    return out;
}

std::string Id3v2FrameWriter::currentValue(const Entry &entry, std::string_view id,
                                           std::span<const std::uint8_t> content)
{
    if (Id3v2FrameTable::hasLanguage(entry.kind))
        return Id3v2FrameText::decodeDescribed(content).text;
    // Only the year is compared: "2004-05-01" counts as "2004", so the full date survives while
    // the year is unchanged.
    const std::string text = Id3v2FrameText::decodeText(content);
    // A recording time carries the year in its first four characters.
    return id == Id3v2FrameTable::kRecordingTime ? TextCodec::left(text, 4) : text;
}

Id3v2FrameWriter::Action Id3v2FrameWriter::decide(const Entry &entry, const Id3v2FrameHeader &header,
                                                  std::span<const std::uint8_t> body, std::size_t pos,
                                                  const std::string &value) const
{
    const bool compressed = header.isCompressed(version_);
    const bool recordingTime = header.id == Id3v2FrameTable::kRecordingTime;
    // A frame that needs no look inside is rewritten without decoding. The rest must be read
    // first: comments for their description, the others to see whether they still say the same.
    if (entry.kind != Kind::Comment && !compressed && !recordingTime && !header.isEncrypted(version_))
        return Action::Rewrite;
    const auto content = header.content(body, pos, version_, markKeptFramesUnsynchronised_);
    if (!content)
        return Action::Pass;  // encrypted, or not inflatable: it can't be read, so it isn't ours
    if (entry.kind == Kind::Comment && !Id3v2FrameText::decodeDescribed(*content).description.empty())
        return Action::Pass;  // another program's comment (iTunNORM, ...)
    if (!compressed && !recordingTime)
        return Action::Rewrite;
    // A compressed frame, or a full recording time, stays as it is while it says the same.
    return currentValue(entry, header.id, *content) == value ? Action::Keep : Action::Rewrite;
}

// The frame's own flag, bit 0x02 of the second flag byte, has to say that its content is still
// unsynchronised, because new frames in the same tag are written plain. decide reads contents
// under the same assumption.
void Id3v2FrameWriter::markKept(Bytes &body, std::size_t pos) const
{
    if (markKeptFramesUnsynchronised_ && version_ >= 4)
        body[pos + 9] |= 0x02;
}

Id3v2FrameWriter::Rewritten Id3v2FrameWriter::rewrite(Bytes body) const
{
    // Entries still to be written, in table order. Those without an ID in this version are left
    // out, such as TMOO in version 2.
    std::vector<const Entry *> pending;
    for (const Entry &entry : Id3v2FrameTable::entries()) {
        if (!Id3v2FrameTable::idFor(entry, version_).empty())
            pending.push_back(&entry);
    }
    // ID of the frame handled last. It lets a repeat of that frame be handled too, although its
    // entry has left pending; a repeat that comes after another handled frame stays as it is.
    std::string remembered;
    // Where missing frames will go: just behind the last frame handled, or at the front of the
    // body if there was none.
    std::size_t insertion = 0;
    std::size_t pos = 0;
    Bytes unreadable;
    while (pos < body.size()) {
        const auto header = Id3v2FrameHeader::at(body, pos, version_);
        if (!header || header->isPadding())
            break;
        if (!header->fitsIn(body, pos)) {
            // Its size is false, so where the next frame starts is unknown: what it covers
            // is neither read nor rewritten, only kept.
            unreadable.assign(body.begin() + static_cast<std::ptrdiff_t>(pos), body.end());
            body.resize(pos);
            break;
        }
        // Worked out anew at each call, since changes to body invalidate iterators. It depends on
        // pos, so it must be called before pos moves on.
        const auto frameEnd = [&] { return body.begin() + static_cast<std::ptrdiff_t>(header->end(pos)); };
        const Entry *entry = Id3v2FrameTable::find(header->id, version_);
        if (entry && header->id != Id3v2FrameTable::idFor(*entry, version_)) {
            // The year frame of the other version. v2.4 has no TYER (an earlier writer put one
            // next to TDRC): it goes. A TDRC in a v2.3 tag is left alone.
            if (version_ >= 4) {
                body.erase(body.begin() + static_cast<std::ptrdiff_t>(pos), frameEnd());
                // pos stays put because the next frame has moved up to it; the new year frame may
                // go here.
                insertion = pos;
                continue;
            }
            entry = nullptr;
        }
        // For an unknown frame entry is null and not found in pending, so the test below has to
        // check entry as well.
        const auto pendingAt = std::find(pending.begin(), pending.end(), entry);
        if (entry && (pendingAt != pending.end() || header->id == remembered)) {
            const std::string value = frameValue(*entry, fields_);
            const Action action = decide(*entry, *header, body, pos, value);
            // A passed frame leaves its entry pending: after a foreign comment, our own can still
            // be found later or added at the end.
            if (action != Action::Pass) {
                remembered = header->id;
                if (pendingAt != pending.end())
                    pending.erase(pendingAt);
                if (action == Action::Keep) {
                    markKept(body, pos);
                    pos = static_cast<std::size_t>(header->end(pos));
                } else {
                    body.erase(body.begin() + static_cast<std::ptrdiff_t>(pos), frameEnd());
                    // An empty property removes its frame; pos then already points at the
                    // following one.
                    if (!value.empty()) {
                        const Bytes replacement = frame(header->id, frameContent(*entry, value), version_);
                        body.insert(body.begin() + static_cast<std::ptrdiff_t>(pos), replacement.begin(),
                                    replacement.end());
                        pos += replacement.size();
                    }
                }
                insertion = pos;
                continue;
            }
        }
        // Unknown and passed frames keep their bytes and their place, apart from the flag markKept
        // may set.
        markKept(body, pos);
        pos = static_cast<std::size_t>(header->end(pos));
    }

    for (const Entry *entry : pending) {
        const std::string value = frameValue(*entry, fields_);
        if (value.empty())
            continue;
        const Bytes added = frame(Id3v2FrameTable::idFor(*entry, version_), frameContent(*entry, value), version_);
        const auto at = body.begin() + static_cast<std::ptrdiff_t>(insertion);
        // Zeros at this point are padding, which can be used up without moving anything. A frame
        // that follows starts with a nonzero ID, so it fails the test and is shifted by the insert
        // instead.
        if (allZero(body, insertion, added.size())) {
            // Written into the padding.
            const std::size_t overlap = std::min(added.size(), body.size() - insertion);
            // With 10 zero bytes left and 25 to add, 10 overwrite the padding and 15 extend the
            // body. With no padding, the whole frame is appended.
            std::copy(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(overlap), at);
            body.insert(body.end(), added.begin() + static_cast<std::ptrdiff_t>(overlap), added.end());
        } else {
            body.insert(at, added.begin(), added.end());
        }
        // Moves past the new frame, so the next one lands behind it and table order is kept.
        insertion += added.size();
    }
    // The unreadable rest is handed back apart from the body, so the frames just added don't end
    // up behind it.
    return {std::move(body), std::move(unreadable)};
}
