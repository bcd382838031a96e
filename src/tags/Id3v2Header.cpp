/*
 * Decodes the ten bytes at the start of a file, refusing them before anything is stored if a test
 * fails.
 */
#include "Id3v2Header.h"

#include "SyncSafe.h"

std::optional<Id3v2Header> Id3v2Header::parse(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kSize || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3')
        return std::nullopt;
    if (bytes[3] == 0xFF || bytes[4] == 0xFF)
        return std::nullopt;
    // Each size byte carries seven bits, so 00 00 02 01 is 257.
    const std::span<const std::uint8_t, 4> size = bytes.subspan<6, 4>();
    if (!SyncSafe::isValid(size))
        return std::nullopt;
    Id3v2Header header;
    header.version = bytes[3];
    header.revision = bytes[4];
    header.flags = bytes[5];
    header.tagSize = SyncSafe::decode(size);
    return header;
}
