#include "Id3v2ExtendedHeader.h"

#include "Id3v2FrameHeader.h"
#include "SyncSafe.h"

#include <algorithm>

std::size_t Id3v2ExtendedHeader::framesStart(const Id3v2Header &header, std::span<const std::uint8_t> body)
{
    if (!header.hasExtendedHeader() || body.size() < 4)
        return 0;
    const std::span<const std::uint8_t, 4> size = body.first<4>();
    std::uint64_t length = 0;
    bool plausible = false;
    if (header.version >= 4) {
        // A syncsafe size that counts itself, then one byte giving the number of flag bytes (1).
        length = SyncSafe::decode(size);
        plausible = SyncSafe::isValid(size) && length >= 6 && length <= body.size() && body[4] == 1;
    } else {
        // A size that leaves itself out: 6, or 10 with a CRC.
        length = ((std::uint64_t(size[0]) << 24) | (size[1] << 16) | (size[2] << 8) | size[3]) + 4;
        plausible = (length == 10 || length == 14) && length <= body.size();
    }
    if (!plausible && Id3v2FrameHeader::isFrameId(body))
        return 0;
    return static_cast<std::size_t>(std::min<std::uint64_t>(length, body.size()));
}
