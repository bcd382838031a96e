#pragma once

#include "ByteSource.h"
#include "Id3Fields.h"
#include "TagStatus.h"

// Everything one read of a file yields.
struct TagReadResult {
    Id3Fields fields;
    TagStatus status;
};

// Reads all tags of a file and its first audio frame: the ID3v2 tag first, then the Lyrics3
// and ID3v1 tags at the end (which only fill properties still empty), then the MPEG frame
// search over the audio between the tags.
class TagReader {
public:
    static TagReadResult read(ByteSource &source);
};
