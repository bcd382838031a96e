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
            if (std::tolower(at(offset + i)) != lowerTag[i])
                return false;
        }
        return true;
    }
    std::int64_t int32At(std::size_t offset) const
    {
        const std::uint32_t value = (std::uint32_t(at(offset)) << 24) | (std::uint32_t(at(offset + 1)) << 16)
            | (std::uint32_t(at(offset + 2)) << 8) | at(offset + 3);
        return static_cast<std::int32_t>(value);
    }
    std::int64_t uint16At(std::size_t offset) const { return (at(offset) << 8) | at(offset + 1); }

private:
    std::span<const std::uint8_t> bytes_;
};

bool isRejected(const std::array<std::uint8_t, 3> &h)
{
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
        const std::uint8_t flags = bytes.at(xing + 7);
        std::size_t pos = xing + 8;
        std::int64_t headerLength = 8;
        if (flags & 0x01) {
            info.vbrFrames = bytes.int32At(pos);
            pos += 4;
            headerLength += 4;
        }
        if (flags & 0x02) {
            info.vbrBytes = bytes.int32At(pos);
            pos += 4;
            headerLength += 4;
        }
        if (flags & 0x04)
            headerLength += 100;
        if (flags & 0x08)
            headerLength += 4;
        info.audioBytes -= headerLength;
        info.vbr = isXing;
    }
    if (bytes.tagIs(36, "vbri")) {
        info.vbr = true;
        info.vbrBytes = bytes.int32At(46);
        info.vbrFrames = bytes.int32At(50);
        info.vbriEntries = bytes.uint16At(54);
        info.vbriEntrySize = bytes.uint16At(58);
        info.audioBytes -= 26 + info.vbriEntries * info.vbriEntrySize;
    }
}

MpegFrameInfo MpegFrameFinder::find(ByteSource &source, std::uint64_t regionStart, std::uint64_t regionEnd)
{
    MpegFrameInfo info;
    regionEnd = std::min(regionEnd, source.size());
    for (std::uint64_t chunk = regionStart; chunk < regionEnd; chunk += kChunkSize) {
        const std::uint64_t chunkEnd = std::min(chunk + kChunkSize, regionEnd);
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
            info.firstFramePosition = chunk + p + 4;
            info.audioBytes = static_cast<std::int64_t>(regionEnd - 1) - static_cast<std::int64_t>(info.firstFramePosition);
            readVbrHeaders(after, info);
            return info;
        }
    }
    info.audioBytes = static_cast<std::int64_t>(regionEnd);
    return info;
}
