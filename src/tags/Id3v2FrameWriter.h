#pragma once

#include "ByteSource.h"
#include "Id3Fields.h"
#include "Id3v2FrameTable.h"

#include <string>

// Rewrites the frames of an ID3v2 tag body from the tag properties. Frames the engine manages
// get the current values (or go, when the value is empty); frames it doesn't manage, and
// comments that carry a description, stay byte for byte. Missing frames are added after the
// last frame rewritten, into the padding where there is room.
class Id3v2FrameWriter {
public:
    // version: the tag's major version (3-letter IDs below 3, syncsafe sizes at 4).
    // markKeptFramesUnsynchronised: the old v2.4 tag was unsynchronised as a whole; the
    // frames kept from it get the frame-level flag, since the new header won't carry it.
    Id3v2FrameWriter(const Id3Fields &fields, int version, bool markKeptFramesUnsynchronised = false);

    Bytes rewrite(Bytes body) const;

    // The text a frame carries for these properties; empty means "no frame".
    static std::string frameValue(const Id3v2FrameTable::Entry &entry, const Id3Fields &fields);
    // Frame data: Latin-1 (encoding 0) when the value allows it, else UTF-16 with a byte
    // order mark (encoding 1). Comments and lyrics get the language "eng" and an empty
    // description.
    static Bytes frameContent(const Id3v2FrameTable::Entry &entry, const std::string &value);
    // A whole frame: header for this tag version and content.
    static Bytes frame(std::string_view id, const Bytes &content, int version);

private:
    bool isDescribedComment(const Id3v2FrameTable::Entry &entry, std::span<const std::uint8_t> body,
                            std::size_t pos, const struct Id3v2FrameHeader &header) const;

    const Id3Fields &fields_;
    int version_;
    bool markKeptFramesUnsynchronised_;
};
