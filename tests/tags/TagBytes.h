#pragma once

#include "tags/Id3Tag.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Builders for the byte layouts of tags and MPEG frames, so test cases spell out a file in a
// few lines.
namespace tagbytes {

using Bytes = std::vector<std::uint8_t>;

Bytes raw(std::initializer_list<int> values);
Bytes ascii(std::string_view text);
Bytes operator+(Bytes a, const Bytes &b);
Bytes zeros(std::size_t count);

// A number as four syncsafe bytes (7 bits each).
Bytes syncSafe(std::size_t size);
// A 10-byte ID3v2 header followed by body (size written syncsafe).
Bytes id3v2(int version, std::uint8_t flags, const Bytes &body);
// Frames: v2.2 (3-letter ID, 3-byte size), v2.3 (plain 4-byte size), v2.4 (syncsafe size).
Bytes frame22(std::string_view id, const Bytes &content);
Bytes frame23(std::string_view id, const Bytes &content, std::uint8_t formatFlags = 0);
Bytes frame24(std::string_view id, const Bytes &content, std::uint8_t formatFlags = 0);
// A v2.4 frame whose size field is written as a plain 32-bit number.
Bytes frame24Plain(std::string_view id, const Bytes &content);
// Inserts a zero byte after every 0xFF, as an unsynchronising writer may.
Bytes unsynchronise(const Bytes &bytes);
// Text frame content: encoding byte 0 and Latin-1 bytes.
Bytes latin1Text(std::string_view text);

// An ID3v1 tag; track < 0 writes a 30-byte comment (ID3v1), else ID3v1.1.
Bytes id3v1(std::string_view title, std::string_view artist, std::string_view album, std::string_view year,
            std::string_view comment, int track, int genre);

// The length of the MPEG audio frame a 4-byte header starts (417 for FF FB 90 00); 0 for
// free format and reserved values.
std::size_t mpegFrameLength(const Bytes &header);
// count MPEG frames of the given 4-byte header, each as long as the header says (frameSize
// when given), zero-filled.
Bytes mpegFrames(int count, Bytes header = raw({0xFF, 0xFB, 0x90, 0x00}), std::size_t frameSize = 0);
// A big-endian 32-bit number.
Bytes be32(std::uint32_t value);
// bytes compressed with zlib, as a compressed ID3v2 frame holds them.
Bytes zlibCompress(const Bytes &bytes);

// A Lyrics3 v2 block: "LYRICSBEGIN", the fields (ID + data), the block size, "LYRICS200".
Bytes lyrics3v2(std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

// Reads bytes as a whole file.
Id3Tag readBytes(const Bytes &bytes);

} // namespace tagbytes
