#pragma once

#include "ByteSource.h"

#include <string>

// How a rewritten file is laid out: new tag bytes in front, the old audio region copied
// unchanged, new tag bytes at the end.
struct TagWritePlan {
    Bytes head;                  // ID3v2 header and body (empty when tags are removed)
    std::uint64_t audioStart = 0;  // old audio region in the original file
    std::uint64_t audioEnd = 0;
    Bytes tail;                  // Lyrics3v2 block and ID3v1 tag
    int version = 0;             // major version of the ID3v2 tag written, 0 for none
    std::string error;           // set when no file can be built
};
