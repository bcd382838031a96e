#pragma once

#include "ByteSource.h"
#include "Id3Fields.h"

// Builds the Lyrics3 version 2 block the writer puts before the ID3v1 tag, only to carry a
// Title, Artist or Album longer than ID3v1's 30 characters ("ETT", "EAR", "EAL" fields). Fields
// of an old block that the engine doesn't manage are carried over; old lyrics and author
// fields are dropped (their text lives on in the ID3v2 tag).
class Lyrics3BlockWriter {
public:
    static constexpr std::size_t kId3v1Width = 30;
    static constexpr std::size_t kMaxValue = 250;

    // The whole block ("LYRICSBEGIN" ... "LYRICS200"), or nothing when no value is too long
    // for ID3v1. oldFields: an old block's bytes after its "LYRICSBEGIN".
    static Bytes build(const Id3Fields &fields, const Bytes &oldFields);

private:
    static Bytes buildFrom(const Id3Fields &fields, const Bytes &oldFields);
};
