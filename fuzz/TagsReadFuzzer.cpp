// Reads arbitrary bytes as an MP3 file: every tag, the Lyrics3 block and the MPEG frame search.
#include "tags/Id3Tag.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Id3Tag tag;
    tag.ReadFromBytes({data, size});
    // Every computed property must be defined on any input.
    volatile double sink = tag.BitRate() + tag.FrameSize() + tag.Length() + tag.SamplingRateFrequency()
        + tag.FrameSamples() + tag.Padding() + tag.Encoding() + tag.MPEGVersion() + tag.Layer() + tag.ChannelMode();
    (void)sink;
    if (Id3Tag::GenreName(tag.GenreID).empty() != (tag.GenreID < 0 || tag.GenreID > 125))
        std::abort();
    return 0;
}
