#pragma once

#include "ByteSource.h"
#include "Id3Fields.h"
#include "Id3v2FrameTable.h"

#include <string>

// Rewrites the frames of an ID3v2 tag body from the tag properties. Frames the engine manages
// get the current values (or go, when the value is empty); frames it doesn't manage, comments
// that carry a description and frames it can't decode (encrypted) stay byte for byte, and so
// does a compressed frame or a full recording time (TDRC) that already holds the value.
// Missing frames are added after the last frame rewritten, into the padding where there is
// room. A frame that runs past the end of the body ends the walk; the bytes from it on are
// handed back apart, to be kept behind the padding.
class Id3v2FrameWriter {
public:
    // version: the tag's major version (3-letter IDs below 3, syncsafe sizes at 4).
    // markKeptFramesUnsynchronised: the old v2.4 tag was unsynchronised as a whole; the
    // frames kept from it get the frame-level flag, since the new header won't carry it.
    Id3v2FrameWriter(const Id3Fields &fields, int version, bool markKeptFramesUnsynchronised = false);

    struct Rewritten {
        Bytes frames;      // the frames, kept, rewritten and added, with any padding left
        Bytes unreadable;  // from a frame that runs past the body on: no reader gets past it
    };
    // The new body is frames, then padding, then unreadable: the padding ends every walk
    // before the unreadable bytes, which stay for what they may hold.
    Rewritten rewrite(Bytes body) const;

    // The text a frame carries for these properties; empty means "no frame".
    static std::string frameValue(const Id3v2FrameTable::Entry &entry, const Id3Fields &fields);
    // Frame data: Latin-1 (encoding 0) when the value allows it, else UTF-16 with a byte
    // order mark (encoding 1). Comments and lyrics get the language "eng" and an empty
    // description. URL frames hold the URL alone, in Latin-1 ('?' for other characters).
    static Bytes frameContent(const Id3v2FrameTable::Entry &entry, const std::string &value);
    // A whole frame: header for this tag version and content.
    static Bytes frame(std::string_view id, const Bytes &content, int version);

private:
    // What the walk does with a frame whose ID the engine writes.
    enum class Action {
        Pass,     // not the engine's to change: a described comment, a frame it can't decode
        Keep,     // the engine's, and it already says what would be written
        Rewrite,  // replaced by the current value, or removed when that is empty
    };
    Action decide(const Id3v2FrameTable::Entry &entry, const struct Id3v2FrameHeader &header,
                  std::span<const std::uint8_t> body, std::size_t pos, const std::string &value) const;
    // The value a frame's content holds, compared the way frameValue() composes it.
    static std::string currentValue(const Id3v2FrameTable::Entry &entry, std::string_view id,
                                    std::span<const std::uint8_t> content);
    // A frame kept from an unsynchronised v2.4 tag says so itself, since the header won't.
    void markKept(Bytes &body, std::size_t pos) const;

    const Id3Fields &fields_;
    int version_;
    bool markKeptFramesUnsynchronised_;
};
