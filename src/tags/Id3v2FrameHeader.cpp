/*
 * Reads the header of one ID3v2 frame at a given offset and extracts the frame's data. at() checks
 * that the header fits, splits it into ID, size and flags, and for version 4 decides between two
 * readings of the size by looking where each one leads. content() then relies on the size and
 * flags found there, and must be given the same body, offset and version.
 */
#include "Id3v2FrameHeader.h"

#include "SyncSafe.h"
#include "Unsynchronisation.h"
#include "ZlibInflater.h"

#include <algorithm>

namespace {

bool isIdChar(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::uint64_t bigEndian(std::span<const std::uint8_t> bytes)
{
    std::uint64_t value = 0;
    for (const std::uint8_t b : bytes)
        value = (value << 8) | b;
    return value;
}

} // namespace

bool Id3v2FrameHeader::isFrameId(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 4 && std::all_of(bytes.begin(), bytes.begin() + 4, isIdChar);
}

bool Id3v2FrameHeader::landsOnFrame(std::span<const std::uint8_t> body, std::uint64_t pos)
{
    // A frame that ends exactly with the body is a good landing; this test and the next also keep
    // body[pos] within bounds.
    if (pos == body.size())
        return true;
    if (pos > body.size())
        return false;
    if (body[pos] == 0)
        return true;  // padding
    return isFrameId(body.subspan(static_cast<std::size_t>(pos)));
}

std::optional<Id3v2FrameHeader> Id3v2FrameHeader::at(std::span<const std::uint8_t> body, std::size_t pos,
                                                      int version)
{
    const std::size_t length = lengthFor(version);
    // Written as a subtraction so that a huge pos can't overflow a sum; the first test keeps the
    // subtraction from wrapping.
    if (pos > body.size() || body.size() - pos < length)
        return std::nullopt;
    const std::size_t idLength = idLengthFor(version);
    Id3v2FrameHeader header;
    header.headerLength = length;
    header.id.assign(reinterpret_cast<const char *>(body.data() + pos), idLength);
    // The size field is as wide as the ID: 3 bytes in version 2, 4 from version 3 on.
    const std::span<const std::uint8_t> sizeBytes = body.subspan(pos + idLength, idLength);
    header.contentSize = bigEndian(sizeBytes);
    if (version >= 3) {
        header.statusFlags = body[pos + 8];
        header.formatFlags = body[pos + 9];
    }
    if (version == 4) {
        const std::span<const std::uint8_t, 4> four = sizeBytes.first<4>();
        // A byte above 0x7F can't be syncsafe, so the plain size stays. Otherwise 00 00 01 00 may
        // mean 128 or 256; the plain 256 is kept only if it lands on a frame and 128 does not.
        if (SyncSafe::isValid(four)) {
            const std::uint64_t syncSafe = SyncSafe::decode(four);
            const std::uint64_t plain = header.contentSize;
            const bool syncSafeLands = landsOnFrame(body, pos + length + syncSafe);
            const bool plainLands = landsOnFrame(body, pos + length + plain);
            if (syncSafeLands || !plainLands)
                header.contentSize = syncSafe;
        }
    }
    return header;
}

bool Id3v2FrameHeader::isCompressed(int version) const
{
    // The flag bits moved between versions: compression is 0x80 in version 3 and 0x08 in version
    // 4, so a test without the version would misread them.
    if (version == 3)
        return formatFlags & 0x80;
    return version >= 4 && (formatFlags & 0x08);
}

bool Id3v2FrameHeader::isEncrypted(int version) const
{
    if (version == 3)
        return formatFlags & 0x40;
    return version >= 4 && (formatFlags & 0x04);
}

std::size_t Id3v2FrameHeader::extraBytes(int version) const
{
    if (version == 3)
        return (isCompressed(version) ? 4 : 0) + (isEncrypted(version) ? 1 : 0) + ((formatFlags & 0x20) ? 1 : 0);
    // Compression adds nothing by itself here: the four size bytes have their own flag, 0x01.
    if (version >= 4)
        return ((formatFlags & 0x40) ? 1 : 0) + (isEncrypted(version) ? 1 : 0) + ((formatFlags & 0x01) ? 4 : 0);
    return 0;
}

std::optional<std::vector<std::uint8_t>> Id3v2FrameHeader::content(std::span<const std::uint8_t> body,
                                                                   std::size_t pos, int version,
                                                                   bool tagUnsync) const
{
    if (isEncrypted(version))
        return std::nullopt;
    const std::size_t start = std::min(pos + headerLength, body.size());
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(contentSize, body.size() - start));
    const std::span<const std::uint8_t> raw = body.subspan(start, length);
    std::vector<std::uint8_t> data;
    // Undone before the extra bytes are skipped, so extraBytes counts decoded bytes. The tag's
    // flag matters here from version 4 on.
    if (isUnsynchronised(version) || (version >= 4 && tagUnsync))
        data = Unsynchronisation::decode(raw);
    else
        data.assign(raw.begin(), raw.end());
    const std::size_t extra = extraBytes(version);
    if (!isCompressed(version)) {
        // Data shorter than its extra bytes gives an empty result here, but nothing at all when
        // compressed.
        data.erase(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(extra, data.size())));
        return data;
    }
    // The decompressed size (v2.3) or data length indicator (v2.4) is only a claim: the
    // inflater's own limit holds whatever it says.
    if (data.size() < extra)
        return std::nullopt;
    return ZlibInflater::inflate(std::span(data).subspan(extra), kMaxInflated);
}
