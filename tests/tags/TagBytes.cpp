/*
 * Builds tag and audio bytes in memory by joining small pieces with operator+. The frame functions
 * produce the body that id3v2 wraps in a header, and a test appends mpegFrames, lyrics3v2 and
 * id3v1 output in the order the file should have. readBytes then passes the result to Id3Tag
 * without touching the disk. Sizes are computed from the content given, so a test that wants a
 * wrong size has to build that part from raw bytes.
 */
#include "TagBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace tagbytes {

Bytes raw(std::initializer_list<int> values)
{
    // Values are cut to their low eight bits, so 0xFF and -1 both give the byte FF.
    Bytes out;
    for (const int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

Bytes ascii(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes zeros(std::size_t count)
{
    return Bytes(count, 0);
}

Bytes syncSafe(std::size_t size)
{
    // 300 becomes 00 00 02 2C: 2 * 128 + 44. Bits above the 28th are dropped.
    return raw({int((size >> 21) & 0x7F), int((size >> 14) & 0x7F), int((size >> 7) & 0x7F), int(size & 0x7F)});
}

static Bytes plain32(std::size_t size)
{
    return raw({int((size >> 24) & 0xFF), int((size >> 16) & 0xFF), int((size >> 8) & 0xFF), int(size & 0xFF)});
}

Bytes id3v2(int version, std::uint8_t flags, const Bytes &body)
{
    return ascii("ID3") + raw({version, 0, flags}) + syncSafe(body.size()) + body;
}

Bytes frame22(std::string_view id, const Bytes &content)
{
    const std::size_t n = content.size();
    return ascii(id) + raw({int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF)}) + content;
}

Bytes frame23(std::string_view id, const Bytes &content, std::uint8_t formatFlags)
{
    return ascii(id) + plain32(content.size()) + raw({0, formatFlags}) + content;
}

Bytes frame24(std::string_view id, const Bytes &content, std::uint8_t formatFlags)
{
    return ascii(id) + syncSafe(content.size()) + raw({0, formatFlags}) + content;
}

Bytes frame24Plain(std::string_view id, const Bytes &content)
{
    // Differs from frame24 only from 128 bytes of content on: 200 is 00 00 00 C8 here and 00 00 01
    // 48 when syncsafe.
    return ascii(id) + plain32(content.size()) + raw({0, 0}) + content;
}

Bytes unsynchronise(const Bytes &bytes)
{
    Bytes out;
    for (const std::uint8_t b : bytes) {
        out.push_back(b);
        if (b == 0xFF)
            out.push_back(0);
    }
    return out;
}

Bytes latin1Text(std::string_view text)
{
    return raw({0}) + ascii(text);
}

static Bytes field(std::string_view text, std::size_t width)
{
    // Longer text is cut and shorter text is padded with zeros, which keeps each ID3v1 field at
    // its fixed offset.
    Bytes out = ascii(text.substr(0, width));
    out.resize(width, 0);
    return out;
}

Bytes id3v1(std::string_view title, std::string_view artist, std::string_view album, std::string_view year,
            std::string_view comment, int track, int genre)
{
    // 3 + 30 + 30 + 30 + 4 bytes, then 30 for the comment and 1 for the genre, make 128. ID3v1.1
    // takes the last two comment bytes for a zero and the track number.
    Bytes out = ascii("TAG") + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4);
    if (track < 0)
        out = out + field(comment, 30);
    else
        out = out + field(comment, 28) + raw({0, track});
    return out + raw({genre});
}

std::size_t mpegFrameLength(const Bytes &header)
{
    // kbit/s by bit-rate index: MPEG-1 Layers I, II, III; MPEG-2 and 2.5 Layer I, Layers II and III.
    static const int kBitRates[5][16] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const int version = (header[1] >> 3) & 3;  // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
    const int layer = 4 - ((header[1] >> 1) & 3);  // 1, 2, 3; 4 reserved
    const int rateIndex = (header[2] >> 2) & 3;
    if (version == 1 || layer == 4 || rateIndex == 3)
        return 0;
    // For FF FB 90 00 the version is 3 and the layer 3, so row 2 gives 128 kbit/s at index 9, and
    // 144 * 128000 / 44100 rounds down to 417.
    const int table = version == 3 ? layer - 1 : (layer == 1 ? 3 : 4);
    const std::size_t bitRate = 1000u * kBitRates[table][header[2] >> 4];
    const std::size_t rate = kRates[version][rateIndex];
    const std::size_t padding = (header[2] >> 1) & 1;
    if (layer == 1)
        return (12 * bitRate / rate + padding) * 4;
    // A Layer III frame of MPEG-2 or 2.5 holds half the samples, so its factor is halved.
    const std::size_t perByte = (layer == 3 && version != 3) ? 72 : 144;
    return perByte * bitRate / rate + padding;
}

Bytes be32(std::uint32_t value)
{
    return raw({int(value >> 24), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)});
}

Bytes zlibCompress(const Bytes &bytes)
{
    // compressBound gives the largest possible result; compress2 then sets length to the real
    // size, and the buffer is cut to it.
    uLongf length = compressBound(bytes.size());
    Bytes out(length);
    if (compress2(out.data(), &length, bytes.data(), bytes.size(), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    out.resize(length);
    return out;
}

Id3Tag readBytes(const Bytes &bytes)
{
    Id3Tag tag;
    tag.ReadFromBytes(bytes);
    return tag;
}

Bytes mpegFrames(int count, Bytes header, std::size_t frameSize)
{
    if (frameSize == 0)
        frameSize = mpegFrameLength(header);
    Bytes out;
    for (int i = 0; i < count; ++i) {
        Bytes frame = header;
        // Never shorter than the header, so a header without a computable length still gives its
        // own bytes.
        frame.resize(std::max(frameSize, frame.size()), 0);
        out = out + frame;
    }
    return out;
}

Bytes lyrics3v2(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    Bytes block = ascii("LYRICSBEGIN");
    for (const auto &[id, data] : fields) {
        char size[8];
        std::snprintf(size, sizeof size, "%05zu", data.size());
        block = block + ascii(id) + ascii(size) + ascii(data);
    }
    char length[8];
    // The size counts LYRICSBEGIN and the fields, but neither these six digits nor the end mark.
    // One field ETT with "Song" gives 11 + 3 + 5 + 4, written 000023.
    std::snprintf(length, sizeof length, "%06zu", block.size());
    return block + ascii(length) + ascii("LYRICS200");
}

} // namespace tagbytes
