#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The 10-byte header that starts a file's ID3v2 tag.
struct Id3v2Header {
    static constexpr std::uint64_t kSize = 10;
    static constexpr std::uint8_t kUnsynchronisation = 0x80;
    static constexpr std::uint8_t kExtendedHeader = 0x40;
    static constexpr std::uint8_t kFooter = 0x10;

    std::uint8_t version = 0;   // major version: 2, 3, 4 ...
    std::uint8_t revision = 0;
    std::uint8_t flags = 0;
    std::uint32_t tagSize = 0;  // bytes after the header

    // A header when the bytes start "ID3", version and revision are below 255 and the size
    // bytes are each below 128; nothing otherwise (also when fewer than 10 bytes are given).
    static std::optional<Id3v2Header> parse(std::span<const std::uint8_t> bytes);

    // Tag-wide unsynchronisation (the v2.4 flag is honoured per frame instead).
    bool unsynchronisedTag() const { return (flags & kUnsynchronisation) && version < 4; }
    bool hasExtendedHeader() const { return (flags & kExtendedHeader) && version >= 3; }
    bool hasFooter() const { return (flags & kFooter) && version >= 4; }
};
