// Reads arbitrary bytes as an MP3 file, changes some properties, lays out the rewritten file
// and reads that back: nothing may crash, and the audio must come through unchanged.
#include "tags/Id3Tag.h"
#include "tags/MemoryByteSource.h"
#include "tags/TagWritePlanner.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::array<std::string, 6> kValues{"", "Plain", "Caf\u00e9", "\u65e5\u672c\U0001F3B5",
                                         std::string(40, 'L'), "line\r\nbreak [00:01]"};

// The first input byte says which properties change and to what; the rest is the file.
void change(Id3Tag &tag, std::uint8_t choice)
{
    const std::string &value = kValues[choice % kValues.size()];
    switch ((choice >> 3) % 6) {
    case 0:
        tag.Title = value;
        break;
    case 1:
        tag.Artist = value;
        tag.Album = value;
        break;
    case 2:
        tag.Comments = value;
        break;
    case 3:
        tag.Genre = value;
        tag.GenreID = choice >> 5;
        break;
    case 4:
        tag.TrackNumber = value;
        tag.Lyrics = value;
        break;
    default:
        break;  // write what was read
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    Id3Tag tag;
    tag.ReadFromBytes(file);
    change(tag, data[0]);

    MemoryByteSource source(file);
    const TagWritePlan plan = TagWritePlanner::planUpdate(source, tag);
    if (!plan.error.empty())
        return 0;
    if (plan.audioStart > plan.audioEnd || plan.audioEnd > file.size())
        std::abort();

    std::vector<std::uint8_t> written = plan.head;
    written.insert(written.end(), file.begin() + static_cast<std::ptrdiff_t>(plan.audioStart),
                   file.begin() + static_cast<std::ptrdiff_t>(plan.audioEnd));
    written.insert(written.end(), plan.tail.begin(), plan.tail.end());

    Id3Tag back;
    back.ReadFromBytes(written);
    if (!back.ID3v2Exists() || back.ID3v2Version() != plan.version)
        std::abort();

    // The rewritten file's audio region starts right after the new tag and holds the old audio.
    MemoryByteSource again(written);
    const TagWritePlan second = TagWritePlanner::planUpdate(again, tag);
    if (second.audioStart != plan.head.size())
        std::abort();
    if (!std::equal(file.begin() + static_cast<std::ptrdiff_t>(plan.audioStart),
                    file.begin() + static_cast<std::ptrdiff_t>(plan.audioEnd),
                    written.begin() + static_cast<std::ptrdiff_t>(plan.head.size())))
        std::abort();
    return 0;
}
