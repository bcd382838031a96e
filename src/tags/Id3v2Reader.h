#pragma once

#include "ByteSource.h"
#include "Id3Fields.h"

// Reads the ID3v2 tag at the start of a file into the tag properties: the first frame the
// engine can decode of each kind it knows sets its property outright, then the genre, track
// and disc texts are split into their parts. Comments come from the first comment without a
// description, else the first one whose description isn't machine data ("iTun..."); the year
// from TYER, else the first four characters of TDRC. A frame that runs past the end of the
// tag ends the walk.
class Id3v2Reader {
public:
    struct Result {
        bool exists = false;
        int version = 0;               // major version of the tag, 0 without one
        std::uint64_t audioStart = 0;  // first byte after the tag (within the file)
    };

    static Result read(ByteSource &source, Id3Fields &fields);
};
