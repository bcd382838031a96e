#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The header of one frame inside an ID3v2 tag body: 3-letter ID and 3-byte size for version 2,
// 4-letter ID, 4-byte size and two flag bytes from version 3 on.
struct Id3v2FrameHeader {
    std::string id;
    std::uint64_t contentSize = 0;
    std::uint8_t statusFlags = 0;
    std::uint8_t formatFlags = 0;
    std::size_t headerLength = 0;

    // Frame header length of a tag version: 6 below version 3, else 10.
    static std::size_t lengthFor(int version) { return version < 3 ? 6 : 10; }
    static std::size_t idLengthFor(int version) { return version < 3 ? 3 : 4; }

    // The header at pos, or nothing when the body ends inside it. Version 4 sizes are
    // syncsafe; where that reading does not lead to a frame and the plain 32-bit reading
    // does (some encoders write plain sizes), the plain one is taken.
    static std::optional<Id3v2FrameHeader> at(std::span<const std::uint8_t> body, std::size_t pos,
                                              int version);

    // Inflated frame data larger than this is not decoded: no text frame comes near it.
    static constexpr std::size_t kMaxInflated = 1 << 20;

    // Zero bytes where an ID should be: the padding has begun.
    bool isPadding() const { return id.find_first_not_of('\0') == std::string::npos; }
    // Four upper-case letters or digits, as every frame ID of version 3 and 4.
    static bool isFrameId(std::span<const std::uint8_t> bytes);

    bool isCompressed(int version) const;
    bool isEncrypted(int version) const;
    // Whether the content was unsynchronised frame by frame (version 4).
    bool isUnsynchronised(int version) const { return version >= 4 && (formatFlags & 0x02); }
    // Bytes between the header and the data proper: decompressed size, encryption method,
    // grouping byte, data length indicator, as the flags of the version say.
    std::size_t extraBytes(int version) const;

    // The frame's data at pos in body, held to the body, with unsynchronisation undone, the
    // extra bytes skipped and zlib compression undone. Nothing for an encrypted frame or
    // compressed data that doesn't inflate. tagUnsync: the tag header's flag.
    std::optional<std::vector<std::uint8_t>> content(std::span<const std::uint8_t> body, std::size_t pos,
                                                     int version, bool tagUnsync) const;
    // Offset just after the frame (may lie past the body's end).
    std::uint64_t end(std::size_t pos) const { return pos + headerLength + contentSize; }
    // Whether the frame ends within the body; one that runs past it ends every walk.
    bool fitsIn(std::span<const std::uint8_t> body, std::size_t pos) const { return end(pos) <= body.size(); }

private:
    static bool landsOnFrame(std::span<const std::uint8_t> body, std::uint64_t pos);
};
