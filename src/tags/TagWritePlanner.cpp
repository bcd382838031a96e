/*
 * Plans the new file in memory as head, copied audio region and tail. Both entry points first read
 * the old ID3v2 tag, whose end is where the audio starts, then find the audio's end in front of
 * the trailing tags. An update merges the old frames with the new properties, pads the body and
 * builds the trailing tags anew.
 */
#include "TagWritePlanner.h"

#include "Id3v1Tag.h"
#include "Id3v2ExtendedHeader.h"
#include "Id3v2FrameWriter.h"
#include "Id3v2Header.h"
#include "Lyrics3BlockWriter.h"
#include "Lyrics3Tag.h"
#include "SyncSafe.h"
#include "Unsynchronisation.h"

#include <algorithm>
#include <optional>

namespace {

// The old ID3v2 tag as the writer sees it.
struct OldTag {
    std::optional<Id3v2Header> header;
    std::uint64_t audioStart = 0;
    std::uint64_t size = 0;  // body size, held to the file
    Bytes body;              // frames and padding, unsynchronisation undone, extended header dropped
};

OldTag readOldTag(ByteSource &source)
{
    OldTag old;
    old.header = Id3v2Header::parse(source.read(0, Id3v2Header::kSize));
    // Without a header the audio starts at byte 0 and the old size is 0.
    if (!old.header)
        return old;
    const std::uint64_t fileSize = source.size();
    const std::uint64_t footer = old.header->hasFooter() ? Id3v2Header::kSize : 0;
    // Both values are held to the file: if a 1000-byte file claims a 5000-byte tag, the audio
    // starts at 1000 and the body is 990 bytes.
    old.audioStart = std::min<std::uint64_t>(Id3v2Header::kSize + old.header->tagSize + footer, fileSize);
    old.size = std::min<std::uint64_t>(old.header->tagSize, fileSize - std::min(fileSize, Id3v2Header::kSize));
    old.body = source.read(Id3v2Header::kSize, old.size);
    if (old.header->unsynchronisedTag())
        old.body = Unsynchronisation::decode(old.body);
    // Measured on the decoded body, so unsynchronisation has to be undone first.
    const std::size_t framesStart = Id3v2ExtendedHeader::framesStart(*old.header, old.body);
    old.body.erase(old.body.begin(), old.body.begin() + static_cast<std::ptrdiff_t>(framesStart));
    return old;
}

// Where the old audio ends: before an ID3v1 tag and a Lyrics3 tag in front of it.
Lyrics3Tag::Located oldAudioEnd(ByteSource &source, std::uint64_t audioStart)
{
    std::uint64_t end = source.size();
    if (end >= Id3v1Tag::kSize && Id3v1Tag::isTag(source.read(end - Id3v1Tag::kSize, 3)))
        end -= Id3v1Tag::kSize;
    Lyrics3Tag::Located located = Lyrics3Tag::locate(source, end);
    // A damaged tag size can reach past the trailing tags; the region then becomes empty instead
    // of ending before it starts.
    located.audioEnd = std::max(located.audioEnd, audioStart);
    return located;
}

} // namespace

TagWritePlan TagWritePlanner::planUpdate(ByteSource &source, const Id3Fields &fields)
{
    TagWritePlan plan;
    OldTag old = readOldTag(source);

    std::uint8_t version = 3;
    std::uint8_t revision = 0;
    std::uint8_t flags = 0;
    bool markKeptFramesUnsynchronised = false;
    if (old.header) {
        version = old.header->version;
        revision = old.header->revision;
        flags = old.header->flags;
        // The new tag is written plainly: no tag-wide unsynchronisation, extended header or footer.
        markKeptFramesUnsynchronised = version >= 4 && (flags & Id3v2Header::kUnsynchronisation);
        flags &= static_cast<std::uint8_t>(~Id3v2Header::kUnsynchronisation);
        if (version >= 3)
            flags &= static_cast<std::uint8_t>(~(Id3v2Header::kExtendedHeader | Id3v2Header::kFooter));
    }

    const Id3v2FrameWriter writer(fields, version, markKeptFramesUnsynchronised);
    auto [body, unreadable] = writer.rewrite(std::move(old.body));
    // Unreadable bytes go behind padding of at least a frame header's length.
    const std::size_t kept = unreadable.empty() ? 0 : unreadable.size() + kFrameHeaderGap;
    // With an old size of 2000, 1500 bytes of frames and 50 unreadable ones, 1560 fits: the body
    // is padded to 1950 and ends at 2000. With 1980 bytes of frames, 2040 does not fit, so it is
    // padded to 4046 and ends at 4096. In both cases at least the gap stays zero.
    if (body.size() + kept >= old.size)
        body.resize(std::max(body.size() + kept, kMinimumBody) - unreadable.size(), 0);
    else
        body.resize(static_cast<std::size_t>(old.size) - unreadable.size(), 0);
    body.insert(body.end(), unreadable.begin(), unreadable.end());
    // Tested before encoding, which would cut the size to 28 bits. The plan returned here has no
    // head, tail or audio region, so error must be checked before using it.
    if (body.size() > SyncSafe::kMax) {
        plan.error = "the tag would be larger than an ID3v2 tag can be";
        return plan;
    }

    const auto size = SyncSafe::encode(static_cast<std::uint32_t>(body.size()));
    plan.head = {'I', 'D', '3', version, revision, flags, size[0], size[1], size[2], size[3]};
    plan.head.insert(plan.head.end(), body.begin(), body.end());
    plan.version = version;

    const Lyrics3Tag::Located end = oldAudioEnd(source, old.audioStart);
    plan.audioStart = old.audioStart;
    plan.audioEnd = end.audioEnd;
    // The Lyrics3 block goes before the ID3v1 tag, since the search for it starts where that tag
    // begins.
    plan.tail = Lyrics3BlockWriter::build(fields, end.carriedFields);
    if (const auto v1 = Id3v1Tag::build(fields))
        plan.tail.insert(plan.tail.end(), v1->begin(), v1->end());
    return plan;
}

TagWritePlan TagWritePlanner::planDelete(ByteSource &source)
{
    TagWritePlan plan;
    const OldTag old = readOldTag(source);
    // Head and tail stay empty, so only the old audio region is left.
    plan.audioStart = old.audioStart;
    plan.audioEnd = oldAudioEnd(source, old.audioStart).audioEnd;
    return plan;
}
