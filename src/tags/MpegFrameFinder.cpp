/*
 * Searches a byte range for the first MPEG audio frame and measures the audio from it. find()
 * scans in chunks for 0xFF, tests the three bytes after it with isRejected() and confirms a
 * candidate with nextFrameFollows(). One MpegFrameInfo serves all candidates, with just its header
 * bytes replaced, until one is accepted. Then the position and audioBytes are set, and
 * readVbrHeaders() must come after that, as it subtracts from audioBytes.
 */
#include "MpegFrameFinder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// Bytes after a sync byte, addressed by their offset from the sync byte itself; bytes past
// the end read as 0.
class AfterSync {
public:
    explicit AfterSync(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t at(std::size_t offset) const
    {
        // Offset 0 is the sync byte, which isn't held, and reads as 0; offset 1 is the first byte
        // of the span.
        return offset >= 1 && offset - 1 < bytes_.size() ? bytes_[offset - 1] : 0;
    }
    bool has(std::size_t offset, std::size_t length) const
    {
        return offset >= 1 && offset - 1 + length <= bytes_.size();
    }
    bool tagIs(std::size_t offset, std::string_view lowerTag) const
    {
        if (!has(offset, lowerTag.size()))
            return false;
        for (std::size_t i = 0; i < lowerTag.size(); ++i) {
            // Only the byte read is lowered, so lowerTag must already be in lower case.
            if (std::tolower(at(offset + i)) != lowerTag[i])
                return false;
        }
        return true;
    }
    std::int64_t int32At(std::size_t offset) const
    {
        const std::uint32_t value = (std::uint32_t(at(offset)) << 24) | (std::uint32_t(at(offset + 1)) << 16)
            | (std::uint32_t(at(offset + 2)) << 8) | at(offset + 3);
        // The signed cast makes FF FF FF FF come out as -1, which notNegative() turns into 0.
        return static_cast<std::int32_t>(value);
    }
    std::int64_t uint16At(std::size_t offset) const { return (at(offset) << 8) | at(offset + 1); }

private:
    std::span<const std::uint8_t> bytes_;
};

// A negative count from a damaged VBR header counts as none.
std::int64_t notNegative(std::int64_t value)
{
    return std::max<std::int64_t>(value, 0);
}

bool isRejected(const std::array<std::uint8_t, 3> &h)
{
    // h holds the bytes after 0xFF. FB 90 64 gives version bits 3, layer bits 1, bit rate index 9,
    // sampling index 0 and emphasis 0, and passes.
    const int versionBits = (h[0] >> 3) & 0x03;
    const int layerBits = (h[0] >> 1) & 0x03;
    const int bitRateIndex = h[1] >> 4;
    const int samplingIndex = (h[1] >> 2) & 0x03;
    const int emphasis = h[2] & 0x03;
    return versionBits == 1 || layerBits == 0 || samplingIndex == 3 || bitRateIndex == 15 || emphasis == 2;
}

} // namespace

void MpegFrameFinder::readVbrHeaders(std::span<const std::uint8_t> afterSync, MpegFrameInfo &info)
{
    const AfterSync bytes(afterSync);
    const bool mono = info.ChannelMode() == 3;
    const std::size_t sideInfo = info.MPEGVersion() == 2 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const std::size_t xing = 4 + sideInfo;
    const bool isXing = bytes.tagIs(xing, "xing");
    if (isXing || bytes.tagIs(xing, "info")) {
        // The last byte of the four-byte flags that follow the tag. Each set bit means one more
        // field, in this order, so the byte count moves up when the frame count is absent.
        const std::uint8_t flags = bytes.at(xing + 7);
        std::size_t pos = xing + 8;
        std::int64_t headerLength = 8;
        if (flags & 0x01) {
            info.vbrFrames = notNegative(bytes.int32At(pos));
            pos += 4;
            headerLength += 4;
        }
        if (flags & 0x02) {
            info.vbrBytes = notNegative(bytes.int32At(pos));
            pos += 4;
            headerLength += 4;
        }
        if (flags & 0x04)
            headerLength += 100;
        if (flags & 0x08)
            headerLength += 4;
        // With all four fields present this takes off 8 + 4 + 4 + 100 + 4 = 120 bytes.
        info.audioBytes -= headerLength;
        info.vbr = isXing;
    }
    if (bytes.tagIs(36, "vbri")) {
        info.vbr = true;
        info.vbrBytes = notNegative(bytes.int32At(46));
        info.vbrFrames = notNegative(bytes.int32At(50));
        info.vbriEntries = bytes.uint16At(54);
        info.vbriEntrySize = bytes.uint16At(58);
        // 26 fixed bytes and the table: 100 entries of 2 bytes take off 226.
        info.audioBytes -= 26 + info.vbriEntries * info.vbriEntrySize;
    }
    info.audioBytes = notNegative(info.audioBytes);
}

bool MpegFrameFinder::nextFrameFollows(ByteSource &source, const Bytes &chunk, std::uint64_t chunkStart,
                                       std::uint64_t syncAt, const MpegFrameInfo &candidate, std::uint64_t regionEnd)
{
    const std::size_t length = candidate.FrameLength();
    if (length == 0)
        return false;  // free format: nothing to check it by
    const std::uint64_t next = syncAt + length;
    if (next == regionEnd)
        return true;  // the frame ends the audio exactly
    if (next + 4 > regionEnd)
        return false;
    Bytes header;
    if (next + 4 <= chunkStart + chunk.size()) {
        const auto first = chunk.begin() + static_cast<std::ptrdiff_t>(next - chunkStart);
        header.assign(first, first + 4);
    } else {
        header = source.read(next, 4);
    }
    // The fields every frame of a stream shares: sync, version, layer, sampling rate.
    const std::array<std::uint8_t, 3> &h = candidate.header;
    // The masks leave out the lowest bit of the second byte and, in the third, the bit rate and
    // padding, which may change between frames.
    return header.size() == 4 && header[0] == 0xFF && (header[1] & 0xFE) == (h[0] & 0xFE)
        && (header[2] & 0x0C) == (h[1] & 0x0C);
}

MpegFrameInfo MpegFrameFinder::find(ByteSource &source, std::uint64_t regionStart, std::uint64_t regionEnd)
{
    MpegFrameInfo info;
    regionEnd = std::min(regionEnd, source.size());
    for (std::uint64_t chunk = regionStart; chunk < regionEnd; chunk += kChunkSize) {
        const std::uint64_t chunkEnd = std::min(chunk + kChunkSize, regionEnd);
        // Reads past the chunk so that what follows a sync byte near its end is at hand; the sync
        // search covers just the examined part and leaves the rest to the next chunk.
        const Bytes bytes = source.read(chunk, std::min(chunkEnd + kLookAhead, regionEnd) - chunk);
        const std::size_t examined = static_cast<std::size_t>(std::min<std::uint64_t>(chunkEnd - chunk, bytes.size()));
        std::size_t i = 0;
        while (i < examined) {
            const auto *hit = static_cast<const std::uint8_t *>(std::memchr(bytes.data() + i, 0xFF, examined - i));
            if (!hit)
                break;
            const std::size_t p = static_cast<std::size_t>(hit - bytes.data());
            const std::span<const std::uint8_t> after =
                std::span(bytes).subspan(p + 1, std::min<std::size_t>(kLookAhead, bytes.size() - p - 1));
            // Near the end of the region missing bytes count as 0, and a first byte of 0 fails the
            // sync test below.
            for (std::size_t k = 0; k < 3; ++k)
                info.header[k] = k < after.size() ? after[k] : 0;
            if (info.header[0] < 0xE0) {
                i = p + 1;
                continue;
            }
            if (isRejected(info.header)) {
                i = p + 4;
                continue;
            }
            // Junk, a second ID3v2 tag or the data of another format can hold a header that
            // passes the tests above; a real frame is followed by the next one.
            if (!nextFrameFollows(source, bytes, chunk, chunk + p, info, regionEnd)) {
                i = p + 1;
                continue;
            }
            info.firstFramePosition = chunk + p + 4;
            // Signed, since this and the subtractions in readVbrHeaders() can go below zero; that
            // call ends by raising a negative count to 0.
            info.audioBytes = static_cast<std::int64_t>(regionEnd - 1) - static_cast<std::int64_t>(info.firstFramePosition);
            readVbrHeaders(after, info);
            return info;
        }
    }
    // No frame: no audio to measure, and no header bytes from whatever was looked at.
    return MpegFrameInfo{};
}
