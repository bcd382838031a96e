#pragma once

#include "ByteSource.h"
#include "Id3Fields.h"
#include "TagWritePlan.h"

// Works out, from the original file's bytes and the properties to write, what the new file
// holds. It only reads; writing the file is FileReplacer's job.
class TagWritePlanner {
public:
    // The ID3v2 body never shrinks, and a new tag's body is at least this long, so later
    // updates mostly fit into the padding.
    static constexpr std::size_t kMinimumBody = 4096;
    // Zero bytes that keep a walk from reaching bytes kept behind the padding.
    static constexpr std::size_t kFrameHeaderGap = 10;

    static TagWritePlan planUpdate(ByteSource &source, const Id3Fields &fields);
    static TagWritePlan planDelete(ByteSource &source);
};
