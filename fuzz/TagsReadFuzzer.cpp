// Reads arbitrary bytes as an MP3 file: every tag, the Lyrics3 block and the MPEG frame search.
#include "tags/Id3Tag.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Id3Tag tag;
    tag.ReadFromBytes({data, size});
    // Every computed property must be defined on any input, and no figure is negative.
    const double figures[] = {tag.BitRate(), tag.FrameSize(), tag.Length(), double(tag.SamplingRateFrequency()),
                              double(tag.FrameSamples()), double(tag.Padding()), double(tag.Encoding()),
                              double(tag.MPEGVersion()), double(tag.Layer()), double(tag.ChannelMode())};
    for (const double figure : figures) {
        if (!(figure >= 0))
            std::abort();
    }
    if (Id3Tag::GenreName(tag.GenreID).empty() != (tag.GenreID < 0 || tag.GenreID > 125))
        std::abort();
    return 0;
}
