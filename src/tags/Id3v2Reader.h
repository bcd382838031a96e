#pragma once

#include "ByteSource.h"
#include "Id3Fields.h"

// Reads the ID3v2 tag at the start of a file into the tag properties: every frame the engine
// knows sets its property outright (a later frame of a kind replaces an earlier one), then the
// genre, track and disc texts are split into their parts.
class Id3v2Reader {
public:
    struct Result {
        bool exists = false;
        int version = 0;               // major version of the tag, 0 without one
        std::uint64_t audioStart = 0;  // first byte after the tag (within the file)
    };

    static Result read(ByteSource &source, Id3Fields &fields);
};
